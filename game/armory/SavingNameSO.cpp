/*
 * Reads the save names from a content node and checks each one as it arrives, then answers whether
 * a given name is one of them.
 */
#include "game/armory/SavingNameSO.h"

#include <algorithm>

#include "engine/content/Content.h"

bool SavingNameSO::isSaveName(const std::string& name) const {
    // all() builds a new vector on each call, so both ends of the search must come from this one
    // copy.
    const auto names = all();
    return std::find(names.begin(), names.end(), name) != names.end();
}

SavingNameSO SavingNameSO::fromContent(const eng::ContentNode& node) {
    SavingNameSO s;
    std::vector<std::string> seen;
    auto read = [&](const char* key, std::string& into) {
        const auto n = node[key];
        into = n.asString();
        // Both slash kinds are refused, so "a/b" and "a\b" fail alike; "." and ".." name folders.
        if (into.empty() || into == "." || into == ".." || into.find_first_of("/\\") != std::string::npos ||
            into.find('\0') != std::string::npos)
            n.fail("a save name must be a plain file name, found \"" + into + "\"");
        // seen holds the names read so far, so of two equal names the later key is reported.
        if (std::find(seen.begin(), seen.end(), into) != seen.end())
            n.fail("\"" + into + "\" is already the name of another record");
        seen.push_back(into);
    };
    read("RocketSaveName", s.RocketSaveName);
    read("PlaneSaveName", s.PlaneSaveName);
    read("GunSaveName", s.GunSaveName);
    read("skinSaveName", s.skinSaveName);
    read("cardSaveName", s.cardSaveName);
    read("lootSaveName", s.lootSaveName);
    read("indicatorSaveName", s.indicatorSaveName);
    return s;
}
