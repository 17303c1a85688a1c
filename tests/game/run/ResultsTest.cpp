#include <gtest/gtest.h>

#include "ResultsWorld.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/ClickDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/armory/LootManager.h"
#include "game/base/MetaDataSaver.h"
#include "game/economy/RewardLoader.h"
#include "game/economy/shopmanager.h"
#include "game/run/ParticleControlScript.h"
#include "game/run/moneymeter.h"

namespace {

using desktop::AdOutcome;
using results_test::ResultsWorld;

// A stand-in for the boss stage, so the tests see which scene the result flow asks for.
void withBossStage(ResultsWorld& w) {
    if (!w.engine.scenes().has(2)) w.engine.scenes().add(2, "BossStageStandIn", [](eng::Engine&) {});
}

bool shown(const eng::Ref<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }

TEST(Results, TheFirstResultWinsUntilARevive) {
    ResultsWorld w;
    w.ui->StartGame();
    w.engine.run(5);
    w.rC->Dead();  // the plane is destroyed: Fail(1, true)
    w.seconds(1.1);
    EXPECT_EQ(w.ui->shownPanel(), "PlanefailPanel");
    EXPECT_EQ(w.ui->failpaneltext->text(), "飞机被摧毁!");
    w.ui->Win(0);
    w.ui->Fail(0, false);
    w.ui->NoRocketsFail(0);
    w.seconds(0.2);
    EXPECT_EQ(w.ui->shownPanel(), "PlanefailPanel");
    EXPECT_FALSE(shown(w.ui->winPanel));
    EXPECT_FALSE(shown(w.ui->failPanel));

    // The drop falls due while the swarm is dead.
    w.rC->DropBomb();
    ASSERT_TRUE(w.rC->failDropBomb);

    // A video that fails changes nothing.
    w.videos(AdOutcome::Failure);
    w.ui->ReviveRV();
    w.seconds(0.5);
    EXPECT_TRUE(w.ui->isEnd());
    EXPECT_TRUE(w.rC->dead());
    EXPECT_EQ(w.ui->shownPanel(), "PlanefailPanel");

    w.videos(AdOutcome::Success);
    w.ui->ReviveRV();
    for (int i = 0; i < 120 && !shown(w.ui->continuePanel); ++i) w.engine.step();
    ASSERT_TRUE(shown(w.ui->continuePanel));
    EXPECT_FALSE(w.ui->isEnd());
    EXPECT_FALSE(w.rC->dead());
    EXPECT_FALSE(shown(w.ui->PlanefailPanel));
    EXPECT_EQ(w.ui->starVal, 2);
    EXPECT_TRUE(w.rC->stopMovement);
    w.seconds(1.25);
    EXPECT_EQ(w.ui->countdownText->text(), "2");
    w.seconds(1.0);
    EXPECT_EQ(w.ui->countdownText->text(), "1");
    EXPECT_TRUE(w.rC->stopMovement);
    EXPECT_FALSE(w.rC->StartDropRocket);
    w.seconds(1.0);
    EXPECT_FALSE(shown(w.ui->continuePanel));
    EXPECT_FALSE(w.rC->stopMovement);
    EXPECT_FALSE(w.rC->failDropBomb);  // the pending drop is under way
    w.seconds(1.5);
    EXPECT_TRUE(w.rC->StartDropRocket);

    // A late second callback revives nothing more; the next result is taken again.
    const int missiles = w.rC->spawnCount;
    w.ui->RevivePlane(true);
    EXPECT_EQ(w.rC->spawnCount, missiles);
    w.ui->Win(0);
    w.seconds(0.1);
    EXPECT_EQ(w.ui->shownPanel(), "winPanel");
}

// Each video offer of the result screen with each answer of the SDK: it acts once, and only
// after the video has played; a second press changes nothing.
TEST(Results, SkipReviveAndClaimActOnceAndOnlyAfterTheVideoPlayed) {
    enum class Offer { Skip, Revive, Claim };
    for (const Offer offer : {Offer::Skip, Offer::Revive, Offer::Claim}) {
        for (const AdOutcome outcome : {AdOutcome::Success, AdOutcome::Failure, AdOutcome::NotReady}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(offer)) + " " + desktop::outcomeName(outcome));
            ResultsWorld w([](eng::Prefs& p) { p.setInt("cashPref", 100); });
            const bool played = outcome == AdOutcome::Success;
            w.videos(outcome);
            switch (offer) {
                case Offer::Skip:
                    w.ui->Fail(0, false);
                    w.seconds(0.1);
                    w.ui->RvSkipButton();
                    w.ui->RvSkipButton();
                    w.seconds(0.5);
                    EXPECT_EQ(w.pref("levelNoPref"), played ? 1 : -1);
                    EXPECT_EQ(w.pref("cashPref"), 100);  // a skip pays no reward
                    break;
                case Offer::Revive: {
                    w.ui->StartGame();
                    w.engine.run(5);
                    w.rC->Dead();
                    w.seconds(1.1);
                    w.ui->ReviveRV();
                    w.ui->ReviveRV();
                    w.seconds(0.5);
                    EXPECT_EQ(w.ui->isEnd(), !played);
                    EXPECT_EQ(w.rC->dead(), !played);
                    const int missiles = w.rC->spawnCount;
                    w.seconds(0.5);
                    EXPECT_EQ(w.rC->spawnCount, missiles);
                    break;
                }
                case Offer::Claim: {
                    w.eM->CurrentReward = 150;
                    w.ui->Win(0);
                    w.seconds(0.2);
                    moneymeter* meter = w.engine.findComponent<moneymeter>();
                    ASSERT_NE(meter, nullptr);
                    meter->SetReward(1);  // the zone of 3
                    EXPECT_EQ(meter->multiplayRewardtext->text(), "+450");
                    meter->RVExtraMoney();
                    meter->RVExtraMoney();
                    w.seconds(0.5);
                    EXPECT_EQ(w.pref("cashPref"), played ? 550 : 100);
                    if (played) {
                        // The continue button after the claim neither pays nor advances again.
                        w.ui->NextLevel();
                        w.seconds(3);
                        EXPECT_EQ(w.pref("cashPref"), 550);
                        EXPECT_EQ(w.pref("levelNoPref"), 1);
                    }
                    break;
                }
            }
        }
    }
}

