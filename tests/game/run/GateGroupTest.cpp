#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/render/Renderer.h"
#include "game/run/ObsManager.h"
#include "game/run/TrackWorld.h"
#include "game/run/levelmanager.h"
#include "game/run/rings.h"
#include "game/run/ringsParent.h"
#include "scenes/run/TrackBuilder.h"

namespace {

using track_test::layoutWith;
using track_test::TrackWorld;

// Two plain gates in a group. The tests built on it look at the groups alone, so the gate values
// play no part.
const char* kPlain = R"({"count": [{"Action": "add", "variations": "Count", "Value": 1},
                                    {"Action": "add", "variations": "Count", "Value": 1}]})";

// Counts the group objects that are switched on, so that the visible row can be compared with the
// manager's own ringenableCount.
int visibleGroups(TrackWorld& w) {
    int n = 0;
    for (auto& g : w.rM->rings) n += g->object().activeSelf() ? 1 : 0;
    return n;
}

// Passing group i switches on group i + 4: group 0 reveals group 4 and the count goes to 5, group
// 5 reveals group 9 and the count reaches 10. Six passes therefore use up the ten groups, which is
// why the loop stops there.
TEST(GateGroups, FourOfTenAreVisibleAndEachPassRevealsTheNext) {
    eng::LogCapture::install().clear();
    TrackWorld w(layoutWith(kPlain, 10, 10));
    ASSERT_EQ(w.rM->rings.size(), 10u);
    EXPECT_EQ(visibleGroups(w), 4);
    EXPECT_EQ(w.rM->ringenableCount(), 4);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(w.group(i).isSpawnedFirst);
    for (size_t i = 0; i < 6; ++i) {
        w.group(i).onTriggerEnter(w.swarmCollider());
        w.group(i).onTriggerEnter(w.swarmCollider());  // a second contact reveals nothing more
        EXPECT_TRUE(w.group(i + 4).object().activeSelf()) << i;
        EXPECT_EQ(w.rM->ringenableCount(), static_cast<int>(i) + 5);
    }
    EXPECT_TRUE(eng::LogCapture::installed()->contains("enableNext Ring"));
    w.engine.runFor(0.6);  // the revealed group grows in from nothing
    EXPECT_FLOAT_EQ(w.group(9).transform().localScale().x, 1.0f);
    // Passed 0.6 s after the others, which staggers the two removals checked below.
    w.group(6).onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rM->ringenableCount(), 10);  // all out; passing more reveals nothing
    // Passed groups go 2 s after they were passed.
    w.engine.runFor(1.5);
    // By now 2.1 s have gone by since group 0 was passed but only 1.5 s since group 6, so just the
    // first is due. The next 0.6 s bring group 6 to 2.1 s as well.
    EXPECT_FALSE(w.group(0).object().activeSelf());
    EXPECT_TRUE(w.group(6).object().activeSelf());
    w.engine.runFor(0.6);
    EXPECT_FALSE(w.group(6).object().activeSelf());
}

// The layout's drop number counts from 1 while group() counts from 0, so drop number 2 is
// group(1). The camera index tells whether the drop has happened: 1 during the flight, 2 once the
// swarm is let go.
TEST(GateGroups, TheDropGroupDropsTheSwarmHalfASecondAfterItIsPassed) {
    TrackWorld w(layoutWith(kPlain, 5, 2));
    EXPECT_FALSE(w.group(0).bombDrop);
    EXPECT_TRUE(w.group(1).bombDrop);
    w.startRun();
    w.group(0).onTriggerEnter(w.swarmCollider());
    w.engine.runFor(1.0);
    // A full second after an ordinary group, twice the drop delay, the flight camera is still on,
    // so passing an unmarked group does not start a drop.
    EXPECT_EQ(w.gM->cameraIndex(), 1);
    w.group(1).onTriggerEnter(w.swarmCollider());
    // The checks at 0.45 s and 0.55 s bracket the half second, so a drop that comes early fails
    // the first and one that comes late fails the second.
    w.engine.runFor(0.45);
    EXPECT_EQ(w.gM->cameraIndex(), 1);
    w.engine.runFor(0.1);
    EXPECT_EQ(w.gM->cameraIndex(), 2);  // the plane let go
    // The checkpoint marks the drop group, 50 ahead.
    ObsManager* m = ObsManager::Instance.get();
    ASSERT_TRUE(m && m->CheckPoint);
    EXPECT_TRUE(m->CheckPoint->activeSelf());
    EXPECT_FLOAT_EQ(m->CheckPoint->transform().position().z, w.group(1).transform().position().z + 50);
}

