#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>

#include "engine/physics/Collider.h"
#include "engine/ui/Image.h"
#include "tests/game/run/SwarmWorld.h"

using swarm_test::Level;
using swarm_test::Loadout;
using swarm_test::SwarmWorld;

namespace {
size_t analytics(SwarmWorld& w, const std::string& event) {
    const auto events = w.recorder().ofKind("analytics");
    return static_cast<size_t>(
        std::count_if(events.begin(), events.end(), [&](const eng::PresentationEvent& e) { return e.args["event"] == event; }));
}
}  // namespace

// The start count fills the swarm without counting as a gain; gate gains round up and count.
TEST(SwarmCount, GainsRoundUpAndOnlyGatesCount) {
    SwarmWorld w({.power = 10, .startCount = 5});
    newrocketContrlr& rC = w.swarm();
    EXPECT_EQ(rC.spawnCount, 5);
    EXPECT_EQ(rC.currentRocketCountNo, 0);
    EXPECT_EQ(rC.currentPowerNo, 0);
    EXPECT_EQ(rC.powerLevel, 50);
    EXPECT_EQ(w.UI->starVal, 0);

    struct Case {
        float gate;
        int count;
    };
    for (const Case c : {Case{2.5f, 8}, Case{0, 8}, Case{-3, 8}, Case{1, 9}}) {
        rC.AddRocket(c.gate, {0, 0, 0}, false, false);
        EXPECT_EQ(rC.spawnCount, c.count) << c.gate;
        EXPECT_EQ(rC.activeRocketList.size(), static_cast<size_t>(c.count)) << c.gate;
    }
    EXPECT_EQ(rC.currentRocketCountNo, 4);
    EXPECT_EQ(rC.powerLevel, 90);
    w.seconds(0.5);
    EXPECT_EQ(rC.RocketNoText->text(), "9");
    EXPECT_EQ(rC.GetDaoDanNum(), 9);
    EXPECT_GE(w.count("particles.play", "collectParticles3"), 1u);
}

// Gates, abilities, revives and scenario calls all reach the swarm through these operations; none
// of them takes a stat below 0 or past its range, whatever the amount.
TEST(SwarmCount, RunArgumentsStayInRangeWhateverTheAmount) {
    SwarmWorld w({.power = 10, .startCount = 5, .capacity = 20});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    const float nan = std::nanf("");
    const int most = newrocketContrlr::kMaxLevel;
    struct Case {
        const char* what;
        std::function<void()> act;
        int count, level;
    };
    const Case cases[] = {
        {"a negative gain adds nothing", [&] { rC.AddRocket(-3, {}, false, false); }, 5, 10},
        {"not a number adds nothing", [&] { rC.AddRocket(nan, {}, false, false); }, 5, 10},
        {"a fractional gain rounds up", [&] { rC.AddRocket(2.5f, {}, false, false); }, 8, 10},
        {"a huge gain stops at the capacity", [&] { rC.AddRocket(1e30f, {}, false, false); }, 20, 10},
        {"a negative loss removes nothing", [&] { rC.RemoveRocket(-4, {}); }, 20, 10},
        {"a fractional loss rounds up", [&] { rC.RemoveRocket(0.5f, {}); }, 19, 10},
        {"a negative level gain does nothing", [&] { rC.AddInGameLevel(-5, {}); }, 19, 10},
        {"a negative level loss does nothing", [&] { rC.ReduceLevels(-5, {}); }, 19, 10},
        {"a huge level gain stops at the highest level", [&] { rC.AddInGameLevel(INT_MAX, {}); }, 19, most},
        {"a float past int by name is refused, not wrapped", [&] { EXPECT_FALSE(rC.operations().call("AddInGameLevel", 1e20f)); },
         19, most},
        {"a huge level loss stops at 0", [&] { rC.ReduceLevels(INT_MAX, {}); }, 19, 0},
        {"a level gain by name", [&] { EXPECT_TRUE(rC.operations().call("AddInGameLevel", 7)); }, 19, 7},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_EQ(rC.spawnCount, c.count) << c.what;
        EXPECT_EQ(rC.currentLevel, c.level) << c.what;
        EXPECT_GE(rC.currentLevelNo, 0) << c.what;
        EXPECT_EQ(rC.powerLevel, c.count * c.level) << c.what;
    }
    EXPECT_FALSE(rC.operations().call("AddRocket", std::string("nan")));

    // Once dropped no plane limits the swarm, but it still has a most.
    w.dropAndFall();
    rC.AddInGameLevel(INT_MAX, {});
    rC.AddRocket(1e30f, {}, false, false);
    EXPECT_EQ(rC.spawnCount, newrocketContrlr::kMaxMissiles);
    EXPECT_EQ(rC.powerLevel, newrocketContrlr::kMaxMissiles * most);  // 2e9: within an int, no wrap
    // A huge loss removes what there is at once; the fall keeps its last missile.
    rC.RemoveRocket(1e30f, {});
    EXPECT_EQ(rC.spawnCount, 1);
    EXPECT_EQ(rC.powerLevel, most);
}

