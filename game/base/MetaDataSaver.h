#pragma once
// The base metagame's two saves in the persistent data folder, read when the component is created
// and each rewritten whole, atomically, after every change: "PlayerData.json" (the opponents who
// attacked the base, the revenge mark, the free attacks and the base flags) and "AttackData.json"
// (the opponent-shield alternation and the ground segments of the current base). Every scene that
// needs the meta state has one; a change reaches the next scene through the files.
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

struct AttackData {
    bool addEnemyShield = false;  // set: the next opponent has no shield
    int CurrentsegmentNo = 0;     // ground segments of the current base unlocked so far
    static constexpr auto fields() {
        return std::tuple{SaveField{"addEnemyShield", &AttackData::addEnemyShield},
                          SaveField{"CurrentsegmentNo", &AttackData::CurrentsegmentNo}};
    }
};

class MetaDataSaver : public eng::Component {
    ENG_COMPONENT(MetaDataSaver)
public:
    static constexpr const char* kSaveFile = "PlayerData.json";
    static constexpr const char* kAttackFile = "AttackData.json";
    static constexpr int kMostFreeAttacks = 2;

    MetaDataSaver();

    std::filesystem::path saveFilePath;
    std::filesystem::path saveAttackFilePath;
    int baseLevelNopref = 0;
    MetaData metaData;
    AttackData attackData;

    void LoadGame();
    void LoadAttackData();
    void SaveGame();
    void SaveAttackGame();

    // Stored opponent i; an index past the list gives "" (or 0) and logs.
    std::string GetEnemyName(int index) const;
    int GetFlgNo(int index) const;
    int GetLoot(int index) const;
    int GetEnemyCount() const;
    int GetLootCount() const;

    void AddEnemyData(const std::string& name, int flgNo);
    // Overwrites the name and flag; the loot stays with the slot.
    void ReplaceEnemyData(int index, const std::string& name, int flgNo);
    void AddLoot(int Loot);
    void SetRevengeData(int index);
    // The revenge opponent leaves the list when its attack run starts.
    void RemoveRevengeList();

    void SaveAttackEnterName(const std::string& name);
    void SaveRvEntrance(const std::string& name);
    // Counts a free attack of the cycle, at most two; returns the count.
    int SetAttackFreeCOunt();
    void ResetAttackFreeCount();
    // Gives a free attack back, and the shield alternation the run flipped.
    void ReduceAttackFreeCount();
    bool AddEnemyShield();

    // Allows one forced landing until the next completed building re-arms it.
    bool CheckForceBase();
    void ResetForceBase();

    // Advances the stored segment count, never past the last of `length` and never when starting.
    int AddPartSegment(int length, bool isStart);
    void ResetPartSegment();

    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    bool inList(int index, size_t size, const char* what) const;
    // Set when this record flipped the alternation since it was loaded, so a refund undoes only that.
    bool flippedShield_ = false;
};
