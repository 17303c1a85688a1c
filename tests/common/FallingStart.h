#pragma once
// The first run layout made to start falling (no drop group), for tests of the falling start.
#include "engine/content/Content.h"
#include "engine/store/Files.h"

namespace testing_support {

inline void makeFirstLayoutStartFalling(eng::Content& content) {
    eng::Json layout = eng::Json::parse(eng::files::readText(content.root() / "run/levels/run01.json").value());
    layout["StartRocket"] = true;
    layout.erase("BombDropNo");
    content.replace("run/levels/run01.json", layout);
}

}  // namespace testing_support