// Removal takes the newest missile back into the pool, and the next gain reuses it.
TEST(SwarmCount, RemovedMissilesGoBackToThePool) {
    SwarmWorld w({.startCount = 4});
    newrocketContrlr& rC = w.swarm();
    meshRocket* newest = rC.activeRocketList.back().get();
    rC.RemoveRocket(1, {0, 0, 0});
    EXPECT_EQ(rC.spawnCount, 3);
    EXPECT_EQ(rC.currentRocketCountNo, -1);  // losses count below zero
    ASSERT_EQ(rC.totalRockets.size(), 1u);
    EXPECT_EQ(rC.totalRockets.front().get(), newest);
    EXPECT_FALSE(newest->object().activeSelf());
    EXPECT_EQ(newest->object().parentObject(), rC.rocketObj.get());

    rC.AddRocket(1, {0, 0, 0}, false, false);
    EXPECT_EQ(rC.activeRocketList.back().get(), newest);
    EXPECT_TRUE(newest->object().activeSelf());
    EXPECT_TRUE(rC.totalRockets.empty());
}

// Before the drop the plane's capacity caps the count and shows the full marker; losing missiles
// leaves the marker on, a level-losing gate below capacity takes it off, and after the drop there
// is no cap at all.
TEST(SwarmCount, CapacityHoldsUntilTheDrop) {
    SwarmWorld w({.startCount = 4, .capacity = 6});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    rC.AddRocket(5, {0, 0, 0}, false, false);
    EXPECT_EQ(rC.spawnCount, 6);
    EXPECT_EQ(rC.currentRocketCountNo, 2);
    EXPECT_TRUE(rC.reachedMaxCapacity);
    EXPECT_TRUE(rC.maxCapacityObj->activeSelf());
    EXPECT_EQ(rC.RocketCountImg->sprite(), "count_max");

    rC.RemoveRocket(1, {0, 0, 0});
    EXPECT_TRUE(rC.reachedMaxCapacity);
    rC.ReduceLevels(1, {0, 0, 0});
    EXPECT_FALSE(rC.reachedMaxCapacity);
    EXPECT_EQ(rC.RocketCountImg->sprite(), "count");

    rC.AddRocket(5, {0, 0, 0}, false, false);
    EXPECT_EQ(rC.spawnCount, 6);
    w.dropAndFall();
    EXPECT_FALSE(rC.reachedMaxCapacity);
    rC.AddRocket(5, {0, 0, 0}, false, false);
    EXPECT_EQ(rC.spawnCount, 11);
    EXPECT_FALSE(rC.reachedMaxCapacity);
}

