#pragma once
// The base names of the seven armory save files, one per record.
#include <string>
#include <vector>

namespace eng {
class ContentNode;
}

struct SavingNameSO {
    std::string RocketSaveName;
    std::string PlaneSaveName;
    std::string GunSaveName;
    std::string skinSaveName;
    std::string cardSaveName;
    std::string lootSaveName;
    std::string indicatorSaveName;

    std::vector<std::string> all() const {
        return {RocketSaveName, PlaneSaveName, GunSaveName, skinSaveName, cardSaveName, lootSaveName, indicatorSaveName};
    }
    bool isSaveName(const std::string& name) const;

    // Names must be plain and distinct, so every save stays in the data folder and no two
    // records share a file.
    static SavingNameSO fromContent(const eng::ContentNode& node);
};
