#pragma once
// Every key the game keeps in the preferences store, with its type, default and the range a read
// accepts: the one place a component looks a key up. Keys are used letter for letter (a few are
// spelt oddly, and "planeUpgradedPref" and "planeupgradedPref" are two keys).
//
//     cashPref = PrefKeys::cashPref.read(prefs);                 // default from the table
//     rocketLevelNoPref = PrefKeys::rocketLevelNoPref.read(prefs, rocketLevelNoPref);  // authored
//     PrefKeys::cashPref.write(prefs, cashPref);
//
// A stored number outside its range (a hand-edited or damaged store) is clamped into it and
// logged once per key. Ticks keys hold the local time in 100-ns ticks since year 1, as text.
#include <span>
#include <string>

namespace eng {
class Prefs;
}

namespace PrefKeys {

enum class Type { Int, Float, Ticks, String };

// Bounds far inside an int, so that no `+ 1` or reward on a stored number can overflow: levels and
// other counts of plays at most a million, coins, bricks and every other number at most a billion.
inline constexpr int kMostLevels = 1'000'000;
inline constexpr int kMostCount = 1'000'000'000;

struct Key {
    const char* name = "";
    Type type = Type::Int;
    int defaultInt = 0;
    float defaultFloat = 0;
    // The default is the reading component's authored field (pass it to read).
    bool authored = false;
    // The name is appended to a scene object's or option's name to make the key.
    bool suffix = false;
    int min = -kMostCount, max = kMostCount;
    float minFloat = -1e30f, maxFloat = 1e30f;

