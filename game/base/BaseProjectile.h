#pragma once
// A bomb from an attacker: it flies in a straight line to its target's hit location in 0.25 s,
// damages the target, leaves an explosion for 2 s, shakes the camera and plays the hit sounds.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Base;
class BaseDamagable;

class BaseProjectile : public eng::Component {
    ENG_COMPONENT(BaseProjectile)
public:
    static constexpr float _flightSpeed = 4.0f;

    std::string explosionTemplate;  // none: no explosion
    eng::Ref<BaseDamagable> _target;
    eng::Vec3 _targetPosition{0, 0, 0};
    eng::Vec3 _launchPosition{0, 0, 0};
    float _flightProgress = 0;
    eng::Ref<Base> cLB;

    void ShootAtTarget(eng::Vec3 launch, BaseDamagable* target, Base* base);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void update() override;

private:
    void face();
    bool hit_ = false;
};