// The interstitial between levels is asked of the SDK from the fourth level on, unless a rewarded
// video of the result screen played; the next level loads once the SDK is done with it.
TEST(Results, TheInterstitialIsBypassedBeforeTheFourthLevelAndAfterARewardedVideo) {
    enum class Way { Continue, Replay, ClaimMultiplied, SkipByVideo };
    struct Case {
        int level;
        Way way;
        int interstitials;
    };
    const Case cases[] = {
        {2, Way::Continue, 0},        {3, Way::Continue, 1},    {3, Way::Replay, 1},
        {3, Way::ClaimMultiplied, 0}, {3, Way::SkipByVideo, 0}, {2, Way::Replay, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(static_cast<int>(c.way)));
        ResultsWorld w([&](eng::Prefs& p) { p.setInt("levelNoPref", c.level); });
        w.videos(AdOutcome::Success);
        const int before = w.sdk->callCount("openAd");
        if (c.way == Way::SkipByVideo) w.ui->Fail(0, false);
        else w.ui->Win(0);
        w.seconds(0.2);
        switch (c.way) {
            case Way::Continue: w.ui->NextLevel(); break;
            case Way::Replay: w.ui->ReplayLevel(); break;
            case Way::ClaimMultiplied: w.engine.findComponent<moneymeter>()->RVExtraMoney(); break;
            case Way::SkipByVideo: w.ui->RvSkipButton(); break;
        }
        w.seconds(2.5);
        int interstitials = 0;
        for (const desktop::SdkCall& call : w.sdk->recentCalls())
            if (call.method == "openAd" && !call.args.empty() && call.args[0] == "level_win") ++interstitials;
        EXPECT_EQ(interstitials, c.interstitials);
        // Besides it, only the claim and the skip asked for their videos.
        const bool video = c.way == Way::ClaimMultiplied || c.way == Way::SkipByVideo;
        EXPECT_EQ(w.sdk->callCount("openAd") - before, c.interstitials + (video ? 1 : 0));
        EXPECT_EQ(w.engine.scenes().activeIndex(), 1);
        w.found();
        EXPECT_EQ(w.ui->levelNoPref, c.way == Way::Replay ? c.level : c.level + 1);
    }
}

// Wins the level with the end zone's coin reward set, and returns the win panel's brick meter.
moneymeter* wonWithBrickMeter(ResultsWorld& w, int reward) {
    w.videos(AdOutcome::Success);
    w.eM->CurrentReward = reward;
    w.ui->Win(0);
    w.seconds(0.2);
    for (moneymeter* m : w.engine.findComponents<moneymeter>())
        if (m->isBrick) return m;
    return nullptr;
}

