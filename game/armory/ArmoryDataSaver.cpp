/*
 * Keeps the player's armory records in memory, backed by one JSON file per record. The starting
 * records are copied in first, the files are laid over them, and values out of range are then
 * corrected. Only after that are abilities, next unlock levels and star thresholds derived, since
 * they are computed from the corrected levels and totals. Code that serves rockets, planes and
 * guns alike goes through category(), which gathers pointers to one category's fields together
 * with its save method. Abilities are not part of the saved records; they are rebuilt from the
 * catalogue and the saved levels at each start.
 */
#include "game/armory/ArmoryDataSaver.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/store/Files.h"
#include "game/armory/ArmoryItem.h"
#include "game/armory/ArmoryItemUnlock.h"
#include "game/armory/RecordFile.h"
#include "game/combat/planegunmanager.h"
#include "game/run/newrocketContrlr.h"

namespace fs = std::filesystem;

namespace {
template <class List>
bool inRange(const List& list, int index) {
    return index >= 0 && static_cast<size_t>(index) < list.size();
}
// Does no check of its own: the index must have passed inRange or come from a loop over a list of
// the same length.
template <class List>
auto& at(List& list, int index) {
    return list[static_cast<size_t>(index)];
}
// Ability values stay finite and fit a whole number, whatever the catalogue's steps.
float capped(float v) {
    // Tested first because std::clamp hands NaN back unchanged, both of its comparisons being
    // false. An infinite value needs no such test and ends at the limit.
    if (std::isnan(v)) return 0.0f;
    return std::clamp(v, -ArmoryDataSaver::kMaxAbilityValue, ArmoryDataSaver::kMaxAbilityValue);
}
}  // namespace

// The records begin as the starting ones, so a record whose file is missing or broken is already
// right for a new player. The skin record is copied twice because loading overwrites skin, while
// keepRecordsInRange still needs the starting flags.
ArmoryDataSaver::ArmoryDataSaver(const ArmoryAssets& assets)
    : rocket(assets.initial.rocket),
      plane(assets.initial.plane),
      gun(assets.initial.gun),
      skin(assets.initial.skin),
      card(assets.initial.card),
      loot(assets.initial.loot),
      indicator(assets.initial.indicator),
      armoryData(assets.armoryData),
      saveData(assets.saveData),
      lootBoxData(assets.lootBoxData),
      initialSkin_(assets.initial.skin) {
    auto& ops = operations();
    ENG_OP(ops, SetCurrentRocket);
    ENG_OP(ops, SetCurrentPlane);
    ENG_OP(ops, SetCurrentGun);
    ENG_OP(ops, SetLootboxLevel);
    ENG_OP(ops, DeleteData);
    // CheckBaseLevel and AddStarsCount return a bool; the lambdas drop it to fit an operation that
    // returns nothing.
    ops.set("CheckBaseLevel", std::function<void(int)>([this](int level) { CheckBaseLevel(level); }));
    ops.set("AddStarsCount", std::function<void(int)>([this](int stars) { AddStarsCount(stars); }));
    ENG_OP(ops, SaveRocketData);
    ENG_OP(ops, SavePlaneData);
    ENG_OP(ops, SaveGunData);
    ENG_OP(ops, SaveSkinData);
    ENG_OP(ops, SaveCardData);
    ENG_OP(ops, SaveLootData);
    ENG_OP(ops, SaveIndicatorData);
    ENG_OP(ops, LoadAllData);
}

// Loading comes first, as everything below is worked out from the loaded and corrected records.
void ArmoryDataSaver::onCreate() {
    LoadAllData();
    if (isPlaneRocketLevel) {
        // The plane's gun manager and the rocket controller may be absent even on such a level, so
        // each is tested on its own.
        if (planegM) planegM->gunNo = gun.currentGunNo;
        if (rC) rC->ChangeRocket(rocket.currentRocketNo);
    }
    computeAbilities();
    // Replaces the nextBaseLevel values read from the files with ones derived from the unlocked
    // totals, so a changed catalogue takes effect on old saves. NextStarsCount is derived again
    // from StarsLevel in the same way.
    setNextBaseLevels();
    loot.NextStarsCount = lootBoxData->starsNeeded(loot.StarsLevel);
    // With 2 rockets, 1 plane and 3 guns unlocked this adds 6.
    totalItemsUnlocked += rocket.totalUnlocked + plane.totalUnlocked + gun.totalUnlocked;
}

