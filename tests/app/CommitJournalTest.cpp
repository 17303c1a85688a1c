// The runner's commit journal and crash points: every durable write is journaled as an intent
// and its commit, and a run killed at each step of a save or a store write leaves the old file
// or the new one, never a part, and a journal that says where it stopped.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#include "engine/store/Prefs.h"

using testing_support::TempDir;

namespace {

std::vector<nlohmann::json> journalLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) out.push_back(nlohmann::json::parse(line));
    return out;
}

// The plane save is written once, then one coin credit: two writes after the scene's own.
const char* kScenario = R"({"scene": 1, "steps": [{"wait": 0.2}, {"call": "ArmoryDataSaver.SavePlaneData"},
    {"call": "IngameUI.AddCash", "arg": 40}, {"wait": 0.2}]})";

}  // namespace

TEST(CommitJournal, EveryDurableWriteIsAnIntentThenItsCommit) {
    TempDir dir;
    const auto r = testing_support::runScenario(kScenario, dir, "--commit-journal " + (dir / "j.jsonl").string());
    ASSERT_EQ(r.status, 0) << r.err;
    const auto lines = journalLines(dir / "j.jsonl");
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], nlohmann::json({{"event", "start"}}));
    int64_t seq = 0;
    for (size_t i = 1; i + 1 < lines.size(); i += 2) {
        EXPECT_EQ(lines[i]["event"], "intent");
        EXPECT_EQ(lines[i]["seq"], ++seq);
        nlohmann::json commit = lines[i + 1];
        EXPECT_EQ(commit["event"], "committed");
        commit["event"] = "intent";
        EXPECT_EQ(commit, lines[i]) << "a commit names what its intent named";
    }
    const auto& save = lines[lines.size() - 4];
    EXPECT_EQ(save["kind"], "file");
    EXPECT_EQ(save["file"], "PlaneSave.json");
    EXPECT_EQ(save["text"], eng::files::readText(dir / "data/PlaneSave.json").value_or("?"));
    EXPECT_EQ(lines.back(),
              nlohmann::json({{"event", "committed"}, {"seq", seq}, {"kind", "int"}, {"key", "cashPref"}, {"value", 40}}));
}

TEST(CommitJournal, AKillAtEachStepLeavesTheOldOrTheNewValueAndSaysWhere) {
    TempDir dir;
    ASSERT_EQ(testing_support::runScenario(kScenario, dir, "--commit-journal " + (dir / "j.jsonl").string()).status, 0);
    const auto lines = journalLines(dir / "j.jsonl");
    // Steps before the save: two for each store write ahead of it.
    int64_t before = 0;
    for (const auto& l : lines)
        if (l["event"] == "intent" && l["kind"] != "file") before += 2;
        else if (l["event"] == "intent") break;

    struct Case {
        int64_t step;
        const char* name;
        bool saved;  // the new save is in place
        bool credited;
    };
    const Case cases[] = {
        {before + 1, "before-temp", false, false},  {before + 2, "half-temp", false, false},
        {before + 3, "before-flush", false, false}, {before + 4, "before-rename", false, false},
        {before + 5, "after-rename", true, false},  {before + 6, "before-commit", true, false},
        {before + 7, "after-commit", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto journal = dir / "crash.jsonl";
        std::filesystem::remove(journal);
        const auto r = testing_support::runScenario(
            kScenario, dir, "--commit-journal " + journal.string() + " --crash-at-write " + std::to_string(c.step));
        EXPECT_EQ(r.status, 128 + SIGKILL) << r.err;  // the shell reports a killed runner so
        const auto crashed = journalLines(journal);
        ASSERT_FALSE(crashed.empty());
        EXPECT_EQ(crashed.back()["event"], "crash");
        EXPECT_EQ(crashed.back()["step"], c.name);
        EXPECT_EQ(crashed.back()["write"], c.step);
        EXPECT_EQ(eng::files::exists(dir / "data/PlaneSave.json"), c.saved);
        eng::Prefs prefs(dir / "data/prefs.db");
        EXPECT_EQ(prefs.getInt("cashPref", 0), c.credited ? 40 : 0);
    }
}

TEST(CommitJournal, AKillAtAFrameStopsTheRunThere) {
    TempDir dir;
    const auto r =
        testing_support::runScenario(kScenario, dir, "--commit-journal " + (dir / "j.jsonl").string() + " --crash-at-frame 5");
    EXPECT_EQ(r.status, 128 + SIGKILL);
    const auto lines = journalLines(dir / "j.jsonl");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), nlohmann::json({{"event", "crash"}, {"frame", 5}}));
    EXPECT_FALSE(eng::files::exists(dir / "data/PlaneSave.json"));
}
