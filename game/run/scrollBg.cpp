/*
 * Moves the object each frame by speed times the frame time and, on touching the tagged collider,
 * puts it back at startPos.
 */
#include "game/run/scrollBg.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

void scrollBg::update() {
    const float dt = static_cast<float>(time().deltaTime);
    // The length of dir counts too: speed 10 with a unit dir moves 0.2 units in a 0.02 s frame.
    if (isCam) transform().translate(dir * speed * dt, eng::Space::World);
    else transform().translate(eng::math::kForward * speed * dt, eng::Space::Self);
}

void scrollBg::onTriggerEnter(eng::SceneObject& other) {
    // Without a startPos the touch is ignored and the piece keeps moving.
    if (!other.compareTag("BgCollider") || !startPos) return;
    transform().setPosition(startPos->transform().position());
    // A jump, not a move: nothing between here and there was touched.
    if (auto* c = object().getComponent<eng::Collider>()) c->resetSweep();
}
