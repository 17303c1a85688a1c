/*
 * Turns gameplay calls into named analytics events. A public operation picks the event name and
 * builds its parameters, often through a small helper shared by related events, then hands both to
 * report, which writes them to two places. Mission events pass through reportMission first, which
 * adds a log line. The operations keep no state between calls, so the order and pairing of events,
 * such as a start and its completion, rest with the callers.
 */
#include "game/economy/pluginScript.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "game/services/analytics/AnalyticsLog.h"

// Empty until awake runs, so callers test it first, as shopItems::BuyItem does before it reports a
// purchase.
eng::Ref<pluginScript> pluginScript::Instance;

namespace {

using Params = pluginScript::Params;

// Gives spending a minus sign and leaves income as it is: 250 spent becomes -250, 250 earned stays
// 250. Callers pass the plain size of the amount, because a negative one marked as spent would
// come out positive.
int signedAmount(bool isSpent, int amount) { return isSpent ? -amount : amount; }

// Shared by the started and completed events so that both carry the same keys. A braced list whose
// entries are all pairs starting with a text becomes a JSON object, and the ordered type keeps the
// keys in the order written here.
Params missionParams(const std::string& type, int bossID, const std::string& bossName, int Hp) {
    return {{"missionType", "levels"}, {"missionStartedType", type}, {"bossID", bossID}, {"bossName", bossName}, {"HP", Hp}};
}

// The level's name and type are fixed texts, so only the boss and the last mission tell one
// optional level from another.
Params optionalLevel(const std::string& BossName, int lastMissionID) {
    return {{"lastMissionID", lastMissionID},
            {"optionalLevelName", "BONUS BOSS FIGHT"},
            {"optionalLevelType", "BOSS RV FIGHT"},
            {"BossName", BossName}};
}

// BossHealth is widened from float to double when stored, so a value such as 0.1f is written as
// 0.10000000149011612.
Params jackpot(int lastMissionID, float BossHealth, int bossID, const std::string& bossName) {
    return {{"lastMissionID", lastMissionID}, {"Bosshealth", BossHealth}, {"bossID", bossID}, {"bossName", bossName}};
}

// Used for entering and leaving an attack level, where the button pressed matters; attackRunParams
// leaves buttonID out for the run itself.
Params attackEntry(int lastMissionID, const std::string& buttonID, const std::string& entrance, int statusAttack) {
    return {{"lastMissionID", lastMissionID}, {"buttonID", buttonID}, {"entrance", entrance}, {"statusAttack", statusAttack}};
}

Params attackRunParams(int lastMissionID, const std::string& entrance, int statusAttack) {
    return {{"lastMissionID", lastMissionID}, {"entrance", entrance}, {"statusAttack", statusAttack}};
}

// The caller chooses the key the item is stored under: UnlockedItem uses "Name", while
// ItemEquipped and itemPageOpened use "item". Code that reads these events has to look for the
// right one.
Params itemEvent(const char* itemKey, const std::string& item, const std::string& Category, int lastMissionID) {
    return {{itemKey, item}, {"Category", Category}, {"lastMissionID", lastMissionID}};
}

// For events that carry nothing but the last mission, so the event name alone tells them apart.
Params mission(int lastMissionID) { return {{"lastMissionID", lastMissionID}}; }

// The segment number is folded into a text, so miniMissionID 2 is sent as "segment2", while
// missionID stays a number.
Params miniLevel(int missionID, int miniMissionID) {
    return {{"missionID", missionID}, {"miniMissionName", "segment" + std::to_string(miniMissionID)}};
}

}  // namespace

void pluginScript::awake() { Instance = this; }

// Both outputs get the same event name and parameters, but only the recorder is given the object's
// name; the log entry carries the fixed source "pluginScript" instead. The event text is written
// exactly as passed, so changing a literal below changes the recorded data.
void pluginScript::report(const char* event, const Params& params) {
    eng::record(engine(), "analytics", object().name(), {{"event", event}, {"params", params}});
    analytics_log::append(engine(), {{"source", "pluginScript"}, {"event", event}, {"params", params}});
}

