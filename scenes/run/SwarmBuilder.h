#pragma once
// The swarm of a run level, built from content/run/swarm.json: the swarm and its plane holder,
// the missile template, the rocket manager with its floating texts, the feedback bursts, and the
// HUD pieces the swarm owns (count, level display, evolution bar, loss popup).
//
//     newrocketContrlr* rC = scenes::buildSwarm(engine, controllers, hudCanvas);
//     e.createObject("planeCntrlr", rC->rotObj.get())->addComponent<planeCntrlr>();
//
// The caller wires the run's other parts into it: gM, UI, rM, pC, planeGunM (and rC in theirs).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Content;
class Engine;
class SceneObject;
struct Model;
}  // namespace eng

class newrocketContrlr;

namespace scenes {

constexpr const char* kSwarmFile = "run/swarm.json";
constexpr const char* kMissileTemplate = "meshRocket";

struct SwarmMissileType {
    std::string name;
    std::vector<std::shared_ptr<const eng::Model>> models;  // one per stage
    std::vector<std::string> icons;                         // one per stage and one past the last
};

// Everything the swarm reads from run/swarm.json, checked against the armory catalogue.
struct SwarmContent {
    float swipeSpeed = 8;
    float xMin = -3, xMax = 3;
    float moveSpeed = 27;
    bool isForward = true;
    int MultiplyBombCount = 4;
    float radiusClamp = 3.5f;
    float rocketDownDecrease = 0.075f;
    float planeRotSpeed = 10;
    float rotLerpValue = 0.2f;
    eng::Vec2 rotationClamp{-25, 25};
    std::vector<eng::Vec3> rightRocketPosList, leftRocketPosList;
    std::vector<float> RocketDefaultZ, RocketMaxZ;
    std::vector<int> upgradeValList;
    std::vector<SwarmMissileType> missiles;
    std::vector<eng::Color> textColors;  // 0 gain, 1 loss
    eng::Color disableColor{1, 1, 1, 0};
    std::string Maxsprite = "count_max", NoMaxSprite = "count";
    float colliderRadius = 1.2f;
    eng::Vec3 rocketObjPosition{0, -0.4f, 0};
    eng::Vec3 levelDisplayPosition{0, 3, 0}, midDisplayPosition{0, 2, 3};
    // Where the display shows the power at the end zone, and where (and how large) under the wide camera.
    eng::Vec3 midDisplayRotation{70, 0, 0};  // turned up to the falling swarm's camera overhead
    eng::Vec3 powerDisplayPosition{0, 4, 2}, bigCamDisplayPosition{0, 8, 4};
    float bigCamDisplayScale = 0.03f;
    int damageTexts = 6;
    std::vector<eng::Color> collectColors;  // 0 gain, 1 loss, 2 evolve, 3 missiles
    std::vector<eng::Color> breakColors;    // by obstacle kind
    eng::Color hitColor, smokeColor;
    int smokeBursts = 3;

    // Throws eng::ContentError naming the file and JSON path.
    static SwarmContent load(eng::Content& content);
};

// Builds the swarm under `parent` and its HUD pieces under `hud` (a canvas object; null makes
// one of its own), registers the missile template, and returns the swarm.
newrocketContrlr* buildSwarm(eng::Engine& engine, eng::SceneObject* parent, eng::SceneObject* hud, const SwarmContent& content);
newrocketContrlr* buildSwarm(eng::Engine& engine, eng::SceneObject* parent, eng::SceneObject* hud);

}  // namespace scenes
