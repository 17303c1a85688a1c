// The store and the saves under what a desktop does to them: a second copy of the game, values of
// another type written by hand, a damaged store, a disk that takes no more, a save that is no file.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>

#include "common/TempDir.h"
#include "engine/store/Files.h"
#include "engine/store/FolderLock.h"
#include "engine/store/Prefs.h"
#include "engine/store/SaveTrouble.h"

using namespace eng;
using testing_support::TempDir;

namespace {

void sql(const std::filesystem::path& file, const std::string& statements) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &err);
    const std::string msg = err ? err : "";
    sqlite3_free(err);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << msg;
}

struct Told {
    std::vector<std::pair<SaveTrouble, std::string>> seen;
    Told() {
        setSaveTroubleHandler([this](SaveTrouble t, const std::string& line) { seen.emplace_back(t, line); });
    }
    ~Told() { setSaveTroubleHandler(nullptr); }
};

}  // namespace

// A child process that takes the lock on `folder`: its status is 0 when it got it, 2 when refused.
// With `hold` it keeps it, says so through the pipe, and waits to be killed.
static pid_t lockInChild(const std::filesystem::path& folder, bool hold) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        try {
            FolderLock lock(folder);
            if (hold) {
                const char ready = 1;
                if (write(fds[1], &ready, 1) != 1) _exit(3);
                for (;;) pause();
            }
            _exit(0);
        } catch (const FolderInUse&) {
            _exit(2);
        }
    }
    close(fds[1]);
    char ready = 0;
    if (hold && read(fds[0], &ready, 1) != 1) return -1;
    close(fds[0]);
    return child;
}

static int statusOf(pid_t child) {
    int raw = 0;
    waitpid(child, &raw, 0);
    return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

TEST(FolderLock, OneProcessAtATimeHoldsADataFolderAndADeadOneLeavesItFree) {
    TempDir dir;
    // Another program's try at the lock file (a forked child would share this process's lock).
    auto othersTry = [&] {
        const std::string cmd = "flock -n -E 7 " + (dir / kFolderLockName).string() + " true";
        return WEXITSTATUS(std::system(cmd.c_str()));
    };
    {
        auto mine = std::make_unique<FolderLock>(dir.path());
        FolderLock again(dir.path());  // the lock is the process's: a second holder in it shares it
        EXPECT_EQ(othersTry(), 7);
        mine.reset();
        EXPECT_EQ(othersTry(), 7);
    }
    EXPECT_EQ(othersTry(), 0);  // both holders gone: free again
    EXPECT_EQ(statusOf(lockInChild(dir.path(), false)), 0);

    // A holder killed with SIGKILL never leaves the folder locked.
    const pid_t holder = lockInChild(dir.path(), true);
    ASSERT_GT(holder, 0);
    EXPECT_EQ(statusOf(lockInChild(dir.path(), false)), 2);
    std::string what;
    try {
        FolderLock refused(dir.path());
    } catch (const FolderInUse& e) {
        what = e.what();
    }
    EXPECT_EQ(what, "the data folder " + std::filesystem::weakly_canonical(dir.path()).string() +
                        " is in use by another copy of the game; close it first");
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    EXPECT_NO_THROW(FolderLock(dir.path()));
}

TEST(Prefs, AValueOfAnotherTypeIsConvertedWhenExactElseReadsAsTheDefault) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    { Prefs create(file); }
    // Rows as another program might write them: (key, declared type, ival, fval, sval).
    sql(file,
        "INSERT INTO prefs VALUES ('asText', 3, NULL, NULL, '5545');"
        "INSERT INTO prefs VALUES ('intAsText', 1, 'abc', NULL, NULL);"
        "INSERT INTO prefs VALUES ('asFloat', 2, NULL, 5545.0, NULL);"
        "INSERT INTO prefs VALUES ('halfFloat', 2, NULL, 5545.5, NULL);"
        "INSERT INTO prefs VALUES ('null', 1, NULL, NULL, NULL);"
        "INSERT INTO prefs VALUES ('blob', 1, x'0102', NULL, NULL);"
        "INSERT INTO prefs VALUES ('bigText', 3, NULL, NULL, '99999999999');"
        "INSERT INTO prefs VALUES ('oddType', 7, 12, NULL, NULL);"
        "INSERT INTO prefs VALUES ('floatText', 3, NULL, NULL, '0.25');"
        "INSERT INTO prefs VALUES ('intForFloat', 1, 3, NULL, NULL);"
        "INSERT INTO prefs VALUES ('badUtf8', 3, NULL, NULL, CAST(x'66ff6f' AS TEXT));"
        "INSERT INTO prefs VALUES (NULL, 1, 4, NULL, NULL);");
    Prefs prefs(file);
    const struct {
        const char* key;
        int expected;
    } ints[] = {{"asText", 5545}, {"intAsText", -1}, {"asFloat", 5545}, {"halfFloat", -1}, {"null", -1},
                {"blob", -1},     {"bigText", -1},   {"oddType", 12},   {"floatText", -1}, {"badUtf8", -1}};
    for (const auto& c : ints) EXPECT_EQ(prefs.getInt(c.key, -1), c.expected) << c.key;
    EXPECT_EQ(prefs.getFloat("floatText", -1), 0.25f);
    EXPECT_EQ(prefs.getFloat("intForFloat", -1), 3.0f);
    EXPECT_EQ(prefs.getFloat("asText", -1), 5545.0f);
    EXPECT_EQ(prefs.getString("asFloat", "d"), "d");
    EXPECT_EQ(prefs.getString("oddType", "d"), "12");
    EXPECT_EQ(prefs.getString("badUtf8"), "f\xffo");
    // The listing skips the row with no key; a value with nothing to show has no type.
    const auto keys = prefs.keys();
    EXPECT_EQ(keys.size(), 11u);
    EXPECT_FALSE(prefs.typeOf("null").has_value());
    EXPECT_TRUE(prefs.hasKey("null"));
    // A write puts the key right again.
    prefs.setInt("asText", 5546);
    EXPECT_EQ(prefs.getInt("asText"), 5546);
    EXPECT_EQ(prefs.typeOf("asText"), Prefs::Type::Int);
}

