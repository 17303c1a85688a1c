// The sprite table: how the window draws a sprite the content ships no picture for.
#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "engine/content/Content.h"
#include "engine/ui/SpriteTable.h"

using namespace eng;

namespace {
// The folder and the Content end with this call, so the tests use the returned table after both
// are gone.
SpriteTable tableOf(const char* json) {
    testing_support::TempDir dir;
    Content content(dir.path());
    content.replace(SpriteTable::kFile, Json::parse(json));
    return SpriteTable::load(content);
}
}  // namespace

TEST(SpriteTable, AnExactNameBeatsAPatternAndALongerPatternAShorterOne) {
    const SpriteTable t = tableOf(R"({"sprites": {
        "rocket_*": {"shape": "circle", "color": [1, 1, 1]},
        "rocket_1_*": {"shape": "circle", "color": [0, 0, 1]},
        "rocket_1_3": {"shape": "rounded", "color": [1, 0, 0, 0.5]},
        "star": {"shape": "star"},
        "boss_*": {"shape": "boss"}}})");
    // This name fits both rocket patterns as well as its own entry, and the exact entry wins.
    EXPECT_EQ(t.look("rocket_1_3").shape, SpriteShape::Rounded);
    EXPECT_EQ(t.look("boss_2").shape, SpriteShape::Boss);
    EXPECT_EQ(t.look("star").shape, SpriteShape::Star);
    EXPECT_EQ(t.look("rocket_1_3").color, (Color{1, 0, 0, 0.5f}));
    // Both patterns fit here and the longer one gives blue; its three-number colour gets an alpha
    // of 1.
    EXPECT_EQ(t.look("rocket_1_0").color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(t.look("rocket_5_0").color, (Color{1, 1, 1, 1}));
    // Unknown: a plain white rectangle, so the image's own colour is what shows.
    EXPECT_EQ(t.look("bar").shape, SpriteShape::Rect);
    EXPECT_EQ(t.look("bar").color, (Color{1, 1, 1, 1}));
}

TEST(SpriteTable, AMalformedEntryIsAContentErrorAndNoFileAnEmptyTable) {
    // Refused in turn: an unknown shape, a colour part above 1, and a pattern with nothing before
    // its star.
    EXPECT_THROW(tableOf(R"({"sprites": {"a": {"shape": "hexagon"}}})"), ContentError);
    EXPECT_THROW(tableOf(R"({"sprites": {"a": {"color": [2, 0, 0]}}})"), ContentError);
    EXPECT_THROW(tableOf(R"({"sprites": {"*": {}}})"), ContentError);
    testing_support::TempDir dir;
    Content empty(dir.path());
    // The folder holds no sprite file, which must give a table of size 0 and not an exception.
    EXPECT_EQ(SpriteTable::load(empty).size(), 0u);
}
