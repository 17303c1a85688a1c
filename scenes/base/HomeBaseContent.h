#pragma once
// What the home base reads from content/base/bases.json, checked when it is loaded: every base has
// its buildings, every segment the building it unlocks from, the waterfall a segment that exists,
// and the attacker, bomb and ground-point lists are not empty.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {
class Content;
}

namespace scenes {

enum class RoofShape { Flat, Cone, Dome, Spire };

struct BaseBuildingLook {
    eng::Vec2 at{0, 0};    // x, z on the base
    eng::Vec2 size{3, 3};  // width, depth
    int storeys = 3;
    float storeyHeight = 1.2f;
    RoofShape roof = RoofShape::Flat;
    eng::Color wall, trim;
    bool plane = false;  // a hangar with a jet on its scaffold
};

struct BaseSegmentLook {
    eng::Vec2 at{0, 0}, size{4, 4};
    int partNo = 0;
};

struct BaseLook {
    std::string name;
    eng::Color ground, bare, grown, water;
    std::vector<BaseBuildingLook> buildings;
    std::vector<BaseSegmentLook> segments;
    int waterFallNo = -1;
};

struct AttackerLook {
    std::string name;
    eng::Color body, wing;
    float flightSeconds = 2.4f, dropBombAt = 1.1f;
    eng::Vec3 from{0, 10, -30}, to{0, 10, 30};
};

struct BombLook {
    std::string name;
    eng::Color color;
    float size = 0.6f;
};

struct ShieldLook {
    eng::Vec3 size{30, 14, 22};
    eng::Color color;
};

struct HomeBaseContent {
    std::vector<int> LevelPattern;
    int prevBaseHealthpref = 85;
    int brickValPref = 1;
    eng::Vec3 launchAt{0, 1, 14};  // where thrown bricks start
    eng::Vec2 trajectoryHeight{2, 5}, trajectoryWidth{-3, 3};
    int shieldNoPref = 3;
    eng::Color locked;
    std::vector<ShieldLook> shields;
    std::vector<eng::Vec3> emptyAttackPoints;
    std::vector<AttackerLook> attackers;
    std::vector<BombLook> bombs;
    std::vector<BaseLook> bases;

    std::vector<std::string> attackerNames() const;
    std::vector<std::string> bombNames() const;

    static HomeBaseContent load(eng::Content& content);
};

}  // namespace scenes
