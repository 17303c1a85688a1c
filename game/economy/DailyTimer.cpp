/*
 * Runs a two-state cycle held in isDailyLockTimerPref. While it is 0, update shows the time left
 * since lastTimeClicked, and Ready sets it to 1 when the wait ends; while it is 1, both leave
 * early until the flag is cleared. Flag and start time go to the store as they change, so onCreate
 * and start can resume either state.
 */
#include "game/economy/DailyTimer.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"
#include "engine/input/Input.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "game/economy/DailyReward.h"
#include "game/economy/EasedFillBar.h"
#include "game/economy/PrefKeys.h"
#include "game/economy/Shown.h"
#include "game/economy/shopmanager.h"

namespace {

std::string twoDigits(int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

DailyTimer::DailyTimer() {
    auto& ops = operations();
    ENG_OP(ops, ResetTimer);
    ENG_OP(ops, UpdateDays);
}

int64_t DailyTimer::now() const { return engine().clock().localTicks(); }

// The linked shop's count comes first and the store is read only without a shop; with neither, 0
// makes Ready open the first slot without a wait.
int DailyTimer::dayNo() const {
    if (const shopmanager* shop = sM.get()) return shop->dayNoPref;
    const eng::Prefs* prefs = engine().prefs();
    return prefs ? PrefKeys::dayNoPref.read(*prefs) : 0;
}

void DailyTimer::onCreate() {
    if (const eng::Prefs* prefs = engine().prefs()) isDailyLockTimerPref = PrefKeys::isDailyLockTimerPref.read(*prefs);
}

void DailyTimer::start() {
    eng::Prefs* prefs = engine().prefs();
    std::optional<int64_t> stored;
    if (prefs) {
        const std::string text = PrefKeys::LastTimeClicked.readString(*prefs);
        if (!text.empty()) {
            stored = eng::parseWhole(text, 0);
            if (!stored) spdlog::warn("LastTimeClicked holds \"{}\", not a time; the wait starts now", text);
        }
    }
    // A missing or unreadable time begins a full wait. Counting from tick 0 instead would make the
    // elapsed time huge and open a slot at once.
    if (stored) lastTimeClicked = *stored;
    else ResetTimer();
    for (auto& slot : dR)
        if (slot) slot->SetUp();
    // A slot left claimable by the last run is still claimable.
    const bool claimable = isDailyLockTimerPref == 1;
    economy::setShown(CliamButton, claimable);
    economy::setShown(BackButton, !claimable);
    if (Time) Time->object().setActive(!claimable);
    // Ready returns early when the stored flag is already 1, so the slots, the dot and the bar
    // need this refresh of their own.
    UpdateDays();
    Ready();
}

void DailyTimer::SavePref(int val) {
    isDailyLockTimerPref = val == 1 ? 1 : 0;
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::isDailyLockTimerPref.write(*prefs, isDailyLockTimerPref);
}

void DailyTimer::ResetTimer() {
    lastTimeClicked = now();
    if (eng::Prefs* prefs = engine().prefs()) PrefKeys::LastTimeClicked.writeString(*prefs, std::to_string(lastTimeClicked));
}

void DailyTimer::UpdateDays() {
    const int claimed = dayNo();
    for (auto& slot : dR)
        if (slot) slot->SetState(claimed);
    economy::setShown(dailyIndi, isDailyLockTimerPref == 1);
    if (EasedFillBar* bar = dayFill.get(); bar && !dR.empty())
        bar->SetNewFill(static_cast<float>(claimed) / static_cast<float>(dR.size()), false);
}

int64_t DailyTimer::remainingMs() {
    if (isDailyLockTimerPref == 1) return 0;
    const int64_t t = now();
    if (t < lastTimeClicked) {
        // The clock was set back: no time has passed, and the wait starts again from now.
        spdlog::warn("the clock stands before the daily wait's start; the wait starts again now");
        ResetTimer();
    }
    // A tick is 100 ns, so 10,000 make a millisecond: 36,000,000,000 ticks are 3,600,000 ms,
    // leaving 23 of the default 24 hours.
    const int64_t elapsedMs = (t - lastTimeClicked) / 10'000;
    return std::max<int64_t>(0, msToWait - elapsedMs);
}

std::string DailyTimer::countdown(int64_t seconds) {
    seconds = std::max<int64_t>(0, seconds);
    // 3725 seconds give "1时 02分 05秒"; hours are not wrapped into days, so 90,000 seconds show 25
    // hours.
    const int64_t h = seconds / 3600, rest = seconds % 3600;
    return std::to_string(h) + "时 " + twoDigits(rest / 60) + "分 " + twoDigits(rest % 60) + "秒";
}

void DailyTimer::update() {
    if (engine().developer() && engine().module<eng::Input>().keyDown("R")) ResetTimer();
    if (isDailyLockTimerPref == 1) return;
    const int64_t remaining = remainingMs();
    // Rounds up, so 1 ms left still reads as one second and zero shows only when the wait is over.
    if (Time) Time->setText("下一份奖励  " + countdown((remaining + 999) / 1000));
    Ready();
}

void DailyTimer::Ready() {
    if (isDailyLockTimerPref == 1) return;
    if (remainingMs() > 0 && dayNo() != 0) return;
    economy::setShown(CliamButton, true);
    economy::setShown(BackButton, false);
    // The flag is set before UpdateDays, which reads it for the dot. ResetTimer makes this moment,
    // when the slot opens, the start of the next wait.
    SavePref(1);
    ResetTimer();
    UpdateDays();
    if (Time) Time->object().setActive(false);
}

bool DailyTimer::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, isDailyLockTimerPref);
    ENG_STATE(out, lastTimeClicked);
    ENG_STATE(out, msToWait);
    out["time"] = Time ? Time->text() : "";
    return true;
}
