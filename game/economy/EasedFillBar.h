#pragma once
// A fill bar that eases towards its target at a fixed rate: each fixed step moves it by the gap
// times lerpSpeed times the step, at least 0.002, never past the target.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class RectTransform;
}

class EasedFillBar : public eng::Component {
    ENG_COMPONENT(EasedFillBar)
public:
    EasedFillBar();

    static constexpr float kSmallestStep = 0.002f;
    static constexpr float kSettle = 0.01f;

    eng::Ref<eng::RectTransform> barFill, barBackground;
    float desiredFill = 0;
    float lerpSpeed = 1;

    void SetNewFill(float fillValue, bool moveInstant);
    float currentFill() const { return _currentFill; }
    // One fixed step of `dt` seconds (the engine's fixed update calls it).
    void stepFill(float dt);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;
    void fixedUpdate() override;

private:
    void place();
    float _currentFill = 0;
};
