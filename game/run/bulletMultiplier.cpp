#include "game/run/bulletMultiplier.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"

bulletMultiplier::bulletMultiplier() { operations().add("Gone", this, &bulletMultiplier::Gone); }

void bulletMultiplier::onTriggerEnter(eng::SceneObject& other) {
    if (isDOne_) return;
    if (other.compareTag("Player")) {
        isDOne_ = true;
        eng::Ref<bulletMultiplier> self(this);
        eng::tween::scale(transform(), 0.0f, 0.5, {.ease = eng::Ease::OutBack, .onComplete = [self] {
            if (self) self->Gone();
        }});
        return;
    }
    if (!other.compareTag("bullet")) return;
    if (isFirst_) {
        // Its bullets fly on their own from now on, not along with the multiplier.
        isFirst_ = false;
        if (bulletParent) {
            bulletParent->transform().setParent(nullptr, true);
            detached_ = true;
            eng::record(engine(), "multiplier.detach", object().name());
        }
    }
    Shoot();
}

void bulletMultiplier::Shoot() {
    eng::SceneObject* bullet = nullptr;
    while (!availableBullets.empty() && !bullet) {
        bullet = availableBullets.back().get();
        availableBullets.pop_back();
    }
    eng::Engine& e = engine();
    if (!bullet && !spawnBullets.empty() && e.templates().has(spawnBullets))
        bullet = e.templates().instantiate(e, spawnBullets, bulletParent ? bulletParent.get() : &object());
    if (!bullet) return;
    if (bulletParent) bullet->transform().setParent(&bulletParent->transform(), false);
    bullet->transform().setLocalPosition({0, 0, 0});
    bullet->setActive(true);
    ++fired_;
    if (!isShake_) {
        isShake_ = true;
        eng::Ref<bulletMultiplier> self(this);
        eng::tween::punchScale(transform(), eng::Vec3(0.1f), 0.3, 10, 1, {.onComplete = [self] {
            if (self) self->isShake_ = false;
        }});
    }
    if (muzzlePart) muzzlePart->play();
}

void bulletMultiplier::RestoreBullet(eng::SceneObject* bullet) {
    if (!bullet) return;
    bullet->setActive(false);
    availableBullets.emplace_back(bullet);
}

void bulletMultiplier::Gone() { object().setActive(false); }

bool bulletMultiplier::writeState(nlohmann::ordered_json& out) const {
    out["fired"] = fired_;
    out["taken"] = isDOne_;
    out["detached"] = detached_;
    out["pooled"] = availableBullets.size();
    return true;
}
