#pragma once
// The login screen of "MainMenu": a guest or a messenger login, allowed once the box accepting the
// user agreement and the privacy policy is ticked. A stored login id skips the screen: it goes
// straight on to "Initial".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace eng {
class Text;
}

class MyLoginScene : public eng::Component {
    ENG_COMPONENT(MyLoginScene)
public:
    static constexpr double mywait = 1.5;  // a toast's time
    static constexpr double mywait2 = 0.5;

    eng::Ref<eng::SceneObject> duigouImg;  // the tick mark
    eng::Ref<eng::SceneObject> tip;        // the toast
    eng::Ref<eng::Text> msgTipTxt;
    eng::Ref<eng::SceneObject> loginBtns;
    eng::Ref<eng::SceneObject> Bg;
    eng::Ref<eng::SceneObject> enterGameTxt;

    bool IsFirstLogin = true;
    bool duigouStatus = false;
    bool ckickLogin = false;  // a login is in progress
    bool showing = false;     // a toast is up

    MyLoginScene();
    void LoginBtnClick(bool isWx);
    void LoginGuest() { LoginBtnClick(false); }
    void LoginWx() { LoginBtnClick(true); }
    void ClickDuiGou();
    void ClickYSZC();
    void ClickYHYX();
    void LoadInitial();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;

private:
    void ShowTip(const std::string& text);
    eng::Routine TipRoutine(std::string text);
    void LoginAnswer(bool ok);
};
