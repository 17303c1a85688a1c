#pragma once
// The armory's authored assets under content/armory/: the catalogue, the loot-box thresholds,
// the save-file names, and the records a player starts with when a save file is missing.
#include <memory>

#include "game/armory/ArmoryDataStorage.h"
#include "game/armory/ArmorySaveRecords.h"
#include "game/armory/LootBoxData.h"
#include "game/armory/SavingNameSO.h"

namespace eng {
class Content;
}

struct ArmoryInitialRecords {
    RocketData rocket;
    PlaneData plane;
    GunData gun;
    SkinData skin;
    CardsData card;
    LootBoxClass loot;
    IndicatorsClass indicator;
};

struct ArmoryAssets {
    std::shared_ptr<const ArmoryDataStorage> armoryData;
    std::shared_ptr<const LootBoxData> lootBoxData;
    std::shared_ptr<const SavingNameSO> saveData;
    ArmoryInitialRecords initial;
};

// Reads and checks all four files; throws eng::ContentError naming the file and JSON path.
ArmoryAssets loadArmoryAssets(eng::Content& content);
