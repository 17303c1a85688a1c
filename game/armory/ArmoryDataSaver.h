#pragma once
// The player's armory state: seven records, each one JSON file in the persistent data folder,
// read when the component is created and written through whenever the game changes one.
// It also derives every item's ability values at its level and unlocks items as the base grows.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/armory/ArmoryAssets.h"

class ArmoryItemUnlock;
class newrocketContrlr;
class planegunmanager;

class ArmoryDataSaver : public eng::Component {
    ENG_COMPONENT(ArmoryDataSaver)
public:
    // Derived per item, never saved.
    struct RocketAbilities {
        float power = 0;
        float startCount = 0;
    };
    struct PlaneAbilities {
        float Hp = 0;
        float durablity = 0;
        float maxCapacity = 0;
    };
    struct GunAbilities {
        float Dps = 0;
        float Damage = 0;
        float Range = 0;
    };

    // Highest item level a save may hold: the compounding steps stay finite and every ability
    // value fits a whole number well below 2^31 (docs/content-armory.md).
    static constexpr int kMaxItemLevel = 100;
    // Highest loot-box count a save may hold, so the star table's steps cannot overflow.
    static constexpr int kMaxStarsLevel = 10000;
    // Ability values are kept at or below this, whatever the catalogue's steps.
    static constexpr float kMaxAbilityValue = 1e9f;

    // The assets, and the records as they stand until a save file replaces them.
    explicit ArmoryDataSaver(const ArmoryAssets& assets);

    RocketData rocket;
    PlaneData plane;
    GunData gun;
    SkinData skin;
    CardsData card;
    LootBoxClass loot;
    IndicatorsClass indicator;

    std::vector<RocketAbilities> rocketAbilities;
    std::vector<PlaneAbilities> planeAbilities;
    std::vector<GunAbilities> gunAbilities;
    int totalItemsUnlocked = 0;

    std::shared_ptr<const ArmoryDataStorage> armoryData;
    std::shared_ptr<const SavingNameSO> saveData;
    std::shared_ptr<const LootBoxData> lootBoxData;
    bool isPlaneRocketLevel = false;  // a run level with the plane and the swarm
    eng::Ref<planegunmanager> planegM;
    eng::Ref<newrocketContrlr> rC;
    eng::Ref<ArmoryItemUnlock> armoryUnlockItem;  // the pop-up that announces an unlocked item

    int GetArmoryItemLevel(int itemCategory, int itemNo) const;
    void SetArmoryItemLevel(int itemCategory, int itemNo, int currentLevel);
    void SetCurrentRocket(int no);
    void SetCurrentPlane(int no);
    void SetCurrentGun(int no);
    int GetItemCurrentCards(int categories, int ItemIndex) const;
    void SetItemCards(int categories, int ItemIndex, int cardVal);
    int GetItemTotalCards(int currentLevel) const;
    int GetItemsCashData(int categories, int itemIndex, int currentLevel) const;
    // A zero record for an index outside the list.
    RocketAbilities GetRocketAbilities(int itemNo) const;
    PlaneAbilities GetPlaneAbilities(int itemNo) const;
    GunAbilities GetGunAbilities(int itemNo) const;
    void AddRocketAbilites(int itemNo);

    bool CheckSkinUnlock(bool isEpic, int indexNo) const;
    void SetSkinUnlock(bool isEpic, int indexNo);
    bool CheckCurrentSkinSelected(bool itemVar, int SI) const;
    void SetCurrentSkinSlected(bool isEpicSkin, int selectedNo, bool canSave);

    bool CheckUnlockItem(int currentBaseLevel) const;
    bool CheckBaseLevel(int currentBaseLevel);
    bool AddStarsCount(int Val);
    void SetLootboxLevel();
    // The picture of the first item unlocked at that base level: missiles, then planes, then guns.
    std::optional<std::string> GetLevelUnLockImg(int level) const;
    // Only the seven save names are deleted; any other name is refused.
    void DeleteData(std::string Name);

    void SaveRocketData();
    void SavePlaneData();
    void SaveGunData();
    void SaveSkinData();
    void SaveCardData();
    void SaveLootData();
    void SaveIndicatorData();
    void LoadRocketData();
    void LoadPlaneData();
    void LoadGunData();
    void LoadSkinData();
    void LoadCardData();
    void LoadLootData();
    void LoadIndicatorData();
    void LoadAllData();

    std::filesystem::path savePath(const std::string& name) const;
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    struct Category {
        int* currentNo;
        int* totalUnlocked;
        int* nextBaseLevel;
        std::vector<int>* upgrades;
        std::vector<int>* cards;
        void (ArmoryDataSaver::*save)();
    };
    std::optional<Category> category(int itemCategory);
    std::optional<Category> category(int itemCategory) const {
        return const_cast<ArmoryDataSaver*>(this)->category(itemCategory);
    }
    void computeAbilities();
    PlaneAbilities planeAbilitiesAt(int itemNo, int level) const;
    GunAbilities gunAbilitiesAt(int itemNo, int level) const;
    void setNextBaseLevels();
    template <class R>
    void load(R& record, const std::string& name, const char* loadedLine, const char* missingLine);
    template <class R>
    void save(const R& record, const std::string& name);
    // Saves are outside input: every index and count is brought within the catalogue, logged
    // once per record; the files are rewritten only when something else changes.
    void keepRecordsInRange();
    SkinData initialSkin_;
};
