#pragma once
// The preferences store: int, float and string values by key, on SQLite in WAL mode with
// synchronous=NORMAL. Every set is its own transaction, so each completed write survives a
// crash of the process and nothing can tear the store.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/StoreObserver.h"

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

class Prefs {
public:
    enum class Type { Int = 1, Float = 2, String = 3 };

    // Opens (or creates) the store file; throws std::runtime_error when it cannot.
    explicit Prefs(const std::filesystem::path& file);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A read of a missing key, or of a key holding another type, gives the default; a value past
    // an int or a float (written by another program) reads clamped into range, with a log line.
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
    // Runs `writes` as one transaction: the sets and deletes inside it land together or not at all,
    // so a kill between two of them keeps neither. A throw rolls them back and is passed on; a
    // transaction inside another is part of the outer one.
    void transaction(const std::function<void()>& writes);

    std::vector<std::string> keys() const;
    const std::filesystem::path& file() const { return file_; }

private:
    struct Row {
        Type type = Type::Int;
        int64_t i = 0;
        double f = 0;
        std::string s;
    };
    // Every get reads through this one, in a file of its own like the write.
    std::optional<Row> read(const std::string& key) const;
    std::optional<Row> lookup(const std::string& key) const;
    // Tells the store's observer before and after the upsert (engine/store/StoreObserver.h).
    void write(const std::string& key, Type type, int64_t i, double f, const std::string& s);
    // The one statement that stores a value; SQLITE_DONE when it did.
    int upsert(const std::string& key, Type type, int64_t i, double f, const std::string& s);
    static DurableWrite describe(const std::string& key, Type type, int64_t i, double f, const std::string& s);
    void exec(const char* sql);
    void close();
    // Inside a transaction a write is committed, and its steps come, with the transaction's commit.
    void committed(const DurableWrite& w);
    void step(WriteStep s) const;

    struct HeldCommit {
        DurableWrite::Kind kind;
        std::string target;
        int64_t i;
        double f;
        std::string text;
    };
    int transactionDepth_ = 0;
    std::vector<HeldCommit> heldCommits_;

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
};

}  // namespace eng
