#pragma once
// One card of the armory grid. For now it carries the item categories, which index the armory's
// per-category arrays and save records.
#include "engine/core/Component.h"

class ArmoryItem : public eng::Component {
    ENG_COMPONENT(ArmoryItem)
public:
    enum ItemList { Bomb = 0, Plane = 1, Gun = 2 };
    static constexpr int kCategoryCount = 3;

    // The category's enumeration name, as analytics texts use it; empty for any other number.
    static const char* categoryName(int category) {
        switch (category) {
            case Bomb: return "Bomb";
            case Plane: return "Plane";
            case Gun: return "Gun";
            default: return "";
        }
    }
};
