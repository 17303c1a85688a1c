#include "game/run/scrollBg.h"

#include "engine/core/Time.h"

void scrollBg::update() {
    const float dt = static_cast<float>(time().deltaTime);
    if (isCam) transform().translate(dir * speed * dt, eng::Space::World);
    else transform().translate(eng::math::kForward * speed * dt, eng::Space::Self);
}

void scrollBg::onTriggerEnter(eng::SceneObject& other) {
    if (other.compareTag("BgCollider") && startPos) transform().setPosition(startPos->transform().position());
}
