/*
 * Lays out the login screen under one canvas and connects it to a MyLoginScene component. The
 * helpers place a centred element, put words on it or make it a button that calls an operation of
 * the login component by name. The login component is created first because the buttons need it as
 * their target; its fields are filled once the elements exist, and the wiring check comes last.
 */
#include "scenes/LoginScreenBuilder.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/services/account/MyLoginScene.h"
#include "scenes/BuilderParts.h"
#include "scenes/Wiring.h"

namespace scenes {

namespace {

using eng::SceneObject;

// The anchor is the parent's centre, so positions are offsets from there and a child at {0, 0}
// sits in the middle of its parent.
SceneObject* placed(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at, eng::Vec2 size) {
    SceneObject* o = e.createObject(name, parent);
    o->addComponent<eng::RectTransform>()->place({0.5f, 0.5f}, at, size);
    return o;
}

eng::Text* words(eng::Engine& e, SceneObject* parent, const char* name, eng::Vec2 at, eng::Vec2 size, float fontSize,
                 std::string text) {
    auto* t = placed(e, parent, name, at, size)->addComponent<eng::Text>(std::move(text));
    t->fontSize = fontSize;
    return t;
}

// The operation is a plain string, so a renamed login operation must be renamed in the calls below
// too. Returns the same object so that the call can be nested inside labelButton.
SceneObject* pressing(SceneObject* o, MyLoginScene* login, const char* operation) {
    o->addComponent<eng::Button>()->onClick.addOperation(login, operation);
    return o;
}

}  // namespace

void buildLoginScreen(eng::Engine& e) {
    SceneObject* canvas = e.createObject("Canvas");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::RectTransform>();
    auto* login = e.createObject("MyLoginScene", canvas)->addComponent<MyLoginScene>();

    SceneObject* bg = hudPanel(e, canvas, "Bg", true);
    bg->addComponent<eng::Image>("panel");
    words(e, bg, "GameTitle", {0, 520}, {960, 180}, 120, "Skyswarm")->outline = true;
    words(e, bg, "GameSubtitle", {0, 380}, {960, 90}, 48, "一指操控，飞弹成群");

    SceneObject* buttons = hudPanel(e, canvas, "loginBtns", true);
    labelButton(pressing(placed(e, buttons, "GuestLoginBtn", {0, -120}, {680, 160}), login, "LoginGuest"), "button", "游客登录",
                60);
    labelButton(pressing(placed(e, buttons, "WxLoginBtn", {0, -330}, {680, 160}), login, "LoginWx"), "button_plain", "微信登录",
                60);
    // An empty white box; ticked, a green one inside it with its tick.
    SceneObject* box = pressing(placed(e, buttons, "DuiGouBtn", {-420, -560}, {110, 110}), login, "ClickDuiGou");
    box->addComponent<eng::Image>("bar_plain");
    // The mark is a child of the green image, so the login component needs only this one object to
    // switch both.
    SceneObject* tick = placed(e, box, "duigouImg", {0, 0}, {86, 86});
    tick->addComponent<eng::Image>("mark_on");
    words(e, tick, "duigouMark", {0, 0}, {86, 86}, 64, "√");
    // The agreement row is spaced by centre and width: the box covers x -475 to -365, these words
    // -350 to -20, and the two page buttons -10 to 220 and 240 to 470. A longer label needs its
    // neighbours moved.
    words(e, buttons, "AgreeText", {-185, -560}, {330, 90}, 38, "我已阅读并同意");
    labelButton(pressing(placed(e, buttons, "YHXYBtn", {105, -560}, {230, 84}), login, "ClickYHYX"), "button_plain", "用户协议",
                36);
    labelButton(pressing(placed(e, buttons, "YSZCBtn", {355, -560}, {230, 84}), login, "ClickYSZC"), "button_plain", "隐私政策",
                36);

    SceneObject* tip = placed(e, canvas, "tip", {0, -780}, {900, 120});
    tip->addComponent<eng::Image>("panel");
    eng::Text* tipText = words(e, tip, "msgTipTxt", {0, 0}, {860, 110}, 44, "");
    // The login component holds this line's object, not its text, so the owner is taken from the
    // component.
    SceneObject* entering = &words(e, canvas, "enterGameTxt", {0, -120}, {900, 120}, 56, "正在进入游戏…")->object();

    login->duigouImg = tick;
    login->tip = tip;
    login->msgTipTxt = tipText;
    login->loginBtns = buttons;
    login->Bg = bg;
    login->enterGameTxt = entering;

    // A new element that the login component depends on needs both an assignment above and a line
    // here.
    Wiring wiring;
    SKYSWARM_REQUIRE(wiring, MyLoginScene, duigouImg);
    SKYSWARM_REQUIRE(wiring, MyLoginScene, tip);
    SKYSWARM_REQUIRE(wiring, MyLoginScene, msgTipTxt);
    SKYSWARM_REQUIRE(wiring, MyLoginScene, loginBtns);
    SKYSWARM_REQUIRE(wiring, MyLoginScene, Bg);
    SKYSWARM_REQUIRE(wiring, MyLoginScene, enterGameTxt);
    wiring.check(e);
}

}  // namespace scenes
