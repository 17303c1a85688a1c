#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "common/TestWorld.h"
#include "engine/present/Recorder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/SceneIndex.h"
#include "game/economy/EconomyManager.h"
#include "game/economy/shopmanager.h"
#include "game/run/ParticleControlScript.h"
#include "game/run/VibrationManager.h"
#include "tests/game/run/EndZoneWorld.h"

using endzone_test::EndZoneWorld;

namespace {
size_t taps(eng::Recorder& r, size_t since, const char* pattern) {
    size_t n = 0;
    for (const auto& e : r.since(since))
        if (e.kind == "haptic" && e.args.value("pattern", "") == pattern) ++n;
    return n;
}

VibrationManager* vibrationWith(testing_support::TestWorld& w, int haptic) {
    if (haptic >= 0) w.prefs.setInt("haptic", haptic);
    auto* v = w.engine.createObject("VibrationManager")->addComponent<VibrationManager>();
    w.engine.step();
    return v;
}
}  // namespace

// Only "haptic" = 1 switches haptics off; the setting is written back when the manager starts.
TEST(Feedback, HapticsFollowTheSetting) {
    struct Case {
        int stored;  // -1: never set
        bool on;
    };
    for (const Case c : {Case{-1, true}, Case{0, true}, Case{1, false}, Case{7, true}, Case{-3, true}}) {
        testing_support::TestWorld w;
        VibrationManager* v = vibrationWith(w, c.stored);
        EXPECT_EQ(v->canVibrate, c.on) << c.stored;
        EXPECT_EQ(w.prefs.getInt("haptic", -1), c.on ? 0 : 1) << c.stored;
        eng::Recorder& r = w.engine.module<eng::Recorder>();
        const size_t mark = r.mark();
        v->VibratePeek();
        v->VibrateFail();
        v->VibrateCollect();
        v->VibrateSuccess();
        v->ShopVibrate();
        v->LootVibrate();
        EXPECT_EQ(r.since(mark).size(), c.on ? 6u : 0u) << c.stored;
    }
}

TEST(Feedback, SwitchingHapticsOnWritesZero) {
    testing_support::TestWorld w;
    VibrationManager* v = vibrationWith(w, 1);
    v->OnVibration();
    EXPECT_EQ(w.prefs.getInt("haptic", -1), 0);
    eng::Recorder& r = w.engine.module<eng::Recorder>();
    const size_t mark = r.mark();
    v->VibrateSuccess();
    EXPECT_EQ(taps(r, mark, "success"), 1u);
}

// The jackpot belongs to the level's result: nothing is stored when the boss breaks, and its
// burst 3.6 s later moves no shown coin past the stored ones; the continue stores the 2000 with
// the level's advance and its reward.
TEST(Feedback, TheJackpotIsPaidWithTheLevelsResult) {
    EndZoneWorld w([](EndZoneWorld& w) { w.prefs.setInt("cashPref", 100); });
    IngameUI& UI = *w.UI;
    const size_t mark = w.recorder().mark();
    UI.JackpotBossReward();
    EXPECT_EQ(w.prefs.getInt("cashPref", 0), 100);
    EXPECT_EQ(UI.cashPref, 100);
    ASSERT_TRUE(w.until([&] { return UI.sM->shopPS->running() == 1; }, 8));
    ASSERT_TRUE(w.until([&] { return UI.sM->shopPS->running() == 0; }, 8));
    EXPECT_EQ(UI.shownCash, 100);
    EXPECT_EQ(UI.cashText->text(), "100");
    EXPECT_EQ(taps(w.recorder(), mark, "medium"), 20u);
    EXPECT_EQ(w.recorder().count("sound.play", "cash"), 1u);
    const auto reports = w.recorder().ofKind("analytics");
    const auto jackpot = std::find_if(reports.begin(), reports.end(),
                                      [](const eng::PresentationEvent& e) { return e.args["event"] == "MoneyTransaction"; });
    ASSERT_NE(jackpot, reports.end());
    const auto& report = jackpot->args["params"];
    EXPECT_EQ(report["amount"], 2000);
    EXPECT_EQ(report["balance"], 2100);
    EXPECT_EQ(report["source"], "Boss Kill Reward");
    EXPECT_EQ(report["currency"], "cash");
    EXPECT_EQ(report["shopItem"], "cash");

    UI.eM->CurrentReward = 150;
    UI.NextLevel();
    EXPECT_EQ(w.prefs.getInt("cashPref", 0), 100 + 2000 + 150);
    EXPECT_EQ(w.prefs.getInt("levelNoPref", 0), 1);
    EXPECT_EQ(UI.cashPref, 2250);
}

// Leaving the level in the middle of a burst loses nothing: the next scene reads the store.
TEST(Feedback, ABurstCutShortByASceneLoadLosesNothing) {
    EndZoneWorld w;
    w.UI->SavePrefs("cashPref", 2000);  // credited; the burst only shows it
    ParticleControlScript& ps = *w.UI->sM->shopPS;
    ps.coinsCount = 40;
    ps.PlayControlledParticles({540, 960, 0}, w.UI->cashText->object().getComponent<eng::RectTransform>(), 2000, false, false);
    w.engine.runFor(0.2);
    ASSERT_EQ(ps.running(), 1);
    ASSERT_LT(w.UI->shownCash, 2000);
    w.engine.scenes().load(SceneIndex::kLevel);
    w.engine.step();
    IngameUI& next = *IngameUI::Instance;
    EXPECT_EQ(next.cashPref, 2000);
    EXPECT_EQ(next.shownCash, 2000);
}

// Two bursts of one source overlap, each on its own clock, and the display ends on the sum.
TEST(Feedback, OverlappingBurstsKeepTheirOwnClocks) {
    EndZoneWorld w;
    w.UI->SavePrefs("cashPref", 800);  // both amounts credited
    ParticleControlScript& ps = *w.UI->sM->shopPS;
    auto* target = w.UI->cashText->object().getComponent<eng::RectTransform>();
    ps.coinsCount = 30;
    ps.PlayControlledParticles({540, 960, 0}, target, 300, false, false);
    w.engine.runFor(0.3);
    ps.PlayControlledParticles({540, 960, 0}, target, 500, false, false);
    EXPECT_EQ(ps.running(), 2);
    double firstEnd = -1;
    ASSERT_TRUE(w.until(
        [&] {
            if (ps.running() == 1 && firstEnd < 0) firstEnd = w.engine.time().time;
            return ps.running() == 0;
        },
        4));
    EXPECT_NEAR(w.engine.time().time - firstEnd, 0.3, 0.02);
    EXPECT_EQ(w.UI->shownCash, 800);
}