// A claimed brick meter credits its bricks at once; their burst flies into the brick counter and
// only catches its display up. The claim is the level's way on, so its coins are paid plainly.
TEST(Results, TheBrickClaimBurstsIntoTheBrickCounter) {
    ResultsWorld w([](eng::Prefs& p) {
        p.setInt("levelNoPref", 7);
        p.setInt("brickNoPref", 10);
        p.setInt("cashPref", 100);
    });
    moneymeter* bricks = wonWithBrickMeter(w, 150);
    ASSERT_NE(bricks, nullptr);
    bricks->SetReward(1);  // 150 / 5 bricks in the zone of 3
    EXPECT_EQ(bricks->multiplayRewardtext->text(), "+90");
    bricks->RVExtraMoney();
    w.seconds(0.3);
    EXPECT_EQ(w.pref("brickNoPref"), 100);
    EXPECT_EQ(w.eM->shownBricks, 10);  // the bricks are still in the air
    // Half a second to spread, 0.4 s to fly: by now every brick sits on the brick counter.
    w.seconds(0.8);
    const eng::ParticleSystem* burst = w.ui->sM->shopPS->ps.get();
    ASSERT_NE(burst, nullptr);
    ASSERT_EQ(burst->particles().size(), 30u);
    const eng::Vec2 counter = w.eM->brickUINoText->object().getComponent<eng::RectTransform>()->screenRect().center();
    for (const eng::Particle& p : burst->particles()) {
        EXPECT_NEAR(p.position.x, counter.x, 0.01f);
        EXPECT_NEAR(p.position.y, counter.y, 0.01f);
    }
    w.seconds(0.7);  // the burst is over; the level moves on 2 s after the claim
    EXPECT_EQ(w.eM->shownBricks, 100);
    EXPECT_EQ(w.eM->brickUINoText->text(), " 100");
    EXPECT_EQ(w.ui->shownCash, 250);
    EXPECT_EQ(w.pref("cashPref"), 250);
    EXPECT_EQ(w.pref("levelNoPref"), 8);
}

// The brick meter's label is what its claim pays: a whole fifth of 208 coins is 41 bricks, so the
// zone of 5 shows and pays 205 (not the 208 that 41.6 x 5 would show).
TEST(Results, TheBrickLabelIsWhatTheClaimPays) {
    ResultsWorld w([](eng::Prefs& p) {
        p.setInt("levelNoPref", 7);
        p.setInt("brickNoPref", 10);
    });
    moneymeter* bricks = wonWithBrickMeter(w, 208);
    ASSERT_NE(bricks, nullptr);
    bricks->SetReward(2);
    EXPECT_EQ(bricks->multiplayRewardtext->text(), "+205");
    bricks->RVExtraMoney();
    w.seconds(0.3);
    EXPECT_EQ(w.pref("brickNoPref"), 215);
}

// Whether a first-time win completes the unlock bar, from the stored keys: the step is the
// authored 0.34 until the first bar, then 0.25, 0.2 on the fifth bar and 0.34 again on the fourth;
// never on a replayed level, with nothing left to unlock, or on every fifth level.
TEST(Results, TheWinPanelAsksTheUnlockBarWhetherThisWinCompletesIt) {
    struct Case {
        float fill;
        int firstLoad, unlocked, turn, level;
        bool wonBefore, done;
    };
    const Case cases[] = {
        {0.66f, 0, 0, 0, 3, false, true},   {0.6f, 0, 0, 0, 3, false, false},  {0.75f, 1, 1, 2, 3, false, true},
        {0.7f, 1, 1, 0, 3, false, false},   {0.8f, 1, 4, 0, 3, false, true},   {0.75f, 1, 4, 0, 3, false, false},
        {0.66f, 1, 3, 0, 3, false, true},   {0.75f, 1, 1, 0, 9, false, false}, {0.75f, 1, 1, 0, 3, true, false},
        {0.75f, 1, 1, 10, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fill) + " " + std::to_string(c.unlocked) + " level " + std::to_string(c.level));
        ResultsWorld w([&](eng::Prefs& p) {
            p.setInt("levelNoPref", c.level);
            p.setInt("levelwinEventPref", c.wonBefore ? 1 : 0);
            p.setInt("rewradFirstLoad", c.firstLoad);
            p.setInt("rewardUnlockedNo", c.unlocked);
            p.setInt("isPlaneReward", c.turn);
        });
        // Stored while the level runs, as the bar of an earlier win would have.
        w.prefs.setFloat("rewardLoadFillerPref", c.fill);
        ASSERT_NE(w.ui->rL.get(), nullptr);
        EXPECT_FALSE(w.ui->rL->isRewardDone);
        w.ui->Win(0);
        w.seconds(0.2);
        EXPECT_EQ(w.ui->rL->isRewardDone, c.done);
    }
}

