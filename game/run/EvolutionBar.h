#pragma once
// The HUD bar between the swarm's two stage thresholds, with the icons of the current and the
// next missile stage. In the last stage the bar folds away and the current icon takes its place.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Image;
class RectTransform;
class SceneObject;
class Slider;
class Text;
}  // namespace eng

class newrocketContrlr;

struct rocketVarImages {
    std::string name;
    std::vector<std::string> Variations;  // the icon of each stage, and one past the last
};

class EvolutionBar : public eng::Component {
    ENG_COMPONENT(EvolutionBar)
public:
    static constexpr int kLastStageEnd = 100000;

    eng::Ref<eng::Slider> EvolutionSlider;
    eng::Ref<eng::RectTransform> currentRocketParent, NextRocketParent;
    eng::Ref<eng::Image> currentRocket, NextRocket;
    std::vector<rocketVarImages> RocketImages;
    eng::Ref<eng::Text> currentEvolveText, nextEvolveText;
    // Authored for effects that nothing plays.
    eng::Ref<eng::Animator> evovleAnim;
    eng::Ref<eng::SceneObject> UpgradeIcon, shineObj;
    std::string levelSprite, EvolveSprite;
    eng::Ref<newrocketContrlr> rC;

    void SetEvolution(int min, int max, float value, bool isStart, bool isReduce);
    void UpdateEvolution(float v);
    void SetRocketIcons(int type, int current, int next, bool isStart, bool change);
    // A bad type or stage is logged and the nearest icon used.
    std::string GetCurrentRocket(int type, int stage) const;

    const std::string& currentSprite() const { return currentRSprite; }
    const std::string& nextSprite() const { return nextRSprite; }
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void showLastStage();
    void showBar();
    void setRange(int min, int max);
    void showIcons();

    std::string currentRSprite, nextRSprite;
    // The layout the last stage folds away, put back when a stage with a bar follows.
    bool folded_ = false;
    eng::Vec3 barScale_{1, 1, 1};
    eng::Vec2 currentHolderAt_{0, 0};
    eng::Vec3 currentHolderScale_{1, 1, 1};
};
