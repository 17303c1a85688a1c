#include <gtest/gtest.h>

#include "game/services/util/Location.h"
#include "services/LoopbackServer.h"
#include "services/ServicesWorld.h"

namespace {

const char* kAnswer = R"({"address":"CN|广东|深圳","content":{"address":"广东省深圳市",
  "address_detail":{"city":"深圳市","city_code":340,"district":"","province":"广东省","street":"","street_number":""},
  "point":{"x":"114.0","y":"22.5"}},"status":0})";

TEST(Location, AnAnswerIsParsedIntoTheInfoRecord) {
    Location::LocationInfo info;
    ASSERT_TRUE(Location::Parse(kAnswer, info));
    EXPECT_EQ(info.address, "CN|广东|深圳");
    EXPECT_EQ(info.content.address_detail.city, "深圳市");
    EXPECT_EQ(info.content.address_detail.city_code, 340);
    EXPECT_EQ(info.content.point.y, "22.5");
    EXPECT_EQ(info.status, 0);
    EXPECT_FALSE(Location::Parse("<html>", info));
    EXPECT_EQ(info.address, "CN|广东|深圳");  // a bad answer leaves the last good one
}

#ifdef SKYSWARM_HAVE_HTTPLIB

TEST(Location, TheKeyTravelsInTheQueryButNeverIntoTheLog) {
    testing_support::ServicesWorld world;
    std::string askedKey, askedCoor;
    testing_support::LoopbackServer server([&](httplib::Server& s, testing_support::LoopbackServer&) {
        s.Get("/location/ip", [&](const httplib::Request& q, httplib::Response& r) {
            askedKey = q.get_param_value("ak");
            askedCoor = q.get_param_value("coor");
            r.set_content(kAnswer, "application/json");
        });
    });
    Location::settings = {server.url("/"), "SECRET-KEY+1", "bd09ll"};
    Location::info = {};
    Location::GetLocationInfo();
    ASSERT_TRUE(world.runUntil([] { return !Location::info.address.empty(); }));
    EXPECT_EQ(askedKey, "SECRET-KEY+1");
    EXPECT_EQ(askedCoor, "bd09ll");
    EXPECT_TRUE(world.log->contains("GetLocationInfo response: "));
    for (const auto& line : world.log->lines()) EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
    Location::settings = {};
}

#else

TEST(LocationLoopback, NeedsTheTestServer) { GTEST_SKIP() << SKYSWARM_NO_LOOPBACK_SERVER; }

#endif

}  // namespace
