#pragma once
// The daily rewards' clock and panel state. One slot at a time becomes claimable once the wait
// (msToWait) has run out since the previous slot became claimable; the first slot is claimable at
// once. The claimable flag is stored, so a restart keeps a claimable slot claimable.
//
// The calendar time is the engine's wall clock (local ticks, as "LastTimeClicked" stores them). A
// clock set back before the wait's start counts as no time elapsed and moves the start to now.
// It lives on an object that is always active, so the menu's daily button knows when a slot is
// ready while the panel is closed; the slots are set up by it at start, after the shop's pools.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Text;
}

class DailyReward;
class EasedFillBar;
class shopmanager;

class DailyTimer : public eng::Component {
    ENG_COMPONENT(DailyTimer)
public:
    DailyTimer();

    int64_t msToWait = 24 * 3600 * 1000;  // authored
    int64_t lastTimeClicked = 0;          // ticks
    int isDailyLockTimerPref = 0;         // 1: the next slot is claimable
    eng::Ref<eng::Text> Time;
    eng::Ref<eng::SceneObject> CliamButton, BackButton;
    eng::Ref<eng::SceneObject> dailyIndi;  // the menu button's "ready" dot
    eng::Ref<EasedFillBar> dayFill;        // the slots claimed, of all
    std::vector<eng::Ref<DailyReward>> dR;
    eng::Ref<shopmanager> sM;

    void SavePref(int val);
    void ResetTimer();
    void UpdateDays();
    void Ready();
    // Milliseconds until the next slot is claimable (0 once it is).
    int64_t remainingMs();
    // The countdown text for so many seconds: h "时" mm "分 " ss "秒".
    static std::string countdown(int64_t seconds);

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
    void start() override;
    void update() override;

private:
    int64_t now() const;
    int dayNo() const;
};
