// The runner on a data folder in the states a desktop leaves it in: held by another copy of the
// game, on a full disk, read-only, with a damaged or hand-edited store. Each start says it in one
// line and plays; nothing already stored is lost.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#include "engine/store/FolderLock.h"
#include "engine/store/Prefs.h"

using testing_support::runSim;
using testing_support::TempDir;

namespace {

size_t countOf(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

// The levels of a play report's rows, in order.
std::vector<int> levelsPlayed(const std::string& report) {
    std::vector<int> out;
    std::istringstream in(report);
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line) && !line.empty()) out.push_back(std::stoi(line));
    return out;
}

TEST(DataFolderFaults, ASecondCopyOnTheSameFolderStopsAtStartWithOneLineNamingIt) {
    TempDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    ASSERT_EQ(runSim("play --levels 1 --data-dir " + data.string(), dir).status, 0);
    eng::Prefs before(data / "prefs.db");
    const int coins = before.getInt("cashPref");
    ASSERT_GT(coins, 0);
    {
        // This process stands for the first copy of the game.
        eng::FolderLock first(data);
        const auto r = runSim("play --levels 2 --data-dir " + data.string(), dir);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "skyswarm-sim: the data folder " + std::filesystem::weakly_canonical(data).string() +
                             " is in use by another copy of the game; close it first\n");
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(eng::Prefs(data / "prefs.db").getInt("cashPref"), coins);
    }
    // The first copy gone (however it ended), the folder plays again.
    EXPECT_EQ(runSim("play --levels 1 --data-dir " + data.string(), dir).status, 0);
}

TEST(DataFolderFaults, AFullDiskTellsOnceAndTheLevelsStillGoOn) {
    TempDir dir;
    const auto data = dir / "data";
    // A file size limit stands for the full disk; its signal ignored, as a full disk sends none.
    const auto r = testing_support::runProgram(std::string("trap '' XFSZ; ulimit -f 48; exec ") + SKYSWARM_SIM_BINARY,
                                               "play --levels 4 --log-level warn --data-dir " + data.string(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(levelsPlayed(r.out), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(countOf(r.err, "progress is not being saved"), 1u) << r.err;
    // Whatever reached the disk is a whole store, and every analytics line is whole.
    eng::Prefs store(data / "prefs.db");
    EXPECT_TRUE(store.saving());
    EXPECT_FALSE(eng::files::exists(data / "prefs.db.broken"));
    std::istringstream lines(eng::files::readText(data / "analytics.jsonl").value_or(""));
    for (std::string line; std::getline(lines, line);)
        EXPECT_FALSE(nlohmann::json::parse(line, nullptr, false).is_discarded()) << line;
}

TEST(DataFolderFaults, AReadOnlyFolderPlaysOnFromWhatItHoldsAndKeepsItAsItWas) {
    TempDir dir;
    const auto data = dir / "data";
    ASSERT_EQ(runSim("play --levels 1 --data-dir " + data.string(), dir).status, 0);
    const std::string store = eng::files::readText(data / "prefs.db").value();
    std::filesystem::permissions(
        data, std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write,
        std::filesystem::perm_options::remove);
    for (const auto& e : std::filesystem::directory_iterator(data))
        std::filesystem::permissions(e.path(), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
    std::filesystem::permissions(dir.path(), std::filesystem::perms::others_exec, std::filesystem::perm_options::add);
    // Permissions do not bind the superuser: it plays as nobody then.
    const std::string as = geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
    const auto r = testing_support::runProgram(as + SKYSWARM_SIM_BINARY,
                                               "play --levels 2 --log-level warn --data-dir " + data.string(), dir);
    std::filesystem::permissions(data, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(levelsPlayed(r.out), (std::vector<int>{2, 3}));  // from the stored level on, never the same one again
    EXPECT_EQ(countOf(r.err, "progress is not being saved"), 1u) << r.err;
    EXPECT_EQ(eng::files::readText(data / "prefs.db").value(), store);
}

TEST(DataFolderFaults, ADamagedStoreIsMovedAsideAndANewPlayerStarts) {
    TempDir dir;
    const auto data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "prefs.db") << std::string(5000, 'x');
    const auto r = runSim("play --levels 1 --log-level warn --data-dir " + data.string(), dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(levelsPlayed(r.out), (std::vector<int>{1}));
    EXPECT_EQ(r.err,
              "error: preferences store: prefs.db is damaged (file is not a database); moved aside as "
              "prefs.db.broken, starting as a new player\n");
    EXPECT_EQ(eng::files::readText(data / "prefs.db.broken").value(), std::string(5000, 'x'));
    EXPECT_EQ(eng::Prefs(data / "prefs.db").getInt("levelNoPref"), 1);
}

TEST(DataFolderFaults, AStoreEditedByHandIsReadAsFarAsItCanBeAndTheStateStillPrints) {
    TempDir dir;
    const auto data = dir / "data";
    { eng::Prefs create(data / "prefs.db"); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT INTO prefs VALUES ('cashPref', 3, NULL, NULL, '5545');"
                           "INSERT INTO prefs VALUES ('wx_nike_name', 3, NULL, NULL, CAST(x'e78eff' AS TEXT));"
                           "INSERT INTO prefs VALUES (NULL, 1, 4, NULL, NULL);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    std::ofstream(dir / "s.json") << R"({"scene": 1, "steps": [{"wait": 0.5}]})";
    const auto r = runSim("scenario " + (dir / "s.json").string() + " --log-level warn --data-dir " + data.string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto state = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(state.is_discarded()) << r.out;
    EXPECT_EQ(state["state"]["IngameUI"]["cashPref"], 5545);
    // Shown with replacement characters.
    EXPECT_NE(state["prefs"]["wx_nike_name"].get<std::string>().find("\xef\xbf\xbd"), std::string::npos);
    EXPECT_EQ(countOf(r.err, "'cashPref' holds the text \"5545\", not an int; read as 5545"), 1u) << r.err;
}

TEST(DataFolderFaults, AMissingContentFolderIsNamedInItsOneLine) {
    TempDir dir;
    const auto r = runSim("play --levels 1 --content " + (dir / "nowhere").string(), dir);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "skyswarm-sim: the content folder " + (dir / "nowhere").string() + " does not exist\n");
}

}  // namespace