TEST(Prefs, ADamagedStoreIsMovedAsideAndANewPlayerStarts) {
    const struct {
        const char* name;
        std::function<void(const std::filesystem::path&)> damage;
        const char* problem;
    } cases[] = {
        {"not a database",
         [](const std::filesystem::path& f) {
             std::ofstream junk(f, std::ios::trunc);
             for (int i = 0; i < 400; ++i) junk << "not a database ";
         },
         "file is not a database"},
        {"malformed",
         [](const std::filesystem::path& f) {
             // The second page (the table's) overwritten with noise.
             std::fstream io(f, std::ios::in | std::ios::out | std::ios::binary);
             io.seekp(4096 + 8);
             for (int i = 0; i < 3000; ++i) io.put(static_cast<char>(i * 7 + 3));
         },
         nullptr},
        {"another schema",
         [](const std::filesystem::path& f) { sql(f, "DROP TABLE prefs; CREATE TABLE prefs (name TEXT, value TEXT)"); }, nullptr},
        {"table gone", [](const std::filesystem::path& f) { sql(f, "DROP TABLE prefs; CREATE TABLE other (x)"); },
         "its table is gone"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const auto file = dir / "prefs.db";
        {
            Prefs prefs(file);
            for (int i = 0; i < 60; ++i) prefs.setInt("k" + std::to_string(i), i);
            prefs.setInt("cashPref", 5545);
        }
        std::filesystem::remove(Prefs::backupOf(file));  // no good copy to fall back to
        sql(file, "PRAGMA wal_checkpoint(TRUNCATE)");
        c.damage(file);
        Told told;
        Prefs prefs(file);
        EXPECT_TRUE(prefs.keys().empty());
        EXPECT_EQ(prefs.getInt("cashPref"), 0);
        EXPECT_TRUE(files::exists(dir / "prefs.db.broken"));
        ASSERT_EQ(told.seen.size(), 1u);
        EXPECT_EQ(told.seen[0].first, SaveTrouble::StoreReset);
        EXPECT_EQ(told.seen[0].second.rfind("preferences store: prefs.db is damaged (", 0), 0u) << told.seen[0].second;
        if (c.problem) EXPECT_NE(told.seen[0].second.find(c.problem), std::string::npos) << told.seen[0].second;
        EXPECT_NE(told.seen[0].second.find("moved aside as prefs.db.broken, starting as a new player"), std::string::npos);
        // The new store works and keeps what it is given.
        prefs.setInt("cashPref", 7);
        EXPECT_EQ(prefs.getInt("cashPref"), 7);
    }
}

TEST(Prefs, ADamagedStoreGoesOnFromTheLastGoodCopy) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        Prefs prefs(file);
        prefs.setInt("cashPref", 5545);
        prefs.setString("name", "玩家");
    }  // closing keeps a copy
    sql(file, "DROP TABLE prefs");
    Told told;
    Prefs prefs(file);
    EXPECT_EQ(prefs.getInt("cashPref"), 5545);
    EXPECT_EQ(prefs.getString("name"), "玩家");
    EXPECT_TRUE(files::exists(dir / "prefs.db.broken"));
    ASSERT_EQ(told.seen.size(), 1u);
    EXPECT_EQ(told.seen[0].first, SaveTrouble::StoreRestored);
    EXPECT_EQ(told.seen[0].second,
              "preferences store: prefs.db is damaged (its table is gone); moved aside as prefs.db.broken, going on "
              "from the last good copy prefs.db.backup");
}

