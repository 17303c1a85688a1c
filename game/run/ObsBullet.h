#pragma once
// A drone's bullet: from its muzzle it flies down the track toward the swarm for `Range` seconds,
// or until it hits the swarm.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class ObsBullet : public eng::Component {
    ENG_COMPONENT(ObsBullet)
public:
    ObsBullet();

    float moveSpeed = 5;
    float Range = 1;  // lifetime in seconds
    eng::Ref<eng::SceneObject> DroneObj;

    void HurtPlane();
    void Expire();

protected:
    void onEnable() override;
    void update() override;
};