// The pointers lead into this component's live records, so a write through them changes the record
// itself. They point at the list members and not at elements, so a list may grow or be replaced
// without leaving them dangling.
std::optional<ArmoryDataSaver::Category> ArmoryDataSaver::category(int itemCategory) {
    switch (itemCategory) {
        case ArmoryItem::Bomb:
            // The order must follow Category's fields: the first three are all int pointers and
            // the two lists share a type, so a swap would still compile. The cards belong to the
            // separate card record, which the save method given here does not write.
            return Category{&rocket.currentRocketNo, &rocket.totalUnlocked,    &rocket.nextBaseLevel,
                            &rocket.upgrades,        &card.currentRocketCards, &ArmoryDataSaver::SaveRocketData};
        case ArmoryItem::Plane:
            return Category{&plane.currentPlaneNo, &plane.totalUnlocked,    &plane.nextBaseLevel,
                            &plane.upgrades,       &card.currentPlaneCards, &ArmoryDataSaver::SavePlaneData};
        case ArmoryItem::Gun:
            return Category{&gun.currentGunNo, &gun.totalUnlocked,    &gun.nextBaseLevel,
                            &gun.upgrades,     &card.currentGunCards, &ArmoryDataSaver::SaveGunData};
        default: return std::nullopt;
    }
}

// --- levels, cards, prices -------------------------------------------------------------------

int ArmoryDataSaver::GetArmoryItemLevel(int itemCategory, int itemNo) const {
    const auto c = category(itemCategory);
    // An unknown category or an item past the list counts as level 0, so callers need no check
    // beforehand.
    if (!c || !inRange(*c->upgrades, itemNo)) return 0;
    return at(*c->upgrades, itemNo);
}

void ArmoryDataSaver::SetArmoryItemLevel(int itemCategory, int itemNo, int currentLevel) {
    const auto c = category(itemCategory);
    // Both lengths matter: the level is written to the record's list, while the ability lists hold
    // one entry per catalogue item, and a save can carry a list longer than the catalogue.
    if (!c || !inRange(*c->upgrades, itemNo) || static_cast<size_t>(itemNo) >= armoryData->itemCount(itemCategory)) {
        spdlog::error("SetArmoryItemLevel: there is no item {} in category {}", itemNo, itemCategory);
        return;
    }
    // A level out of range is logged and brought to the nearest limit, and the call goes on; only
    // an unknown item ends it.
    if (currentLevel < 0 || currentLevel > kMaxItemLevel) {
        spdlog::error("SetArmoryItemLevel: level {} is outside 0..{}; kept within", currentLevel, kMaxItemLevel);
        currentLevel = std::clamp(currentLevel, 0, kMaxItemLevel);
    }
    at(*c->upgrades, itemNo) = currentLevel;
    // Planes and guns are recomputed from the level, so any change of level fits. The missile case
    // adds a single step whatever currentLevel is, and so expects the level to have risen by one.
    switch (itemCategory) {
        case ArmoryItem::Bomb: AddRocketAbilites(itemNo); break;
        case ArmoryItem::Plane: at(planeAbilities, itemNo) = planeAbilitiesAt(itemNo, currentLevel); break;
        case ArmoryItem::Gun: at(gunAbilities, itemNo) = gunAbilitiesAt(itemNo, currentLevel); break;
    }
    (this->*c->save)();
}

// Expects the number of an unlocked item. With three unlocked, a saved 5 is turned into 2 by
// keepRecordsInRange on the next load.
void ArmoryDataSaver::SetCurrentRocket(int no) {
    rocket.currentRocketNo = no;
    SaveRocketData();
}

void ArmoryDataSaver::SetCurrentPlane(int no) {
    plane.currentPlaneNo = no;
    SavePlaneData();
}

void ArmoryDataSaver::SetCurrentGun(int no) {
    gun.currentGunNo = no;
    SaveGunData();
}

