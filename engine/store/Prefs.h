#pragma once
// The preferences store: int, float and string values by key, on SQLite in WAL mode with
// synchronous=FULL. Every set is its own transaction, and each is on the disk when it returns, so a
// completed write survives a crash of the process or a power cut and nothing can tear the store.
//
// The store is outside input too. One that is damaged (not a database, malformed, another schema,
// its table gone) is moved aside as prefs.db.broken and the last good copy (prefs.db.backup, taken
// at every open, every hundred commits and at close) is taken instead, or a new player's store when
// there is none. A write that fails (a full disk, a read-only store) is kept in memory, so play
// goes on as if it were stored; the player is told once that progress is not being saved
// (engine/store/SaveTrouble.h).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/StoreObserver.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Prefs {
public:
    enum class Type { Int = 1, Float = 2, String = 3 };
    // One stored value as read: `type` as written (the column it sits in), `held` what SQLite holds there.
    struct Row {
        Type type = Type::Int;
        enum class Held { Int, Float, Text, Blob, Null } held = Held::Int;
        int64_t i = 0;
        double f = 0;
        std::string s;  // a text's or a blob's bytes
    };

    // Opens (or creates) the store file. Never throws for the file's sake: a damaged one is set
    // aside, and one that cannot be opened at all gives a store in memory that saves nothing.
    explicit Prefs(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A read of a missing key gives the default. A value of another type (written by another
    // program: the text "5545", the float 5545.0, NULL, a blob) is converted when that is exact
    // and in range, else it reads as the default, with a log line naming the key once either way;
    // an int or a float past its range reads clamped into it.
    int getInt(const std::string& key, int defaultValue = 0) const;
    float getFloat(const std::string& key, float defaultValue = 0) const;
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);  // NaN is refused (logged), the key left as it was
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    std::optional<Type> typeOf(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();
    // Writes are already durable; this checkpoints the log into the main file.
    void save();
    // Copies the store to prefs.db.backup, atomically: the last good copy a damaged store falls back to.
    void backUp();
    // False once a write has failed or the store could not be opened on the disk: values set since
    // are kept in memory only.
    bool saving() const { return !notSaving_; }
    // The backup and the damaged store's new name, beside `file`.
    static std::filesystem::path backupOf(const std::filesystem::path& file);
    static std::filesystem::path brokenOf(const std::filesystem::path& file);
    // Runs `writes` as one transaction: the sets and deletes inside it land together or not at all,
    // so a kill between two of them keeps neither. A throw rolls them back and is passed on; a
    // transaction inside another is part of the outer one.
    // A save file written inside it (files::writeAtomic) is part of it too: its text is kept in the
    // store with the rest and written to the file after the commit, so the file counts from the
    // commit on; a start after a kill in between finishes the write (finishStagedFiles).
    void transaction(const std::function<void()>& writes);
    // The store whose transaction is open now, if any (saves written meanwhile join it).
    static Prefs* openTransaction();
    // Writes every save file a committed transaction holds but a kill kept from its file, and
    // forgets them; to be called once the store is open, before anything reads the saves. Gives
    // how many it wrote.
    int finishStagedFiles();
    // Saves committed with a transaction and not written to their files yet: (path, text). A path
    // inside the store's folder is kept relative to it.
    std::vector<std::pair<std::string, std::string>> stagedFiles() const;
    // Inside an open transaction: keeps `text` for `file` until the commit. False when it cannot
    // (the save is then written at once).
    bool stageFile(const std::filesystem::path& file, const std::string& text);

    std::vector<std::string> keys() const;
    const std::filesystem::path& file() const { return file_; }

private:
    // Every get reads through this one, in a file of its own like the write.
    std::optional<Row> read(const std::string& key) const;
    std::optional<Row> lookup(const std::string& key) const;
    // Says once per key that its value is not of the type read, and what it reads as.
    void reportType(const std::string& key, const Row& r, const char* wanted, const std::string& used) const;
    // Tells the store's observer before and after the upsert (engine/store/StoreObserver.h).
    void write(const std::string& key, Type type, int64_t i, double f, const std::string& s);
    // The one statement that stores a value; SQLITE_DONE when it did.
    int upsert(const std::string& key, Type type, int64_t i, double f, const std::string& s);
    // The write as the observer is told of it, with the open transaction's number.
    DurableWrite describe(const std::string& key, Type type, int64_t i, double f, const std::string& s) const;
    void exec(const char* sql);
    void close();
    // Opens `file_` and checks it; false with `problem` when it is damaged, with `unusable` when it
    // cannot be opened on the disk at all.
    bool openChecked(std::string& problem, bool& unusable);
    // A store in memory, saving nothing; with `readDisk` it starts from what the file holds.
    void openInMemory(bool readDisk = false);
    // A write that did not reach the disk: kept in memory and, the first time, told.
    void unsaved(const std::string& key, std::optional<Row> row, const std::string& what, int rc);
    void notSaving(const std::string& line);
    void countCommit();
    // Inside a transaction a write is committed, and its steps come, with the transaction's commit.
    void committed(const DurableWrite& w);
    void step(WriteStep s) const;

    struct HeldCommit {
        DurableWrite::Kind kind;
        std::string target;
        int64_t i;
        double f;
        std::string text;
        int64_t transaction;
    };
    // Writes the staged saves of the transaction just committed, then forgets them in the store.
    void writeStagedFiles();
    std::filesystem::path stagedPath(const std::string& stored) const;
    static Prefs* openStore_;  // the store whose transaction is open (saves are written on one thread)
    int transactionDepth_ = 0;
    bool transactionFailed_ = false;
    int64_t transactionNo_ = 0;  // the open transaction's number; 0 outside one
    int64_t transactionsOpened_ = 0;
    std::vector<HeldCommit> heldCommits_;
    std::vector<std::pair<std::string, std::string>> staged_;  // this transaction's saves: stored path, text

    bool notSaving_ = false;
    bool inMemory_ = false;
    int commitsSinceBackup_ = 0;
    // Values set (or, as null, deleted) whose write failed; reads see them first.
    std::map<std::string, std::optional<Row>> unsaved_;
    mutable std::set<std::string> reportedKeys_;  // keys whose stored type was reported

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace eng