void pluginScript::reportMission(const char* event, const Params& params) {
    // The indent of -1 keeps the JSON on one line. The replace handler swaps invalid UTF-8 for the
    // replacement character; the default handler would throw on it, and the event would then never
    // reach report.
    spdlog::info("{}=>{}", event, params.dump(-1, ' ', false, Params::error_handler_t::replace));
    report(event, params);
}

// The unnamed first argument is the mission id, which is accepted but not put into the event.
void pluginScript::MissionStarted(int, std::string missionStartedType, int bossID, std::string bossName, int Hp) {
    reportMission("MissionStarted", missionParams(missionStartedType, bossID, bossName, Hp));
}

// All three arguments are texts, so the compiler cannot notice a swapped order; it is bomb, gun,
// plane.
void pluginScript::missionStartedItems(std::string bomb, std::string gun, std::string plane) {
    reportMission("missionStartedItems", {{"bomb", bomb}, {"gun", gun}, {"plane", plane}});
}

void pluginScript::MissionCompleted(int, std::string missionStartedType, int bossID, std::string bossName, int Hp) {
    reportMission("MissionCompleted", missionParams(missionStartedType, bossID, bossName, Hp));
}

// Builds its own list instead of using missionParams, because failLocation sits between bossName
// and HP. A key added to the other mission events has to be added here as well.
void pluginScript::MissionFailed(int, std::string missionStartedType, int bossID, std::string bossName, int Hp,
                                 std::string Location) {
    reportMission("MissionFailed", {{"missionType", "levels"},
                                    {"missionStartedType", missionStartedType},
                                    {"bossID", bossID},
                                    {"bossName", bossName},
                                    {"failLocation", Location},
                                    {"HP", Hp}});
}

void pluginScript::OptionalLevelStarted(std::string BossName, int id) {
    report("OptionalLevelStarted", optionalLevel(BossName, id));
}
void pluginScript::OptionalLevelCompleted(std::string BossName, int id) {
    report("OptionalLevelCompleted", optionalLevel(BossName, id));
}
void pluginScript::OptionalLevelFailed(std::string BossName, int id) {
    report("OptionalLevelFailed", optionalLevel(BossName, id));
}

void pluginScript::UpgradePurchased(std::string itemName, int lastMissionID, int LevelNo, bool isRv, bool isBaseUpgrade,
                                    std::string category) {
    // A base upgrade is tested first and outranks isRv: with both set, the type is "Brick", not
    // "rv&card". The name and category passed in are then replaced by "baseUpgrade" and "base".
    const char* type = isBaseUpgrade ? "Brick" : isRv ? "rv&card" : "cash&card";
    report("UpgradePurchased", {{"Name", isBaseUpgrade ? std::string("baseUpgrade") : itemName},
                                {"Category", isBaseUpgrade ? std::string("base") : category},
                                {"lastMissionID", lastMissionID},
                                {"upgradePurchaseType", type},
                                {"levelUpgrade", LevelNo}});
}

// The balance is sent as given and not worked out from the amount, so the caller decides whether
// it is read before or after the change. The shop passes the coins left after paying.
void pluginScript::MoneyTransaction(bool isSpent, int moneyVal, int CurrentBalance, std::string spentplace, std::string currency,
                                    std::string shopItem) {
    report("MoneyTransaction", {{"amount", signedAmount(isSpent, moneyVal)},
                                {"balance", CurrentBalance},
                                {"source", spentplace},
                                {"shopItem", shopItem},
                                {"currency", currency}});
}

void pluginScript::JackPotBossStarted(int id, float h, int bossID, std::string name) {
    report("JackPotBossStarted", jackpot(id, h, bossID, name));
}
void pluginScript::JackPotBossFailed(int id, float h, int bossID, std::string name) {
    report("JackPotBossFailed", jackpot(id, h, bossID, name));
}
void pluginScript::JackPotBossCompleted(int id, float h, int bossID, std::string name) {
    report("JackPotBossCompleted", jackpot(id, h, bossID, name));
}

