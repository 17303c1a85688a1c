#pragma once
// The end zone of a run level, built from content/run/endzone.json on the level's EndPart object:
// the arrival trigger, the row of buildings ending in the boss (each with its intact model, its
// pieces, health bar, aim and miss points), the high-score board, the explosion and decal pools, the
// flying-missile template with its trails, and the wide and boss cameras.
//
//     endPart* eP = scenes::buildEndZone(engine, *endPartObject, EndZoneContent::load(content), parts);
//
// The row hangs from a tilted parent so that its buildings lie along the turned swarm's path; their
// models stand upright inside it.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class CameraBrain;
class Content;
class Engine;
class SceneObject;
}  // namespace eng

class EconomyManager;
class IngameUI;
class shopmanager;
class endPart;
class gamemanager;
class newrocketContrlr;

namespace scenes {

constexpr const char* kEndZoneFile = "run/endzone.json";
constexpr const char* kFlyingMissileTemplate = "partrocket";

struct EndBuildingContent {
    std::string model;
    int health = 100;
};

struct EndCameraContent {
    eng::Vec3 offset{0, 30, -30};
    float fieldOfView = 60;
};

struct EndZoneContent {
    eng::Vec3 trigger{40, 10, 40};
    eng::Vec2 trajectoryHeight{2, 6}, trajectoryWidth{2, 5};
    float rateofFire = 0.02f;
    std::vector<float> lastMoveSpeed;
    std::vector<std::string> bossNames;
    eng::Vec3 rowPosition{0, -40, 30};
    float rowTilt = 45;
    float spacing = 12;
    float riseFrom = -30;
    eng::Vec3 buildingTrigger{40, 40, 4};
    std::string pieceModel;
    int pieces = 6;
    std::vector<eng::Vec3> miss;
    std::vector<EndBuildingContent> buildings;
    std::vector<std::string> bossModels;
    int bossHealth = 1000;
    std::vector<float> bossMultiplier;
    std::string bossSound;
    std::string boardModel;
    std::string groundModel;            // the level ground under the row
    eng::Vec3 groundPosition{0, 0, 0};  // from the boss's foot, in the row's frame
    int explosionPool = 24, decalPool = 12;
    std::vector<std::string> clips;       // per missile type
    std::vector<eng::Color> blastColors;  // per missile type
    std::vector<eng::Color> trailColors;  // per missile type
    EndCameraContent wideCamera, bossCamera;

    // Throws eng::ContentError naming the file and JSON path.
    static EndZoneContent load(eng::Content& content);
};

struct EndZoneLinks {
    newrocketContrlr* swarm = nullptr;
    gamemanager* gM = nullptr;
    EconomyManager* eM = nullptr;
    eng::CameraBrain* brain = nullptr;
};

// The HUD's part of the jackpot: the chest and its smoke, the reward panel, and the coin burst that
// flies coins to the cash counter (the shop's burst).
void addJackpotHud(eng::Engine& engine, eng::SceneObject* canvas, IngameUI& UI, gamemanager& gM, shopmanager& shop);

endPart* buildEndZone(eng::Engine& engine, eng::SceneObject& endPartObject, const EndZoneContent& content,
                      const EndZoneLinks& links);

}  // namespace scenes
