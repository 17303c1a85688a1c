#pragma once
// Reads the runner's commit journal (app/sim/CommitJournal.h) into what a data folder may hold
// after a kill: per key and per save file, its last committed value and the writes still pending
// (an intent whose commit never came). A torn last line, the one a kill may cut, is skipped.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soak {

struct StoredValue {
    enum class Kind { Int, Float, String };
    Kind kind = Kind::Int;
    int64_t i = 0;
    double f = 0;
    std::string s{};
    bool operator==(const StoredValue& o) const;
    std::string show() const;
};
// Absent (never written, or deleted) is no value.
using MaybeValue = std::optional<StoredValue>;
std::string show(const MaybeValue& v);

struct KeyHistory {
    MaybeValue committed;
    std::vector<MaybeValue> pending;  // since the last commit of this key
    // The key's latest write, when the last run made it: the committed value it replaced, and
    // whether it lowered it (a spending, shown a moment after it was stored).
    bool writtenInLastRun = false;
    MaybeValue beforeLatest;
    MaybeValue latest;
    int setCommits = 0;                   // commits of a value other than 0, over every run
    std::map<int64_t, int> valueCommits;  // commits of each whole number other than 0, over every run
};

struct FileHistory {
    std::optional<std::string> committed;  // no text: never committed
    std::vector<std::string> pending;
};

// One write the last run asked for, in order, with what its target held before it.
struct RunWrite {
    int64_t seq = 0;
    int64_t transaction = 0;  // nonzero: the writes of one store transaction, which land together
    bool file = false;
    std::string target{};  // the key, or the save's name inside the data folder
    MaybeValue value{};    // a key's new value (absent: deleted)
    // What the target may have held when the write was asked: its committed value, or one still
    // pending from a killed run (stored by a commit whose journal line the kill cut).
    std::vector<MaybeValue> before{};
    std::string text{};  // a save's new text
    std::vector<std::optional<std::string>> textBefore{};
};

struct JournalState {
    std::map<std::string, KeyHistory> keys;
    std::map<std::string, FileHistory> files;  // by name inside the data folder
    std::vector<RunWrite> lastRun;             // every write the last run asked for, in order
    int runs = 0;
    int64_t intents = 0;
    int64_t commits = 0;
    int skippedLines = 0;
    std::optional<nlohmann::json> lastCrash;  // the "crash" line of the last run, if it crashed itself
};

JournalState readJournal(const std::filesystem::path& file);

}  // namespace soak