TEST(Prefs, AFullDiskKeepsPlayGoingInMemoryTellsOnceAndLeavesNoHalfTransaction) {
    TempDir dir;
    const auto file = dir / "prefs.db";
    {
        Prefs prefs(file);
        prefs.transaction([&] {
            prefs.setInt("mark", 1);
            prefs.setInt("bricks", 100);
        });
    }
    // In a child: the file size limit stands for a full disk (its signal ignored, as a full disk sends none).
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        signal(SIGXFSZ, SIG_IGN);
        int told = 0;
        setSaveTroubleHandler([&](SaveTrouble t, const std::string&) { told += t == SaveTrouble::NotSaving; });
        Prefs prefs(file);
        const struct rlimit limit { .rlim_cur = 24 * 1024, .rlim_max = RLIM_INFINITY };
        setrlimit(RLIMIT_FSIZE, &limit);
        int mark = 1;
        for (int i = 2; i <= 60; ++i) {
            prefs.transaction([&] {
                prefs.setInt("mark", i);
                prefs.setString("bricks", std::string(1000, 'b'));
                prefs.setInt("bricks", 100 * i);
            });
            mark = prefs.getInt("mark");
        }
        // [saving, what it reads, times told]
        const int out[3] = {prefs.saving() ? 1 : 0, mark, told};
        if (write(fds[1], out, sizeof out) != sizeof out) _exit(3);
        _exit(0);
    }
    close(fds[1]);
    int got[3] = {-1, -1, -1};
    ASSERT_EQ(read(fds[0], got, sizeof got), static_cast<ssize_t>(sizeof got));
    close(fds[0]);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(got[0], 0);   // it noticed
    EXPECT_EQ(got[1], 60);  // and played on with what it was given
    EXPECT_EQ(got[2], 1);   // told once
    Prefs prefs(file);
    const int mark = prefs.getInt("mark", -1);
    EXPECT_GE(mark, 1);
    EXPECT_LT(mark, 60);
    EXPECT_EQ(prefs.getInt("bricks", -1), 100 * mark);  // never half a transaction
}

TEST(Prefs, AStoreThatCannotBeMadePlaysOnInMemory) {
    TempDir dir;
    std::ofstream(dir / "notAFolder") << "x";
    Told told;
    Prefs prefs(dir / "notAFolder" / "prefs.db");
    prefs.setInt("levelNoPref", 4);
    EXPECT_EQ(prefs.getInt("levelNoPref"), 4);
    EXPECT_FALSE(prefs.saving());
    ASSERT_EQ(told.seen.size(), 1u);
    EXPECT_EQ(told.seen[0].first, SaveTrouble::NotSaving);
    EXPECT_NE(told.seen[0].second.find("progress is not being saved"), std::string::npos);
}

TEST(Files, ASavePathThatIsNoFileIsRefusedBeforeItIsOpened) {
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "fifo.json").c_str(), 0644), 0);
    std::filesystem::create_directories(dir / "folder.json");
    const struct { std::filesystem::path path; } cases[] = {{dir / "fifo.json"}, {dir / "folder.json"}, {"/dev/zero"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.string());
        // A FIFO opened for reading would wait for a writer forever: the read must come back at once.
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(files::readText(c.path).has_value());
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
        EXPECT_FALSE(files::isRegular(c.path));
    }
    EXPECT_FALSE(files::writeAtomic(dir / "fifo.json", "{}"));
    EXPECT_FALSE(files::writeAtomic(dir / "folder.json", "{}"));
    struct stat st {};
    ASSERT_EQ(stat((dir / "fifo.json").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST(Files, TemporariesOfACutWriteAreRemovedAndNothingElse) {
    TempDir dir;
    std::filesystem::create_directories(dir / "saves");
    for (const char* name : {".RocketData.json.tmp123456", "saves/.PlayerData.json.tmp7", "RocketData.json", ".hidden.tmp",
                             "notes.tmp1", ".a.json.tmp12x"})
        std::ofstream(dir / name) << "x";
    files::removeLeftoverTemporaries(dir.path());
    for (const char* gone : {".RocketData.json.tmp123456", "saves/.PlayerData.json.tmp7"})
        EXPECT_FALSE(files::exists(dir / gone)) << gone;
    for (const char* kept : {"RocketData.json", ".hidden.tmp", "notes.tmp1", ".a.json.tmp12x"})
        EXPECT_TRUE(files::exists(dir / kept)) << kept;
}

TEST(Files, AnAppendedLineIsWholeOrAbsentAndNeverGluedToATornOne) {
    TempDir dir;
    const auto file = dir / "analytics.jsonl";
    std::ofstream(file) << "{\"a\":1}\n{\"torn\":";  // a kill in the middle of a line
    ASSERT_TRUE(files::appendLine(file, "{\"b\":2}"));
    EXPECT_EQ(files::readText(file).value(), "{\"a\":1}\n{\"torn\":\n{\"b\":2}\n");
    // A line the disk takes only part of is taken back whole (in a child: the size limit is its own).
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const struct rlimit limit { .rlim_cur = 64, .rlim_max = RLIM_INFINITY };
        setrlimit(RLIMIT_FSIZE, &limit);
        _exit(files::appendLine(file, std::string(100, 'x')) ? 1 : 0);
    }
    int raw = 0;
    waitpid(child, &raw, 0);
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    EXPECT_EQ(files::readText(file).value(), "{\"a\":1}\n{\"torn\":\n{\"b\":2}\n");
}
