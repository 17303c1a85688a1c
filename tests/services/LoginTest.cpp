// The login screen, the account manager and the social manager's user texts.
#include <gtest/gtest.h>

#include <string>

#include "engine/present/LogCapture.h"
#include "game/SceneIndex.h"
#include "game/services/account/MyLoginScene.h"
#include "game/services/account/MyZTManager.h"
#include "game/services/account/SocialManager.h"
#include "game/services/account/Wechat.h"
#include "scenes/Registry.h"
#include "services/ServicesWorld.h"

namespace {

// In the first case the escaped quote does not close its string, so the space in "y z" stays.
TEST(Login, CompressJsonDropsWhiteSpaceOutsideItsStringsOnly) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"a b": 1, "c":"x\"y z"})", R"({"a b":1,"c":"x\"y z"})"},
        {"{\"x\": \"x\\\\\" , \"y\" :\n 2}", "{\"x\":\"x\\\\\",\"y\":2}"},  // "x\\" closes its string
        {"", ""},
        {" [ 1 ,\t2 ] ", "[1,2]"},
    };
    for (const auto& c : cases) EXPECT_EQ(MyZTManager::CompressJson(c.in), c.out) << c.in;
}

// The text is the user's JSON, a '#' and a flag, split at the last '#'. So "a#b" survives inside
// the JSON, "#true#x" fails because its last field is x, and "true" without any '#' fails as well.
TEST(Login, AMessengerUserIsTakenOnlyWhenTheLastFieldSaysTrue) {
    const struct {
        const char* text;
        bool ok;
        const char* openid;
    } cases[] = {
        {R"({"openid":"o1","nickname":"n"}#true)", true, "o1"},
        {R"({"openid":"a#b"}#true)", true, "a#b"},
        {"#true", true, ""},
        {R"({"openid":"o1"}#false)", false, ""},
        {R"({"openid":"o1"}#true#x)", false, ""},
        {"#fail", false, ""},
        {"true", false, ""},
    };
    for (const auto& c : cases) {
        testing_support::ServicesWorld w;
        SocialManager* social = SocialManager::inst();
        w.engine.step();
        int calls = 0;
        // Starts as the opposite of what is expected, so a callback that never ran cannot pass.
        bool ok = !c.ok;
        SocialUserInfo user;
        social->GetUserInfo(LoginType::TYPE_WX, [&](bool o, SocialUserInfo u) {
            ++calls;
            ok = o;
            user = u;
        });
        // Hands the answer in directly, before the next frames let the SDK's own one arrive; the
        // waiting callback is used up by the first.
        social->GetUserInfoCallBack(c.text);
        w.engine.run(2);  // the desktop SDK's own "#fail" finds nothing waiting
        EXPECT_EQ(calls, 1) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(user.openid, c.openid) << c.text;
    }
}

// Wechat keeps its user in static state, so it is reset for each world, and the scenes are
// registered before open() loads one.
struct LoginWorld : testing_support::ServicesWorld {
    LoginWorld() {
        Wechat::Reset();
        scenes::registerAll(engine);
    }
    void open() {
        engine.scenes().load(SceneIndex::kMainMenu);
        engine.run(2);
        // Looked up after the two frames, because a stored login may already have moved on to
        // another scene by then.
        screen = engine.findComponent<MyLoginScene>(true);
    }
    bool active(const char* name) {
        eng::SceneObject* o = engine.findIncludingInactive(name);
        return o && o->activeInHierarchy();
    }
    MyLoginScene* screen = nullptr;
};

TEST(Login, AStoredLoginIdGoesStraightToInitialWithoutTheButtons) {
    LoginWorld w;
    w.prefs.setString("ZtLoginId", "acc-1");
    w.open();
    EXPECT_EQ(w.engine.scenes().activeIndex(), SceneIndex::kInitial.index);
    // The stored id is passed to the SDK once, with no new login asked of it.
    EXPECT_EQ(w.sdk->callCount("gameSystemLogin"), 0);
    EXPECT_EQ(w.sdk->callCount("setAccountId"), 1);
}

TEST(Login, AnUntickedPressShowsTheToastOnceAndASecondWithinItsTimeDoesNothing) {
    LoginWorld w;
    w.open();
    ASSERT_TRUE(w.screen);
    EXPECT_TRUE(w.active("loginBtns"));
    EXPECT_FALSE(w.active("tip"));
    w.screen->LoginGuest();
    EXPECT_TRUE(w.active("tip"));
    EXPECT_EQ(w.screen->msgTipTxt->text(), "请先勾选用户协议与隐私政策");
    w.engine.runFor(1.0);
    w.screen->LoginGuest();  // a second toast would keep the tip up past 1.5 s
    // This is 1.6 s after the first press, past the toast's 1.5 s. Had the second press restarted
    // it, it would last until 2.5 s.
    w.engine.runFor(0.6);
    EXPECT_FALSE(w.active("tip"));
    EXPECT_FALSE(w.screen->showing);
    EXPECT_EQ(w.sdk->callCount("gameSystemLogin"), 0);
}

TEST(Login, ATickedGuestLoginStoresTheIdOnceAndOpensTheGame) {
    LoginWorld w;
    w.open();
    // Ticks the agreement; without it LoginGuest shows only the toast.
    w.screen->ClickDuiGou();
    EXPECT_TRUE(w.active("duigouImg"));
    w.screen->LoginGuest();
    w.screen->LoginGuest();  // while the first is in progress
    w.engine.run(3);
    EXPECT_EQ(w.sdk->callCount("gameSystemLogin"), 1);
    EXPECT_EQ(w.prefs.getString("ZtLoginId", ""), "desktop-guest-1");
    EXPECT_EQ(w.prefs.getInt("firstLogin", 0), 1);
    EXPECT_EQ(w.prefs.getInt("duigou", 0), 1);
    EXPECT_EQ(w.engine.scenes().activeIndex(), SceneIndex::kInitial.index);
}

TEST(Login, AMessengerLoginKeepsAnEarlierNicknameAndNeverStoresTheToken) {
    LoginWorld w;
    w.sdk->setMessengerUser(
        {{"openid", "wx-open-1"}, {"nickname", "新名字"}, {"headimgUrl", "https://img/1"}, {"accesstoken", "tok-9f2c"}});
    // A nickname from an earlier login, which the "新名字" sent by the messenger must not replace.
    w.prefs.setString("wx_nike_name", "老玩家");
    MyZTManager* zt = MyZTManager::inst();
    w.engine.step();
    bool ok = false;
    zt->Login(true, [&](bool o, std::string) { ok = o; });
    w.engine.run(4);
    EXPECT_TRUE(ok);
    EXPECT_EQ(w.prefs.getString("wx_nike_name", ""), "老玩家");
    EXPECT_EQ(w.prefs.getInt("Zt_Login_Type", 0), 1);
    EXPECT_EQ(w.prefs.getString("Zt_wx_icon", ""), "https://img/1");
    EXPECT_EQ(w.prefs.getString("ZtLoginId", ""), "desktop-guest-1");
    // Goes through every stored key, so the token is found even under a name this test does not
    // know.
    for (const std::string& key : w.prefs.keys())
        EXPECT_EQ(w.prefs.getString(key, "").find("tok-9f2c"), std::string::npos) << key;
    EXPECT_FALSE(w.log->contains("tok-9f2c"));
    EXPECT_TRUE(Wechat::isLogined());  // in memory
    // Drops the user held in memory, so the next UserInfo has to come from the stored values. The
    // openid returns, but without a token the user does not count as logged in.
    Wechat::Reset();
    EXPECT_EQ(Wechat::UserInfo().openid, "wx-open-1");  // read back without its token
    EXPECT_FALSE(Wechat::isLogined());
}

TEST(Login, AnUploadThatAlwaysFailsIsSentSixTimesAndOneThatLandsComesBackWithTheLogin) {
    LoginWorld w;
    MyZTManager* zt = MyZTManager::inst();
    w.engine.step();
    w.sdk->setReportFails(true);
    zt->GameSystemReport(R"({"coins":5})");
    // Twenty frames leave room for more attempts than the six expected, so the count shows that
    // the retries stop: one first send and five repeats.
    w.engine.run(20);
    EXPECT_EQ(w.sdk->callCount("gameSystemReport"), 6);
    w.sdk->setReportFails(false);
    zt->GameSystemReport(R"({"coins":7})");
    w.engine.run(3);
    // Six earlier calls plus one: an upload that lands is not repeated, and the failed one is not
    // sent again.
    EXPECT_EQ(w.sdk->callCount("gameSystemReport"), 7);
    std::string answer;
    zt->Login(false, [&](bool, std::string a) { answer = a; });
    w.engine.run(3);
    // The login's answer carries the save that landed, with 7 coins, and not the failed one with
    // 5.
    EXPECT_EQ(MyZTManager::GetSaveJson(answer), std::optional<std::string>(R"({"coins":7})"));
}

}  // namespace
