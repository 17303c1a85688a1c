/*
 * A shot fixes its launch and aim points once, then update places the bomb on the straight line
 * between them. On arrival it damages the target, spawns the explosion, triggers shake and sound
 * through the base, and destroys itself. Target and base are looked up again at impact, and one
 * that is gone is skipped.
 */
#include "game/base/BaseProjectile.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/camera/ImpulseSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "game/base/Base.h"
#include "game/base/BaseDamagable.h"
#include "game/combat/AudioManager.h"

namespace {
constexpr double kExplosionSeconds = 2;
const eng::Vec3 kShakeUp{0, 1, 0};
}  // namespace

void BaseProjectile::ShootAtTarget(eng::Vec3 launch, BaseDamagable* target, Base* base) {
    _target = target;
    cLB = base;
    // The aim point is copied, so a target that moves later does not bend the flight. Without a
    // target the bomb stays at the launch point until its progress runs out.
    _targetPosition = target ? target->hitPosition() : launch;
    _launchPosition = launch;
    _flightProgress = 0;
    transform().setPosition(launch);
    face();
}

void BaseProjectile::face() {
    // Near the aim point there is no direction left to look along, so the last rotation is kept.
    if (glm::length(_targetPosition - transform().position()) > 1e-5f) transform().lookAt(_targetPosition);
}

void BaseProjectile::update() {
    if (hit_) return;
    // Progress is a share of the path, so flight time is 1 / _flightSpeed whatever the distance: a
    // speed of 4 gives 0.25 s.
    _flightProgress += _flightSpeed * static_cast<float>(time().deltaTime);
    const float t = std::clamp(_flightProgress, 0.0f, 1.0f);
    transform().setPosition(_launchPosition + (_targetPosition - _launchPosition) * t);
    face();
    // Within the engine's microsecond of the 0.25 s, so float steps never add a frame.
    if (_flightProgress < 1 - 1e-5f) return;
    hit_ = true;
    if (BaseDamagable* target = _target.get()) target->Damage();
    if (!explosionTemplate.empty()) {
        // The explosion goes under the bomb's parent because the bomb itself is destroyed below.
        eng::SceneObject* parent = transform().parent() ? &transform().parent()->object() : nullptr;
        if (eng::SceneObject* boom =
                engine().templates().instantiate(engine(), explosionTemplate, _targetPosition, eng::Quat(1, 0, 0, 0), parent))
            engine().destroy(*boom, kExplosionSeconds);
    }
    if (Base* base = cLB.get()) {
        if (eng::ImpulseSource* shake = base->cI.get()) shake->generateImpulseAt(transform().position(), kShakeUp);
        if (AudioManager* audio = AudioManager::instance.get()) {
            audio->Play("Basemissile");
            audio->Play("bombdrop");
        }
    }
    engine().destroy(object());
}

bool BaseProjectile::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, _flightProgress);
    return true;
}