// Past the unlock level the level's end sends the player to the base when it is in danger or the
// bricks pay for the building under way (or the repair), once per completed building; behind the
// loot screen's armory the landing waits. Without a base scene the next level loads instead.
TEST(Results, TheLevelEndLandsInTheBaseWhenItNeedsThePlayer) {
    struct Case {
        const char* what;
        int level, danger, bricks, damaged, repair;
        bool landedBefore, showAds, baseBuilt;
        bool lands, waits;
    };
    // The building under way lacks 30 bricks (50 against 20); the base unlocks on level 7.
    const Case cases[] = {
        {"danger", 8, 1, 0, 0, 0, false, false, false, true, false},
        {"danger, base built", 8, 1, 0, 0, 0, false, false, true, true, false},
        {"bricks for the building", 8, 0, 40, 0, 0, false, false, true, true, false},
        {"too few bricks", 8, 0, 20, 0, 0, false, false, true, false, false},
        {"bricks, no base scene yet", 8, 0, 40, 0, 0, false, false, false, false, false},
        {"landed since the last building", 8, 0, 40, 0, 0, true, false, true, false, false},
        {"damaged, repair paid", 8, 0, 40, 1, 25, false, false, true, true, false},
        {"damaged, no repair cost", 8, 0, 40, 1, 0, false, false, true, false, false},
        {"the unlock level itself", 6, 1, 40, 0, 0, false, false, true, false, false},
        {"the armory is open", 8, 1, 0, 0, 0, false, true, true, false, true},
        {"one level before the unlock", 5, 0, 0, 0, 0, false, true, true, false, true},
        {"two levels before the unlock", 4, 0, 0, 0, 0, false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultsWorld w([&](eng::Prefs& p) {
            p.setInt("levelNoPref", c.level);
            p.setInt("isBaseDangerpref", c.danger);
            p.setInt("brickNoPref", c.bricks);
            p.setInt("prevBaseHealthpref", 50);
            p.setInt("PlayerBaseHealthPref", 20);
            p.setInt("attackedBaseNoPref", c.damaged);
            p.setInt("RepairBrickNoPref", c.repair);
        });
        if (c.baseBuilt) w.engine.scenes().add(SceneIndex::kHomeBase.index, "BaseStandIn", [](eng::Engine&) {});
        MetaDataSaver* save = w.ui->metaM->revengeData.get();
        ASSERT_NE(save, nullptr);
        save->metaData.baseForceLand = c.landedBefore;
        IngameUI::showAds = c.showAds;
        w.ui->skipAds = true;
        w.ui->Win(0);
        w.seconds(0.2);
        w.ui->NextLevel();
        w.engine.run(3);
        const auto landings = w.events("enterBase");
        const bool landed = c.lands && c.baseBuilt;
        ASSERT_EQ(landings.size(), landed ? 1u : 0u);
        if (landed) EXPECT_EQ(landings[0]["params"]["forceLand"], 1);
        EXPECT_EQ(w.engine.scenes().activeIndex(), landed ? SceneIndex::kHomeBase.index : 1);
        EXPECT_EQ(metamanager::hangerForceLand, c.waits);
        EXPECT_EQ(w.pref("levelNoPref"), c.level + 1);
        // A landing by bricks is kept in the meta save until the next completed building.
        const std::string saved = eng::files::readText(w.dir / "PlayerData.json").value_or("");
        const bool byBricks = c.lands && c.danger == 0;
        EXPECT_EQ(saved.find("\"baseForceLand\":true") != std::string::npos, byBricks) << saved;
    }
    IngameUI::showAds = false;
}

// The five-step counter stands at 3 on the fourth level: where each way off the result screen
// leaves the keys, and which scene it loads.
TEST(Results, ProgressKeysAndTheNextSceneAfterEachWayOn) {
    enum class Way { Win, Skip, FailThenReplay, WinThenReplay };
    struct Case {
        Way way;
        int counter, level, progress, layoutStep, scene, cash;
    };
    // The level's reward is set to 150 by hand below.
    const Case cases[] = {
        {Way::Win, 3, 4, 4, 1, 2, 150},         {Way::Skip, 3, 4, 4, 1, 2, 0},  {Way::FailThenReplay, 3, 3, 3, 0, 1, 0},
        {Way::WinThenReplay, 3, 3, 3, 0, 1, 0}, {Way::Win, 4, 4, 0, 1, 1, 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<int>(c.way)) + " at " + std::to_string(c.counter));
        ResultsWorld w([&](eng::Prefs& p) {
            p.setInt("levelNoPref", 3);
            p.setInt("levelprogressNo", c.counter);
            p.setInt("rocketLevelNoPref", 7);
        });
        withBossStage(w);
        w.videos(AdOutcome::Success);
        w.eM->CurrentReward = 150;
        if (c.way == Way::FailThenReplay || c.way == Way::Skip) w.ui->Fail(0, false);
        else w.ui->Win(0);
        w.seconds(0.2);
        switch (c.way) {
            case Way::Win: w.ui->NextLevel(); break;
            case Way::Skip: w.ui->RvSkipButton(); break;
            case Way::FailThenReplay:
            case Way::WinThenReplay: w.ui->ReplayLevel(); break;
        }
        w.seconds(0.5);
        EXPECT_EQ(w.pref("levelNoPref"), c.level);
        EXPECT_EQ(w.pref("levelprogressNo"), c.progress);
        EXPECT_EQ(w.pref("rocketLevelNoPref"), 7 + c.layoutStep);
        EXPECT_EQ(std::max(0, w.pref("cashPref")), c.cash);
        EXPECT_EQ(w.engine.scenes().activeIndex(), c.scene);
        const bool advanced = c.level == 4;
        EXPECT_EQ(w.pref("levelwinEventPref"), advanced ? 0 : c.way == Way::WinThenReplay ? 1 : -1);
        EXPECT_EQ(w.pref("levelfailEventPref"), advanced ? 0 : c.way == Way::FailThenReplay ? 1 : -1);
    }
}

