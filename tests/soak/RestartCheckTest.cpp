// The restart check on hand-made folders: what a kill may leave (a committed value, a pending
// one, a leftover temporary file, a spending shown a moment late) passes; an older value, a torn
// save, coins shown but not stored, a once-only grant delivered twice and a result stored in part
// are caught.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "app/soak/Journal.h"
#include "app/soak/RestartCheck.h"
#include "common/TempDir.h"
#include "engine/store/Prefs.h"

using testing_support::TempDir;

namespace {

// One row of the table: what a killed run left behind and what the check should say about it. The
// journal becomes journal.jsonl, stored goes into prefs.db, files into the data folder and staged
// into a table of the store. An empty expected list means that the state passes.
struct Case {
    const char* name;
    std::vector<std::string> journal;
    std::vector<std::pair<std::string, int>> stored;
    std::vector<std::pair<std::string, std::string>> files;
    // Empty when no coin label was seen, so the row does not test the shown coins.
    std::optional<int64_t> shownCoins;
    std::vector<std::string> expected;                             // the findings' "what", in order
    // Has a default so that rows can leave it out; a single row fills it.
    std::vector<std::pair<std::string, std::string>> staged = {};  // saves the store keeps for their files
};

// Opens a run. In the journals below, seq and tx count from 1 again after it, so a write is told
// apart by its run as well as its number.
const std::string kStart = R"({"event":"start"})";
// The cleared order DESK7 belongs to the key payDelivered_DESK7: cleared with that key delivered
// it passes, cleared without it the order counts as lost.
const std::string kClearedTrade = R"({"next":8,"trades":[],"cleared":["DESK7"]})";
// Builds one journal line: pref("intent", 1, "cashPref", 150) gives
// {"event":"intent","seq":1,"kind":"int","key":"cashPref","value":150}. Event and key are put in
// as they stand, so they must not need JSON escaping.
std::string pref(const char* event, int seq, const char* key, int value) {
    return std::string(R"({"event":")") + event + R"(","seq":)" + std::to_string(seq) + R"(,"kind":"int","key":")" + key +
           R"(","value":)" + std::to_string(value) + "}";
}
// The text is itself JSON, so it goes through dump(), which quotes it and escapes its inner
// quotes. Put in raw, it would break the line.
std::string file(const char* event, int seq, const char* name, const std::string& text) {
    return std::string(R"({"event":")") + event + R"(","seq":)" + std::to_string(seq) + R"(,"kind":"file","file":")" + name +
           R"(","text":)" + nlohmann::json(text).dump() + "}";
}

// A write of store transaction `tx`.
std::string inTx(std::string line, int tx) { return line.insert(line.size() - 1, ",\"tx\":" + std::to_string(tx)); }

// A result of level 3 paying 400 coins and box 11, as one transaction, after the level's start.
std::vector<std::string> result(bool committed) {
    // The first run commits level 3, 100 coins and StarsLevel 10. After the second start come the
    // intents for level 4, 500 coins and StarsLevel 11, tied together by tx 1, so the check can
    // ask whether they were stored as a whole.
    std::vector<std::string> j = {kStart,
                                  pref("intent", 1, "levelNoPref", 3),
                                  pref("committed", 1, "levelNoPref", 3),
                                  pref("intent", 2, "cashPref", 100),
                                  pref("committed", 2, "cashPref", 100),
                                  file("intent", 3, "LootSave.json", R"({"StarsLevel":10})"),
                                  file("committed", 3, "LootSave.json", R"({"StarsLevel":10})"),
                                  kStart,
                                  inTx(pref("intent", 1, "levelNoPref", 4), 1),
                                  inTx(pref("intent", 2, "cashPref", 500), 1),
                                  inTx(file("intent", 3, "LootSave.json", R"({"StarsLevel":11})"), 1)};
    // Just the two numbers get a committed line. The loot save has none, because its text may
    // still be waiting in the store when the transaction is through.
    if (committed) {
        j.push_back(inTx(pref("committed", 1, "levelNoPref", 4), 1));
        j.push_back(inTx(pref("committed", 2, "cashPref", 500), 1));
    }
    return j;
}
// These must stay equal to the texts in result(), since the rows put them on disk as the state
// before and after the level.
const std::string kOldLoot = R"({"StarsLevel":10})";
const std::string kNewLoot = R"({"StarsLevel":11})";

