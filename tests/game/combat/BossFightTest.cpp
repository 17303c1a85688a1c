// The boss stage as the game builds it from the shipped content: which boss a level meets, and the
// fight itself, driven by calls and scripted contacts.
#include <gtest/gtest.h>

#include <set>

#include "common/TestWorld.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "engine/store/Files.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/combat/AIManager.h"
#include "game/combat/Boss.h"
#include "game/combat/BossFightHud.h"
#include "game/combat/ShooterCntrl.h"
#include "game/combat/basemanager.h"
#include "game/combat/enemyManager.h"
#include "game/combat/planeCntrlr.h"
#include "game/combat/throwobjects.h"
#include "game/economy/pluginScript.h"
#include "game/run/IngameUI.h"
#include "game/services/bootstrap/GameCtrl.h"
#include "scenes/BossStageScene.h"

namespace {

// Reads a component through the JSON it writes for its state, which gives the tests values such as
// the open panel or isEnd by key.
nlohmann::ordered_json stateOf(const eng::Component& c) {
    nlohmann::ordered_json j;
    c.writeState(j);
    return j;
}

struct BossStage : testing_support::TestWorld {
    explicit BossStage(int levelNoPref, int loop = -1) {
        GameCtrl::Reset();
        eng::LogCapture::install().clear();
        engine.module<eng::Recorder>();
        eng::SceneObject* analytics = engine.createObject("pluginScript");
        analytics->keepAcrossLoads();
        analytics->addComponent<pluginScript>();
        prefs.setInt("levelNoPref", levelNoPref);
        if (loop != -1) prefs.setInt("bossRandomLevelNoPref", loop);
        scenes::registerBossStage(engine);
        engine.scenes().load(SceneIndex::kBossStage);
        engine.step();
        bM = engine.findComponent<basemanager>();
        UI = IngameUI::Instance.get();
        pC = engine.findComponent<planeCntrlr>();
        boss = pC->bS.get();
        ai = AIManager::Instance.get();
    }
    ~BossStage() { GameCtrl::Reset(); }

    // Straight into the fight proper, as the plane's gate starts it.
    void fight() {
        boss->StartFight();
        boss->PlayBossFIghtButton();
        engine.runFor(1.05);
    }
    eng::SceneObject& bullet() {
        eng::SceneObject* b = engine.createObject("bullet");
        b->setTag("bullet");
        return *b;
    }
    // A thrown object of this boss, thrown now.
    throwobjects& thrown() {
        boss->CollectRocket();
        eng::SceneObject* o = boss->throwObj.get();
        boss->Throw();
        return *o->getComponent<throwobjects>();
    }
    // The analytics events of one name.
    size_t events(const std::string& name) {
        size_t n = 0;
        for (const auto& e : engine.module<eng::Recorder>().ofKind("analytics")) n += e.args.value("event", "") == name;
        return n;
    }
    bool FreeSkinShown() const { return pC->FreeSkinButton && pC->FreeSkinButton->activeSelf(); }
    size_t logged(const char* line) {
        size_t n = 0;
        for (const auto& l : eng::LogCapture::installed()->lines()) n += l.find(line) != std::string::npos;
        return n;
    }