// One level played over and over: the reports' type follows the won and failed marks.
TEST(Results, MissionTypesNewRetryAndReplay) {
    ResultsWorld w;
    auto replay = [&] {
        w.ui->ReplayLevel();
        w.engine.run(3);
        w.found();
    };
    auto lastType = [&](const char* event) {
        const auto all = w.events(event);
        return all.empty() ? std::string() : all.back()["params"]["missionStartedType"].get<std::string>();
    };
    struct Step {
        bool win;
        const char* type;
    };
    const Step steps[] = {{false, "new"}, {false, "retry"}, {true, "retry"}, {false, "replay"}, {true, "replay"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.type);
        w.ui->StartGame();
        EXPECT_EQ(lastType("MissionStarted"), s.type);
        if (s.win) w.ui->Win(0);
        else w.ui->Fail(0, false);
        w.seconds(0.2);
        EXPECT_EQ(lastType(s.win ? "MissionCompleted" : "MissionFailed"), s.type);
        replay();
    }
    // Advancing clears both marks: the next level is new.
    w.ui->Win(0);
    w.seconds(0.2);
    w.ui->NextLevel();
    w.engine.run(3);
    w.found();
    w.ui->StartGame();
    EXPECT_EQ(lastType("MissionStarted"), "new");
}

// The win panel fills one star picture per star earned, and each earned star itself shows as it
// pops (before flying to the crate); the unearned places stay empty.
TEST(Results, TheWinPanelFillsAStarPerStarEarned) {
    for (const int stars : {1, 2, 3}) {
        SCOPED_TRACE(stars);
        ResultsWorld w;
        ASSERT_EQ(w.ui->starImage.size(), 3u);
        w.ui->starVal = stars;
        w.ui->Win(0);
        w.seconds(0.1);  // the sequence waits 0.2 s before the first star
        for (const auto& place : w.ui->starImage) EXPECT_EQ(place->fillAmount(), 0.0f);
        w.seconds(0.9);  // the last star starts at 0.4 s and fills in 0.25 s
        int fills = 0;
        for (const auto& e : w.engine.module<eng::Recorder>().ofKind("tween.start"))
            if (e.object == "starFill" && e.args.value("kind", "") == "fill") {
                EXPECT_EQ(e.args["end"], 1.0);
                ++fills;
            }
        EXPECT_EQ(fills, stars);
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(i);
            const bool earned = i < stars;
            EXPECT_EQ(w.ui->starImage[static_cast<size_t>(i)]->fillAmount(), earned ? 1.0f : 0.0f);
            const auto* flying = w.ui->star[static_cast<size_t>(i)]->object().getComponent<eng::Image>();
            ASSERT_NE(flying, nullptr);
            EXPECT_EQ(flying->enabled(), earned);
        }
    }
}

// The needle swings over the zones 2, 3, 5, 3, 2 (0.2 s each, from 0.1 s), and the claim pays the
// zone it is over: over the 5 at 0.6 s a reward of 150 pays 750, and the needle rests on the
// middle zone.
TEST(Results, TheMeterNeedleSwingsAndTheClaimPaysTheZoneUnderIt) {
    ResultsWorld w([](eng::Prefs& p) { p.setInt("cashPref", 100); });
    w.videos(AdOutcome::Success);
    w.eM->CurrentReward = 150;
    w.ui->Win(0);
    for (int i = 0; i < 10 && !shown(w.ui->winPanel); ++i) w.engine.step();
    ASSERT_TRUE(shown(w.ui->winPanel));
    moneymeter* meter = w.engine.findComponent<moneymeter>();
    ASSERT_NE(meter, nullptr);
    ASSERT_NE(meter->needle, nullptr);
    w.seconds(0.2);
    EXPECT_EQ(meter->multiplayRewardtext->text(), "+300");
    w.seconds(0.4);
    EXPECT_EQ(meter->multiplayRewardtext->text(), "+750");
    meter->RVExtraMoney();
    w.seconds(1.0);
    EXPECT_EQ(meter->multiplayRewardtext->text(), "+750");  // frozen by the claim
    EXPECT_NEAR(meter->needle->anchoredPosition.x, 0.0f, 0.01f);
    EXPECT_EQ(w.pref("cashPref"), 850);
}