// Losing the last missile fails the run once, out of missiles; more losses change nothing.
TEST(SwarmCount, LosingTheLastMissileFailsOnce) {
    SwarmWorld w({.startCount = 2});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    rC.RemoveRocket(3, {0, 0, 0});
    EXPECT_EQ(rC.spawnCount, 0);
    EXPECT_TRUE(rC.dead());
    EXPECT_TRUE(rC.stopMovement);
    EXPECT_TRUE(w.pC->hasImmunity);
    EXPECT_FALSE(w.gun->canShoot);
    EXPECT_TRUE(w.UI->isEnd());
    rC.RemoveRocket(1, {0, 0, 0});
    w.seconds(1.1);
    EXPECT_EQ(w.UI->shownPanel(), "PlanefailPanel");
    EXPECT_EQ(w.UI->failpaneltext->text(), "导弹出界 !");
    EXPECT_EQ(analytics(w, "miniLevelFailed"), 1u);
    const auto lines = eng::LogCapture::installed()->lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("NORocketFailMethod") != std::string::npos; }),
              1);
}

// The attack level never loses its last missile, so it never fails for lack of them.
TEST(SwarmCount, TheAttackLevelKeepsItsLastMissile) {
    SwarmWorld w({.startCount = 3}, {.attackLevel = true});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    rC.RemoveRocket(5, {0, 0, 0});
    EXPECT_EQ(rC.spawnCount, 1);
    EXPECT_EQ(rC.activeRocketList.size(), 1u);
    EXPECT_FALSE(rC.dead());
    EXPECT_FALSE(w.UI->isEnd());
}

// What each hazard costs: missiles, plane health, and the loss popup.
TEST(SwarmCount, HazardContactsCostMissilesAndHealth) {
    struct Case {
        const char* tag;
        int lost;
        float health;
        const char* popup;
    };
    for (const Case c : {Case{"obs", 1, 90, "-1 导弹"}, Case{"bigobs", 3, 100, "-3 导弹"}, Case{"Drones", 1, 90, "-1 导弹"},
                         Case{"Rocket", 1, 90, "-1 导弹"}, Case{"enemybullet", 1, 90, "-1 导弹"}, Case{"Ground", 0, 100, ""},
                         Case{"Untagged", 0, 100, ""}}) {
        SwarmWorld w({.startCount = 6});
        newrocketContrlr& rC = w.swarm();
        w.startRun();
        eng::Ref<eng::SceneObject> hazard = w.engine().createObject("hazard");
        hazard->setTag(c.tag);
        hazard->transform().setPosition(rC.moveParent->transform().position() + eng::Vec3(0, 0, 1));
        hazard->addComponent<eng::SphereCollider>(0.5f);
        w.frames(3);
        EXPECT_EQ(rC.spawnCount, 6 - c.lost) << c.tag;
        EXPECT_EQ(w.pC->planeHealth, c.health) << c.tag;
        EXPECT_EQ(rC.reduceLevelText->text(), c.popup) << c.tag;
        const std::string tag = c.tag;
        if (tag == "Ground") {
            // The swarm and the ground are spent: neither reacts again. (The attack level's landing
            // blast comes with the attack level's end zone.)
            EXPECT_EQ(hazard->tag(), "Untagged");
            EXPECT_EQ(rC.object().tag(), "Untagged");
            EXPECT_EQ(rC.moveParent->tag(), "Untagged");
        }
        if (c.lost == 0) continue;
        EXPECT_TRUE(w.count("sound.play", "blast") >= 1) << c.tag;
        if (tag == "Rocket") EXPECT_FALSE(hazard) << "an enemy rocket is destroyed";
        // An enemy bullet stays for now: the bullet removes itself once the drones' bullets exist.
        else if (tag == "enemybullet") EXPECT_TRUE(hazard->activeSelf());
        else EXPECT_FALSE(hazard->activeSelf()) << c.tag;
    }
}

// A big obstacle is spent once: it loses its tag before anything else can hit it again.
TEST(SwarmCount, ABigObstacleIsSpentOnce) {
    SwarmWorld w({.startCount = 8});
    newrocketContrlr& rC = w.swarm();
    w.startRun();
    eng::SceneObject& hazard = *w.engine().createObject("bigobs");
    hazard.setTag("bigobs");
    rC.onTriggerEnter(hazard);
    rC.onTriggerEnter(hazard);
    EXPECT_EQ(rC.spawnCount, 5);
    EXPECT_EQ(hazard.tag(), "Untagged");
    EXPECT_TRUE(SwarmWorld::logged("Reduce_BigObs"));
}
