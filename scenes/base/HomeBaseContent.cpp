/*
 * Reads the home base's settings from kBasesFile into plain structs and checks them on the way, so
 * the scene builder can index lists and scale shapes without testing again. load walks the file
 * and hands smaller nodes to vec2, roofOf, building and base, which report a bad value on the node
 * that holds it. The code counts on fail not returning: roofOf has no value to give after it.
 * Order matters where one value is checked against another, such as a segment's partNo against the
 * buildings read before it.
 */
#include "scenes/base/HomeBaseContent.h"

#include "engine/content/Content.h"
#include "scenes/base/HomeBaseScene.h"

namespace scenes {

namespace {

using eng::ContentNode;

// Upper limits for one base's buildings, one building's storeys and the shields. The shield
// message further down spells out its 3, so it has to change along with kMostShields.
constexpr int kMostBuildings = 12;
constexpr int kMostStoreys = 12;
constexpr int kMostShields = 3;

// Exactly two entries, no more and no fewer. For places and footprints on the base the second
// number is z or depth, although it lands in y.
eng::Vec2 vec2(const ContentNode& n) {
    if (n.size() != 2) n.fail("needs two numbers");
    return {n[0].asFloat(), n[1].asFloat()};
}

RoofShape roofOf(const ContentNode& n) {
    const std::string r = n.asString();
    if (r == "flat") return RoofShape::Flat;
    if (r == "cone") return RoofShape::Cone;
    if (r == "dome") return RoofShape::Dome;
    if (r == "spire") return RoofShape::Spire;
    n.fail("must be \"flat\", \"cone\", \"dome\" or \"spire\"");
}

// Starts from the struct's defaults, so a key left out keeps them: no storeys gives 3, no size
// gives 3 by 3. The place and both colours have no such fallback.
BaseBuildingLook building(const ContentNode& b) {
    BaseBuildingLook x;
    x.at = vec2(b["at"]);
    if (b.has("size")) x.size = vec2(b["size"]);
    // The default size passes this test, so the size node is only touched when the file gave one.
    if (x.size.x <= 0 || x.size.y <= 0) b["size"].fail("must be more than 0 each way");
    x.storeys = b.getInt("storeys", x.storeys);
    if (x.storeys < 1 || x.storeys > kMostStoreys) b["storeys"].fail("must be 1 to " + std::to_string(kMostStoreys));
    x.storeyHeight = b.getFloat("storeyHeight", x.storeyHeight);
    // Negating the comparison also refuses a NaN, which a plain <= 0 would let through.
    if (!(x.storeyHeight > 0)) b["storeyHeight"].fail("must be more than 0");
    x.roof = b.has("roof") ? roofOf(b["roof"]) : RoofShape::Flat;
    x.wall = b["wall"].asColor();
    x.trim = b["trim"].asColor();
    x.plane = b.has("plane") && b["plane"].asBool();
    return x;
}

BaseLook base(const ContentNode& n) {
    BaseLook x;
    x.name = n["name"].asString();
    if (x.name.empty()) n["name"].fail("cannot be empty");
    x.ground = n["ground"].asColor();
    x.bare = n["bare"].asColor();
    x.grown = n["grown"].asColor();
    x.water = n.has("water") ? n["water"].asColor() : eng::Color{0.3f, 0.6f, 0.95f, 1};
    const ContentNode buildings = n["buildings"];
    for (const ContentNode& b : buildings.elements()) x.buildings.push_back(building(b));
    if (x.buildings.empty() || static_cast<int>(x.buildings.size()) > kMostBuildings)
        buildings.fail("needs 1 to " + std::to_string(kMostBuildings) + " buildings");
    const ContentNode segments = n["segments"];
    for (size_t i = 0; i < segments.size(); ++i) {
        const ContentNode s = segments[i];
        BaseSegmentLook seg{vec2(s["at"]), vec2(s["size"]), s["partNo"].asInt()};
        // The number of buildings itself is allowed: with 4 buildings 0 to 4 pass and 5 fails. So
        // partNo must not be used as a plain index into buildings.
        if (seg.partNo < 0 || seg.partNo > static_cast<int>(x.buildings.size()))
            s["partNo"].fail("is past the " + std::to_string(x.buildings.size()) + " buildings");
        x.segments.push_back(seg);
    }
    x.waterFallNo = n.getInt("waterFall", -1);
    // Has to follow the segments loop, whose count is the limit. Unlike partNo this is a true
    // index: with 6 segments -1 to 5 pass, and buildEnvironment looks the segment up with it.
    if (x.waterFallNo < -1 || x.waterFallNo >= static_cast<int>(x.segments.size()))
        n["waterFall"].fail("is no segment (-1 for none)");
    return x;
}

}  // namespace

std::vector<std::string> HomeBaseContent::attackerNames() const {
    std::vector<std::string> out;
    for (const AttackerLook& a : attackers) out.push_back(a.name);
    return out;
}

std::vector<std::string> HomeBaseContent::bombNames() const {
    std::vector<std::string> out;
    for (const BombLook& b : bombs) out.push_back(b.name);
    return out;
}

HomeBaseContent HomeBaseContent::load(eng::Content& content) {
    const ContentNode n = content.load(kBasesFile);
    HomeBaseContent c;
    const ContentNode start = n["playerBase"];
    c.prevBaseHealthpref = start.getInt("prevBaseHealthpref", c.prevBaseHealthpref);
    if (c.prevBaseHealthpref < 1) start["prevBaseHealthpref"].fail("a building costs 1 brick or more");
    c.brickValPref = start.getInt("brickValPref", c.brickValPref);
    if (c.brickValPref < 1) start["brickValPref"].fail("a landing lays 1 brick or more");
    const ContentNode pattern = start["LevelPattern"];
    for (size_t i = 0; i < pattern.size(); ++i) {
        const int steps = pattern[i].asInt();
        // A level of no steps would cost nothing, and its building would stand without a brick.
        if (steps < 1 || steps > 100) pattern[i].fail("must be 1 to 100 steps of 15 bricks");
        c.LevelPattern.push_back(steps);
    }
    if (c.LevelPattern.empty()) pattern.fail("needs at least one level");
    if (start.has("launchAt")) c.launchAt = start["launchAt"].asVec3();
    if (start.has("trajectoryHeight")) c.trajectoryHeight = vec2(start["trajectoryHeight"]);
    if (start.has("trajectoryWidth")) c.trajectoryWidth = vec2(start["trajectoryWidth"]);
    // Compares low end with high end, so two equal heights pass.
    if (c.trajectoryHeight.y < c.trajectoryHeight.x) start["trajectoryHeight"].fail("is upside down");
    c.locked = n["locked"].asColor();
    const ContentNode shields = n["shields"];
    for (const ContentNode& s : shields.elements()) c.shields.push_back({s["size"].asVec3(), s["color"].asColor()});
    if (c.shields.empty() || static_cast<int>(c.shields.size()) > kMostShields) shields.fail("needs 1 to 3 shields");
    // Read after the shields because their count is both the default and the upper limit.
    c.shieldNoPref = start.getInt("shieldNoPref", static_cast<int>(c.shields.size()));
    if (c.shieldNoPref < 0 || c.shieldNoPref > static_cast<int>(c.shields.size()))
        start["shieldNoPref"].fail("must be 0 to the " + std::to_string(c.shields.size()) + " shields");
    const ContentNode points = n["emptyAttackPoints"];
    for (const ContentNode& p : points.elements()) c.emptyAttackPoints.push_back(p.asVec3());
    if (c.emptyAttackPoints.empty()) points.fail("needs at least one point");
    const ContentNode attackers = n["attackers"];
    for (const ContentNode& a : attackers.elements()) {
        AttackerLook x{a["name"].asString(), a["body"].asColor(), a["wing"].asColor()};
        x.flightSeconds = a.getFloat("flightSeconds", x.flightSeconds);
        x.dropBombAt = a.getFloat("dropBombAt", x.dropBombAt);
        // Dropping at the very start or end of the flight is allowed. A file that shortens
        // flightSeconds to 1 must also give dropBombAt, because the default 1.1 would lie past the
        // end.
        if (!(x.flightSeconds > 0) || x.dropBombAt < 0 || x.dropBombAt > x.flightSeconds)
            a["dropBombAt"].fail("must fall within the flight");
        if (a.has("from")) x.from = a["from"].asVec3();
        if (a.has("to")) x.to = a["to"].asVec3();
        c.attackers.push_back(x);
    }
    if (c.attackers.empty()) attackers.fail("needs at least one attacker");
    const ContentNode bombs = n["bombs"];
    // The fallback size repeats the default in BombLook; keep the two equal.
    for (const ContentNode& b : bombs.elements())
        c.bombs.push_back({b["name"].asString(), b["color"].asColor(), b.getFloat("size", 0.6f)});
    if (c.bombs.empty()) bombs.fail("needs at least one bomb");
    const ContentNode bases = n["bases"];
    for (const ContentNode& b : bases.elements()) c.bases.push_back(base(b));
    if (c.bases.empty()) bases.fail("needs at least one base");
    return c;
}

}  // namespace scenes