    basemanager* bM = nullptr;
    IngameUI* UI = nullptr;
    planeCntrlr* pC = nullptr;
    Boss* boss = nullptr;
    AIManager* ai = nullptr;
};

TEST(BossChoice, TheLevelCounterAndTheLoopPickTheBoss) {
    struct Case {
        int levelNoPref, storedLoop, boss, loopAfter;
        bool random;
    };
    for (const Case c :
         {Case{4, -1, 0, -1, false}, Case{9, -1, 1, -1, false}, Case{14, -1, 2, -1, false}, Case{0, -1, 0, -1, false},
          Case{19, -1, 0, 0, true},                            // level 20: past the 3 bosses, the loop starts
          Case{24, 2, 2, 2, true}, Case{9, 7, 1, 1, true}}) {  // a stored counter past the list wraps, and is written back
        BossStage s(c.levelNoPref, c.storedLoop);
        EXPECT_EQ(s.bM->baseLevelNo, c.boss) << c.levelNoPref << " / " << c.storedLoop;
        EXPECT_EQ(s.bM->isRandom, c.random) << c.levelNoPref;
        EXPECT_EQ(s.prefs.getInt("bossRandomLevelNoPref", -1), c.loopAfter) << c.levelNoPref;
        EXPECT_EQ(s.boss, s.bM->bossList[static_cast<size_t>(c.boss)].get());
        EXPECT_TRUE(s.boss->object().activeSelf());
    }
}

// Loading level 20 stores 0, and four moves then give 1, 2, 0, 1: enough to see the wrap after the
// third boss and the count going on from it.
TEST(BossChoice, MovingOnAdvancesTheLoopRoundTheBosses) {
    BossStage s(19);
    ASSERT_EQ(s.prefs.getInt("bossRandomLevelNoPref", -1), 0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        s.bM->StartLoopBoss();
        seen.push_back(s.prefs.getInt("bossRandomLevelNoPref", -1));
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
    // Not looping yet: moving on leaves the counter alone.
    BossStage early(9);
    early.bM->StartLoopBoss();
    EXPECT_EQ(early.prefs.getInt("bossRandomLevelNoPref", -1), -1);
}

// The first wait is drawn short, up to 3.1 s, and later ones from 7 s up. Running 0.05 s past the
// first timer makes one throw certain without reaching a second.
TEST(BossFight, ThrowsOnItsTimer) {
    BossStage s(9);
    s.fight();
    ASSERT_TRUE(s.boss->canFight);
    const float first = s.boss->throwTimer;
    EXPECT_GE(first, 0.0f);
    EXPECT_LE(first, 3.1f);
    auto& rec = s.engine.module<eng::Recorder>();
    // The throw is seen through its animation trigger. Comparing with an earlier count keeps
    // triggers from before the wait out of the result.
    const size_t before = rec.count("anim.trigger", s.boss->object().name());
    s.engine.runFor(first + 0.05);
    EXPECT_EQ(rec.count("anim.trigger", s.boss->object().name()), before + 1);
    // The bound lies a little under 7 because the new timer has already been running: a draw of 7
    // may have lost up to 0.05 s by now.
    EXPECT_GE(s.boss->throwTimer, 6.9f);  // the next in 7 to 8.1 s
    EXPECT_LE(s.boss->throwTimer, 8.1f);
}

TEST(BossFight, OnTheFirstBossLevelThrownObjectsSlowToTwoAndVanishHarmlessly) {
    BossStage s(4);
    s.fight();
    throwobjects& t = s.thrown();
    EXPECT_EQ(t.speed, 15);
    // The slowdown comes about a second after the throw, and 1.05 s passes that point with a small
    // margin.
    s.engine.runFor(1.05);
    EXPECT_EQ(t.speed, 2);
    t.onTriggerEnter(s.pC->object());
    EXPECT_FALSE(t.object().activeSelf());
    EXPECT_EQ(s.pC->sC->bossPlaneHealth, 100);
    EXPECT_FALSE(stateOf(*s.UI)["isEnd"]);
}

TEST(BossFight, TheSixthBulletDestroysAThrownObjectAndTheBossLosesTwenty) {
    BossStage s(9);
    s.fight();
    throwobjects& t = s.thrown();
    // Five hits bring the object to exactly 0 and it is still there. It goes on the hit that finds
    // no health left, hence the sixth.
    for (int i = 0; i < 5; ++i) t.onTriggerEnter(s.bullet());
    EXPECT_EQ(t.health, 0);
    EXPECT_TRUE(t.object().activeSelf());
    EXPECT_EQ(s.boss->health, 50);
    t.onTriggerEnter(s.bullet());
    EXPECT_FALSE(t.object().activeSelf());
    // The loss is charged when the object is destroyed, 50 - 20 = 30, and not per bullet: the boss
    // still had 50 after five hits.
    EXPECT_EQ(s.boss->health, 30);
    t.onTriggerEnter(s.bullet());  // gone: nothing more
    EXPECT_EQ(s.boss->health, 30);
}

TEST(BossFight, FiftyTurretHitsKillABossOfFiftyAndItsDeathWinsOnce) {
    BossStage s(9);
    s.fight();
    for (int i = 0; i < 50; ++i) {
        s.boss->onTriggerEnter(s.bullet());
        const std::string shown = s.ai->bosshealthText[static_cast<size_t>(i % 5)]->text();
        EXPECT_TRUE(shown == "-5" || shown == "-10" || shown == "-15" || shown == "-20" || shown == "-25") << shown;
    }
    EXPECT_EQ(s.boss->health, 0);
    s.engine.step();
    EXPECT_TRUE(s.boss->isDead);
    EXPECT_FALSE(s.boss->canFight);
    s.boss->onTriggerEnter(s.bullet());  // a dead boss takes no more
    EXPECT_EQ(s.boss->health, 0);
    s.engine.runFor(1 + 0.5 + 2 + 1.2);
    s.boss->StopBossFight();
    s.engine.runFor(1.2);
    EXPECT_EQ(stateOf(*s.UI)["panel"], "winPanel");
    EXPECT_EQ(s.logged("WinMethod"), 1u);
    EXPECT_EQ(s.events("OptionalLevelCompleted"), 1u);
    EXPECT_EQ(s.engine.time().timeScale, 1);
}

// The pop-ups draw from the presentation stream, a colour past the first and then 5 × (1 to 5),
// whatever the real damage, and go round the pool in turn.
TEST(BossFight, ThePopUpsShowTheSeededSequenceOfFivesRoundThePool) {
    BossStage s(9);
    const size_t pool = s.ai->bosshealthText.size();
    const int colours = static_cast<int>(s.ai->bonusColors.size());
    ASSERT_GE(pool, 2u);
    ASSERT_GE(colours, 2);
    eng::Rng stream = s.engine.presentationRng();  // the draws the pop-ups are about to make
    std::set<std::string> seen;
    for (size_t i = 0; i < 3 * pool; ++i) {
        SCOPED_TRACE(i);
        s.ai->ShowBossKill({0, 0, 20}, 99);
        const int colour = stream.range(1, colours);
        const std::string expected = "-" + std::to_string(5 * stream.range(1, 6));
        const eng::Text& shown = *s.ai->bosshealthText[i % pool];
        EXPECT_EQ(shown.text(), expected);
        EXPECT_EQ(shown.color, s.ai->bonusColors[static_cast<size_t>(colour)]);
        seen.insert(shown.text());
    }
    EXPECT_EQ(s.ai->bossHealthNo, 0);  // three times round
    EXPECT_GE(seen.size(), 3u);        // a sequence, not one number again and again
}

TEST(BossFight, ThreeObjectsReachingThePlaneFailOnceAndTwoDoNot) {
    BossStage s(9);
    s.fight();
    // A new object is thrown for each contact, so the plane's count rises by distinct hits and not
    // by one object touching twice.
    for (int i = 0; i < 2; ++i) s.thrown().onTriggerEnter(s.pC->object());
    EXPECT_FALSE(s.pC->sC->isDead);
    s.thrown().onTriggerEnter(s.pC->object());
    EXPECT_TRUE(s.pC->sC->isDead);
    s.engine.runFor(2.5);
    EXPECT_EQ(stateOf(*s.UI)["panel"], "failPanel");
    EXPECT_EQ(s.logged("FailMethod"), 1u);
    EXPECT_EQ(s.boss->health, 50);  // the plane's loss costs the boss nothing
}

// Once the plane is down the level is lost: a boss that falls after it (to an object shot down in
// flight, or while its fall was already under way) plays no owed video, marks no first fight,
// reports nothing and leaves the time scale alone.
TEST(BossFight, ABossFallingAfterThePlaneIsLostWinsNothing) {
    for (const bool fallFirst : {false, true}) {
        SCOPED_TRACE(fallFirst ? "plane lost while the boss falls" : "boss shot down after the plane");
        BossStage s(9);
        s.prefs.setInt("boosFight", 0);
        GameCtrl::OpenBossRv = true;  // a video owed by the fight's grant
        s.fight();
        if (fallFirst) {
            s.boss->health = 0;
            s.engine.step();
            ASSERT_TRUE(s.boss->isDead);
            s.pC->sC->Hurt(100, s.pC);  // what the third object at the plane does
        } else {
            throwobjects& inFlight = s.thrown();
            s.pC->sC->Hurt(100, s.pC);
            s.engine.runFor(2.5);
            EXPECT_EQ(stateOf(*s.UI)["panel"], "failPanel");
            s.boss->health = 15;
            for (int i = 0; i < 6; ++i) inFlight.onTriggerEnter(s.bullet());  // the boss loses 20
            EXPECT_LE(s.boss->health, 0);
        }
        double lowestScale = 1;
        for (int frame = 0; frame < 60 * 6; ++frame) {
            s.engine.step();
            lowestScale = std::min(lowestScale, s.engine.time().timeScale);
        }
        // The fall's slow motion (0.3) never comes; a destroyed object's own blast may slow time briefly.
        if (fallFirst) EXPECT_EQ(lowestScale, 1);
        EXPECT_EQ(s.engine.time().timeScale, 1);
        EXPECT_EQ(s.boss->isDead, fallFirst);
        EXPECT_EQ(stateOf(*s.UI)["panel"], "failPanel");
        EXPECT_TRUE(GameCtrl::OpenBossRv);  // still owed: no video played
        EXPECT_EQ(s.prefs.getInt("boosFight", -1), 0);
        EXPECT_EQ(s.events("OptionalLevelCompleted"), 0u);
        EXPECT_EQ(s.logged("WinMethod"), 0u);
    }
}

// The boss stage has no swarm: its mission events take the plane's health from the plane itself.
TEST(BossFight, TheMissionEventsReportThePlanesHealth) {
    BossStage s(9);
    const int health = static_cast<int>(s.pC->planeHealth);
    ASSERT_GT(health, 0);
    s.UI->StartGame();
    s.fight();
    s.pC->sC->Hurt(100, s.pC);
    s.engine.runFor(2.5);
    std::vector<std::pair<std::string, int>> hp;
    for (const auto& e : s.engine.module<eng::Recorder>().ofKind("analytics")) {
        const std::string event = e.args.value("event", "");
        if (event == "MissionStarted" || event == "MissionFailed") hp.emplace_back(event, e.args["params"]["HP"].get<int>());
    }
    EXPECT_EQ(hp, (std::vector<std::pair<std::string, int>>{{"MissionStarted", health}, {"MissionFailed", health}}));
}

// The HUD of the fight says why the stars come (the soldiers left, the stars they leave), shows where
// the turret shoots, and the plane's health, which each object at the plane takes 35 of.
TEST(BossFight, TheHudCountsTheSoldiersAimsAndShowsThePlanesHealth) {
    EXPECT_EQ(BossFightHud::starLine(1, 2), "★☆☆  再消灭 2 个得 2 星");
    EXPECT_EQ(BossFightHud::starLine(2, 1), "★★☆  再消灭 1 个得 3 星");
    EXPECT_EQ(BossFightHud::starLine(3, 0), "★★★");
    BossStage s(9);
    const BossFightHud* hud = s.engine.findComponent<BossFightHud>();
    ASSERT_NE(hud, nullptr);
    s.engine.step();
    EXPECT_FALSE(stateOf(*hud)["crosshair"]);  // the menu: nothing of the fight yet
    s.UI->StartGame();
    for (int frame = 0; frame < 180 && !s.pC->sC->StartMoving; ++frame) s.engine.step();
    s.engine.step();
    EXPECT_TRUE(stateOf(*hud)["enemiesShown"]);
    s.boss->StartFight();
    // The walk-in intro, then its offer over the middle of the screen.
    for (int frame = 0; frame < 600 && !s.UI->bossFightRvPanel->activeSelf(); ++frame) s.engine.step();
    s.engine.step();
    ASSERT_TRUE(s.UI->bossFightRvPanel->activeSelf());
    EXPECT_FALSE(stateOf(*hud)["enemiesShown"]);
    s.boss->PlayBossFIghtButton();
    s.UI->bossFightRvPanel->setActive(false);  // as the granted fight hides it
    s.engine.runFor(1.05);
    s.engine.step();
    const auto* enemies = s.engine.findComponent<enemyManager>();
    ASSERT_NE(enemies, nullptr);
    auto state = stateOf(*hud);
    EXPECT_EQ(state["enemies"], "剩余敌人 " + std::to_string(enemies->totalEnemies));
    EXPECT_EQ(state["stars"].get<std::string>().rfind("★", 0), 0u);
    EXPECT_TRUE(state["crosshair"]);
    EXPECT_EQ(state["planeHealth"], 1.0);
    s.thrown().onTriggerEnter(s.pC->object());
    s.engine.step();
    EXPECT_NEAR(stateOf(*hud)["planeHealth"].get<double>(), 0.65, 1e-6);
    s.pC->sC->Hurt(100, s.pC);
    s.engine.step();
    state = stateOf(*hud);
    EXPECT_FALSE(state["crosshair"]);
    EXPECT_EQ(state["planeHealth"], -1.0);  // hidden once the plane is down
}

// The boss's fall is filmed from where its camera stands: the point it looks at follows the hip, the
// camera itself stays 18 away instead of riding into the model.
TEST(BossFight, TheDeathCameraKeepsItsDistance) {
    BossStage s(4);
    s.fight();
    s.boss->health = 0;
    s.engine.runFor(1.2);
    ASSERT_TRUE(s.boss->isDead);
    ASSERT_TRUE(s.boss->bossCam->activeSelf());
    const eng::Vec3 cam = s.boss->bossCam->transform().position();
    const eng::Vec3 hip = s.boss->bossHipPos->transform().position();
    EXPECT_GT(glm::length(eng::Vec3{cam.x - hip.x, 0, cam.z - hip.z}), 15.0f);
    const eng::Vec3 point = s.boss->bossCamPos->transform().position();
    EXPECT_FLOAT_EQ(point.x, hip.x);
    EXPECT_FLOAT_EQ(point.z, hip.z);
}

// The fight's video answers after the player took the normal button: the fight was skipped, so the
// answer starts nothing and reports nothing.
TEST(BossOffer, AVideoAnswerAfterTheSkipStartsNothing) {
    BossStage s(9);
    s.prefs.setInt("boosFight", 1);
    s.boss->StartFight();
    s.engine.runFor(5 + 1.6);
    s.pC->StopBossFight();
    s.engine.runFor(0.1);
    s.pC->GrantRvBoss(true);  // what the video's callback calls
    s.engine.runFor(1.5);
    EXPECT_FALSE(s.boss->isFight);
    EXPECT_FALSE(s.boss->canFight);
    EXPECT_FALSE(s.FreeSkinShown());
    EXPECT_EQ(s.events("OptionalLevelStarted"), 0u);
    EXPECT_EQ(stateOf(*s.UI)["panel"], "winPanel");
}

// Bosses 0 and 2 pick their props up from beside the hand; a prop whose throw is over comes back
// there, so a fight of a minute and a half keeps throwing long after the first four.
TEST(BossFight, ALongFightKeepsThrowing) {
    for (const int levelNoPref : {4, 14}) {
        SCOPED_TRACE(levelNoPref);
        BossStage s(levelNoPref);
        ASSERT_EQ(s.bM->baseLevelNo, levelNoPref == 4 ? 0 : 2);
        s.pC->sC->bossPlaneHealth = 1e6f;  // a plane that takes every hit
        s.pC->StartBossFight();            // the plane stops before the boss, as at the end of its track
        s.engine.runFor(7);
        s.boss->PlayBossFIghtButton();
        s.engine.runFor(1.05);
        std::vector<eng::Ref<throwobjects>> props;
        for (throwobjects* t : s.engine.findComponents<throwobjects>(true))
            if (t->object().name().rfind("throwObject", 0) == 0 && t->object().activeInHierarchy()) props.emplace_back(t);
        ASSERT_EQ(props.size(), 4u);
        std::vector<bool> flying(props.size(), false);
        int throws = 0;
        for (int frame = 0; frame < 60 * 90; ++frame) {
            s.engine.step();
            for (size_t i = 0; i < props.size(); ++i) {
                const bool now = props[i] && props[i]->isActiveAndEnabled();
                if (now && !flying[i]) ++throws;
                flying[i] = now;
            }
        }
        EXPECT_TRUE(s.boss->canFight);
        EXPECT_GE(throws, 10);  // one every 7 to 8.1 s after the first
    }
}

}  // namespace

namespace {

// The unaltered content must pass first; otherwise a rejection below could come from something
// other than the changed member.
TEST(BossContent, BrokenBossesAreRejectedWhereTheyAre) {
    {
        testing_support::TestWorld w;
        EXPECT_NO_THROW(scenes::checkBossStageContent(w.content));
    }
    struct Case {
        const char* member;
        eng::Json value;
        const char* path;
    };
    for (const Case& c : {Case{"intro", "none", "/bosses/1/intro"}, Case{"bgNo", 5, "/bosses/1/bgNo"},
                          Case{"skyNo", -1, "/bosses/1/skyNo"}, Case{"animNo", 2, "/bosses/1/animNo"}}) {
        // Each case starts from a new world and a newly read stage, so only one member is wrong at
        // a time and the reported path can be tied to it.
        testing_support::TestWorld w;
        eng::Json stage = eng::Json::parse(eng::files::readText(w.content.root() / scenes::kBossStageFile).value());
        // The second boss is altered, so the expected paths carry index 1 and a check that reports
        // the wrong list position is caught.
        stage["bosses"][1][c.member] = c.value;
        w.content.replace(scenes::kBossStageFile, stage);
        try {
            scenes::checkBossStageContent(w.content);
            // Reached only when the check did not throw. An exception of another type is not
            // caught here and fails the test too.
            ADD_FAILURE() << c.member << " was accepted";
        } catch (const eng::ContentError& e) {
            EXPECT_EQ(e.jsonPath(), c.path);
        }
    }
}

}  // namespace

namespace {

TEST(BossOffer, TheFirstFightHidesTheNormalButtonAndLaterOnesDecliningWins) {
    {
        // The inner block ends this stage, and with it resets GameCtrl, before the second one is
        // built.
        BossStage first(4);
        first.boss->StartFight();
        first.engine.runFor(4.5 + 1.6);  // the first intro, then the offer's delay
        EXPECT_TRUE(first.UI->bossFightRvPanel->activeSelf());
        EXPECT_TRUE(first.pC->RVSkinButton->activeSelf());  // free the first time
        EXPECT_FALSE(first.UI->bossNormalButton->activeSelf());
    }
    BossStage later(9);
    // Set after the stage has loaded and still honoured, so the pref is read no earlier than
    // StartFight. Storing it between loading and fighting is enough.
    later.prefs.setInt("boosFight", 1);
    later.boss->StartFight();
    later.engine.runFor(5 + 1.6);  // the walk-in intro, then the offer's delay
    EXPECT_TRUE(later.UI->bossNormalButton->activeSelf());
    later.pC->StopBossFight();  // the normal button: the level is won without the fight
    later.engine.runFor(1.2);
    EXPECT_TRUE(later.boss->isStopped);
    EXPECT_FALSE(later.boss->canFight);
    EXPECT_EQ(stateOf(*later.UI)["panel"], "winPanel");
    // Declining is final: once isStopped is up, the fight button must not raise isFight, or a
    // level already won could be fought as well.
    later.boss->PlayBossFIghtButton();  // too late to fight
    EXPECT_FALSE(later.boss->isFight);
}

}  // namespace

// The boss's damage numbers are drawn under the win and fail panels: a late hit never writes over them.
TEST(BossFight, ItsPopUpsDrawUnderTheResultPanels) {
    BossStage w(4);
    ASSERT_NE(w.UI, nullptr);
    const int win = w.UI->winPanel->transform().siblingIndex();
    for (const char* name : {"ComboTextParent", "bosshealthTextParent0", "bosshealthTextParent4"}) {
        eng::SceneObject* pop = w.engine.findIncludingInactive(name);
        ASSERT_NE(pop, nullptr) << name;
        EXPECT_EQ(pop->parentObject(), w.UI->winPanel->parentObject()) << name;
        EXPECT_LT(pop->transform().siblingIndex(), win) << name;
    }
}