// A crate the level's stars fill: with skipAds the box opens at once from the continue, its
// record and the box's mark are stored with the level's advance; the crate's tap grants its cards
// and clears the mark, and the box's continue, shown after the reveal, loads the next level.
TEST(Results, AFullCrateWithSkipAdsOpensTheLootBoxAtOnce) {
    ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 4); });
    ArmoryDataSaver* save = w.ui->armorySave.get();
    ASSERT_NE(save, nullptr);
    ASSERT_GT(save->loot.NextStarsCount, 1);
    save->loot.currentStars = save->loot.NextStarsCount - 1;
    const int boxes = save->loot.StarsLevel;
    w.ui->starVal = 3;
    w.ui->Win(0);
    w.seconds(0.2);
    EXPECT_TRUE(w.ui->openLootCrate);
    w.ui->skipAds = true;
    w.ui->NextLevel();
    LootManager* loot = w.engine.findComponent<LootManager>(true);
    ASSERT_NE(loot, nullptr);
    nlohmann::ordered_json state;
    loot->writeState(state);
    EXPECT_EQ(state["opened"], 1);
    EXPECT_TRUE(loot->lootPanel->activeSelf());
    const std::string saved = eng::files::readText(w.dir / (save->saveData->lootSaveName + ".json")).value_or("");
    EXPECT_NE(saved.find("\"StarsLevel\":" + std::to_string(boxes + 1)), std::string::npos) << saved;
    EXPECT_EQ(w.pref("lootBoxOwedPref"), 1);
    EXPECT_EQ(w.engine.scenes().activeIndex(), 1);
    EXPECT_NE(eng::click(w.engine, "ContinueButton"), eng::ClickResult::Clicked);  // not before the reveal
    w.seconds(0.6);
    EXPECT_EQ(eng::click(w.engine, "crateButton"), eng::ClickResult::Clicked);
    w.seconds(1.1);
    EXPECT_EQ(w.pref("lootBoxOwedPref"), 0);
    w.seconds(3.1);
    EXPECT_EQ(eng::click(w.engine, "ContinueButton"), eng::ClickResult::Clicked);
    w.engine.run(3);
    EXPECT_EQ(w.pref("levelNoPref"), 5);
    EXPECT_TRUE(IngameUI::Instance && IngameUI::Instance->levelNoPref == 5);
}

// The menu shows what to do: a pulsing prompt low on the screen, and a tap on it starts the run.
TEST(Results, TheMenuPromptsATapToPlayThatStartsTheRun) {
    ResultsWorld w([](eng::Prefs& p) {
        p.setInt("jackpotBossNopref", 1);
        p.setInt("jackpotbossHealthMultiPref", 2);
    });
    eng::SceneObject* prompt = w.engine.find("StartPrompt");
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->activeInHierarchy());
    EXPECT_EQ(prompt->getComponent<eng::Text>()->text(), "点击开始");
    // Pixels from the lower-left corner: the lower half of the screen, clear of the level label.
    const eng::Vec2 screen = w.engine.module<eng::Screen>().size();
    const eng::Vec2 at = prompt->getComponent<eng::RectTransform>()->screenRect().center();
    EXPECT_LT(at.y, screen.y / 2);

    // It grows to 1.12 over 0.6 s and shrinks back, for as long as the menu waits.
    float largest = 0, smallest = 2;
    for (int frame = 0; frame < 3 * 72; ++frame) {
        w.engine.step();
        const float scale = prompt->transform().localScale().x;
        largest = std::max(largest, scale);
        if (frame > 2 * 72) smallest = std::min(smallest, scale);
    }
    EXPECT_NEAR(largest, 1.12f, 0.001f);
    EXPECT_NEAR(smallest, 1.0f, 0.001f);

    EXPECT_FALSE(w.gM->canStart);
    w.engine.module<eng::Input>().script().tap(at / screen);
    w.engine.run(3);
    EXPECT_TRUE(w.gM->canStart);
    EXPECT_FALSE(shown(w.ui->menuPanel));
    // The start report names the end zone's boss: its step (0-based in the key) and its name.
    const auto started = w.events("MissionStarted");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["params"]["bossID"], 3);
    EXPECT_EQ(started[0]["params"]["bossName"], "Sky Kraken");
}

// Without skipAds a full crate waits for the loot-box interstitial, then opens.
TEST(Results, AFullCrateWithoutSkipAdsOpensTheLootBoxAfterTheInterstitial) {
    ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 4); });
    w.videos(AdOutcome::Success);
    ArmoryDataSaver* save = w.ui->armorySave.get();
    ASSERT_NE(save, nullptr);
    save->loot.currentStars = save->loot.NextStarsCount - 1;
    w.ui->starVal = 3;
    w.ui->Win(0);
    w.seconds(0.2);
    const int before = w.sdk->callCount("openAd");
    w.ui->NextLevel();
    LootManager* loot = w.engine.findComponent<LootManager>(true);
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(w.sdk->callCount("openAd"), before + 1);
    std::string asked;
    for (const desktop::SdkCall& call : w.sdk->recentCalls())
        if (call.method == "openAd" && !call.args.empty()) asked = call.args[0];
    EXPECT_EQ(asked, "level_win");
    w.seconds(0.5);
    EXPECT_TRUE(loot->lootPanel->activeSelf());
    EXPECT_EQ(w.engine.scenes().activeIndex(), 1);
}

