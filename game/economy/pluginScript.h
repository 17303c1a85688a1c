#pragma once
// The gameplay analytics events. Each operation builds its event's parameters as an ordered map
// (name to integer, float or text); the four mission events also log "NAME=>" and the map as JSON.
// Every event is recorded ("analytics") and appended to the data folder's analytics log.
// One instance survives scene loads; a later copy destroys itself when created.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Ref.h"
#include "engine/core/SingleInstance.h"

class pluginScript : public eng::PersistentInstance<pluginScript> {
    ENG_COMPONENT(pluginScript)
public:
    using Params = nlohmann::ordered_json;
    // May be empty: IngameUI tests Instance.get() before each report, so a scene without this
    // component still plays and just reports nothing.
    static eng::Ref<pluginScript> Instance;

    void MissionStarted(int missionId, std::string missionStartedType, int bossID, std::string bossName, int Hp);
    void missionStartedItems(std::string bomb, std::string gun, std::string plane);
    void MissionCompleted(int missionId, std::string missionStartedType, int bossID, std::string bossName, int Hp);
    void MissionFailed(int missionId, std::string missionStartedType, int bossID, std::string bossName, int Hp,
                       std::string Location);
    void OptionalLevelStarted(std::string BossName, int lastMissionID);
    void OptionalLevelCompleted(std::string BossName, int lastMissionID);
    void OptionalLevelFailed(std::string BossName, int lastMissionID);
    void UpgradePurchased(std::string itemName, int lastMissionID, int LevelNo, bool isRv, bool isBaseUpgrade,
                          std::string category);
    void MoneyTransaction(bool isSpent, int moneyVal, int CurrentBalance, std::string spentplace, std::string currency,
                          std::string shopItem);
    void JackPotBossStarted(int lastMissionID, float BossHealth, int bossID, std::string bossName);
    void JackPotBossFailed(int lastMissionID, float BossHealth, int bossID, std::string bossName);
    void JackPotBossCompleted(int lastMissionID, float BossHealth, int bossID, std::string bossName);
    void enterBase(int lastMissionID, int sheildBalance, int statusAttack, int forceLand);
    void exitBase(int lastMissionID, int sheildBalance, int statusAttack);
    void enterAttackLevel(int lastMissionID, std::string buttonID, std::string entrance, int statusAttack);
    void exitAttackLevel(int lastMissionID, std::string buttonID, std::string entrance, int statusAttack);
    void AttackLevelStarted(int lastMissionID, std::string entrance, int statusAttack);
    void AttackLevelCompleted(int lastMissionID, std::string entrance, int statusAttack);
    void UnlockedItem(std::string Name, std::string Category, int lastMissionID);
    void CardTransaction(std::string item, std::string Category, int lastMissionID, int amount, bool isSpent, int balaceCard,
                         std::string location);
    void HangarButtonOpened(int lastMissionID);
    void inAppInfo(std::string type, int ButtonID, int PopUpID, int lastMissionID);
    void inAppPurchased(std::string type, int ButtonID, int PopUpID, std::string inAppProduct, int lastMissionID, int purchaseNr);
    void miniLevelStarted(int missionID, int miniMissionID);
    void miniLevelCompleted(int missionID, int miniMissionID);
    void miniLevelFailed(int missionID, int miniMissionID);
    void ItemEquipped(std::string item, std::string Category, int lastMissionID);
    void lootBoxAppeared(int lastMissionID);
    void lootBoxTapped(int lastMissionID);
    void lootBoxContinueTapped(int lastMissionID);
    void lootBoxHangarTapped(int lastMissionID);
    void itemPageOpened(std::string item, std::string Category, int lastMissionID);
    void loadOutTapped(int lastMissionID);
    // Called as the armory opens and closes; this game shows no banner there.
    void HideBanner() {}
    void ShowBanner() {}

protected:
    void awake() override;

private:
    void report(const char* event, const Params& params);
    void reportMission(const char* event, const Params& params);
};
