#pragma once
// One building of the home base. It stands as far as its build progress: the materials reveal it
// from its local bottom up to the height the eased progress reaches, and switch to the finished
// look when it is complete. Only a complete building can be bombed; damaged, its crumbling view
// replaces the healthy one until the repair.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/base/BaseDamagable.h"

namespace eng {
class Animator;
class Material;
class ParticleSystem;
class Renderer;
}  // namespace eng
class Base;

class BaseBuilding : public BaseDamagable {
    ENG_COMPONENT(BaseBuilding)
public:
    static constexpr const char* kBotPos = "_BotPos";
    static constexpr const char* kTopPos = "_TopPos";
    static constexpr const char* kCutout = "_Cutout";
    static constexpr const char* kIsDone = "_IsDone";
    static constexpr float _displayProgressSpeed = 3.0f;

    float buildProgress = 0;
    eng::Ref<eng::SceneObject> _viewHealthy, _viewDamaged;
    float buildingLocalBottom = 0, buildingLocalTop = 1;
    std::vector<eng::Ref<eng::Renderer>> _buildingParts;
    eng::Ref<eng::Animator> _animatorCached;
    float displayedProgress = 0;
    std::vector<std::shared_ptr<eng::Material>> _cachedMaterials;
    eng::Ref<eng::SceneObject> brickMovePos, brickIndicatorPos, modelParent;
    eng::Ref<eng::ParticleSystem> smokeParticle, SuccessParticle;
    eng::Ref<Base> clBase;
    bool isPlane = false;
    eng::Ref<eng::SceneObject> jetObj;
    bool isJetEnabled = false;
    bool canCheck = true;

    bool IsCompleted() const { return buildProgress >= 1; }
    void SetBuildProgress(float p, bool instant);
    void Damage() override;
    void Repair() override;

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void update() override;

private:
    void showViews();
    void setOnAll(const char* property, float value);
};
