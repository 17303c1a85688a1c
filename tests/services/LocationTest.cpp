/*
 * Covers how Location parses an answer, which addresses may receive the access key, and one whole
 * request against a loopback server. Settings and the last info are static and outlive a test, so
 * tests set them before GetLocationInfo and clear the settings at the end. The answer arrives
 * while the world runs, so the last test waits for info.address to fill.
 */
#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include "engine/net/Http.h"
#include "game/services/util/Location.h"
#include "services/LoopbackServer.h"
#include "services/ServicesWorld.h"

namespace {

// The coordinates are quoted strings while city_code and status are bare numbers, and the record
// keeps that difference.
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

TEST(Location, TheKeyGoesOnlyOverHttpsOrToThisMachine) {
    struct Case {
        const char* url;
        bool safe;
    };
    const Case cases[] = {
        {"https://api.example", true},
        {"HTTPS://api.example/x", true},
        {"http://127.0.0.1:8080/", true},
        {"http://localhost/", true},
        {"http://[::1]:9/", true},
        {"http://api.example", false},
        {"http://127.0.0.1.example/", false},
        {"http://localhost@api.example/", false},
        {"ftp://127.0.0.1/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::safeForSecrets(c.url), c.safe) << c.url;

    testing_support::ServicesWorld world;
    Location::settings = {"http://api.example", "SECRET-KEY", "bd09ll"};
    Location::GetLocationInfo();
    EXPECT_TRUE(world.log->contains("is not https; the access key is not sent"));
    auto* http = world.engine.findModule<eng::HttpClient>();
    // Either no client module was ever created or it has nothing in flight; both mean that no
    // request left.
    EXPECT_TRUE(!http || http->activeCount() == 0);
    Location::settings = {};
}

#ifdef SKYSWARM_HAVE_HTTPLIB

TEST(Location, TheKeyTravelsInTheQueryButNeverIntoTheLog) {
    testing_support::ServicesWorld world;
    // At debug level too, where the HTTP client logs every request's address.
    const spdlog::level::level_enum before = spdlog::default_logger()->level();
    // The default logger is shared by the whole process, so its level is put back at the end.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    std::string askedKey, askedCoor;
    testing_support::LoopbackServer server([&](httplib::Server& s, testing_support::LoopbackServer&) {
        s.Get("/location/ip", [&](const httplib::Request& q, httplib::Response& r) {
            askedKey = q.get_param_value("ak");
            askedCoor = q.get_param_value("coor");
            r.set_content(kAnswer, "application/json");
        });
    });
    // An unescaped '+' in a query is read as a space, so the key arrives whole only if it was
    // escaped.
    Location::settings = {server.url("/"), "SECRET-KEY+1", "bd09ll"};
    // An address left by an earlier test would end the wait below at once.
    Location::info = {};
    Location::GetLocationInfo();
    ASSERT_TRUE(world.runUntil([] { return !Location::info.address.empty(); }));
    EXPECT_EQ(askedKey, "SECRET-KEY+1");
    EXPECT_EQ(askedCoor, "bd09ll");
    EXPECT_TRUE(world.log->contains("GetLocationInfo response: status 200, "));
    for (const auto& line : world.log->lines()) {
        // Looks for the start of the key only, so a copy with its '+' escaped is caught too.
        EXPECT_EQ(line.find("SECRET"), std::string::npos) << line;
        EXPECT_EQ(line.find("深圳"), std::string::npos) << line;  // nor where the player is
    }
    EXPECT_TRUE(world.log->contains("http: GET "));  // the debug lines were there to check
    spdlog::default_logger()->set_level(before);
    Location::settings = {};
}

#else

TEST(LocationLoopback, NeedsTheTestServer) { GTEST_SKIP() << SKYSWARM_NO_LOOPBACK_SERVER; }

#endif

}  // namespace
