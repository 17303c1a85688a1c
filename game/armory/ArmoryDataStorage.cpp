/*
 * Builds the armory catalogue from a content node and does the arithmetic that scales and prices
 * its items. fromContent passes each of the three categories through readCategory, which turns
 * list entries into items with a reader given as a function pointer and fails on counts that
 * disagree. The lookups and formulas are const or static and keep no state, so equal inputs give
 * equal results. An index or category outside the catalogue gets a fallback value instead of an
 * error.
 */
#include "game/armory/ArmoryDataStorage.h"

#include <cmath>

#include "engine/content/Content.h"
#include "game/armory/ArmoryItem.h"

// With Val 40 and AddPercent 5 the product is 200, the step 2 and the result 42. Another order of
// operations can round differently, and percentUpgradedVal would carry that difference through
// each later level.
float ArmoryDataStorage::GetNextPercentUpgradeVal(float Val, int AddPercent) {
    const float scaled = static_cast<float>(AddPercent) * Val;
    const float step = scaled / 100.0f;
    return step + Val;
}

float ArmoryDataStorage::GetNextDefaultUpgradeVal(float Val, int AddVal) { return static_cast<float>(AddVal) + Val; }

namespace {
template <class Item>
int unlockNoOf(const std::vector<Item>& items, int itemIndex) {
    // A negative index gets the same answer as one past the end; testing it first keeps the cast
    // from turning it into a huge number.
    if (itemIndex < 0 || static_cast<size_t>(itemIndex) >= items.size()) return ArmoryDataStorage::kAllUnlocked;
    return items[static_cast<size_t>(itemIndex)].unlockNo;
}
}  // namespace

int ArmoryDataStorage::GetRocketUnlockBaseNo(int itemIndex) const { return unlockNoOf(rockets, itemIndex); }
int ArmoryDataStorage::GetPlaneUnlockBaseNo(int itemIndex) const { return unlockNoOf(planes, itemIndex); }
int ArmoryDataStorage::GetGunUnlockBaseNo(int itemIndex) const { return unlockNoOf(guns, itemIndex); }

// Growth compounds: 100 at 5 percent gives 105 after one level and 110.25 after two, not 110. A
// level of 0 or below returns Val unchanged.
float ArmoryDataStorage::percentUpgradedVal(float Val, int AddPercent, int level) {
    float v = Val;
    for (int i = 0; i < level; ++i) v = GetNextPercentUpgradeVal(v, AddPercent);
    return v;
}

// With a table of 10, 20 and a step of 5, level 1 needs 20 and level 2 needs 20 + (2 - 1) * 5 =
// 25. A negative level counts as 0.
int ArmoryDataStorage::cardsNeededFrom(int level) const {
    const int L = level < 0 ? 0 : level;
    // The size becomes an int before 1 is taken off, so an empty table gives -1 instead of
    // wrapping around. Level 0 then needs one full IncreaseCardValue.
    const int k = static_cast<int>(CardsAmount.size()) - 1;
    if (L <= k) return CardsAmount[static_cast<size_t>(L)];
    // An empty table behaves as a table whose last entry is 0 at index -1.
    const int last = k >= 0 ? CardsAmount[static_cast<size_t>(k)] : 0;
    return last + (L - k) * IncreaseCardValue;
}

// Here m is the table's size, not its last index as in cardsNeededFrom. With prices 100, 200 and a
// step of 50, levels 1 and 2 both cost 200 and level 3 costs 250. An empty table starts from 0 at
// level 0.
int ArmoryDataStorage::cashPriceFrom(const std::vector<int>& cashAmount, int AddCashAmount, int level) {
    const int L = level < 0 ? 0 : level;
    const int m = static_cast<int>(cashAmount.size());
    if (L < m) return cashAmount[static_cast<size_t>(L)];
    const int last = m > 0 ? cashAmount.back() : 0;
    return last + (L - m) * AddCashAmount;
}

// An unknown category counts as empty, so no index is valid in it.
size_t ArmoryDataStorage::itemCount(int category) const {
    switch (category) {
        case ArmoryItem::Bomb: return rockets.size();
        case ArmoryItem::Plane: return planes.size();
        case ArmoryItem::Gun: return guns.size();
        default: return 0;
    }
}

int ArmoryDataStorage::unlockBaseNo(int category, int itemIndex) const {
    switch (category) {
        case ArmoryItem::Bomb: return GetRocketUnlockBaseNo(itemIndex);
        case ArmoryItem::Plane: return GetPlaneUnlockBaseNo(itemIndex);
        case ArmoryItem::Gun: return GetGunUnlockBaseNo(itemIndex);
        default: return kAllUnlocked;
    }
}

std::vector<float> ArmoryDataStorage::rocketPreview(float power, float startCount) const {
    return {GetNextDefaultUpgradeVal(power, powerUpgrade), GetNextDefaultUpgradeVal(startCount, countUpgrade)};
}

// Capacity sits between health and durability, the order in which ArmoryItem fills its current
// values, so one index means the same ability in both lists. The percentage steps lose their
// fraction here: health 105 at 5 percent gives 110.25 and is returned as 110.
std::vector<float> ArmoryDataStorage::planePreview(float health, float capacity, float durability) const {
    return {std::trunc(GetNextPercentUpgradeVal(health, HealthUpgrade)), GetNextDefaultUpgradeVal(capacity, capacityUpgrade),
            std::trunc(GetNextPercentUpgradeVal(durability, DurabilityUpgrade))};
}