int ArmoryDataSaver::GetItemCurrentCards(int categories, int ItemIndex) const {
    const auto c = category(categories);
    if (!c || !inRange(*c->cards, ItemIndex)) return 0;
    return at(*c->cards, ItemIndex);
}

void ArmoryDataSaver::SetItemCards(int categories, int ItemIndex, int cardVal) {
    // The change goes to the card record, so SaveCardData has to follow; the category's own save
    // method would write the item record instead.
    if (const auto c = category(categories); c && inRange(*c->cards, ItemIndex)) at(*c->cards, ItemIndex) = cardVal;
    SaveCardData();
}

int ArmoryDataSaver::GetItemTotalCards(int currentLevel) const { return armoryData->cardsNeededFrom(currentLevel); }

int ArmoryDataSaver::GetItemsCashData(int categories, int itemIndex, int currentLevel) const {
    // One lambda serves three item types that share the price fields. Both returns must have the
    // same type for its return type to be deduced, so cashPriceFrom has to give an int like the 0
    // for an unknown item.
    auto price = [&](const auto& items) {
        if (!inRange(items, itemIndex)) return 0;
        const auto& item = at(items, itemIndex);
        return ArmoryDataStorage::cashPriceFrom(item.cashAmount, item.AddCashAmount, currentLevel);
    };
    switch (categories) {
        case ArmoryItem::Bomb: return price(armoryData->rockets);
        case ArmoryItem::Plane: return price(armoryData->planes);
        case ArmoryItem::Gun: return price(armoryData->guns);
        default: return 0;
    }
}

// --- abilities -------------------------------------------------------------------------------

ArmoryDataSaver::RocketAbilities ArmoryDataSaver::GetRocketAbilities(int itemNo) const {
    // Returns a copy, or default values for a number outside the list.
    return inRange(rocketAbilities, itemNo) ? at(rocketAbilities, itemNo) : RocketAbilities{};
}

ArmoryDataSaver::PlaneAbilities ArmoryDataSaver::GetPlaneAbilities(int itemNo) const {
    return inRange(planeAbilities, itemNo) ? at(planeAbilities, itemNo) : PlaneAbilities{};
}

ArmoryDataSaver::GunAbilities ArmoryDataSaver::GetGunAbilities(int itemNo) const {
    return inRange(gunAbilities, itemNo) ? at(gunAbilities, itemNo) : GunAbilities{};
}

// Missile values grow by one step per upgrade rather than being recomputed.
void ArmoryDataSaver::AddRocketAbilites(int itemNo) {
    if (!inRange(rocketAbilities, itemNo)) return;
    auto& a = at(rocketAbilities, itemNo);
    // The cap is applied after each step, so the next step starts from a finite value however many
    // upgrades follow.
    a.power = capped(ArmoryDataStorage::GetNextDefaultUpgradeVal(a.power, armoryData->powerUpgrade));
    a.startCount = capped(ArmoryDataStorage::GetNextDefaultUpgradeVal(a.startCount, armoryData->countUpgrade));
}

// Works from the catalogue's base values and the level alone, so repeated calls give the same
// result. itemNo must be a valid plane, as it is not checked here. With a base capacity of 10, a
// capacityUpgrade of 2 and level 3, the capacity is 10 + 3 * 2 = 16.
ArmoryDataSaver::PlaneAbilities ArmoryDataSaver::planeAbilitiesAt(int itemNo, int level) const {
    const ArmoryDataStorage& d = *armoryData;
    const auto& p = at(d.planes, itemNo);
    const int n = level < 0 ? 0 : level;
    // The cap comes before the truncation, so NaN has already become 0 when the health is cut to a
    // whole number.
    return {std::trunc(capped(ArmoryDataStorage::percentUpgradedVal(static_cast<float>(p.abilities.hp), d.HealthUpgrade, n))),
            capped(ArmoryDataStorage::percentUpgradedVal(p.GetDuralibilty(), d.DurabilityUpgrade, n)),
            capped(static_cast<float>(p.abilities.maxCapacity) + static_cast<float>(n) * static_cast<float>(d.capacityUpgrade))};
}

