/*
 * Checks banner, interstitial, cross-promotion and native load-message ads, and the panel
 * components that open, swap or close them. A test sets the desktop SDK's answer, creates slot
 * rectangles or inactive panels, activates them and steps the engine. It then compares the SDK's
 * call counts, the state kept in AD and the callbacks noted in the ad world. Panels are configured
 * before they are activated, because their work starts when they show. Several tests also set
 * GameTest switches, which change how later AD calls behave.
 */
#include <gtest/gtest.h>

#include "desktop_sdk/DesktopSdk.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ads/AdPanels.h"
#include "game/services/ads/AdSlots.h"
#include "game/services/ads/AdSwitches.h"
#include "services/AdWorld.h"

using testing_support::Call;

namespace {

struct AdScreens : ::testing::Test {
    testing_support::AdWorld w;

    // A screen canvas with a slot rectangle 600 x 200 at the top centre, 100 units down.
    template <class Slot>
    Slot* slotOnCanvas(const std::string& name) {
        eng::SceneObject* canvas = w.engine.createObject("Canvas");
        canvas->addComponent<eng::Canvas>();
        eng::SceneObject* o = w.engine.createObject(name, canvas);
        // Anchored to the middle of the top edge, with the centre 100 units below it. On a canvas
        // 1080 wide the left edge is 540 - 300 = 240 and the top edge is 100 - 100 = 0, the x and
        // y that the cross-promotion test expects.
        o->addComponent<eng::RectTransform>()->place({0.5f, 1.0f}, {0, -100}, {600, 200});
        return o->addComponent<Slot>();
    }
    // A panel object, inactive until shown, with one component to configure.
    template <class C>
    C* panel(const std::string& name) {
        eng::SceneObject* o = w.engine.createObject(name);
        // Deactivated before the component is added, so a test can fill in its fields first and
        // start it with setActive(true).
        o->setActive(false);
        return o->addComponent<C>();
    }
    // Counts run from the start of the test, so a later expectation includes the calls made by
    // earlier steps.
    int calls(const std::string& method) const { return w.sdk->callCount(method); }
    std::string lastArgs(const std::string& method) const {
        // Walks back from the newest call, so the first match is the latest one.
        for (auto it = w.sdk->recentCalls().rbegin(); it != w.sdk->recentCalls().rend(); ++it) {
            if (it->method != method) continue;
            std::string out;
            for (const auto& a : it->args) out += (out.empty() ? "" : " | ") + a;
            return out;
        }
        return "<none>";
    }
};

TEST_F(AdScreens, InterstitialsCallBackInsideTheReportOrAtOnceWhenThereIsNone) {
    auto plaque = [&](const std::string& placement) {
        // The callbacks are passed in the order played, failed, not ready, completed; the last one
        // follows whichever of the others ran.
        AD::OpenPlaque(
            placement, [&](bool again) { w.note(again ? "played again" : "played"); }, w.noting("failed"), w.noting("notReady"),
            w.noting("completed"));
    };
    using Names = std::vector<std::string>;
    const int64_t f = w.frame();
    // A request without a placement ends as failed, with no engine step needed.
    plaque("");  // called back inside the call
    EXPECT_EQ(w.callNames(), (Names{"failed", "completed"}));
    EXPECT_FALSE(AD::showingPlaque);

    w.calls.clear();
    w.sdk->setAdOutcome("level_up", {desktop::AdOutcome::NotReady, 0, false});
    plaque("level_up");
    EXPECT_EQ(w.callNames(), (Names{"notReady", "completed"}));
    EXPECT_FALSE(AD::showingPlaque);

    w.calls.clear();
    // The outcome's last value comes back as the flag of the played callback, so true is noted as
    // "played again".
    w.sdk->setAdOutcome("game_out", {desktop::AdOutcome::Success, 90, true});
    plaque("game_out");
    // An accepted interstitial has called nothing back yet; showingPlaque stays true until its
    // result arrives.
    EXPECT_TRUE(w.calls.empty());
    EXPECT_TRUE(AD::showingPlaque);
    w.engine.step();
    // Delivered in the message step of the next frame, before its end.
    EXPECT_EQ(w.calls, (std::vector<Call>{{"played again", f + 1, false}, {"completed", f + 1, false}}));
    EXPECT_FALSE(AD::showingPlaque);

    w.calls.clear();
    GameTest::isSkipPlaqueAd = true;
    w.engine.setDeveloper(true);
    plaque("game_fail");
    // No step is run before this check: a skipped interstitial counts as played inside the call
    // itself.
    EXPECT_EQ(w.callNames(), (Names{"played", "completed"}));
    // The one call is "game_out". The unnamed, not-ready and skipped requests add none.
    EXPECT_EQ(calls("openAd"), 1);

    // A close without a placement is expected to send nothing, so the two closes give a single
    // closeAd.
    AD::ClosePlaque("");
    AD::ClosePlaque("game_out");
    EXPECT_EQ(calls("closeAd"), 1);
}

TEST_F(AdScreens, TheBannerOpensOnceAndClosesOnlyWhenShowing) {
    AD::CloseBanner();
    EXPECT_EQ(calls("closeAd"), 0);
    AD::OpenBanner();
    AD::OpenBanner();
    EXPECT_EQ(calls("openAd"), 1);
    EXPECT_TRUE(AD::isBannerShowing());
    AD::CloseBanner();
    EXPECT_FALSE(AD::isBannerShowing());
    EXPECT_EQ(calls("closeAd"), 1);
    // The banner is closed by now, so it is the switch, not the guard against a second opening,
    // that holds the count at 1.
    GameTest::skipBanner = true;
    AD::OpenBanner();
    EXPECT_EQ(calls("openAd"), 1);
}

TEST_F(AdScreens, TheCrossPromotionOpensInItsSlotOrClosesWithoutOne) {
    // No slot exists yet, so there is no rectangle to open in and the request turns into a closeAd
    // for the same placement.
    AD::ShowHutui();
    EXPECT_EQ(lastArgs("closeAd"), "mini_video");
    EXPECT_EQ(AD::hutuiDeepWillRestore, 0);
    EXPECT_FALSE(AD::isHutuiOpened());

    slotOnCanvas<AdHutui>("HutuiSlot");
    w.engine.step();
    AD::ShowHutui();
    EXPECT_TRUE(AD::isHutuiOpened());
    EXPECT_EQ(lastArgs("openYsAd"), "mini_video | {width=600, height=200, x=240, y=0, canvasWidth=1080, canvasHeight=1920}");

    // Hides that ask to be restored are counted. With two of them outstanding, the single show
    // below does not open the ad.
    AD::HideHutui(true);
    AD::HideHutui(true);
    EXPECT_EQ(AD::hutuiDeepWillRestore, 2);
    EXPECT_FALSE(AD::isHutuiOpened());
    AD::ShowHutui();
    EXPECT_EQ(calls("openYsAd"), 1);
    // A hide with false lifts that hold: the next show opens at once, which makes the second
    // openYsAd.
    AD::HideHutui(false);
    AD::ShowHutui();
    EXPECT_EQ(calls("openYsAd"), 2);

    GameTest::OpenHutui = false;
    // Taken as a baseline, because earlier steps have already sent closeAd. With the switch off
    // neither a close nor a show may reach the SDK.
    const int closes = calls("closeAd");
    AD::CloseHutui();
    AD::ShowHutui();
    EXPECT_EQ(calls("closeAd"), closes);
    EXPECT_EQ(calls("openYsAd"), 2);
}

TEST_F(AdScreens, ANativeAdNotReadyIsTriedOnceASecondAndNotTwice) {
    w.sdk->setAdOutcome("load_msg", {desktop::AdOutcome::NotReady, 0, false});
    slotOnCanvas<AdLoadMsgH>("LoadMsgH");
    w.engine.step();
    AD::ShowLoadMsgH();
    AD::ShowLoadMsgH();
    EXPECT_TRUE(w.log->contains("Don't open same positionName repeated!"));
    // Opened here means requested: the state is already true although no openYsAd has been sent
    // yet.
    EXPECT_TRUE(AD::isLoadMsgOpened());
    EXPECT_TRUE(AD::isShowingH());
    w.engine.runFor(2.0);
    EXPECT_EQ(calls("openYsAd"), 0);
    // One check for the first show, none for the repeated one, which is refused with a log line,
    // and one for each of the two seconds: 1 + 0 + 2 = 3.
    EXPECT_EQ(calls("isAdReady"), 3);
    w.sdk->setAdOutcome("load_msg", {desktop::AdOutcome::Success, 0, false});
    // The next retry, a second later, finds the ad ready and opens it without another show call.
    w.engine.runFor(1.0);
    EXPECT_EQ(calls("openYsAd"), 1);
    EXPECT_EQ(w.sdk->nativeAds().count("load_msg"), 1u);
    AD::CloseLoadMsg();
    EXPECT_FALSE(AD::isLoadMsgOpened());
    EXPECT_EQ(w.sdk->nativeAds().count("load_msg"), 0u);
}

TEST_F(AdScreens, APanelSwapsTheLoadMessageSlotAndGivesItBack) {
    slotOnCanvas<AdLoadMsgH>("LoadMsgH");
    slotOnCanvas<AdLoadMsgL>("LoadMsgL");
    w.engine.step();
    AD::ShowLoadMsgH();
    auto* p = panel<MyPanelSetAdsStatus>("ResultPanel");
    p->showLoadMsg = true;
    // Picks the L slot. The second panel below leaves this unset and gets H.
    p->showLoadMsgLow = true;
    p->object().setActive(true);
    EXPECT_TRUE(AD::isLoadMsgOpened());
    EXPECT_FALSE(AD::isShowingH());
    p->object().setActive(false);
    // Hiding the panel brings back the slot that was open before it, here H.
    EXPECT_TRUE(AD::isShowingH());

    auto* q = panel<MyPanelSetAdsStatus>("PlainPanel");
    q->showLoadMsg = true;
    // Closed before the panel shows, so the state to give back is "nothing open" and hiding the
    // panel must close H again.
    AD::CloseLoadMsg();
    q->object().setActive(true);
    EXPECT_TRUE(AD::isShowingH());
    q->object().setActive(false);
    EXPECT_FALSE(AD::isLoadMsgOpened());
}

TEST_F(AdScreens, APanelOpensItsInterstitialAFrameOrOneAndAQuarterRealSecondsLater) {
    auto* now = panel<MyPanelSetAdsStatus>("NowPanel");
    now->showPlaque = true;
    now->plaqueNameStr = "extra_fail";
    now->object().setActive(true);
    EXPECT_EQ(calls("openAd"), 0);
    w.engine.step();
    EXPECT_EQ(lastArgs("openAd"), "extra_fail");

    w.engine.setTimeScale(0);  // real time goes on behind a paused game
    auto* later = panel<MyPanelSetAdsStatus>("LaterPanel");
    later->delayPlaque = true;
    later->plaqueNameStr = "game_fail";
    later->object().setActive(true);
    // At 60 frames a second, 74 frames are 1.23 s, just short of the 1.25 s delay; two more make
    // 1.27 s and pass it.
    w.engine.run(74);
    EXPECT_EQ(calls("openAd"), 1);
    w.engine.run(2);
    EXPECT_EQ(lastArgs("openAd"), "game_fail");

    // No placement name is set, and the log line checked below says that the ad name is empty.
    auto* unnamed = panel<MyPanelSetAdsStatus>("Unnamed");
    unnamed->showPlaque = true;
    unnamed->object().setActive(true);
    w.engine.step();
    EXPECT_TRUE(w.log->contains("============================>广告名称为空"));
}

TEST_F(AdScreens, APanelHidesTheCrossPromotionWhileItIsUp) {
    slotOnCanvas<AdHutui>("HutuiSlot");
    w.engine.step();
    AD::ShowHutui();
    // No option is set on this panel: hiding the cross-promotion and showing it again is what it
    // does by default.
    auto* p = panel<MyPanelSetAdsStatus>("Shop");
    p->object().setActive(true);
    EXPECT_FALSE(AD::isHutuiOpened());
    p->object().setActive(false);
    EXPECT_TRUE(AD::isHutuiOpened());
    EXPECT_TRUE(w.log->contains("============================>ShowHutui=Shop"));
}

TEST_F(AdScreens, OverlappingPausePanelsShareOnePause) {
    w.engine.setTimeScale(0.5);
    auto* a = panel<SetMyScale>("PauseA");
    auto* b = panel<SetMyScale>("PauseB");
    a->object().setActive(true);
    EXPECT_DOUBLE_EQ(w.engine.timeScale(), 0);
    b->object().setActive(true);
    // The scale was already 0 when b opened, yet it holds 0.5, the value from before the first
    // pause. Had it kept 0, closing b last would leave the game stopped.
    EXPECT_DOUBLE_EQ(b->cacheTimeScale, 0.5);
    a->object().setActive(false);
    // One pause panel is still open, so closing the other must not resume the game.
    EXPECT_DOUBLE_EQ(w.engine.timeScale(), 0);
    b->object().setActive(false);
    EXPECT_DOUBLE_EQ(w.engine.timeScale(), 0.5);
    EXPECT_EQ(SetMyScale::openPanels(), 0);
}

TEST_F(AdScreens, SmallClosersActWhenTheirPanelShows) {
    slotOnCanvas<AdHutui>("HutuiSlot");
    slotOnCanvas<AdLoadMsgL>("LoadMsgL");
    w.engine.step();

    auto* show = panel<SetMyHuTui>("Home");
    show->object().setActive(true);
    EXPECT_TRUE(AD::isHutuiOpened());
    show->object().setActive(false);
    EXPECT_FALSE(AD::isHutuiOpened());

    AD::ShowHutui();
    panel<DelayCloseHuTuiScript>("Delayed")->object().setActive(true);
    // 0.05 s is too early and 0.05 + 0.06 = 0.11 s is late enough, so the two checks bracket the
    // delay.
    w.engine.runFor(0.05);
    EXPECT_TRUE(AD::isHutuiOpened());
    w.engine.runFor(0.06);
    EXPECT_FALSE(AD::isHutuiOpened());

    AD::ShowLoadMsgL();
    auto* status = panel<CloseLoadMsgStatus>("Settings");
    status->object().setActive(true);
    EXPECT_FALSE(AD::isLoadMsgOpened());
    // The panel remembers which slot it closed: L comes back, not H.
    status->object().setActive(false);
    EXPECT_TRUE(AD::isLoadMsgOpened());
    EXPECT_FALSE(AD::isShowingH());
    panel<CloseLoadMsg>("Closer")->object().setActive(true);
    EXPECT_FALSE(AD::isLoadMsgOpened());
}

TEST_F(AdScreens, SwitchesShowControlsByReadinessAndChannel) {
    w.sdk->setAdOutcome("skin_mfzs", {desktop::AdOutcome::NotReady, 0, false});
    auto* sw = panel<MyVideoAdSwitch>("SkinPanel");
    eng::SceneObject* btn = w.engine.createObject("rvBtn", &sw->object());
    sw->rvBtn = {btn};
    sw->videoAdName = "skin_mfzs";
    sw->object().setActive(true);
    EXPECT_FALSE(btn->activeSelf());

    w.sdk->setCustomSwitch("vlogo", "1");
    auto* audit = panel<MyAdAuditSwitchV>("BossPanel");
    eng::SceneObject* icon = w.engine.createObject("rvIcon", &audit->object());
    // Hidden to begin with, so an active icon below can only come from the switch component.
    icon->setActive(false);
    audit->rvIcon = icon;
    audit->videoAdName = "buff_mfzs";
    audit->object().setActive(true);
    EXPECT_TRUE(audit->isVideoReaay);
    EXPECT_TRUE(audit->isShowVideoIcon);
    EXPECT_TRUE(icon->activeSelf());
    // Readiness is looked at when the panel shows, so it has to be hidden and shown again to see
    // the new outcome.
    audit->object().setActive(false);
    w.sdk->setAdOutcome("buff_mfzs", {desktop::AdOutcome::NotReady, 0, false});
    audit->object().setActive(true);
    EXPECT_FALSE(icon->activeSelf());
    // The panel was shown twice, so the second time must have used the value already fetched.
    EXPECT_EQ(w.sdk->callCount("getCustomSwitch"), 1);  // fetched once, on the first ask

    auto* hutui = panel<HuTuiManager>("HutuiHolder");
    hutui->hutuiGo = w.engine.createObject("hutuiGo", &hutui->object());
    // Set before the holder is activated; the component then hides hutuiGo within the next frame.
    GameTest::OpenHutui = false;
    hutui->object().setActive(true);
    w.engine.step();
    EXPECT_FALSE(hutui->hutuiGo->activeSelf());
}

TEST_F(AdScreens, TheMoreGamesButtonShowsOnlyOnItsChannelAndStopsListeningWhenDisabled) {
    GameTest::isOppoChanel = true;
    eng::SceneObject* o = w.engine.createObject("MoreGameHolder");
    o->setActive(false);
    auto* more = o->addComponent<MoreGame>();
    eng::SceneObject* btnObject = w.engine.createObject("moreGameBtn", o);
    btnObject->setActive(false);
    // The button is handed over while the holder is inactive, so the component finds it when it
    // starts.
    more->_moreGame = btnObject->addComponent<eng::Button>();
    o->setActive(true);
    w.engine.step();
    EXPECT_TRUE(btnObject->activeSelf());
    more->_moreGame->click();
    EXPECT_EQ(calls("openMoreGame"), 1);
    EXPECT_TRUE(w.log->contains("更多精彩"));
    // Disabling must remove the click listener. The button can still be clicked, but the count
    // stays at 1.
    more->setEnabled(false);
    more->_moreGame->click();
    EXPECT_EQ(calls("openMoreGame"), 1);
}

TEST_F(AdScreens, TheAdDebugObjectRemovesItselfAndItsSwitch) {
    GameTest::isEnabled = GameTest::useAdDebug = GameTest::debugNoAd = true;
    EXPECT_FALSE(AD::haveNoAD());  // test mode needs the developer setting
    w.engine.setDeveloper(true);
    EXPECT_TRUE(AD::haveNoAD());
    w.engine.createObject("AdDebug")->addComponent<AdDebug>();
    // The object removes itself within this frame and clears useAdDebug, which ends the test mode
    // that made haveNoAD true.
    w.engine.step();
    EXPECT_EQ(w.engine.findIncludingInactive("AdDebug"), nullptr);
    EXPECT_FALSE(GameTest::useAdDebug);
    EXPECT_FALSE(AD::haveNoAD());
    // The debug switch is off by now, so the true below comes from this setting alone.
    AD::setHaveNoAD(true);
    EXPECT_TRUE(AD::haveNoAD());
}

}  // namespace