// A group's spawnDistance and yDistance move the group after it, not the group itself. The z
// values are 80 from startDistance, 80 + 50 = 130 and 130 + 40 = 170; the second group's yDistance
// of 30 puts the third at y -30.
TEST(GateGroups, TrackPlacementAlongTheLayout) {
    TrackWorld w(R"({"minPower": 10, "maxPower": 100, "bgNo": 2, "BombDropNo": 2, "startDistance": 80, "rings": [
        {"spawnDistance": 50, "count": [{"Action": "add", "variations": "Count", "Value": 1, "SingleRingPos": 1.5}]},
        {"spawnDistance": 40, "yDistance": 30, "isAnim": true, "isRev": true, "count": [
            {"Action": "add", "variations": "Count", "Value": 1}, {"Action": "add", "variations": "Levels", "Value": 1}]},
        {"spawnDistance": 60, "yDistance": 20, "upRing": true, "isRotate": true, "count": [
            {"Action": "add", "variations": "Count", "Value": 1}, {"Action": "add", "variations": "Levels", "Value": 1}]}]})");
    EXPECT_FLOAT_EQ(w.group(0).transform().position().z, 80);
    EXPECT_FLOAT_EQ(w.group(1).transform().position().z, 130);
    EXPECT_FLOAT_EQ(w.group(2).transform().position().z, 170);
    EXPECT_FLOAT_EQ(w.group(2).transform().position().y, -30);
    // Lone gate at its authored x; the second gate slot stays hidden.
    EXPECT_FLOAT_EQ(w.gate(0, 0).transform().localPosition().x, 1.5f);
    EXPECT_FALSE(w.gate(0, 1).object().activeSelf());
    EXPECT_TRUE(w.group(1).anim->enabled());
    EXPECT_TRUE(w.group(1).anim->getBool("rev"));
    EXPECT_TRUE(w.group(2).isSiderotate());
    EXPECT_TRUE(w.group(2).upRing);
    EXPECT_FALSE(w.gate(2, 0).isShootable);  // fall gates are never shot
    // End zone: 30 below the last group's drop, 5 past the last distance; background 2 shown.
    eng::SceneObject* end = w.rM->EndPart.get();
    ASSERT_TRUE(end && end->activeSelf());
    // The y is -80: the last group's -30, its own yDistance of 20 and a fixed 30. The z is 235:
    // the start of 80, the three distances 50 + 40 + 60, and 5.
    EXPECT_FLOAT_EQ(end->transform().position().y, -30 - 20 - 30);
    EXPECT_FLOAT_EQ(end->transform().position().z, 80 + 150 + 5);
    EXPECT_TRUE(w.rM->BgParent->transform().child(2)->object().activeSelf());
    EXPECT_FALSE(w.rM->BgParent->transform().child(0)->object().activeSelf());
    EXPECT_FLOAT_EQ(w.rM->fogMesh->transform().position().y, w.rM->fogYPos[2]);
    // The sliding group swings its gates.
    const float x0 = w.group(1).gatesRoot->transform().localPosition().x;
    w.engine.runFor(0.6);
    EXPECT_NE(w.group(1).gatesRoot->transform().localPosition().x, x0);
}

// The drop group is number 3, index 2. The groups up to it belong to the flight and must keep
// their places, while the later ones and the end zone take the z at which the swarm falls, or it
// would fall past them.
TEST(GateGroups, TheFallTrackLinesUpUnderTheSwarmAfterTheDrop) {
    TrackWorld w(layoutWith(kPlain, 8, 3));
    w.rM->SetRingPos({0, 0, 500});
    w.engine.runFor(0.3);
    for (size_t i = 0; i < 3; ++i) EXPECT_NE(w.group(i).transform().position().z, 500) << i;
    for (size_t i = 3; i < 8; ++i) EXPECT_FLOAT_EQ(w.group(i).transform().position().z, 500) << i;
    EXPECT_FLOAT_EQ(w.rM->EndPart->transform().position().z, 500);
}

}  // namespace

