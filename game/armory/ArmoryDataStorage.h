#pragma once
// The armory catalogue: the three item lists, the level steps, the card table, and every formula
// that turns an item's base values and level into the numbers the game uses.
#include <cstddef>
#include <string>
#include <vector>

#include "game/armory/GunDataClass.h"
#include "game/armory/PlaneDataClass.h"
#include "game/armory/RocketDataClass.h"

namespace eng {
class ContentNode;
}

struct ArmoryDataStorage {
    // Next unlock level of a category whose items are all unlocked.
    static constexpr int kAllUnlocked = 1000;

    int totalRockets = 0;
    std::vector<RocketDataClass> rockets;
    int RocketabilityNo = 0;
    std::vector<std::string> RocketAbilitiesSprites;
    std::vector<std::string> rocketUpgradeName;
    int powerUpgrade = 100;
    int countUpgrade = 1;

    int totalPlanes = 0;
    std::vector<PlaneDataClass> planes;
    int PlaneabilityNo = 0;
    std::vector<std::string> PlaneAbilitiesSprites;
    std::vector<std::string> planeUpgradeName;
    int HealthUpgrade = 5;
    int capacityUpgrade = 1;
    int DurabilityUpgrade = 5;

    int totalGuns = 0;
    std::vector<GunDataClass> guns;
    int GunabilityNo = 0;
    std::vector<std::string> GunAbilitiesSprites;
    std::vector<std::string> gunUpgradeName;
    int damageUpgrade = 2;
    int rangeUpgrade = 5;

    int IncreaseCardValue = 5;
    std::vector<int> CardsAmount;  // cards needed to upgrade from level i

    // Single precision, in this order: AddPercent * Val / 100 + Val.
    static float GetNextPercentUpgradeVal(float Val, int AddPercent);
    static float GetNextDefaultUpgradeVal(float Val, int AddVal);
    // The item's unlockNo; kAllUnlocked past the end of the list.
    int GetRocketUnlockBaseNo(int itemIndex) const;
    int GetPlaneUnlockBaseNo(int itemIndex) const;
    int GetGunUnlockBaseNo(int itemIndex) const;

    // GetNextPercentUpgradeVal applied `level` times, each step on the previous result.
    static float percentUpgradedVal(float Val, int AddPercent, int level);
    // Cards needed to upgrade from `level`; past the table each level adds IncreaseCardValue.
    int cardsNeededFrom(int level) const;
    // Price to upgrade from `level`: the last table price is charged twice before the step starts.
    static int cashPriceFrom(const std::vector<int>& cashAmount, int AddCashAmount, int level);

    size_t itemCount(int category) const;
    int unlockBaseNo(int category, int itemIndex) const;

    // The next level's values shown beside the current ones, row by row.
    std::vector<float> rocketPreview(float power, float startCount) const;
    std::vector<float> planePreview(float health, float capacity, float durability) const;
    std::vector<float> gunPreview(const GunDataClass& gun, float damage, float range) const;

    // Reads and checks the catalogue; throws eng::ContentError naming the file and JSON path.
    static ArmoryDataStorage fromContent(const eng::ContentNode& node);
};
