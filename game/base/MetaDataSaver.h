#pragma once
// The base metagame's save: the record of "PlayerData.json" in the persistent data folder (the
// opponents who attacked the base, the base and attack-run flags), read when the component is
// created and rewritten whole, atomically, after every change. So far it keeps what the level
// scenes use: the forced-landing flag, the attack run's entrance and the revenge opponent's removal;
// the rest of the revenge list's operations and the attack file ("AttackData.json") come with the
// base.
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "game/armory/ArmorySaveRecords.h"

struct MetaData {
    std::vector<std::string> enemyName;
    std::vector<int> flagNo;
    std::vector<int> loots;
    bool isRevenge = false;
    int revengeNo = 0;
    bool baseUnlocked = false;
    bool baseForceLand = false;  // a forced landing happened since the last completed building
    int freeAttackNo = 0;
    std::string AttackEntername;   // "mainscreen" or "base"
    std::string AttackRvEntrance;  // "free" or "RV"
    static constexpr auto fields() {
        return std::tuple{SaveField{"enemyName", &MetaData::enemyName},
                          SaveField{"flagNo", &MetaData::flagNo},
                          SaveField{"loots", &MetaData::loots},
                          SaveField{"isRevenge", &MetaData::isRevenge},
                          SaveField{"revengeNo", &MetaData::revengeNo},
                          SaveField{"baseUnlocked", &MetaData::baseUnlocked},
                          SaveField{"baseForceLand", &MetaData::baseForceLand},
                          SaveField{"freeAttackNo", &MetaData::freeAttackNo},
                          SaveField{"AttackEntername", &MetaData::AttackEntername},
                          SaveField{"AttackRvEntrance", &MetaData::AttackRvEntrance}};
    }
};

class MetaDataSaver : public eng::Component {
    ENG_COMPONENT(MetaDataSaver)
public:
    static constexpr const char* kSaveFile = "PlayerData.json";

    MetaDataSaver();

    std::filesystem::path saveFilePath;
    MetaData metaData;

    void LoadGame();
    void SaveGame();
    // The revenge opponent leaves the list when its attack run starts.
    void RemoveRevengeList();
    // Allows one forced landing until the next completed building re-arms it.
    bool CheckForceBase();
    void ResetForceBase();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;
};