// Carries forceLand as well, which exitBase does not have.
void pluginScript::enterBase(int lastMissionID, int sheildBalance, int statusAttack, int forceLand) {
    report("enterBase", {{"lastMissionID", lastMissionID},
                         {"sheildBalance", sheildBalance},
                         {"statusAttack", statusAttack},
                         {"forceLand", forceLand}});
}

void pluginScript::exitBase(int lastMissionID, int sheildBalance, int statusAttack) {
    report("exitBase", {{"lastMissionID", lastMissionID}, {"sheildBalance", sheildBalance}, {"statusAttack", statusAttack}});
}

void pluginScript::enterAttackLevel(int id, std::string buttonID, std::string entrance, int status) {
    report("enterAttackLevel", attackEntry(id, buttonID, entrance, status));
}
void pluginScript::exitAttackLevel(int id, std::string buttonID, std::string entrance, int status) {
    report("exitAttackLevel", attackEntry(id, buttonID, entrance, status));
}
void pluginScript::AttackLevelStarted(int id, std::string entrance, int status) {
    report("AttackLevelStarted", attackRunParams(id, entrance, status));
}
void pluginScript::AttackLevelCompleted(int id, std::string entrance, int status) {
    report("AttackLevelCompleted", attackRunParams(id, entrance, status));
}

void pluginScript::UnlockedItem(std::string Name, std::string Category, int id) {
    report("UnlockedItem", itemEvent("Name", Name, Category, id));
}

// Here isSpent follows the amount, whereas in MoneyTransaction it comes first. Since bool and int
// convert into each other silently, swapped arguments would still compile and send a wrong amount.
void pluginScript::CardTransaction(std::string item, std::string Category, int lastMissionID, int amount, bool isSpent,
                                   int balaceCard, std::string location) {
    report("CardTransaction", {{"item", item},
                               {"lastMissionID", lastMissionID},
                               {"Category", Category},
                               {"amount", signedAmount(isSpent, amount)},
                               {"balance", balaceCard},
                               {"source", location}});
}

void pluginScript::HangarButtonOpened(int id) { report("HangarButtonOpened", mission(id)); }

// ButtonID, PopUpID and lastMissionID are neighbouring integers, so only their order at the call
// keeps them apart.
void pluginScript::inAppInfo(std::string type, int ButtonID, int PopUpID, int lastMissionID) {
    report("inAppInfo", {{"type", type}, {"ButtonID", ButtonID}, {"PopUpID", PopUpID}, {"lastMissionID", lastMissionID}});
}

void pluginScript::inAppPurchased(std::string type, int ButtonID, int PopUpID, std::string inAppProduct, int lastMissionID,
                                  int purchaseNr) {
    report("inAppPurchased", {{"type", type},
                              {"ButtonID", ButtonID},
                              {"PopUpID", PopUpID},
                              {"inAppProduct", inAppProduct},
                              {"lastMissionID", lastMissionID},
                              {"purchaseNr", purchaseNr}});
}

void pluginScript::miniLevelStarted(int missionID, int miniMissionID) {
    report("miniLevelStarted", miniLevel(missionID, miniMissionID));
}
void pluginScript::miniLevelCompleted(int missionID, int miniMissionID) {
    report("miniLevelCompleted", miniLevel(missionID, miniMissionID));
}
void pluginScript::miniLevelFailed(int missionID, int miniMissionID) {
    report("miniLevelFailed", miniLevel(missionID, miniMissionID));
}

void pluginScript::ItemEquipped(std::string item, std::string Category, int id) {
    report("ItemEquipped", itemEvent("item", item, Category, id));
}
void pluginScript::lootBoxAppeared(int id) { report("lootBoxAppeared", mission(id)); }
void pluginScript::lootBoxTapped(int id) { report("lootBoxTapped", mission(id)); }
void pluginScript::lootBoxContinueTapped(int id) { report("lootBoxContinueTapped", mission(id)); }
void pluginScript::lootBoxHangarTapped(int id) { report("lootBoxHangarTapped", mission(id)); }
void pluginScript::itemPageOpened(std::string item, std::string Category, int id) {
    report("itemPageOpened", itemEvent("item", item, Category, id));
}
void pluginScript::loadOutTapped(int id) { report("loadOutTapped", mission(id)); }
