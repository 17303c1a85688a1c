#pragma once
// The track's templates, built from content/run/track.json: the carry-segment and fall-segment gate
// groups with their gate slots, the six inner discs, the wood and steel gate blockers, the small
// obstacles by kind, the enemy rocket and bullet, the drones, the bullet multiplier with its hint,
// and the checkpoint marker's model.
//
//     const scenes::TrackContent track = scenes::TrackContent::load(content);
//     scenes::registerTrackTemplates(engine, track);
//     rM->ringPrefab = scenes::kGroupTemplate;
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Content;
class Engine;
}  // namespace eng

namespace scenes {

constexpr const char* kTrackFile = "run/track.json";
constexpr const char* kGroupTemplate = "ringPrefab";
constexpr const char* kFlatGroupTemplate = "TopDownringPrefab";
constexpr const char* kRocketTemplate = "rocketObs";
constexpr const char* kEnemyBulletTemplate = "ObsBullet";
constexpr const char* kNormalDroneTemplate = "Normaldrone";
constexpr const char* kArmedDroneTemplate = "ArmedDrone";
constexpr const char* kMultiplierTemplate = "bulletMultiplier";
constexpr const char* kHintTemplate = "multiTutorialPrefab";

struct TrackPart {
    std::string model;
    float radius = 0.5f;  // of its trigger
};

struct TrackAddOn {
    std::string name;  // also its template's name
    bool steel = false;
    std::string model, pieceModel, handleModel;
    int pieces = 1;
    eng::Vec3 size{3, 4, 0.5f};
};

struct TrackDrone {
    TrackPart part;
    bool canShoot = false;
    std::string gunModel;  // shown when it fires
    float health = 5;
    float fireRate = 1;        // seconds between shots
    float ShootDistance = 10;  // to the plane
    int bullets = 3;           // used in turn
};

struct TrackObstacle {
    std::string name;  // also its template's name
    std::string tag;   // what the swarm reacts to: "obs" one missile, "bigobs" three
    TrackPart part;
};

struct TrackContent {
    std::vector<eng::Vec3> gateSlots;  // places of the gates in a group, left to right
    eng::Vec3 gateSize{3, 4, 1};
    eng::Vec3 revealSize{16, 12, 1};
    float slideWidth = 1.6f, slideSeconds = 2.4f;
    // A gate's words fade from this depth before the camera and are gone at the second: the next
    // row reads well before it, the rows behind it do not pile up at the horizon.
    float wordsFadeStart = 100, wordsFadeEnd = 130;
    std::string frameModel;
    std::vector<std::string> innerDiscs;   // six: level, count, fire rate, fire range, negative, negative fire
    std::vector<TrackAddOn> addOns;        // 0 wood, 1 steel gate
    std::vector<TrackObstacle> obstacles;  // by kind
    TrackPart rocket, enemyBullet, multiplier, hint, checkpoint;
    TrackDrone normalDrone, armedDrone;
    float rocketMoveTime = 3;
    float enemyBulletSpeed = 5, enemyBulletRange = 1;
    eng::Vec3 multiplierMuzzle{0, 0, 1.5f};
    float multiplierRange = 30;    // how far its bullets fly
    std::string multiplierBullet;  // the bullet template it fires

    // How wide a gate's words may be: short of the nearest neighbour, so two gates' words never meet.
    float wordsWidth() const;
    std::vector<std::string> innerDiscTemplates() const;
    std::vector<std::string> addOnTemplates() const;
    std::vector<std::string> obstacleTemplates() const;

    // Throws eng::ContentError naming the file and JSON path.
    static TrackContent load(eng::Content& content);
};

void registerTrackTemplates(eng::Engine& engine, const TrackContent& track);

}  // namespace scenes
