#pragma once
// A shield in front of a base: a band of light that fills in while it stands and fades out once it
// is broken (2 per second in, 0.5 per second out). On the home base bombs break it; in front of an
// attack run's opponent the first diving missile bursts on it.
#include "engine/core/Ref.h"
#include "game/base/BaseDamagable.h"

namespace eng {
class Renderer;
}
class Base;

class BaseShield : public BaseDamagable {
    ENG_COMPONENT(BaseShield)
public:
    static constexpr float _shieldDestroySpeed = 0.5f;
    static constexpr float _shieldRepairSpeed = 2.0f;
    static constexpr const char* kReveal = "_Reveal";
    static constexpr const char* kTopPos = "_TopPos";
    static constexpr const char* kBottomPos = "_BottomPos";

    eng::Ref<eng::Renderer> _rendererCached;
    float _currentShieldHealth = 0;
    // The attack run's end zone (its "BreakShield" is called); none on the home base.
    eng::Ref<eng::Component> aEparts;
    bool Exploded = false;
    bool shieldBroken = false;
    bool isPlayerBase = false;
    eng::Ref<Base> clBase;
    eng::Ref<eng::SceneObject> bombPos;

    // Slides the visible band by `v`.
    void SetShieldValue(float v);
    // Stands the shield again.
    void RepairShield() { Repair(); }

    void onTriggerEnter(eng::SceneObject& other) override;
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void start() override;
    void update() override;
};