    int read(const eng::Prefs& prefs) const { return read(prefs, defaultInt); }
    int read(const eng::Prefs& prefs, int authoredDefault) const;
    float readFloat(const eng::Prefs& prefs) const;
    std::string readString(const eng::Prefs& prefs) const;
    void write(eng::Prefs& prefs, int value) const;
    void writeFloat(eng::Prefs& prefs, float value) const;
    void writeString(eng::Prefs& prefs, const std::string& value) const;
    // The full key for a suffix key: `owner` followed by the name.
    std::string of(const std::string& owner) const { return owner + name; }
};

constexpr Key flag(const char* name, int defaultValue = 0) {
    return {.name = name, .defaultInt = defaultValue, .min = 0, .max = 1};
}
constexpr Key count(const char* name, int defaultValue = 0) { return {.name = name, .defaultInt = defaultValue, .min = 0}; }
constexpr Key authoredCount(const char* name) { return {.name = name, .authored = true, .min = 0}; }
constexpr Key levels(const char* name) { return {.name = name, .min = 0, .max = kMostLevels}; }
constexpr Key authoredLevels(const char* name) { return {.name = name, .authored = true, .min = 0, .max = kMostLevels}; }
constexpr Key ticks(const char* name) { return {.name = name, .type = Type::Ticks}; }
constexpr Key text(const char* name) { return {.name = name, .type = Type::String}; }

// Run and level progress.
inline constexpr Key levelNoPref = levels("levelNoPref");
// 0..4; levelprogress wraps a stored value outside the cycle into it rather than clamping.
inline constexpr Key levelprogressNo{.name = "levelprogressNo"};
inline constexpr Key levelwinEventPref = flag("levelwinEventPref");
inline constexpr Key levelfailEventPref = flag("levelfailEventPref");
inline constexpr Key rocketLevelNoPref = authoredLevels("rocketLevelNoPref");
inline constexpr Key randomNoPref = count("randomNoPref", 16);
inline constexpr Key attackLevelPref = authoredLevels("attackLevelPref");
inline constexpr Key attackrandomNoPref = count("attackrandomNoPref");
inline constexpr Key planeUpgradedPref = flag("planeUpgradedPref");
inline constexpr Key ltAttackTimes = levels("ltAttackTimes");
inline constexpr Key jackpotBossNopref = levels("jackpotBossNopref");
inline constexpr Key jackpotbossHealthMultiPref = count("jackpotbossHealthMultiPref");
inline constexpr Key HighscoreBoardNoPref{.name = "HighscoreBoardNoPref", .defaultInt = -1, .min = -1};
inline constexpr Key bossRandomLevelNoPref{.name = "bossRandomLevelNoPref", .defaultInt = -1, .min = -1};
inline constexpr Key boosFight = flag("boosFight");
inline constexpr Key normalFight = flag("normalFight");
// 1 from the result that filled the loot crate (its box stored with the level's advance) until the
// player leaves the loot screen; a start that finds it set offers the box again.
inline constexpr Key lootBoxOwedPref = flag("lootBoxOwedPref");
// The number of the last loot box whose cards were granted, set with the grant: a box is granted
// once, and a box number stored twice is a grant delivered twice.
inline constexpr Key lootBoxOpenedPref = count("lootBoxOpenedPref");

// Currencies and home base.
inline constexpr Key cashPref = count("cashPref");
inline constexpr Key brickNoPref = count("brickNoPref");
inline constexpr Key boostNoPref = count("boostNoPref");
inline constexpr Key baseUnlockedcheckPref = flag("baseUnlockedcheckPref");
inline constexpr Key baseLevelNopref = authoredLevels("baseLevelNopref");
inline constexpr Key playerBaseNoPref = authoredCount("playerBaseNoPref");
inline constexpr Key PlayerBasePartNoPref = count("PlayerBasePartNoPref");
inline constexpr Key PlayerBaseHealthPref = count("PlayerBaseHealthPref");
inline constexpr Key prevBaseHealthpref = count("prevBaseHealthpref");
inline constexpr Key calculateBrickEconomyPref = count("calculateBrickEconomyPref", 70);
inline constexpr Key brickValPref = authoredCount("brickValPref");
inline constexpr Key shieldNoPref{.name = "shieldNoPref", .authored = true, .min = 0, .max = 3};
inline constexpr Key attackedBaseNoPref = count("attackedBaseNoPref");
inline constexpr Key RepairBrickNoPref = count("RepairBrickNoPref");
inline constexpr Key isBaseDangerpref = flag("isBaseDangerpref");
inline constexpr Key BaseAttackLeftNoPref{.name = "BaseAttackLeftNoPref", .min = 0, .max = 5};
inline constexpr Key isBaseAttacklPref{.name = "isBaseAttacklPref", .authored = true};
inline constexpr Key isAttackLevelPref{.name = "isAttackLevelPref", .authored = true, .min = 0, .max = 1};
inline constexpr Key BaseAttackLastTimeClicked = ticks("BaseAttackLastTimeClicked");
inline constexpr Key AttackLevelLastTimeClicked = ticks("AttackLevelLastTimeClicked");
inline constexpr Key attackBaseNoPref = authoredCount("attackBaseNoPref");
inline constexpr Key attackLevelPlayedPref = authoredLevels("attackLevelPlayedPref");
inline constexpr Key planeNoPref = count("planeNoPref");

// Shop, daily rewards and unlock progress.
inline constexpr Key dayNoPref = levels("dayNoPref");
inline constexpr Key isDailyLockTimerPref = flag("isDailyLockTimerPref");
inline constexpr Key LastTimeClicked = ticks("LastTimeClicked");
inline constexpr Key savedDailyShopPref{.name = "savedDailyShopPref", .defaultInt = -1, .suffix = true, .min = -1};
inline constexpr Key skinShopindiPref{.name = "skinShopindiPref", .defaultInt = -1, .min = -1};
inline constexpr Key rewardLoadFillerPref{.name = "rewardLoadFillerPref", .type = Type::Float, .minFloat = 0, .maxFloat = 1};
inline constexpr Key rewradFirstLoad = flag("rewradFirstLoad");
inline constexpr Key isPlaneReward{.name = "isPlaneReward", .min = 0, .max = 10};
inline constexpr Key rewardUnlockedNo = count("rewardUnlockedNo");
inline constexpr Key planeupgradedPref = flag("planeupgradedPref", 1);
inline constexpr Key epicRewardSkinNoPref = count("epicRewardSkinNoPref");
inline constexpr Key commonRewardSkinNoPref = count("commonRewardSkinNoPref");
inline constexpr Key noadsIaps = flag("noadsIaps");

// Settings.
inline constexpr Key sound = flag("sound");
inline constexpr Key haptic = flag("haptic");
// Read as set only when exactly 1, so any other number reads as unset rather than being clamped.
inline constexpr Key performanceDetected{.name = "DevicePerformanceChecker.IsDetected"};
inline constexpr Key performanceLowQuality{.name = "DevicePerformanceChecker.IsLowQuality"};

// Login: listed only; what they may hold is settled with the login screen (never a token).
inline constexpr Key duigou = flag("duigou");
inline constexpr Key firstLogin{.name = "firstLogin"};
inline constexpr Key ZtLoginId = text("ZtLoginId");
inline constexpr Key Zt_Login_Type{.name = "Zt_Login_Type"};
inline constexpr Key Zt_wx_icon = text("Zt_wx_icon");
inline constexpr Key wx_nike_name = text("wx_nike_name");
inline constexpr Key wechat_userinfo = text("wechat_userinfo");

// The whole table, in the order above.
std::span<const Key* const> all();
// The table's entry for a full key (suffix keys by their ending), or null.
const Key* find(const std::string& key);

}  // namespace PrefKeys
