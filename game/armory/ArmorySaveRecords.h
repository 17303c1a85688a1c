#pragma once
// The seven records of the armory save. Each is stored as one compact JSON object whose members
// are exactly its fields, in the order fields() lists them.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/Content.h"
#include "engine/content/OutsideValue.h"

template <class R, class T>
struct SaveField {
    const char* name;
    T R::*member;
};
// Spelled out for compilers without deduction for aggregates.
template <class R, class T>
SaveField(const char*, T R::*) -> SaveField<R, T>;

struct RocketData {
    int currentRocketNo = 0;
    int totalUnlocked = 0;
    int nextBaseLevel = 0;
    std::vector<int> upgrades;
    static constexpr auto fields() {
        return std::tuple{SaveField{"currentRocketNo", &RocketData::currentRocketNo},
                          SaveField{"totalUnlocked", &RocketData::totalUnlocked},
                          SaveField{"nextBaseLevel", &RocketData::nextBaseLevel}, SaveField{"upgrades", &RocketData::upgrades}};
    }
};

struct PlaneData {
    int currentPlaneNo = 0;
    int totalUnlocked = 0;
    int nextBaseLevel = 0;
    std::vector<int> upgrades;
    static constexpr auto fields() {
        return std::tuple{SaveField{"currentPlaneNo", &PlaneData::currentPlaneNo},
                          SaveField{"totalUnlocked", &PlaneData::totalUnlocked},
                          SaveField{"nextBaseLevel", &PlaneData::nextBaseLevel}, SaveField{"upgrades", &PlaneData::upgrades}};
    }
};

struct GunData {
    int currentGunNo = 0;
    int totalUnlocked = 0;
    int nextBaseLevel = 0;
    std::vector<int> upgrades;
    static constexpr auto fields() {
        return std::tuple{SaveField{"currentGunNo", &GunData::currentGunNo}, SaveField{"totalUnlocked", &GunData::totalUnlocked},
                          SaveField{"nextBaseLevel", &GunData::nextBaseLevel}, SaveField{"upgrades", &GunData::upgrades}};
    }
};

struct SkinData {
    std::vector<int> rareSkinsUnlock;  // per common skin: 1 = unlocked
    std::vector<int> epicSkinsUnlock;
    bool isEpicSkin = false;
    int selectedSkinNo = 0;
    static constexpr auto fields() {
        return std::tuple{SaveField{"rareSkinsUnlock", &SkinData::rareSkinsUnlock},
                          SaveField{"epicSkinsUnlock", &SkinData::epicSkinsUnlock},
                          SaveField{"isEpicSkin", &SkinData::isEpicSkin}, SaveField{"selectedSkinNo", &SkinData::selectedSkinNo}};
    }
};

struct CardsData {
    std::vector<int> currentRocketCards;
    std::vector<int> currentPlaneCards;
    std::vector<int> currentGunCards;
    int firstTimeUnlocked = 0;
    static constexpr auto fields() {
        return std::tuple{SaveField{"currentRocketCards", &CardsData::currentRocketCards},
                          SaveField{"currentPlaneCards", &CardsData::currentPlaneCards},
                          SaveField{"currentGunCards", &CardsData::currentGunCards},
                          SaveField{"firstTimeUnlocked", &CardsData::firstTimeUnlocked}};
    }
};

struct LootBoxClass {
    int StarsLevel = 0;      // loot boxes earned so far
    int currentStars = 0;    // towards the next one
    int NextStarsCount = 0;  // needed for the next one
    static constexpr auto fields() {
        return std::tuple{SaveField{"StarsLevel", &LootBoxClass::StarsLevel},
                          SaveField{"currentStars", &LootBoxClass::currentStars},
                          SaveField{"NextStarsCount", &LootBoxClass::NextStarsCount}};
    }
};

struct IndicatorsClass {
    bool isNewItem = false;
    bool isItemUpgrade = false;
    static constexpr auto fields() {
        return std::tuple{SaveField{"isNewItem", &IndicatorsClass::isNewItem},
                          SaveField{"isItemUpgrade", &IndicatorsClass::isItemUpgrade}};
    }
};

template <class R>
eng::Json recordJson(const R& record) {
    eng::Json j = eng::Json::object();
    std::apply([&](auto... f) { ((j[f.name] = record.*(f.member)), ...); }, R::fields());
    return j;
}

// The file text: compact, no white space, members in declaration order.
template <class R>
std::string recordText(const R& record) {
    return recordJson(record).dump();
}

// Overwrites `record` with the members `j` holds and leaves the others; with `requireAll`
// a missing member is a problem too. Nothing changes unless the whole object fits.
// Gives the problem, or nothing when it was read.
template <class R>
std::optional<std::string> readRecord(const eng::Json& j, R& record, bool requireAll) {
    if (!j.is_object()) return std::string("not a JSON object");
    R read = record;
    std::optional<std::string> problem;
    auto one = [&](auto f) {
        if (problem) return;
        auto it = j.find(f.name);
        if (it == j.end()) {
            if (requireAll) problem = std::string("missing member \"") + f.name + "\"";
            return;
        }
        std::string error;
        if (!eng::readMember(j, f.name, read.*(f.member), error)) problem = error;
    };
    std::apply([&](auto... f) { (one(f), ...); }, R::fields());
    if (problem) return problem;
    record = std::move(read);
    return std::nullopt;
}

// Lists in `record` shorter than in `reference` get zeros appended; longer ones are kept.
template <class R>
void padLists(R& record, const R& reference) {
    auto one = [&](auto f) {
        if constexpr (std::is_same_v<std::remove_reference_t<decltype(record.*(f.member))>, std::vector<int>>) {
            auto& list = record.*(f.member);
            const auto& want = reference.*(f.member);
            if (list.size() < want.size()) list.resize(want.size(), 0);
        }
    };
    std::apply([&](auto... f) { (one(f), ...); }, R::fields());
}
