#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

#include "common/TempDir.h"
#include "engine/content/Content.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"

using namespace eng;
using testing_support::TempDir;

TEST(Prefs, ReadsDefaultsAndKeepsTypes) {
    TempDir dir;
    Prefs prefs(dir / "prefs.db");
    EXPECT_EQ(prefs.getInt("cashPref", 15), 15);
    prefs.setInt("cashPref", 250);
    prefs.setFloat("volume", 0.5f);
    prefs.setString("name", "玩家");
    EXPECT_EQ(prefs.getInt("cashPref"), 250);
    EXPECT_EQ(prefs.getFloat("volume"), 0.5f);
    EXPECT_EQ(prefs.getString("name"), "玩家");
    EXPECT_EQ(prefs.getInt("volume", -1), -1);  // another type reads as the default
    EXPECT_TRUE(prefs.hasKey("name"));
    prefs.deleteKey("name");
    EXPECT_FALSE(prefs.hasKey("name"));
    prefs.save();
    {
        Prefs reopened(dir / "prefs.db");
        EXPECT_EQ(reopened.getInt("cashPref"), 250);
        reopened.deleteAll();
        EXPECT_TRUE(reopened.keys().empty());
    }
}

TEST(Prefs, AFileThatIsNoStoreIsRefusedAndNaNIsNeverStored) {
    TempDir dir;
    {
        std::ofstream junk(dir / "junk.db");
        for (int i = 0; i < 200; ++i) junk << "not a database ";
    }
    // The failed open leaves nothing behind: the leak check of the sanitizer build sees to that.
    EXPECT_THROW(Prefs(dir / "junk.db"), std::runtime_error);

    Prefs prefs(dir / "prefs.db");
    prefs.setFloat("volume", 0.5f);
    prefs.setFloat("volume", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(prefs.getFloat("volume", -1), 0.5f);
    prefs.setFloat("fresh", std::numeric_limits<float>::quiet_NaN());
    EXPECT_FALSE(prefs.hasKey("fresh"));
}

TEST(Prefs, ValuesWrittenPastAnIntOrAFloatByAnotherProgramReadClampedIntoRange) {
    TempDir dir;
    Prefs prefs(dir / "prefs.db");
    prefs.setInt("big", 1);
    prefs.setFloat("huge", 1);
    prefs.setFloat("infinite", 1);
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").string().c_str(), &db), SQLITE_OK);
        sqlite3_exec(db, "UPDATE prefs SET ival = 8589934592 WHERE key = 'big';"
                         "UPDATE prefs SET fval = -1e300 WHERE key = 'huge';"
                         "UPDATE prefs SET fval = 9e999 WHERE key = 'infinite'", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    EXPECT_EQ(prefs.getInt("big"), 2147483647);
    EXPECT_EQ(prefs.getFloat("huge"), -std::numeric_limits<float>::max());
    EXPECT_EQ(prefs.getFloat("infinite"), std::numeric_limits<float>::max());
}

TEST(Prefs, EveryCompletedWriteSurvivesAKilledWriter) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    { Prefs create(file); }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        Prefs prefs(file);
        for (int i = 0;; ++i) {
            prefs.setInt("k" + std::to_string(i), i);
            if (write(fds[1], &i, sizeof i) != sizeof i) _exit(1);
        }
    }
    close(fds[1]);
    int last = -1, got = 0;
    while (last < 300 && read(fds[0], &got, sizeof got) == sizeof got) last = got;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    while (read(fds[0], &got, sizeof got) == sizeof got) last = got;  // writes reported before the kill
    close(fds[0]);
    ASSERT_GE(last, 300);
    Prefs prefs(file);
    for (int i = 0; i <= last; ++i) ASSERT_EQ(prefs.getInt("k" + std::to_string(i), -1), i) << "lost write " << i;
}

TEST(Files, AnInterruptedAtomicWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const auto file = dir / "RocketData.json";
    ASSERT_TRUE(files::writeAtomic(file, "{\"old\":true}"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::writeAtomic(file, std::string(400u << 20, 'x'));  // long enough to be caught mid-way
        _exit(0);
    }
    bool sawTemp = false;
    for (int i = 0; i < 2000 && !sawTemp; ++i) {
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".tmp") != std::string::npos) sawTemp = true;
        if (!sawTemp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(sawTemp);
    EXPECT_EQ(files::readText(file).value_or(""), "{\"old\":true}");
}

TEST(Files, PathsStayInsideTheirFolder) {
    TempDir dir;
    EXPECT_TRUE(files::isInside(dir.path(), "saves/a.bin"));
    EXPECT_FALSE(files::isInside(dir.path(), "../escape.bin"));
    EXPECT_FALSE(files::isInside(dir.path(), "/etc/passwd"));
}

TEST(Content, BrokenContentGivesOneClearError) {
    TempDir dir;
    std::ofstream(dir / "level.json") << R"({"bgNo": "two", "rings": [{"type": 1}, {}]})";
    std::ofstream(dir / "torn.json") << R"({"bgNo": 1,)";
    Content content(dir.path());
    const ContentNode level = content.load("level.json");
    auto message = [&](auto fn) {
        try {
            fn();
        } catch (const ContentError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { level["bgNo"].asInt(); }), "content/level.json at /bgNo: expected a whole number, found a string");
    EXPECT_EQ(message([&] { level["rings"][1]["type"]; }), "content/level.json at /rings/1: missing member \"type\"");
    EXPECT_EQ(message([&] { level["rings"][0].index("type", 1); }),
              "content/level.json at /rings/0/type: index 1 is outside the 1 entries it selects from");
    EXPECT_EQ(message([&] { content.load("nothing.json"); }), "content/nothing.json: file is missing");
    EXPECT_NE(message([&] { content.load("torn.json"); }).find("content/torn.json: not valid JSON"), std::string::npos);
    content.replace("nothing.json", Json::parse(R"({"a": 1})"));
    EXPECT_EQ(content.load("nothing.json")["a"].asInt(), 1);
}