// Two complete saves; the rows cut the second one short to get a torn file or a leftover temporary
// one.
const std::string kSave = R"({"currentRocketNo":1})";
const std::string kNewSave = R"({"currentRocketNo":2})";

}  // namespace

// An intent line stands for a write about to happen, a committed line for one that is through.
// With cashPref committed at 150 and an intent for 200, a kill may leave either number. With
// levelNoPref committed at 4, finding 3 means a lost write. A once-only key or a count committed
// at the same value in two runs was delivered twice, while dayNoPref at 1 and then 2 is two
// grants.
TEST(RestartCheck, TellsWhatAKillMayLeaveFromWhatItMustNot) {
    // The rows on a result mix its three writes. Level 4 with 100 coins is a lost reward, level 3
    // with 500 is pay without its level, and level 4 with 500 but StarsLevel 10 is a lost box,
    // unless the store still holds the save with 11. For shown coins, 250 over a stored 150 is a
    // loss, as 250 was not journaled; 300 over a stored 180 passes, because 300 was committed
    // before the spending.
    const std::vector<Case> cases = {
        {"committed",
         {kStart, pref("intent", 1, "cashPref", 150), pref("committed", 1, "cashPref", 150)},
         {{"cashPref", 150}},
         {},
         150,
         {}},
        {"pending, not yet stored",
         {kStart, pref("intent", 1, "cashPref", 150), pref("committed", 1, "cashPref", 150), pref("intent", 2, "cashPref", 200)},
         {{"cashPref", 150}},
         {},
         std::nullopt,
         {}},
        {"pending, stored",
         {kStart, pref("intent", 1, "cashPref", 150), pref("committed", 1, "cashPref", 150), pref("intent", 2, "cashPref", 200)},
         {{"cashPref", 200}},
         {},
         std::nullopt,
         {}},
        {"older value",
         {kStart, pref("intent", 1, "levelNoPref", 3), pref("committed", 1, "levelNoPref", 3), kStart,
          pref("intent", 1, "levelNoPref", 4), pref("committed", 1, "levelNoPref", 4)},
         {{"levelNoPref", 3}},
         {},
         std::nullopt,
         {"key lost"}},
        {"a key no run wrote", {kStart}, {{"brickNoPref", 9}}, {}, std::nullopt, {"key never written"}},
        {"torn text",
         {kStart, file("intent", 1, "RocketSave.json", kSave), file("committed", 1, "RocketSave.json", kSave),
          file("intent", 2, "RocketSave.json", kNewSave)},
         {},
         {{"RocketSave.json", kNewSave.substr(0, 9)}},
         std::nullopt,
         {"save torn"}},
        {"a save lost",
         {kStart, file("intent", 1, "GunSave.json", kSave), file("committed", 1, "GunSave.json", kSave)},
         {},
         {},
         std::nullopt,
         {"save lost"}},
        {"leftover temporary file",
         {kStart, file("intent", 1, "RocketSave.json", kSave), file("committed", 1, "RocketSave.json", kSave),
          file("intent", 2, "RocketSave.json", kNewSave)},
         {},
         {{"RocketSave.json", kSave}, {".RocketSave.json.tmp4711", kNewSave.substr(0, 5)}},
         std::nullopt,
         {}},
        {"coins shown before they were stored",
         {kStart, pref("intent", 1, "cashPref", 150), pref("committed", 1, "cashPref", 150)},
         {{"cashPref", 150}},
         {},
         250,
         {"coins lost"}},
        {"a spending stored, its label not updated yet",
         {kStart, pref("intent", 1, "cashPref", 300), pref("committed", 1, "cashPref", 300), pref("intent", 2, "cashPref", 180),
          pref("committed", 2, "cashPref", 180)},
         {{"cashPref", 180}},
         {},
         300,
         {}},
        {"a once-only grant delivered twice",
         {kStart, pref("intent", 1, "baseUnlockedcheckPref", 1), pref("committed", 1, "baseUnlockedcheckPref", 1), kStart,
          pref("intent", 1, "baseUnlockedcheckPref", 1), pref("committed", 1, "baseUnlockedcheckPref", 1)},
         {{"baseUnlockedcheckPref", 1}},
         {},
         std::nullopt,
         {"delivered twice"}},
        {"a paid order delivered twice",
         {kStart, pref("intent", 1, "payDelivered_DESK7", 1), pref("committed", 1, "payDelivered_DESK7", 1), kStart,
          pref("intent", 1, "payDelivered_DESK7", 1), pref("committed", 1, "payDelivered_DESK7", 1)},
         {{"payDelivered_DESK7", 1}},
         {},
         std::nullopt,
         {"paid order delivered twice"}},
        {"a paid order the SDK cleared after its delivery",
         {kStart, pref("intent", 1, "payDelivered_DESK7", 1), pref("committed", 1, "payDelivered_DESK7", 1),
          file("intent", 2, "desktop_trades.json", kClearedTrade), file("committed", 2, "desktop_trades.json", kClearedTrade)},
         {{"payDelivered_DESK7", 1}},
         {{"desktop_trades.json", kClearedTrade}},
         std::nullopt,
         {}},
        {"a paid order the SDK cleared without its delivery",
         {kStart, file("intent", 1, "desktop_trades.json", kClearedTrade),
          file("committed", 1, "desktop_trades.json", kClearedTrade)},
         {},
         {{"desktop_trades.json", kClearedTrade}},
         std::nullopt,
         {"paid order lost"}},
        {"a day slot paid twice: the claim's count committed at 1 again after a restart",
         {kStart, pref("intent", 1, "dayNoPref", 1), pref("committed", 1, "dayNoPref", 1), kStart,
          pref("intent", 1, "dayNoPref", 1), pref("committed", 1, "dayNoPref", 1)},
         {{"dayNoPref", 1}},
         {},
         std::nullopt,
         {"delivered twice"}},
        {"two day slots, one after the other",
         {kStart, pref("intent", 1, "dayNoPref", 1), pref("committed", 1, "dayNoPref", 1), kStart,
          pref("intent", 1, "dayNoPref", 2), pref("committed", 1, "dayNoPref", 2)},
         {{"dayNoPref", 2}},
         {},
         std::nullopt,
         {}},
        {"two loot boxes granted, one each",
         {kStart, pref("intent", 1, "lootBoxOpenedPref", 1), pref("committed", 1, "lootBoxOpenedPref", 1),
          pref("intent", 2, "lootBoxOpenedPref", 2), pref("committed", 2, "lootBoxOpenedPref", 2)},
         {{"lootBoxOpenedPref", 2}},
         {},
         std::nullopt,
         {}},
        {"a loot box granted again after a restart",
         {kStart, pref("intent", 1, "lootBoxOpenedPref", 2), pref("committed", 1, "lootBoxOpenedPref", 2), kStart,
          pref("intent", 1, "lootBoxOpenedPref", 2), pref("committed", 1, "lootBoxOpenedPref", 2)},
         {{"lootBoxOpenedPref", 2}},
         {},
         std::nullopt,
         {"delivered twice"}},
        {"a result killed before its commit",
         result(false),
         {{"levelNoPref", 3}, {"cashPref", 100}},
         {{"LootSave.json", kOldLoot}},
         std::nullopt,
         {}},
        {"a result committed, its loot save kept in the store for the next start",
         result(true),
         {{"levelNoPref", 4}, {"cashPref", 500}},
         {{"LootSave.json", kOldLoot}},
         std::nullopt,
         {},
         {{"LootSave.json", kNewLoot}}},
        {"a result committed and its save written",
         result(true),
         {{"levelNoPref", 4}, {"cashPref", 500}},
         {{"LootSave.json", kNewLoot}},
         std::nullopt,
         {}},
        {"a level advanced without its coins",
         result(false),
         {{"levelNoPref", 4}, {"cashPref", 100}},
         {{"LootSave.json", kNewLoot}},
         std::nullopt,
         {"reward lost"}},
        {"a level advanced without its box",
         result(true),
         {{"levelNoPref", 4}, {"cashPref", 500}},
         {{"LootSave.json", kOldLoot}},
         std::nullopt,
         {"box lost"}},
        {"coins stored for a level that did not advance",
         result(false),
         {{"levelNoPref", 3}, {"cashPref", 500}},
         {{"LootSave.json", kOldLoot}},
         std::nullopt,
         {"paid without its level"}},
        {"a result on what a killed run committed but did not journal as committed",
         {kStart, inTx(pref("intent", 1, "levelNoPref", 4), 1), inTx(pref("intent", 2, "cashPref", 500), 1), kStart,
          inTx(pref("intent", 1, "levelNoPref", 5), 1), inTx(pref("intent", 2, "cashPref", 900), 1)},
         {{"levelNoPref", 4}, {"cashPref", 500}},
         {},
         std::nullopt,
         {}},
        {"a torn last journal line is skipped",
         {kStart, pref("intent", 1, "cashPref", 150), pref("committed", 1, "cashPref", 150), R"({"event":"inte)"},
         {{"cashPref", 150}},
         {},
         150,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that no file or database of one row reaches the next.
        TempDir dir;
        {
            // The block closes the stream, so the journal is on disk before it is read. The torn
            // line gets its newline like the others, so it has to be skipped for its broken JSON.
            std::ofstream j(dir / "journal.jsonl");
            for (const auto& line : c.journal) j << line << "\n";
        }
        // Needed before the next steps: an ofstream does not create missing folders, and SQLite
        // does not either.
        std::filesystem::create_directories(dir / "data");
        {
            // Opened even when the row stores nothing, so the database exists for the check. The
            // block ends before the file is opened again through sqlite3 below.
            eng::Prefs prefs(dir / "data/prefs.db");
            for (const auto& [key, value] : c.stored) prefs.setInt(key, value);
        }
        if (!c.staged.empty()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((dir / "data/prefs.db").string().c_str(), &db), SQLITE_OK);
            // Nothing here creates staged_files, so the insert relies on eng::Prefs having made it
            // above. Name and text go between single quotes as they stand, so a row must not use
            // that character in them; the JSON here has double quotes only.
            for (const auto& [name, text] : c.staged)
                sqlite3_exec(db, ("INSERT INTO staged_files (path, text) VALUES ('" + name + "', '" + text + "')").c_str(),
                             nullptr, nullptr, nullptr);
            sqlite3_close(db);
        }
        // The temporary stream closes at the end of the statement, which writes the text out. No
        // newline is added, so the file holds exactly the text the journal names.
        for (const auto& [name, text] : c.files) std::ofstream(dir / "data" / name) << text;
        // One slot for each amount the check knows, all empty at first. Slot 0 is the coins; the
        // others stay empty, so no row tests them.
        std::vector<std::optional<int64_t>> shown(std::size(soak::kShownAmounts));
        shown[0] = c.shownCoins;

        const auto findings =
            soak::checkRestart(soak::readJournal(dir / "journal.jsonl"), dir / "data", dir / "data/prefs.db", shown);
        std::vector<std::string> whats;
        for (const auto& f : findings) whats.push_back(f.what);
        // Only the short names are compared, but in order and number, so an extra finding fails a
        // row just as a missing one does.
        EXPECT_EQ(whats, c.expected);
    }
}

