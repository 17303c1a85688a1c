/*
 * Builds the armory's assets in an order set by what each step needs. The catalogue is read first
 * because its item counts are the limits for the starting records. Those records come next, since
 * the predefined loot is read with both the item counts and the unlocked totals. A value that does
 * not fit is reported on the JSON node that holds it, so a mistake in the content stops the load
 * instead of reaching a player's record.
 */
#include "game/armory/ArmoryAssets.h"

#include "engine/content/Content.h"

namespace {

template <class R>
R readInitial(const eng::ContentNode& file, const char* key) {
    const auto node = file[key];
    R record;
    if (auto problem = readRecord(node.json(), record, true)) node.fail(*problem);
    return record;
}

// Item lists hold one entry per catalogue item, so a save padded to them covers every item.
void expectOnePerItem(const eng::ContentNode& record, const char* key, size_t size, size_t items) {
    // With six rockets and five upgrades the message reads "holds 5 entries for 6 items".
    if (size != items) record[key].fail("holds " + std::to_string(size) + " entries for " + std::to_string(items) + " items");
}

// totalUnlocked is a count and equipped an index from zero, so with three unlocked the valid
// numbers are 0, 1 and 2. ArmoryDataSaver::keepRecordsInRange corrects the same two values in a
// save, while here they are refused.
template <class R>
void checkCategory(const eng::ContentNode& file, const char* key, const char* equippedKey, const R& r, int equipped,
                   size_t items) {
    const auto node = file[key];
    if (r.totalUnlocked < 1 || static_cast<size_t>(r.totalUnlocked) > items)
        node["totalUnlocked"].fail("must be 1 to " + std::to_string(items));
    if (equipped < 0 || equipped >= r.totalUnlocked)
        node[equippedKey].fail("must be one of the " + std::to_string(r.totalUnlocked) + " unlocked items");
    expectOnePerItem(node, "upgrades", r.upgrades.size(), items);
}

ArmoryInitialRecords readInitialRecords(const eng::ContentNode& file, const ArmoryDataStorage& catalogue) {
    ArmoryInitialRecords r;
    r.rocket = readInitial<RocketData>(file, "rocket");
    r.plane = readInitial<PlaneData>(file, "plane");
    r.gun = readInitial<GunData>(file, "gun");
    r.skin = readInitial<SkinData>(file, "skin");
    r.card = readInitial<CardsData>(file, "card");
    r.loot = readInitial<LootBoxClass>(file, "loot");
    r.indicator = readInitial<IndicatorsClass>(file, "indicator");
    checkCategory(file, "rocket", "currentRocketNo", r.rocket, r.rocket.currentRocketNo, catalogue.rockets.size());
    checkCategory(file, "plane", "currentPlaneNo", r.plane, r.plane.currentPlaneNo, catalogue.planes.size());
    checkCategory(file, "gun", "currentGunNo", r.gun, r.gun.currentGunNo, catalogue.guns.size());
    const auto cards = file["card"];
    // The card record has one list per category and no unlocked total, so its lists are measured
    // here and not through checkCategory.
    expectOnePerItem(cards, "currentRocketCards", r.card.currentRocketCards.size(), catalogue.rockets.size());
    expectOnePerItem(cards, "currentPlaneCards", r.card.currentPlaneCards.size(), catalogue.planes.size());
    expectOnePerItem(cards, "currentGunCards", r.card.currentGunCards.size(), catalogue.guns.size());
    return r;
}

}  // namespace

ArmoryAssets loadArmoryAssets(eng::Content& content) {
    ArmoryAssets a;
    auto catalogue =
        std::make_shared<ArmoryDataStorage>(ArmoryDataStorage::fromContent(content.load("armory/ArmoryDataStorage.json")));
    a.initial = readInitialRecords(content.load("armory/ArmoryDataSaver.json"), *catalogue);
    const auto lootFile = content.load("armory/LootBoxData.json");
    LootBoxData loot = LootBoxData::fromContent(lootFile);
    // Both lists run rockets, planes, guns, so a count and an unlocked total in the same position
    // belong to the same category.
    loot.predefinedLoot = LootBoxData::readPredefinedLoot(
        lootFile,
        {static_cast<int>(catalogue->rockets.size()), static_cast<int>(catalogue->planes.size()),
         static_cast<int>(catalogue->guns.size())},
        {a.initial.rocket.totalUnlocked, a.initial.plane.totalUnlocked, a.initial.gun.totalUnlocked});
    // Moved only now because the steps above still read through catalogue, which is null from here
    // on.
    a.armoryData = std::move(catalogue);
    a.lootBoxData = std::make_shared<LootBoxData>(std::move(loot));
    a.saveData = std::make_shared<SavingNameSO>(SavingNameSO::fromContent(content.load("armory/SavingNameSO.json")));
    return a;
}
