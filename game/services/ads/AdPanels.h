#pragma once
// Components placed on screens that open and close the native ads as panels come and go.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

// When enabled: closes the cross-promotion.
class CloseHuTuiScript : public eng::Component {
    ENG_COMPONENT(CloseHuTuiScript)
protected:
    void onEnable() override;
};

// When enabled: closes the load message.
class CloseLoadMsg : public eng::Component {
    ENG_COMPONENT(CloseLoadMsg)
protected:
    void onEnable() override;
};

// Closes an open load message while enabled and shows the same slot again when disabled.
class CloseLoadMsgStatus : public eng::Component {
    ENG_COMPONENT(CloseLoadMsgStatus)
public:
    bool showingH = false;
    bool myShowLoadMsg = false;

protected:
    void onEnable() override;
    void onDisable() override;
};

// When enabled: closes the cross-promotion 0.1 s (scaled) later.
class DelayCloseHuTuiScript : public eng::Component {
    ENG_COMPONENT(DelayCloseHuTuiScript)
protected:
    void onEnable() override;

private:
    eng::Routine CloseLater();
};

// At start: shows hutuiGo exactly when the cross-promotion is switched on.
class HuTuiManager : public eng::Component {
    ENG_COMPONENT(HuTuiManager)
public:
    eng::Ref<eng::SceneObject> hutuiGo;

protected:
    void start() override;
};

// Shows the cross-promotion while enabled.
class SetMyHuTui : public eng::Component {
    ENG_COMPONENT(SetMyHuTui)
protected:
    void onEnable() override;
    void onDisable() override;
};

// Pauses the game while its panel is up. Overlapping panels share one pause: the time scale the
// first one found is restored when the last one goes.
class SetMyScale : public eng::Component {
    ENG_COMPONENT(SetMyScale)
public:
    double cacheTimeScale = 1;
    static int openPanels() { return openPanels_; }

protected:
    void onEnable() override;
    void onDisable() override;

private:
    static inline int openPanels_ = 0;
    static inline double sharedCache_ = 1;
    bool counted_ = false;
};

// A panel that wants a load message, an interstitial, or no cross-promotion while it is up.
class MyPanelSetAdsStatus : public eng::Component {
    ENG_COMPONENT(MyPanelSetAdsStatus)
public:
    static constexpr double mywaitShowPlaque = 1.25;  // real seconds

    bool showLoadMsg = false;
    bool showLoadMsgLow = false;
    bool showPlaque = false;
    bool delayPlaque = false;
    std::string plaqueNameStr;
    bool CloseHuTui = true;

protected:
    void onEnable() override;
    void onDisable() override;

private:
    void LoadMsgStep();
    eng::Routine PlaqueSequence();

    bool myShowLoadMsg = false;
    bool closeHuTuiStatus = false;
    bool changeToLow = false;
    bool changeToHigh = false;
    eng::RoutineHandle plaque_;
};
