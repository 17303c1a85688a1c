/*
 * Checks the JSON shape of the list and dictionary wrappers by writing them, comparing the exact
 * text and reading them back.
 */
#include <gtest/gtest.h>

#include "game/services/util/Serialization.h"

namespace {

TEST(Serialization, AListIsWrittenUnderTargetAndReadBack) {
    Serialization<int> list({3, 1, 2});
    const eng::Json j = list;
    EXPECT_EQ(j.dump(), R"({"target":[3,1,2]})");
    EXPECT_EQ(j.get<Serialization<int>>().ToList(), (std::vector<int>{3, 1, 2}));
}

TEST(Serialization, ADictionaryTravelsAsTwoListsAndIsRebuiltFromTheShorterOne) {
    Serialization<std::string, int> dict(std::map<std::string, int>{{"a", 1}, {"b", 2}});
    const eng::Json j = dict;
    EXPECT_EQ(j.dump(), R"({"keys":["a","b"],"values":[1,2]})");
    using Dict = Serialization<std::string, int>;
    EXPECT_EQ(j.get<Dict>().ToDictionary(), (std::map<std::string, int>{{"a", 1}, {"b", 2}}));

    const auto uneven = eng::Json::parse(R"({"keys":["x","y","z"],"values":[7,8]})").get<Dict>();
    // Keys and values are paired by position up to the shorter list: two values for three keys
    // leave "z" out.
    EXPECT_EQ(uneven.ToDictionary(), (std::map<std::string, int>{{"x", 7}, {"y", 8}}));
    // An object with neither list reads as an empty dictionary, not as an error.
    EXPECT_TRUE(eng::Json::object().get<Dict>().ToDictionary().empty());
}

}  // namespace
