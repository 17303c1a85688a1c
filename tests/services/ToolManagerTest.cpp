/*
 * Checks ToolManager in two ways. The text helpers are called as static functions and compared
 * with fixed results, with no set-up. The SDK calls and HTTP requests go through
 * ToolManager::inst() while a ServicesWorld is alive: it records the native calls, holds the log
 * and runs the frames a request needs to reach its callback. The HTTP test also needs httplib for
 * its loopback server, so it is compiled only where that is available.
 */
#include <gtest/gtest.h>

#include "game/services/bridge/ToolManager.h"
#include "services/LoopbackServer.h"
#include "services/ServicesWorld.h"

namespace {

TEST(ToolText, DigestBase64AndAesMatchTheirStandards) {
    EXPECT_EQ(ToolManager::Md5(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(ToolManager::Md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(ToolManager::Base64Encode("hello"), "aGVsbG8=");
    EXPECT_EQ(ToolManager::Base64Decode("aGVsbG8="), "hello");
    // Text outside the Base64 alphabet gives an empty string, not the part that could be decoded.
    EXPECT_EQ(ToolManager::Base64Decode("not base64!"), "");
    const std::string key = "0123456789abcdef", iv = "fedcba9876543210";
    const std::string cipher = ToolManager::AesEncrypt("cloud save", key, iv);
    EXPECT_EQ(ToolManager::Base64Decode(cipher).size(), 16u);  // one padded block
    EXPECT_EQ(ToolManager::AesDecrypt(cipher, key, iv), "cloud save");
    EXPECT_EQ(ToolManager::AesEncrypt("x", "short", iv), "");
    // Decrypting with a wrong key can by chance end in valid padding, so the test asks just that
    // the plain text is gone; garbage and an empty result both pass.
    EXPECT_EQ(ToolManager::AesDecrypt(cipher, "0123456789abcdeX", iv).find("cloud"), std::string::npos);
}

TEST(ToolText, DictionariesSignaturesAndRandomText) {
    const StringDict d = {{"b", "2"}, {"a", "1"}, {"c", ""}};
    EXPECT_EQ(ToolManager::DicToString(d), "a=1&b=2&c=");
    // The pair with no name and the piece with no equals sign are dropped without spoiling the two
    // good pairs.
    EXPECT_EQ(ToolManager::StringToDic("a=1&b=2&=x&broken"), (StringDict{{"a", "1"}, {"b", "2"}}));
    // The empty c is kept by DicToString above but left out of the signed text, where the key
    // follows as the last pair.
    EXPECT_EQ(ToolManager::GenSign("K", d), ToolManager::Md5("a=1&b=2&key=K"));
    EXPECT_EQ(ToolManager::DictionaryToJson({{"a", "1"}}), R"({"a":"1"})");
    EXPECT_TRUE(ToolManager::IsJson(R"({"a":1})"));
    EXPECT_FALSE(ToolManager::IsJson("[1]"));
    EXPECT_FALSE(ToolManager::IsJson("{"));
    const std::string r = ToolManager::GetRandomString(32);
    EXPECT_EQ(r.size(), 32u);
    EXPECT_EQ(r.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    EXPECT_EQ(ToolManager::GetRandomString(-3), "");
}

TEST(ToolManagerSdk, TheToolsReachTheirNativeMethods) {
    testing_support::ServicesWorld world;
    ToolManager* tools = ToolManager::inst();
    tools->ShowToast("hi");
    tools->ShockPhoneTime(250);
    tools->ApplicationExit();
    EXPECT_EQ(world.sdk->toasts().back(), "hi");
    EXPECT_EQ(world.sdk->recentCalls()[1].method, "shockPhoneTime");
    EXPECT_EQ(world.sdk->recentCalls()[1].args, std::vector<std::string>{"250"});
    EXPECT_TRUE(world.sdk->exitRequested());
}

#ifdef SKYSWARM_HAVE_HTTPLIB
TEST(ToolManagerSdk, HttpRequestPostsAndCallsBackOnce) {
    testing_support::ServicesWorld world;
    testing_support::LoopbackServer server([](httplib::Server& s, testing_support::LoopbackServer& self) {
        s.Post("/empty", [&self](const httplib::Request& q, httplib::Response& r) {
            self.note(q);
            r.status = 200;
        });
        s.Post("/postLittleGameData", [&self](const httplib::Request& q, httplib::Response& r) {
            self.note(q);
            r.set_content("stored", "text/plain");
        });
    });
    int successes = 0, errors = 0;
    std::string got = "unset";
    auto onSuccess = [&](const std::string& t) {
        ++successes;
        got = t;
    };
    auto onError = [&](const std::string& t) {
        ++errors;
        got = t;
    };
    ToolManager::inst()->HttpRequest(server.url("/empty?token=SECRET"), "card=1234", onSuccess, onError);
    ASSERT_TRUE(world.runUntil([&] { return successes + errors > 0; }));
    // Five more frames give a second error callback time to show up; the count would then be 2.
    world.engine.run(5);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(got, "");  // 200 without a body is not a success
    EXPECT_FALSE(world.log->contains("SECRET"));
    EXPECT_FALSE(world.log->contains("card=1234"));

    ToolManager::inst()->HttpRequest(server.url("/postLittleGameData"), "x", onSuccess, onError);
    ASSERT_TRUE(world.runUntil([&] { return successes > 0; }));
    EXPECT_EQ(got, "stored");
    // back() is the second request and front() the first: the two go to different paths and carry
    // different content types.
    EXPECT_EQ(server.seen().back().contentType, "application/octet-stream");
    EXPECT_EQ(server.seen().front().contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(server.seen().front().body, "card=1234");
}
#endif

}  // namespace