ArmoryDataSaver::GunAbilities ArmoryDataSaver::gunAbilitiesAt(int itemNo, int level) const {
    const ArmoryDataStorage& d = *armoryData;
    const auto& g = at(d.guns, itemNo);
    const int n = level < 0 ? 0 : level;
    // Worked out first because GetDPS takes the upgraded damage. The result of GetDPS is capped
    // again, since it can pass the limit even when the damage does not.
    const float damage =
        capped(ArmoryDataStorage::percentUpgradedVal(static_cast<float>(g.abilities.damage), d.damageUpgrade, n));
    const float range =
        std::trunc(capped(ArmoryDataStorage::percentUpgradedVal(static_cast<float>(g.abilities.fireRange), d.rangeUpgrade, n)));
    return {std::trunc(capped(g.GetDPS(damage))), damage, range};
}

// Rebuilds the three lists from the catalogue, so the levels must already be loaded and in range.
// Each list is sized before it is filled, and AddRocketAbilites would do nothing on an empty one.
void ArmoryDataSaver::computeAbilities() {
    const ArmoryDataStorage& d = *armoryData;
    rocketAbilities.assign(d.rockets.size(), {});
    for (size_t i = 0; i < d.rockets.size(); ++i) {
        const int no = static_cast<int>(i);
        rocketAbilities[i] = {static_cast<float>(d.rockets[i].abilities.power),
                              static_cast<float>(d.rockets[i].abilities.startCount)};
        // Replays the upgrades from the base values: level 3 means three calls, the same steps as
        // three upgrades made in play. Levels are held to kMaxItemLevel, which also bounds this
        // loop.
        for (int l = GetArmoryItemLevel(ArmoryItem::Bomb, no); l > 0; --l) AddRocketAbilites(no);
    }
    planeAbilities.assign(d.planes.size(), {});
    for (size_t i = 0; i < d.planes.size(); ++i) {
        const int no = static_cast<int>(i);
        planeAbilities[i] = planeAbilitiesAt(no, GetArmoryItemLevel(ArmoryItem::Plane, no));
    }
    gunAbilities.assign(d.guns.size(), {});
    for (size_t i = 0; i < d.guns.size(); ++i) {
        const int no = static_cast<int>(i);
        gunAbilities[i] = gunAbilitiesAt(no, GetArmoryItemLevel(ArmoryItem::Gun, no));
    }
}

// --- skins -----------------------------------------------------------------------------------

bool ArmoryDataSaver::CheckSkinUnlock(bool isEpic, int indexNo) const {
    const auto& flags = isEpic ? skin.epicSkinsUnlock : skin.rareSkinsUnlock;
    // Only the value 1 means unlocked; an index past the list reads as locked.
    return inRange(flags, indexNo) && at(flags, indexNo) == 1;
}

void ArmoryDataSaver::SetSkinUnlock(bool isEpic, int indexNo) {
    auto& flags = isEpic ? skin.epicSkinsUnlock : skin.rareSkinsUnlock;
    if (!inRange(flags, indexNo)) {
        spdlog::error("SetSkinUnlock: there is no {} skin {}", isEpic ? "epic" : "common", indexNo);
        return;
    }
    at(flags, indexNo) = 1;
    SaveSkinData();
}

bool ArmoryDataSaver::CheckCurrentSkinSelected(bool itemVar, int SI) const {
    return skin.isEpicSkin == itemVar && skin.selectedSkinNo == SI;
}

void ArmoryDataSaver::SetCurrentSkinSlected(bool isEpicSkin, int selectedNo, bool canSave) {
    skin.isEpicSkin = isEpicSkin;
    skin.selectedSkinNo = selectedNo;
    // Without canSave the choice lives in memory until something else saves the skin record, such
    // as SetSkinUnlock.
    if (canSave) SaveSkinData();
}

// --- unlocking and stars ---------------------------------------------------------------------

void ArmoryDataSaver::setNextBaseLevels() {
    rocket.nextBaseLevel = armoryData->GetRocketUnlockBaseNo(rocket.totalUnlocked);
    plane.nextBaseLevel = armoryData->GetPlaneUnlockBaseNo(plane.totalUnlocked);
    gun.nextBaseLevel = armoryData->GetGunUnlockBaseNo(gun.totalUnlocked);
}