namespace {

// An attack level cut down to its track: the run manager on the attack layouts, the templates and the
// obstacle factory.
struct AttackTrack : testing_support::TestWorld {
    // The layout is read with the attack limits before the scene exists. The scene is then
    // registered and loaded here, so a test can use rM as soon as the constructor returns.
    explicit AttackTrack(const std::string& layout) {
        content.replace("run/levels/x.json", eng::Json::parse(layout));
        LayoutLimits limits(3);
        limits.attack = true;
        const levelmanager l = levelmanager::load(content.load("run/levels/x.json"), limits);
        engine.scenes().add(4, "AttackLevel", [this, l](eng::Engine& e) {
            // The templates have to be registered by the time the manager builds its groups from
            // them.
            scenes::registerTrackTemplates(e, scenes::TrackContent::load(content));
            auto* obsM = e.createObject("ObsManager")->addComponent<ObsManager>();
            obsM->isAttackLevel = true;
            rM = e.createObject("ringmanager")->addComponent<ringmanager>();
            rM->isAttackLevel = true;
            rM->attacklevels = {l};
            rM->ringPrefab = scenes::kGroupTemplate;
            rM->TopDownringPrefab = scenes::kFlatGroupTemplate;
            rM->InnerRings = scenes::TrackContent::load(content).innerDiscTemplates();
            rM->RingContainer = e.createObject("RingContainer", &rM->object());
            rM->obsM = obsM;
            eng::SceneObject* end = e.createObject("EndPart", &rM->object());
            // Starts hidden, so the test can see that the manager switches the end zone on.
            end->setActive(false);
            rM->EndPart = end;
        });
        engine.scenes().load(4);
        engine.step();
    }
    ringmanager* rM = nullptr;
};

// Each group stands below the one above by that one's spawnDistance. The first two groups give
// none and are placed as if it were 60, so the row stands at 0, -60 and -120, and the third
// group's 50 puts the end zone at -170.
TEST(GateGroups, AnAttackLevelRunsItsGroupsDownwards) {
    AttackTrack w(R"({"minPower": 10, "maxPower": 100, "bgNo": 0, "rings": [
        {"upRing": true, "count": [{"Action": "add", "variations": "Count", "Value": 1}, {"Action": "sub", "variations": "Count", "Value": 1}]},
        {"upRing": true, "isAnim": true, "count": [{"Action": "add", "variations": "Count", "Value": 1}]},
        {"upRing": true, "spawnDistance": 50, "count": [{"Action": "add", "variations": "Levels", "Value": 1}]}]})");
    ringmanager& rM = *w.rM;
    ASSERT_EQ(rM.rings.size(), 3u);
    EXPECT_FLOAT_EQ(rM.rings[0]->transform().localPosition().y, 0);
    EXPECT_FLOAT_EQ(rM.rings[1]->transform().localPosition().y, -60);
    EXPECT_FLOAT_EQ(rM.rings[2]->transform().localPosition().y, -120);
    EXPECT_FLOAT_EQ(rM.EndPart->transform().localPosition().y, -170);  // no extra drop in the attack level
    EXPECT_TRUE(rM.EndPart->activeSelf());
    EXPECT_FALSE(ObsManager::Instance->CheckPoint);
    EXPECT_FLOAT_EQ(rM.rings[0]->ringsC[0]->innerCircles->transform().localScale().x, 0.65f);
    EXPECT_FLOAT_EQ(rM.rings[1]->anim->speed(), 0.5f);
}

// A revive tops the gains up to 80 % of the target as they will stand at the end zone, after the
// multiply gates still ahead: per group not yet passed, its best levels or missiles multiplier
// (fire gates and the groups behind do not count).
TEST(GateGroups, AReviveLeavesRoomForTheMultipliersStillAhead) {
    const std::string layout = R"({"minPower": 200, "maxPower": 1000, "bgNo": 0, "BombDropNo": 4, "rings": [
        {"count": [{"Action": "add", "variations": "Count", "Value": 2},
                   {"Action": "multiply", "variations": "Count", "Value": 5}]},
        {"count": [{"Action": "multiply", "variations": "Levels", "Value": 3},
                   {"Action": "multiply", "variations": "Levels", "Value": 2, "DeciVal": 0.5}]},
        {"count": [{"Action": "multiply", "variations": "Count", "Value": 2},
                   {"Action": "multiply", "variations": "FireRate", "Value": 4}]},
        {"count": [{"Action": "add", "variations": "Count", "Value": 1},
                   {"Action": "add", "variations": "Levels", "Value": 10}]}]})";
    TrackWorld w(layout);
    w.startRun();
    // 3 missiles at level 10; +2 missiles at group 0, whose X5 is then behind.
    w.gate(0, 0).onTriggerEnter(w.swarmCollider());
    w.group(0).onTriggerEnter(w.swarmCollider());
    ASSERT_EQ(w.rC->spawnCount, 5);
    ASSERT_EQ(w.rC->currentLevel, 10);
    ASSERT_EQ(w.rC->currentRocketCountNo, 2);
    w.rC->Dead();
    w.rC->Revive();
    // Five missiles more make 10 (7 gains). Ahead: X3 on levels, then X2 on missiles. With L levels
    // added, the end zone sees (L + 2 (10 + L)) levels gained and 7 + 10 missiles gained:
    // (3L + 20) × 17 >= 800 first holds at L = 10 (850; L = 9 gives 799).
    EXPECT_EQ(w.rC->spawnCount, 10);
    EXPECT_EQ(w.rC->currentLevel, 20);
    EXPECT_EQ(w.rC->currentPowerNo, 10 * 7);
    EXPECT_EQ(w.UI->starVal, 2);
    w.gate(1, 0).onTriggerEnter(w.swarmCollider());
    w.gate(2, 0).onTriggerEnter(w.swarmCollider());
    EXPECT_EQ(w.rC->currentLevel, 60);
    EXPECT_EQ(w.rC->spawnCount, 20);
    EXPECT_EQ(w.rC->currentPowerNo, 850);  // 85 %: the two stars the revive promised
    EXPECT_EQ(w.UI->starVal, 2);
}

}  // namespace
