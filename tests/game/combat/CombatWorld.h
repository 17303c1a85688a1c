#pragma once
// The plane and its forward gun as the run level builds them from the shipped content, on their
// own: no swarm, no track. Tests place small targets tagged as the track's objects are.
#include <string>

#include "common/FallingStart.h"
#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "game/combat/AudioManager.h"
#include "game/combat/bullet.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/planegunmanager.h"
#include "game/run/VibrationManager.h"
#include "scenes/run/PlaneBuilder.h"

namespace combat_test {

class GunWorld {
public:
    GunWorld() {
        eng::LogCapture::install().clear();
        engine().module<eng::Recorder>();
        engine().scenes().add(1, "Gun", [this](eng::Engine& e) {
            e.createObject("AudioManager")->addComponent<AudioManager>();
            e.createObject("VibrationManager")->addComponent<VibrationManager>();
            const scenes::PlaneParts parts =
                scenes::buildPlane(e, e.createObject("Controllers"), nullptr, scenes::PlaneContent::load(*e.content()));
            plane = parts.plane;
            gun = parts.gun;
            plane->stopPlane = true;
        });
        engine().scenes().load(1);
        engine().step();
    }

    eng::Engine& engine() { return world.engine; }
    // A trigger of that tag straight ahead of the muzzle, at z.
    eng::SceneObject* target(const std::string& tag, float z, eng::Vec3 size = {4, 4, 0.5f}) {
        eng::SceneObject* o = engine().createObject(tag + "Target");
        o->setTag(tag);
        o->transform().setPosition({0, 0, z});
        o->addComponent<eng::BoxCollider>(size, true);
        return o;
    }
    size_t bulletsMade() const { return gun->availableBullets.size() + gun->usedBullets.size(); }

    testing_support::TestWorld world;
    planeCntrlr* plane = nullptr;
    planegunmanager* gun = nullptr;
};

}  // namespace combat_test

#include "engine/content/Content.h"
#include "engine/store/Files.h"
#include "game/SceneIndex.h"
#include "game/run/IngameUI.h"
#include "game/run/gamemanager.h"
#include "game/run/newrocketContrlr.h"
#include "scenes/RunLevelScene.h"

namespace combat_test {

// The run level as the game builds it, with the shipped content and the equipped plane and gun.
struct PlaneLevel : testing_support::TestWorld {
    explicit PlaneLevel(bool startsFalling = false) {
        eng::LogCapture::install().clear();
        engine.module<eng::Recorder>();
        if (startsFalling) testing_support::makeFirstLayoutStartFalling(content);
        scenes::registerRunLevel(engine);
        engine.scenes().load(SceneIndex::kLevel);
        engine.step();
        gm = gamemanager::Instance.get();
        ui = IngameUI::Instance.get();
        pC = gm->pC.get();
        rC = gm->rC.get();
        gun = planegunmanager::Instance.get();
    }
    size_t recorded(std::string_view kind, std::string_view object = {}) {
        return engine.module<eng::Recorder>().count(kind, object);
    }

    gamemanager* gm = nullptr;
    IngameUI* ui = nullptr;
    planeCntrlr* pC = nullptr;
    newrocketContrlr* rC = nullptr;
    planegunmanager* gun = nullptr;
};

}  // namespace combat_test
