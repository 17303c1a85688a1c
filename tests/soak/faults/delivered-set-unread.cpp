// A planted fault: the store never finds the mark of a once-only grant (the starting bricks'
// "baseUnlockedcheckPref"), so every start delivers it again. The soak must report it as
// delivered twice.
#include "engine/store/Prefs.h"

namespace eng {

std::optional<Prefs::Row> Prefs::read(const std::string& key) const {
    if (key == "baseUnlockedcheckPref") return std::nullopt;
    return lookup(key);
}

}  // namespace eng
