/*
 * Checks how a word list is split into entries, how names are matched against it, and that the
 * game's content folder supplies a list. The set of words is static, so the fixture empties it
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "game/services/util/ForbiddenWords.h"

namespace {

struct Words : ::testing::Test {
    void SetUp() override { ForbiddenWords::words.clear(); }
    void TearDown() override { ForbiddenWords::words.clear(); }
};

TEST_F(Words, LinesSplitAtTheIdeographicCommaLoseTheirWhiteSpace) {
    // The literals are cut after each escape because a hex escape takes in as many hex digits as
    // follow: without the cut, the "d" of "d e" would join \x81. Only a line that starts with "--"
    // is a comment.
    ForbiddenWords::LoadText(
        "abc\xE3\x80\x81"
        "d e\r\n"
        "-- a comment line\n"
        "\n"
        "\xE3\x80\x80"
        "坏\t词\xE3\x80\x81\xE3\x80\x81 \n"
        "  --not a comment\n");
    EXPECT_EQ(ForbiddenWords::words, (std::set<std::string>{"abc", "de", "坏词", "--notacomment"}));
}

TEST_F(Words, AWordIsForbiddenWhenAnEntryOccursInItIgnoringCaseAndSpaces) {
    ForbiddenWords::LoadText("abc\xE3\x80\x81坏词\n");
    struct Case {
        const char* name;
        bool forbidden;
    };
    const Case cases[] = {{"xxABCyy", true}, {"a B c", true},   {"ab", false},  {"", false},
                          {"   ", false},    {"好坏 词", true}, {"坏人", false}};
    for (const Case& c : cases) EXPECT_EQ(ForbiddenWords::isForbidden(c.name), c.forbidden) << c.name;
    EXPECT_EQ(ForbiddenWords::CheckedName("myAbc", "玩家"), "玩家");
    EXPECT_EQ(ForbiddenWords::CheckedName("pilot", "玩家"), "pilot");
}

TEST_F(Words, TheShippedListLoadsFromTheContentFolder) {
    // No LoadText call here: the list comes with the world.
    testing_support::TestWorld world;
    EXPECT_TRUE(ForbiddenWords::isForbidden("the Admin"));
    EXPECT_TRUE(ForbiddenWords::isForbidden("我是管理员"));
    EXPECT_FALSE(ForbiddenWords::isForbidden("Skyswarm pilot"));
    EXPECT_FALSE(ForbiddenWords::words.empty());
}

}  // namespace
