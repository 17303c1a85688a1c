/*
 * Exercises the saved preferences, atomic file writes, path checks and content loading, with a
 * fresh temporary folder for each test. The crash tests share one pattern: a writer is killed in
 * the middle of its work, then the test reads the same file and checks what is left. They hold the
 * store to two promises: a write that has returned is durable, and a group of writes lands whole
 * or not at all. The store observer is set through a free function rather than per store, so the
 * test that installs one also has to remove it.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <thread>

#include "common/KilledWriter.h"
#include "common/TempDir.h"
#include "engine/content/Content.h"
#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreObserver.h"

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
        // Opened while prefs still holds the same file, so the value has to come from the database
        // and not from the first object's memory.
        Prefs reopened(dir / "prefs.db");
        EXPECT_EQ(reopened.getInt("cashPref"), 250);
        reopened.deleteAll();
        EXPECT_TRUE(reopened.keys().empty());
    }
}

TEST(Prefs, NaNIsNeverStored) {
    TempDir dir;
    Prefs prefs(dir / "prefs.db");
    prefs.setFloat("volume", 0.5f);
    // SQLite turns a NaN into NULL, so it could not be read back as a number. The write is dropped
    // instead: an existing key keeps its 0.5, and a key that was never set stays absent.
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
        // A second, raw connection changes the rows behind the open prefs. The reads below must
        // show these values, so a copy remembered from the set calls would fail the test.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "prefs.db").string().c_str(), &db), SQLITE_OK);
        // 8589934592 is 2^33, whose low 32 bits are all zero, so plain truncation to an int would
        // give 0 instead of the largest int. 9e999 is too large for a double and is stored as
        // infinity.
        sqlite3_exec(db,
                     "UPDATE prefs SET ival = 8589934592 WHERE key = 'big';"
                     "UPDATE prefs SET fval = -1e300 WHERE key = 'huge';"
                     "UPDATE prefs SET fval = 9e999 WHERE key = 'infinite'",
                     nullptr, nullptr, nullptr);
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
    // The loop has no end of its own; only the kill stops it. A number is reported after its
    // setInt has returned, so each reported number stands for a completed write.
    const int last = testing_support::killAfterReports(300, [&](const testing_support::ReportStep& report) {
        Prefs prefs(file);
        for (int i = 1;; ++i) {
            prefs.setInt("k" + std::to_string(i), i);
            report(i);
        }
    });
    ASSERT_GE(last, 300);
    Prefs prefs(file);
    // Checks up to the last reported write, not just the 300 asked for. A write made after the
    // last report may or may not be there, so it is not checked.
    for (int i = 1; i <= last; ++i) ASSERT_EQ(prefs.getInt("k" + std::to_string(i), -1), i) << "lost write " << i;
}

TEST(Prefs, AKilledTransactionKeepsAllOfItsWritesOrNone) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    { Prefs create(file); }
    // A kill lands between the two writes about every other time; a dozen kills make a miss unlikely.
    for (int round = 0; round < 12; ++round) {
        const int reported = testing_support::killAfterReports(50, [&](const testing_support::ReportStep& report) {
            Prefs prefs(file);
            // Each round carries on from the mark the killed writer before it left behind, so the
            // numbers keep rising across rounds.
            for (int i = prefs.getInt("mark") + 1;; ++i) {
                prefs.transaction([&] {
                    prefs.setInt("mark", i);
                    prefs.setInt("bricks", 100 * i);
                });
                report(i);
            }
        });
        Prefs prefs(file);
        const int mark = prefs.getInt("mark", -1);
        // The mark may be higher than the last report, because the kill can land after a commit
        // but before its report. It may never be lower.
        ASSERT_GE(mark, reported) << "round " << round;
        // The two values must come from the same transaction. With mark 57, bricks must be 5700;
        // 5600 would mean that only the first write was kept.
        ASSERT_EQ(prefs.getInt("bricks", -1), 100 * mark) << "round " << round;
    }
}

TEST(Prefs, ATransactionIsJournaledAsOneCommitAndAThrowInsideItKeepsNothing) {
    // Flattens the observer's calls into one list of strings, so that a single comparison checks
    // both their content and their order.
    struct Recorder : StoreObserver {
        std::vector<std::string> seen;
        void intent(const DurableWrite& w) override { seen.push_back("intent " + std::string(w.target)); }
        void committed(const DurableWrite& w) override {
            seen.push_back("committed " + std::string(w.target) + "=" + std::to_string(w.intValue));
        }
        void step(WriteStep s) override { seen.push_back(std::string(toString(s))); }
    } recorder;
    TempDir dir;
    Prefs prefs(dir / "prefs.db");
    prefs.setInt("bricks", 5);
    // Installed after bricks was set to 5, so that write is not in the list. The observer is a
    // pointer to a local and has to be cleared before the recorder goes out of scope.
    setStoreObserver(&recorder);
    prefs.transaction([&] {
        prefs.setInt("mark", 1);
        prefs.setInt("bricks", 205);
    });
    EXPECT_THROW(prefs.transaction([&] {
        prefs.setInt("mark", 2);
        throw std::runtime_error("no");
    }),
                 std::runtime_error);
    setStoreObserver(nullptr);
    // Both intents come before the single commit, and the committed lines follow only once it is
    // done. The transaction that threw leaves a lone intent, with no commit step after it.
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"intent mark", "intent bricks", "before-commit", "after-commit",
                                                       "committed mark=1", "committed bricks=205", "intent mark"}));
    EXPECT_EQ(prefs.getInt("mark"), 1);
    EXPECT_EQ(prefs.getInt("bricks"), 205);
}

TEST(Files, AnInterruptedAtomicWriteLeavesTheOldFileWhole) {
    TempDir dir;
    const auto file = dir / "RocketData.json";
    ASSERT_TRUE(files::writeAtomic(file, "{\"old\":true}"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        files::writeAtomic(file, std::string(400u << 20, 'x'));  // long enough to be caught mid-way
        // _exit skips the exit handlers and stream buffers copied from the parent, and keeps the
        // child from returning into the test runner.
        _exit(0);
    }
    // Polls for the temporary file, up to 2000 times with a pause of 1 ms. Seeing it proves that
    // the write had begun; without that, finding the old text intact would prove nothing.
    bool sawTemp = false;
    for (int i = 0; i < 2000 && !sawTemp; ++i) {
        for (auto& e : std::filesystem::directory_iterator(dir.path()))
            if (e.path().filename().string().find(".tmp") != std::string::npos) sawTemp = true;
        if (!sawTemp) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    kill(child, SIGKILL);
    // Waits until the child is really gone, so nothing can still be writing when the file is read.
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
    // Returns the text of a ContentError, or "no error" if nothing was thrown. Any other exception
    // type escapes and fails the test.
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
    // The stored value 1 is used as an index into 1 entry, where only 0 is valid. The path in the
    // message names the member that held the index.
    EXPECT_EQ(message([&] { level["rings"][0].index("type", 1); }),
              "content/level.json at /rings/0/type: index 1 is outside the 1 entries it selects from");
    EXPECT_EQ(message([&] { content.load("nothing.json"); }), "content/nothing.json: file is missing");
    EXPECT_NE(message([&] { content.load("torn.json"); }).find("content/torn.json: not valid JSON"), std::string::npos);
    // Supplies content for a name with no file on disk. The load that failed above must not be
    // remembered, since the same name now has to succeed.
    content.replace("nothing.json", Json::parse(R"({"a": 1})"));
    EXPECT_EQ(content.load("nothing.json")["a"].asInt(), 1);
}
