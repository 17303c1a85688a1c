#pragma once
// Components that show or hide controls by ad readiness and channel switches.
#include <string>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"

// The more-games button, shown only on the channel that has the page.
class MoreGame : public eng::Component {
    ENG_COMPONENT(MoreGame)
public:
    eng::Ref<eng::Button> _moreGame;
    void OnClick();

protected:
    void onCreate() override;
    void start() override;
    void onDisable() override;

private:
    void showForChannel();
    bool listening_ = false;
};

// When enabled: its video buttons are shown exactly when the video is ready.
class MyVideoAdSwitch : public eng::Component {
    ENG_COMPONENT(MyVideoAdSwitch)
public:
    std::vector<eng::Ref<eng::SceneObject>> rvBtn;
    std::string videoAdName;

protected:
    void onEnable() override;
};

// When enabled: the video icon is shown when the video is ready and the remote icon switch is on.
class MyAdAuditSwitchV : public eng::Component {
    ENG_COMPONENT(MyAdAuditSwitchV)
public:
    eng::Ref<eng::SceneObject> rvIcon;
    std::string videoAdName;
    bool isVideoReaay = false;
    bool isShowVideoIcon = false;

protected:
    void onEnable() override;
};

// The ad debug switches of a test build; removes itself on its first frame.
class AdDebug : public eng::Component {
    ENG_COMPONENT(AdDebug)
public:
    static eng::Ref<AdDebug> Instance;
    bool isAdReady = true;
    bool noAd = false;
    bool isPlayAgain = false;

protected:
    void onCreate() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;
};
