/*
 * Turns authored level JSON into plain structs and checks the numbers on the way in, reporting
 * each problem on the node that holds it. LevelLayouts::load reads the index file and calls
 * levelmanager::load for each name in it; that calls loadGroup for each gate group, and loadGroup
 * calls loadGate for each gate. One LayoutLimits value travels down the whole chain, so the checks
 * follow what the scene and track really offer.
 */
#include "game/run/levelmanager.h"

namespace {

// Accepts either a name or a number. The position in the names list is cast to the enum, so the
// list must keep the enum's order: "sub" is found at 1 and becomes ActionKind::sub. A number must
// lie between 0 and the list's size minus 1.
template <class E>
E enumValue(const eng::ContentNode& n, std::initializer_list<const char*> names) {
    if (n.json().is_string()) {
        const std::string s = n.asString();
        int i = 0;
        for (const char* name : names) {
            if (s == name) return static_cast<E>(i);
            ++i;
        }
        // Joins the accepted names for the message, for example "add, sub, multiply, divide".
        std::string all;
        for (const char* name : names) all += std::string(all.empty() ? "" : ", ") + name;
        n.fail("\"" + s + "\" is not one of " + all);
    }
    const int v = n.asInt();
    if (v < 0 || v >= static_cast<int>(names.size())) n.fail("must be 0 to " + std::to_string(names.size() - 1));
    return static_cast<E>(v);
}

// Reads one gate. Action, variations and Value are read without a default; the other fields fall
// back to one when the key is absent.
ringvalues loadGate(const eng::ContentNode& n, const LayoutLimits& limits) {
    ringvalues g;
    g.Action = enumValue<ringvalues::ActionKind>(n["Action"], {"add", "sub", "multiply", "divide"});
    g.variations = enumValue<ringvalues::Func>(n["variations"], {"Levels", "Count", "FireRate", "FireRange"});
    g.Value = n["Value"].asInt();
    // The action says which way a gate goes; a negative amount would turn it round.
    if (g.Value < 0) n["Value"].fail("must be 0 or more");
    // Shooting brings a divisor below 1; authored, it would grow the stat behind a loss sign.
    if (g.Action == ringvalues::ActionKind::divide && g.Value < 1) n["Value"].fail("a divide gate needs a divisor of 1 or more");
    g.DeciVal = n.getFloat("DeciVal", 0);
    g.SingleRingPos = n.getFloat("SingleRingPos", 0);
    g.isAddon = n.getBool("isAddon", false);
    if (n.has("addOns")) g.addOns = enumValue<ringvalues::AddOn>(n["addOns"], {"wood", "gate"});
    // Checked only for gates that carry an add-on. Kind gate has the value 1, so it needs at least
    // two templates. When the key is absent the message is put on isAddon, because there is no
    // addOns node to point at.
    if (g.isAddon && static_cast<size_t>(g.addOns) >= limits.addOnKinds)
        n[n.has("addOns") ? "addOns" : "isAddon"].fail("add-on kind " + std::to_string(static_cast<int>(g.addOns)) +
                                                       " has no template (the track has " + std::to_string(limits.addOnKinds) +
                                                       ")");
    // The default of 3 passes the test below, so a failing health was written in the layout and
    // its node exists for the message.
    g.addonHealth = n.getInt("addonHealth", 3);
    if (g.addonHealth < 1 && g.isAddon) n["addonHealth"].fail("an add-on needs a health of 1 or more");
    return g;
}

ringsaction loadGroup(const eng::ContentNode& n, const LayoutLimits& limits) {
    ringsaction r;
    r.name = n.getString("name", "Rings");
    r.spawnDistance = n.getInt("spawnDistance", 60);
    r.yDistance = n.getInt("yDistance", 0);
    r.isAnim = n.getBool("isAnim", false);
    r.isRev = n.getBool("isRev", false);
    r.isRotate = n.getBool("isRotate", false);
    r.upRing = n.getBool("upRing", false);
    if (n.has("count")) {
        for (const auto& g : n["count"].elements()) r.count.push_back(loadGate(g, limits));
        if (r.count.size() > limits.gateSlots)
            n["count"].fail("has " + std::to_string(r.count.size()) + " gates but a group holds at most " +
                            std::to_string(limits.gateSlots));
    }
    r.isObs = n.getBool("isObs", false);
    if (n.has("smallObs")) {
        const auto o = n["smallObs"];
        r.smallObs.obsNo = o.getInt("obsNo", 0);
        r.smallObs.obsCount = o.getInt("obsCount", 1);
        r.smallObs.obsPos = o.getFloat("obsPos", 0);
        r.smallObs.radius = o.getFloat("radius", 1);
        r.smallObs.vertDis = o.getFloat("vertDis", 0);
        // The kind is checked only when the group uses obstacles, so an unused smallObs block may
        // hold any number. The sign is tested before the cast to an unsigned type.
        if (r.isObs && (r.smallObs.obsNo < 0 || static_cast<size_t>(r.smallObs.obsNo) >= limits.obstacleKinds))
            o["obsNo"].fail("obstacle kind " + std::to_string(r.smallObs.obsNo) + " has no template (the track has " +
                            std::to_string(limits.obstacleKinds) + " kinds)");
    }
    r.isRocket = n.getBool("isRocket", false);
    if (n.has("rocket")) r.rocketPos = n["rocket"].getFloat("rocketPos", 0);
    r.isDrones = n.getBool("isDrones", false);
    if (n.has("drones")) {
        r.dronePos = n["drones"].getFloat("dronePos", 0);
        r.isArmed = n["drones"].getBool("isArmed", false);
    }
    r.isMultiplier = n.getBool("isMultiplier", false);
    if (n.has("MultiplierPos")) {
        const auto p = n["MultiplierPos"];
        // A two-element array, x first and then y.
        r.MultiplierPos = {p[0].asFloat(), p[1].asFloat()};
    }
    return r;
}

}  // namespace

