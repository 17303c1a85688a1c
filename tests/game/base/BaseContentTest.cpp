#include <functional>

#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "game/base/MetaConfig.h"

using eng::Json;

namespace {

// Content a builder would index unchecked is refused where it is, by file and JSON path.
void expectRefused(const char* file, const char* what, const std::function<void(Json&)>& breakIt, const char* path,
                   const std::function<void(eng::Content&)>& load) {
    testing_support::TestWorld w;
    Json j = w.content.load(file).json();
    breakIt(j);
    w.content.replace(file, j);
    try {
        load(w.content);
        ADD_FAILURE() << what << " was accepted";
    } catch (const eng::ContentError& e) {
        EXPECT_EQ(e.jsonPath(), path) << what << ": " << e.what();
    }
}

}  // namespace

TEST(BaseContent, TheOpponentListsAreShippedAndChecked) {
    testing_support::TestWorld w;
    const MetaConfig c = MetaConfig::load(w.content);
    EXPECT_GE(c.enemyNames.size(), 30u);
    EXPECT_EQ(c.enemyFlags.size(), 12u);

    struct Case {
        const char* what;
        std::function<void(Json&)> breakIt;
        const char* path;
    };
    const Case cases[] = {
        {"no names", [](Json& j) { j["enemyNames"] = Json::array(); }, "/enemyNames"},
        {"a blank name", [](Json& j) { j["enemyNames"][4] = ""; }, "/enemyNames/4"},
        {"a name twice", [](Json& j) { j["enemyNames"][5] = j["enemyNames"][0]; }, "/enemyNames/5"},
        {"no flags", [](Json& j) { j.erase("enemyFlags"); }, "/"},
        {"a flag that is no text", [](Json& j) { j["enemyFlags"][2] = 7; }, "/enemyFlags/2"},
    };
    for (const Case& c : cases)
        expectRefused(MetaConfig::kFile, c.what, c.breakIt, c.path, [](eng::Content& k) { MetaConfig::load(k); });
}
