/*
 * Looks up preference keys and guards the numbers that pass between the store and the game. Number
 * reads take the stored value or the default, force it into the key's range and return it without
 * correcting the store; integer writes are clamped before they are stored. Adjusted values are
 * reported through reportOnce(). all() and find() use one table of pointers to the keys declared
 * in the header.
 */
#include "game/economy/PrefKeys.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <set>

#include <spdlog/spdlog.h>

#include "engine/store/Prefs.h"

namespace PrefKeys {

namespace {

// A key left out of this table can still be read and written through its constant, but all() and
// find() do not see it.
constexpr std::array kAll{
    &levelNoPref,
    &levelprogressNo,
    &levelwinEventPref,
    &levelfailEventPref,
    &rocketLevelNoPref,
    &randomNoPref,
    &attackLevelPref,
    &attackrandomNoPref,
    &planeUpgradedPref,
    &ltAttackTimes,
    &jackpotBossNopref,
    &jackpotbossHealthMultiPref,
    &HighscoreBoardNoPref,
    &bossRandomLevelNoPref,
    &boosFight,
    &normalFight,
    &lootBoxOwedPref,
    &lootBoxOpenedPref,
    &cashPref,
    &brickNoPref,
    &boostNoPref,
    &baseUnlockedcheckPref,
    &baseLevelNopref,
    &playerBaseNoPref,
    &PlayerBasePartNoPref,
    &PlayerBaseHealthPref,
    &prevBaseHealthpref,
    &calculateBrickEconomyPref,
    &brickValPref,
    &shieldNoPref,
    &attackedBaseNoPref,
    &RepairBrickNoPref,
    &isBaseDangerpref,
    &BaseAttackLeftNoPref,
    &isBaseAttacklPref,
    &isAttackLevelPref,
    &BaseAttackLastTimeClicked,
    &AttackLevelLastTimeClicked,
    &attackBaseNoPref,
    &attackLevelPlayedPref,
    &planeNoPref,
    &dayNoPref,
    &isDailyLockTimerPref,
    &LastTimeClicked,
    &savedDailyShopPref,
    &skinShopindiPref,
    &rewardLoadFillerPref,
    &rewradFirstLoad,
    &isPlaneReward,
    &rewardUnlockedNo,
    &planeupgradedPref,
    &epicRewardSkinNoPref,
    &commonRewardSkinNoPref,
    &noadsIaps,
    &sound,
    &haptic,
    &performanceDetected,
    &performanceLowQuality,
    &duigou,
    &firstLogin,
    &ZtLoginId,
    &Zt_Login_Type,
    &Zt_wx_icon,
    &wx_nike_name,
    &wechat_userinfo,
};

// Out-of-range values are reported once per key, not once per read.
void reportOnce(const std::string& key, const std::string& stored, const std::string& used) {
    static std::mutex lock;
    static std::set<std::string> reported;
    std::lock_guard<std::mutex> guard(lock);
    // Reads and writes share the set: a key reported on a read stays quiet when a later write is
    // clamped.
    if (!reported.insert(key).second) return;
    spdlog::warn("preferences: \"{}\" holds {}, read as {}", key, stored, used);
}

}  // namespace

std::span<const Key* const> all() { return kAll; }

const Key* find(const std::string& key) {
    for (const Key* k : kAll) {
        const std::string name = k->name;
        // A suffix key matches by its ending: for "Item1savedDailyShopPref", 23 characters against
        // a name of 18, the comparison starts at 5. The length test comes first so that the
        // subtraction cannot wrap below zero.
        if (k->suffix ? key.size() >= name.size() && key.compare(key.size() - name.size(), name.size(), name) == 0 : key == name)
            return k;
    }
    return nullptr;
}

int Key::read(const eng::Prefs& prefs, int authoredDefault) const {
    const int v = prefs.getInt(name, authoredDefault);
    // The default passes through the clamp as well. With a range of 0 to 5, a stored 9 is returned
    // as 5.
    const int clamped = std::clamp(v, min, max);
    if (clamped != v) reportOnce(name, std::to_string(v), std::to_string(clamped));
    return clamped;
}

float Key::readFloat(const eng::Prefs& prefs) const {
    const float v = prefs.getFloat(name, defaultFloat);
    // NaN and infinities give the default rather than a bound; std::clamp would let a NaN through.
    // A NaN also compares unequal to every number, so the test below reports it.
    const float used = std::isfinite(v) ? std::clamp(v, minFloat, maxFloat) : defaultFloat;
    if (used != v) reportOnce(name, std::to_string(v), std::to_string(used));
    return used;
}

std::string Key::readString(const eng::Prefs& prefs) const { return prefs.getString(name, ""); }

void Key::write(eng::Prefs& prefs, int value) const {
    const int clamped = std::clamp(value, min, max);
    if (clamped != value) reportOnce(name, std::to_string(value) + " to write", std::to_string(clamped));
    prefs.setInt(name, clamped);
}
// Floats are stored as given; readFloat() applies their range.
void Key::writeFloat(eng::Prefs& prefs, float value) const { prefs.setFloat(name, value); }
void Key::writeString(eng::Prefs& prefs, const std::string& value) const { prefs.setString(name, value); }

}  // namespace PrefKeys