// Compares the thresholds and changes nothing. CheckBaseLevel does the unlocking and also makes
// sure that an item is left to unlock.
bool ArmoryDataSaver::CheckUnlockItem(int currentBaseLevel) const {
    return currentBaseLevel >= rocket.nextBaseLevel || currentBaseLevel >= plane.nextBaseLevel ||
           currentBaseLevel >= gun.nextBaseLevel;
}

// Unlocks at most one item per category in a call, because the thresholds are renewed only after
// the loop. At base level 10 with thresholds 5, 12 and 10, the first and third categories each
// gain one item and the second none.
bool ArmoryDataSaver::CheckBaseLevel(int currentBaseLevel) {
    bool unlocked = false;
    for (int cat = 0; cat < ArmoryItem::kCategoryCount; ++cat) {
        const auto c = category(cat);
        if (currentBaseLevel < *c->nextBaseLevel) continue;
        // Past the last item there is nothing to unlock, however high the base.
        if (*c->totalUnlocked >= static_cast<int>(armoryData->itemCount(cat))) continue;
        // Called before the total rises, while the count is still the index of the new item: with
        // items 0 to 2 unlocked the total is 3, and item 3 is shown.
        if (armoryUnlockItem) armoryUnlockItem->OpenItemUnlockPanel(cat, *c->totalUnlocked);
        *c->totalUnlocked += 1;
        (this->*c->save)();
        unlocked = true;
    }
    if (!unlocked) return false;
    // The files saved in the loop still hold the former thresholds, which does no harm because
    // onCreate derives them again from the totals.
    setNextBaseLevels();
    // Saved only when the flag changes, so further unlocks do not rewrite the file while the mark
    // is still set.
    if (!indicator.isNewItem) {
        indicator.isNewItem = true;
        SaveIndicatorData();
    }
    return true;
}

// Gains at most one level per call and carries the surplus over: with 8 stars held and 10 needed,
// adding 5 makes 13, so the level rises, 3 stars remain and the result is true. Writing the file
// is left to SaveLootData.
bool ArmoryDataSaver::AddStarsCount(int Val) {
    loot.currentStars += Val;
    if (loot.currentStars < loot.NextStarsCount) return false;
    loot.StarsLevel += 1;
    loot.currentStars -= loot.NextStarsCount;
    spdlog::info("CurrentStarVal is {}", loot.currentStars);
    return true;
}

void ArmoryDataSaver::SetLootboxLevel() { loot.StarsLevel += 1; }

// Searches rockets, then planes, then guns, and the first match wins when several items unlock at
// the same level. No match gives nullopt.
std::optional<std::string> ArmoryDataSaver::GetLevelUnLockImg(int level) const {
    auto find = [level](const auto& items) -> std::optional<std::string> {
        for (const auto& item : items)
            if (item.unlockNo == level) return item.Img;
        return std::nullopt;
    };
    if (auto img = find(armoryData->rockets)) return img;
    if (auto img = find(armoryData->planes)) return img;
    return find(armoryData->guns);
}

// --- files -----------------------------------------------------------------------------------

fs::path ArmoryDataSaver::savePath(const std::string& name) const { return engine().folders().persistentData / (name + ".json"); }

void ArmoryDataSaver::DeleteData(std::string Name) {
    // Name becomes part of the path to be removed, so only the armory's own save names may pass.
    // The record in memory is untouched, and its next save creates the file again.
    if (!saveData->isSaveName(Name)) {
        spdlog::error("DeleteData refused \"{}\": it is not one of the armory save files", Name);
        return;
    }
    const fs::path file = savePath(Name);
    if (eng::files::exists(file)) eng::files::remove(file);
}

template <class R>
void ArmoryDataSaver::save(const R& record, const std::string& name) {
    const fs::path file = savePath(name);
    if (writeRecordFile(file, record)) spdlog::info("Saved armory data to {}", file.string());
}