// The damage is raised first and the gun derives its DPS from that, so the first value is DPS and
// the raised damage itself is not returned.
std::vector<float> ArmoryDataStorage::gunPreview(const GunDataClass& gun, float damage, float range) const {
    return {gun.GetDPS(GetNextPercentUpgradeVal(damage, damageUpgrade)),
            std::trunc(GetNextPercentUpgradeVal(range, rangeUpgrade))};
}

namespace {

std::vector<std::string> stringList(const eng::ContentNode& node, const std::string& key) {
    std::vector<std::string> out;
    for (const auto& e : node[key].elements()) out.push_back(e.asString());
    return out;
}

template <class Item>
void readItemBasics(const eng::ContentNode& n, Item& item) {
    item.title = n["title"].asString();
    item.Img = n["Img"].asString();
    item.description = n["description"].asString();
    item.unlockNo = n["unlockNo"].asInt();
    item.AddCashAmount = n["AddCashAmount"].asInt();
    item.cashAmount = n.intList("cashAmount");
}

RocketDataClass readRocket(const eng::ContentNode& n) {
    RocketDataClass r;
    readItemBasics(n, r);
    const auto a = n["abilities"];
    // The values are matched by position, so this order must follow the members of the abilities
    // type; two swapped numbers of the same type would still compile.
    r.abilities = {a["power"].asInt(), a["accuracy"].asFloat(), a["criticalHit"].asInt(), a["startCount"].asInt()};
    return r;
}

PlaneDataClass readPlane(const eng::ContentNode& n) {
    PlaneDataClass p;
    readItemBasics(n, p);
    const auto a = n["abilities"];
    p.abilities = {a["hp"].asInt(), a["durability"].asFloat(), a["maxCapacity"].asInt()};
    return p;
}

GunDataClass readGun(const eng::ContentNode& n) {
    GunDataClass g;
    readItemBasics(n, g);
    const auto a = n["abilities"];
    g.abilities = {a["fireRate"].asFloat(), a["fireRange"].asInt(), a["damage"].asInt(), a["accuracy"].asFloat(),
                   a["criticalHit"].asInt()};
    return g;
}

// All five keys are strings filled by position in fromContent, so a swapped pair compiles and
// reads the wrong node.
struct CategoryKeys {
    std::string list, total, rows, sprites, names;
};

// One category of the catalogue: its items, the shown total and the ability rows.
template <class Item>
void readCategory(const eng::ContentNode& node, const CategoryKeys& key, Item (*readItem)(const eng::ContentNode&),
                  std::vector<Item>& items, int& total, int& rows, std::vector<std::string>& sprites,
                  std::vector<std::string>& names) {
    // Items are appended, so the vector must arrive empty for the comparison with the total to
    // hold.
    const auto list = node[key.list];
    for (const auto& e : list.elements()) items.push_back(readItem(e));
    // The run starts with item 0 of each category equipped.
    if (items.empty()) list.fail("needs at least one item");
    total = node[key.total].asInt();
    if (total != static_cast<int>(items.size()))
        node[key.total].fail("is " + std::to_string(total) + " but \"" + key.list + "\" holds " + std::to_string(items.size()) +
                             " items");
    // There may be more icons or labels than rows, but not fewer: 2 rows pass with 3 icons and 2
    // labels, while 3 rows fail.
    rows = node[key.rows].asInt();
    sprites = stringList(node, key.sprites);
    names = stringList(node, key.names);
    // Each shown row takes the icon and label of its index.
    if (rows < 0 || static_cast<size_t>(rows) > sprites.size() || static_cast<size_t>(rows) > names.size())
        node[key.rows].fail("shows " + std::to_string(rows) + " rows but there are " + std::to_string(sprites.size()) +
                            " icons and " + std::to_string(names.size()) + " labels");
}

}  // namespace

// Everything is read into a local value, so a failure part way leaves the caller with no
// half-filled catalogue.
ArmoryDataStorage ArmoryDataStorage::fromContent(const eng::ContentNode& node) {
    ArmoryDataStorage d;
    readCategory(node, {"rockets", "totalRockets", "RocketabilityNo", "RocketAbilitiesSprites", "rocketUpgradeName"}, readRocket,
                 d.rockets, d.totalRockets, d.RocketabilityNo, d.RocketAbilitiesSprites, d.rocketUpgradeName);
    d.powerUpgrade = node["powerUpgrade"].asInt();
    d.countUpgrade = node["countUpgrade"].asInt();
    readCategory(node, {"planes", "totalPlanes", "PlaneabilityNo", "PlaneAbilitiesSprites", "planeUpgradeName"}, readPlane,
                 d.planes, d.totalPlanes, d.PlaneabilityNo, d.PlaneAbilitiesSprites, d.planeUpgradeName);
    d.HealthUpgrade = node["HealthUpgrade"].asInt();
    d.capacityUpgrade = node["capacityUpgrade"].asInt();
    d.DurabilityUpgrade = node["DurabilityUpgrade"].asInt();
    readCategory(node, {"guns", "totalGuns", "GunabilityNo", "GunAbilitiesSprites", "gunUpgradeName"}, readGun, d.guns,
                 d.totalGuns, d.GunabilityNo, d.GunAbilitiesSprites, d.gunUpgradeName);
    d.damageUpgrade = node["damageUpgrade"].asInt();
    d.rangeUpgrade = node["rangeUpgrade"].asInt();
    // One card table and one step serve all three categories, whereas each item carries its own
    // cash prices.
    d.IncreaseCardValue = node["IncreaseCardValue"].asInt();
    d.CardsAmount = node.intList("CardsAmount");
    return d;
}