// The level flow's interstitials (before the next level, before a full crate's box) hold the flow
// only while an ad is on show: "not ready" goes on at once, an SDK that stays silent after 3 s, and
// an ad on show (the window's placeholder) when it closes.
TEST(Results, TheLevelInterstitialsHoldTheFlowOnlyWhileAnAdShows) {
    enum class Sdk { NotReady, Silent, OnShow };
    for (const bool crate : {false, true}) {
        for (const Sdk sdk : {Sdk::NotReady, Sdk::Silent, Sdk::OnShow}) {
            SCOPED_TRACE(std::string(crate ? "loot box, " : "next level, ") + std::to_string(static_cast<int>(sdk)));
            ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 3); });
            w.videos(AdOutcome::Success);
            std::string error;
            if (sdk == Sdk::NotReady) w.sdk->setAdOutcome("level_win", {AdOutcome::NotReady, 0, false});
            if (sdk == Sdk::Silent) ASSERT_TRUE(w.sdk->configure(eng::Json::parse(R"({"answerSeconds": 1000})"), error));
            if (sdk == Sdk::OnShow) ASSERT_TRUE(w.sdk->configure(eng::Json::parse(R"({"videoScreen": true})"), error));
            // One star short of a full crate, or an empty crate that one star does not fill.
            w.ui->armorySave->loot.currentStars = crate ? w.ui->armorySave->loot.NextStarsCount - 1 : 0;
            w.ui->starVal = 1;
            w.ui->Win(0);
            w.seconds(0.2);
            const int loads = w.engine.scenes().loadCount();
            w.ui->NextLevel();
            auto wentOn = [&] {
                if (!crate) return w.engine.scenes().loadPending() || w.engine.scenes().loadCount() != loads;
                const LootManager* loot = w.engine.findComponent<LootManager>(true);
                return loot && loot->lootPanel->activeSelf();
            };
            w.seconds(0.1);
            EXPECT_EQ(wentOn(), sdk == Sdk::NotReady);
            w.seconds(2.6);
            EXPECT_EQ(wentOn(), sdk == Sdk::NotReady);
            w.seconds(0.5);  // 3.2 s after the request
            EXPECT_EQ(wentOn(), sdk != Sdk::OnShow);
            if (sdk != Sdk::OnShow) continue;
            w.seconds(5);
            EXPECT_FALSE(wentOn());
            w.sdk->endPendingVideo(true);
            w.seconds(0.1);
            EXPECT_TRUE(wentOn());
        }
    }
}

TEST(Results, TrialLevels) {
    for (int level : {3, 6, 8, 11, 13, 16, 18, 21}) EXPECT_TRUE(IngameUI::CanShowChaoJiDaoDan(level)) << level;
    for (int level : {-1, 0, 1, 2, 4, 5, 7, 9, 10, 12, 14, 15}) EXPECT_FALSE(IngameUI::CanShowChaoJiDaoDan(level)) << level;
}

// The third level offers the trial: the first one is free, the next plays the video, and while
// videos are held back it is granted at once and the video is owed to the result screen.
TEST(Results, TheTrialOfferOnItsLevel) {
    struct Case {
        bool first, videosNow;
        bool grantedAtOnce, owed;
    };
    for (const Case c : {Case{true, true, true, false}, Case{false, true, false, false}, Case{false, false, true, true}}) {
        SCOPED_TRACE(std::to_string(c.first) + std::to_string(c.videosNow));
        ResultsWorld w([&](eng::Prefs& p) {
            p.setInt("levelNoPref", 2);
            if (!c.first) p.setInt("normalFight", 1);
        });
        GameCtrl::bossRvShow_AtNow = c.videosNow;
        w.videos(AdOutcome::Success);
        w.ui->StartGame();
        ASSERT_TRUE(shown(w.ui->ChaoJiDaoDan));
        EXPECT_FALSE(w.ui->ChaoJiDaoDan_closeBtn->activeSelf());
        const int missiles = w.rC->spawnCount;
        const int level = w.rC->currentLevel;
        EXPECT_EQ(w.ui->ChaoJiDaoDan_daodanTxt->text(), std::to_string(missiles));
        w.ui->OnSureChaoJiDaoDan();
        EXPECT_EQ(w.rC->spawnCount == 2 * missiles, c.grantedAtOnce);
        EXPECT_EQ(GameCtrl::OpenChaoJiDaoDanRv, c.owed);
        w.seconds(1.6);
        EXPECT_EQ(w.rC->spawnCount, 2 * missiles);  // after the video at the latest
        EXPECT_EQ(w.rC->currentLevel, 2 * level);
        EXPECT_FALSE(shown(w.ui->ChaoJiDaoDan));
        EXPECT_EQ(w.pref("normalFight"), 1);
        if (c.owed) {
            w.ui->Win(0);
            w.seconds(0.2);
            EXPECT_FALSE(GameCtrl::OpenChaoJiDaoDanRv);
        }
    }
    // Other levels offer nothing.
    ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 3); });
    w.ui->StartGame();
    EXPECT_FALSE(shown(w.ui->ChaoJiDaoDan));
}