template <class R>
void ArmoryDataSaver::load(R& record, const std::string& name, const char* loadedLine, const char* missingLine) {
    // Read into a copy, so a file that fails partway cannot leave the record half changed, and the
    // old lists stay at hand for padLists.
    R read = record;
    switch (readRecordFile(savePath(name), read)) {
        case RecordFileRead::Missing: spdlog::info("{}", missingLine); return;
        // The record keeps the values it had, which at startup are the starting ones, and the
        // other records still load from their own files.
        case RecordFileRead::Broken: return;
        case RecordFileRead::Read: break;
    }
    // Saves made before items were added to the catalogue hold shorter lists.
    padLists(read, record);
    // Must come after padLists, which takes the previous record as its second argument.
    record = std::move(read);
    spdlog::info("{}", loadedLine);
}

// A record's save and load methods must use the same saveData name, or what one writes the other
// would not find.
void ArmoryDataSaver::SaveRocketData() { save(rocket, saveData->RocketSaveName); }
void ArmoryDataSaver::SavePlaneData() { save(plane, saveData->PlaneSaveName); }
void ArmoryDataSaver::SaveGunData() { save(gun, saveData->GunSaveName); }
void ArmoryDataSaver::SaveSkinData() { save(skin, saveData->skinSaveName); }
void ArmoryDataSaver::SaveCardData() { save(card, saveData->cardSaveName); }
void ArmoryDataSaver::SaveLootData() { save(loot, saveData->lootSaveName); }
void ArmoryDataSaver::SaveIndicatorData() { save(indicator, saveData->indicatorSaveName); }

void ArmoryDataSaver::LoadRocketData() {
    load(rocket, saveData->RocketSaveName, "Loaded ROcketData", "There is no Rocketfiles to load!");
}
void ArmoryDataSaver::LoadPlaneData() {
    load(plane, saveData->PlaneSaveName, "Loaded PlaneData", "There is no Planefiles to load!");
}
void ArmoryDataSaver::LoadGunData() { load(gun, saveData->GunSaveName, "Loaded GunData", "There is no Gunfiles to load!"); }
void ArmoryDataSaver::LoadSkinData() { load(skin, saveData->skinSaveName, "Loaded SkinData", "There is no Skinfiles to load!"); }
void ArmoryDataSaver::LoadCardData() { load(card, saveData->cardSaveName, "Loaded CardData", "There is no Cardfiles to load!"); }
void ArmoryDataSaver::LoadLootData() { load(loot, saveData->lootSaveName, "Loaded LootData", "There is no Lootfiles to load!"); }
void ArmoryDataSaver::LoadIndicatorData() {
    load(indicator, saveData->indicatorSaveName, "Loaded IndiactorData", "There is no Indicatorfiles to load!");
}

// The correction runs last, once all the records are in. It leaves abilities, unlock thresholds
// and NextStarsCount alone; onCreate derives those afterwards.
void ArmoryDataSaver::LoadAllData() {
    LoadRocketData();
    LoadPlaneData();
    LoadGunData();
    LoadSkinData();
    LoadCardData();
    LoadLootData();
    LoadIndicatorData();
    keepRecordsInRange();
}

namespace {

// Notes what a record needed, for one log line per record.
struct Corrections {
    std::vector<std::string> notes;
    // Needs lo <= hi, as std::clamp is undefined otherwise. A value already in range leaves no
    // note; a level of -4 for item 2 gives "level of item 2 -4 -> 0".
    void clamp(int& value, int lo, int hi, const std::string& what) {
        const int fixed = std::clamp(value, lo, hi);
        if (fixed == value) return;
        notes.push_back(what + " " + std::to_string(value) + " -> " + std::to_string(fixed));
        value = fixed;
    }
    void report(const std::string& record) const {
        if (notes.empty()) return;
        std::string all;
        for (const auto& n : notes) all += (all.empty() ? "" : ", ") + n;
        spdlog::error("{}: out of range in the save, corrected for this run ({})", record, all);
    }
};

}  // namespace