levelmanager levelmanager::load(const eng::ContentNode& n, const LayoutLimits& limits) {
    levelmanager l;
    l.id = n.file();
    l.minPower = n["minPower"].asFloat();
    l.maxPower = n["maxPower"].asFloat();
    if (l.maxPower <= 0) n["maxPower"].fail("must be more than 0: the star scale divides by it");
    if (l.minPower > l.maxPower) n["minPower"].fail("must not be above maxPower");
    l.bgNo = n.index("bgNo", limits.backgrounds);
    l.StartRocket = n.getBool("StartRocket", false);
    l.startDistance = n.getInt("startDistance", 100);
    // The groups are read before BombDropNo because its upper bound is their number. With 8 groups
    // 1 to 8 pass; the default 0 fails, so an ordinary layout has to name its drop group.
    for (const auto& g : n["rings"].elements()) l.rings.push_back(loadGroup(g, limits));
    l.BombDropNo = n.getInt("BombDropNo", 0);
    // An attack level has no plane to drop the swarm: it falls onto the base from the start.
    if (!limits.attack && !l.StartRocket && (l.BombDropNo < 1 || l.BombDropNo > static_cast<int>(l.rings.size())))
        n["BombDropNo"].fail("must name one of the " + std::to_string(l.rings.size()) + " gate groups (1-based)");
    return l;
}

// The limits come in by value because the attack flag is rewritten for each of the two lists.
LevelLayouts LevelLayouts::load(eng::Content& content, LayoutLimits limits) {
    LevelLayouts out;
    const eng::ContentNode index = content.load(kIndexFile);
    for (const char* list : {"levels", "attacklevels"}) {
        const bool attack = std::string(list) == "attacklevels";
        auto& target = attack ? out.attacklevels : out.levels;
        limits.attack = attack;
        for (const auto& name : index[list].elements())
            target.push_back(levelmanager::load(content.load("run/levels/" + name.asString() + ".json"), limits));
    }
    if (out.levels.empty()) index["levels"].fail("needs at least one layout");
    out.repeatTargetRise = index.getFloat("repeatTargetRise", 0);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(out.repeatTargetRise >= 0 && out.repeatTargetRise <= 10)) index["repeatTargetRise"].fail("must be 0 to 10");
    out.repeatTargetMost = index.getFloat("repeatTargetMost", 1);
    if (!(out.repeatTargetMost >= 1 && out.repeatTargetMost <= 100)) index["repeatTargetMost"].fail("must be 1 to 100");
    return out;
}