// The offer belongs to the flight: the drop or a result closes it, and a press that comes after
// (the panel's buttons, a scenario's call) grants nothing and keeps the free trial.
TEST(Results, TheTrialOfferClosesWhenTheRunEnds) {
    for (const bool byDrop : {true, false}) {
        SCOPED_TRACE(byDrop ? "drop" : "result");
        ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 2); });
        w.videos(AdOutcome::Success);
        w.ui->StartGame();
        ASSERT_TRUE(shown(w.ui->ChaoJiDaoDan));
        const int missiles = w.rC->spawnCount;
        if (byDrop) {
            w.rC->DropBomb();
        } else {
            w.ui->Fail(0, true);
            w.seconds(0.1);
            EXPECT_EQ(w.ui->shownPanel(), "PlanefailPanel");
        }
        EXPECT_FALSE(shown(w.ui->ChaoJiDaoDan));
        const int adsAsked = w.sdk->callCount("openAd");
        w.ui->OnSureChaoJiDaoDan();
        w.ui->OnCancleChaoJiDaoDan();
        w.seconds(0.5);
        EXPECT_EQ(w.rC->spawnCount, missiles);
        EXPECT_EQ(w.sdk->callCount("openAd"), adsAsked);
        EXPECT_EQ(w.pref("normalFight"), -1);  // the free trial is still there
        EXPECT_FALSE(GameCtrl::OpenChaoJiDaoDanRv);
    }
}

TEST(Results, ThePlaneUpgradePanelShowsOnceOnTheThirdLevel) {
    {
        ResultsWorld w([](eng::Prefs& p) { p.setInt("levelNoPref", 2); });
        EXPECT_TRUE(shown(w.ui->PlaneUpgradePanel));
        EXPECT_FALSE(shown(w.ui->menuPanel));
        EXPECT_EQ(w.pref("planeUpgradedPref"), 1);
        w.ui->DisablePlaneUpgrade();
        EXPECT_TRUE(shown(w.ui->menuPanel));
        w.engine.scenes().load(SceneIndex::kLevel);
        w.engine.run(2);
        w.found();
        EXPECT_FALSE(shown(w.ui->PlaneUpgradePanel));
    }
    ResultsWorld other([](eng::Prefs& p) { p.setInt("levelNoPref", 3); });
    EXPECT_FALSE(shown(other.ui->PlaneUpgradePanel));
}

// The upgrade popup fades its colour in over 0.2 s (red for a loss), and a second popup while
// one shows is not hidden by the first one's end.
TEST(Results, TheUpgradePopupTweensItsColourAndHides) {
    ResultsWorld w;
    eng::Text* popup = w.ui->RocketUpgradeText.get();
    ASSERT_NE(popup, nullptr);
    w.ui->RocketUpgraded(true);
    EXPECT_EQ(popup->text(), "导弹升级");
    EXPECT_EQ(popup->color, (eng::Color{1, 1, 1, 1}));  // not set at once
    w.seconds(0.1);
    EXPECT_GT(popup->color.g, 0.0f);
    EXPECT_LT(popup->color.g, 1.0f);
    w.seconds(0.15);
    EXPECT_EQ(popup->color, (eng::Color{1, 0, 0, 1}));

    w.seconds(1.0);  // the first popup's hide is due at 1.3 s
    w.ui->RocketUpgraded(false);
    w.seconds(0.25);
    EXPECT_EQ(popup->color, (eng::Color{1, 1, 1, 1}));
    EXPECT_TRUE(popup->object().activeSelf());
    w.seconds(1.5);
    EXPECT_FALSE(popup->object().activeSelf());
}

TEST(Results, TheDoubleGunCountsDownFourThreeTwoOne) {
    ResultsWorld w;
    w.ui->ActivateDoubleGun();
    EXPECT_TRUE(shown(w.ui->DoubleGunButton));
    std::vector<std::string> seen;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        w.engine.step();
        if (!shown(w.ui->DoubleGunButton)) break;
        const std::string t = w.ui->doubleGunTimerText->text();
        if (seen.empty() || seen.back() != t) seen.push_back(t);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"4", "3", "2", "1"}));
    EXPECT_FALSE(shown(w.ui->DoubleGunButton));
}

}  // namespace
