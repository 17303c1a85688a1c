#pragma once
// The player's plane of a run level, built from content/run/plane.json: one model per plane under
// `planeParent`, the health display in the HUD, and the forward gun with one
// model and effect set per gun, its range blocker, its bullet template and the two target health
// bars. The plane is its own object, not part of the swarm: it carries the swarm until the drop.
//
//     PlaneParts p = scenes::buildPlane(engine, controllers, healthContainer, armory);
//     p.plane->rC = swarm; ...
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

struct ArmoryAssets;
class ShooterCntrl;
class planeCntrlr;
class planegunmanager;

namespace scenes {

constexpr const char* kPlaneFile = "run/plane.json";
constexpr const char* kPlaneBulletTemplate = "planeBullet";

struct PlaneModel {
    std::string name;
    eng::Color color;
    float wingSpan = 3.2f;
    float length = 2.4f;
    std::shared_ptr<const eng::Model> model;  // from content/models/ when the plane names one
};

// The model of a plane: body, wings, fin and tail plane, in its own colour.
std::shared_ptr<const eng::Model> planeModel(const PlaneModel& p);

// Everything the plane and its gun read from run/plane.json, checked against the armory catalogue.
struct PlaneContent {
    std::vector<PlaneModel> planes;  // one per plane of the catalogue
    eng::Color startHealthColor{0.3f, 0.85f, 0.35f, 1}, HalfHealthColor{0.98f, 0.78f, 0.2f, 1};
    std::vector<std::string> gunIcons;  // from the catalogue
    std::vector<eng::Color> gunColors;  // one per gun of the catalogue
    float MaxFireRate = 0.05f, MaxFireRange = 40, AddRateVal = 0.1f, AddRangeVal = 1;
    eng::Vec3 muzzle{0, 0.1f, 1.6f};
    float bulletSpeed = 90, bulletRadius = 0.25f;
    eng::Color hitColor{1, 0.85f, 0.4f, 1}, explodeColor{1, 0.45f, 0.15f, 1};
    // The boss level's turret.
    float turretRotationSpeed = 60, turretRateOfFire = 0.2f, turretBulletSpeed = 120;
    eng::Vec2 turretXClamp{-30, 20}, turretYClamp{-60, 60};
    int turretBullets = 12;  // per barrel

    // Throws eng::ContentError naming the file and JSON path.
    static PlaneContent load(eng::Content& content);
};

struct PlaneParts {
    planeCntrlr* plane = nullptr;
    planegunmanager* gun = nullptr;
    eng::SceneObject* gunObj = nullptr;
};

// The plane under `parent`, its health display under `hud` (null: none).
PlaneParts buildPlane(eng::Engine& engine, eng::SceneObject* parent, eng::SceneObject* hud, const PlaneContent& content);

// The boss level's turret under `parent`: a single model per gun with its muzzle and flash, the
// left and right double-gun models, and a pool of turret bullets for each barrel.
ShooterCntrl* buildTurret(eng::Engine& engine, eng::SceneObject* parent, const PlaneContent& content);

}  // namespace scenes