void ArmoryDataSaver::keepRecordsInRange() {
    // Indexed by category number, so the order must follow ArmoryItem's numbering and there must
    // be a name for each category the loop visits.
    const char* names[] = {"RocketData", "PlaneData", "GunData"};
    for (int cat = 0; cat < ArmoryItem::kCategoryCount; ++cat) {
        // Used without a test, so category() must know every number below kCategoryCount.
        const auto c = category(cat);
        const int items = static_cast<int>(armoryData->itemCount(cat));
        Corrections fix;
        // Corrected first because the equipped item is measured against it. The limits hold since
        // readInitialRecords accepts a catalogue only if at least one item per category can be
        // unlocked. With three unlocked, an equipped -1 or 7 becomes 2, as both limits passed for
        // it are the same.
        fix.clamp(*c->totalUnlocked, 1, items, "totalUnlocked");
        // An item past the table or still locked falls back to the highest unlocked one.
        if (*c->currentNo < 0 || *c->currentNo >= *c->totalUnlocked)
            fix.clamp(*c->currentNo, *c->totalUnlocked - 1, *c->totalUnlocked - 1, "equipped item");
        fix.clamp(*c->nextBaseLevel, 0, ArmoryDataStorage::kAllUnlocked, "nextBaseLevel");
        for (size_t i = 0; i < c->upgrades->size(); ++i)
            fix.clamp((*c->upgrades)[i], 0, kMaxItemLevel, "level of item " + std::to_string(i));
        fix.report(names[cat]);
    }
    Corrections cards;
    // The upper limit is the largest int, so only negative counts change.
    for (auto* list : {&card.currentRocketCards, &card.currentPlaneCards, &card.currentGunCards})
        for (int& n : *list) cards.clamp(n, 0, INT_MAX, "cards");
    cards.report("CardsData");
    Corrections skins;
    // A save from before the shop grew has fewer skins: the new ones start as the first record has them.
    const auto pad = [](std::vector<int>& flags, const std::vector<int>& initial) {
        // With three saved flags and five starting ones, entries 3 and 4 are taken from the
        // starting record.
        for (size_t i = flags.size(); i < initial.size(); ++i) flags.push_back(initial[i]);
        // Any value but 1 becomes 0, the same reading CheckSkinUnlock gives it. This is not noted
        // in the log.
        for (int& f : flags) f = f == 1 ? 1 : 0;
    };
    pad(skin.rareSkinsUnlock, initialSkin_.rareSkinsUnlock);
    pad(skin.epicSkinsUnlock, initialSkin_.epicSkinsUnlock);
    // Taken after the padding, so the selected skin is measured against the full list of its own
    // kind.
    const auto& selectable = skin.isEpicSkin ? skin.epicSkinsUnlock : skin.rareSkinsUnlock;
    // An empty list would give an upper limit of -1, below the lower one; std::max turns it into
    // 0.
    skins.clamp(skin.selectedSkinNo, 0, std::max(0, static_cast<int>(selectable.size()) - 1), "selectedSkinNo");
    skins.report("SkinData");
    Corrections stars;
    // The level must be in range before onCreate passes it to starsNeeded.
    stars.clamp(loot.StarsLevel, 0, kMaxStarsLevel, "StarsLevel");
    stars.clamp(loot.currentStars, 0, INT_MAX, "currentStars");
    stars.report("LootBoxClass");
}

// Writes the records as they stand in memory, which may be ahead of the files, and adds the
// derived abilities that no save file holds.
bool ArmoryDataSaver::writeState(nlohmann::ordered_json& out) const {
    out["rocket"] = recordJson(rocket);
    out["plane"] = recordJson(plane);
    out["gun"] = recordJson(gun);
    out["skin"] = recordJson(skin);
    out["card"] = recordJson(card);
    out["loot"] = recordJson(loot);
    out["indicator"] = recordJson(indicator);
    ENG_STATE(out, totalItemsUnlocked);
    // ordered_json keeps its keys in a vector, so adding a key can move the values already there.
    // Each of these references is therefore used up before the next list is added.
    auto& rockets = out["rocketAbilities"] = eng::Json::array();
    for (const auto& a : rocketAbilities) rockets.push_back({{"power", a.power}, {"startCount", a.startCount}});
    auto& planes = out["planeAbilities"] = eng::Json::array();
    for (const auto& a : planeAbilities)
        planes.push_back({{"Hp", a.Hp}, {"durablity", a.durablity}, {"maxCapacity", a.maxCapacity}});
    auto& guns = out["gunAbilities"] = eng::Json::array();
    for (const auto& a : gunAbilities) guns.push_back({{"Dps", a.Dps}, {"Damage", a.Damage}, {"Range", a.Range}});
    return true;
}