TEST(RestartCheck, ReadsTheLastAmountsTheLabelsShowed) {
    TempDir dir;
    // The trace holds two coin texts, a text with a leading space, a label that is not an amount
    // to be read, and a last line cut off in the middle as a kill would leave it.
    std::ofstream(dir / "trace.jsonl") << R"({"frame":3,"kind":"ui.text","object":"cashText","args":{"text":"120"}})"
                                          "\n"
                                       << R"({"frame":4,"kind":"ui.text","object":"brickUINoText","args":{"text":" 45"}})"
                                          "\n"
                                       << R"({"frame":5,"kind":"ui.text","object":"levelText","args":{"text":"关卡 7"}})"
                                          "\n"
                                       << R"({"frame":9,"kind":"ui.text","object":"cashText","args":{"text":"135"}})"
                                          "\n"
                                       << R"({"frame":10,"kind":"ui.text","object":"cashT)";
    const auto shown = soak::lastShown(dir / "trace.jsonl");
    // Has to hold before the slots are read by index.
    ASSERT_EQ(shown.size(), 2u);
    // The later 135 replaces the 120, and the torn line after it does not disturb it. An empty
    // slot would be unequal to the number, so this also checks that a value was found.
    EXPECT_EQ(shown[0], 135);
    // The space in front of 45 does not keep it from being read as a number.
    EXPECT_EQ(shown[1], 45);
}
