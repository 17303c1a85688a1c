#pragma once
// Authored on coin targets; it notes coins that touch it and does nothing with them.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class RectTransform;
}

class ControlledParticles : public eng::Component {
    ENG_COMPONENT(ControlledParticles)
public:
    eng::Ref<eng::RectTransform> targetForParticles;
    void onTriggerEnter(eng::SceneObject& other) override {
        if (other.compareTag("Coin")) (void)other.transform().position();
    }
};

// The static burst helper of old scenes: it does nothing.
class ParticleControl : public eng::Component {
    ENG_COMPONENT(ParticleControl)
public:
    static void PlayControlParticles(eng::Vec3 /*pos*/, eng::RectTransform* /*targetUI*/) {}
};

// Left on authored objects; it has no behaviour.
class spawnchecker : public eng::Component {
    ENG_COMPONENT(spawnchecker)
protected:
    void start() override {}
};
