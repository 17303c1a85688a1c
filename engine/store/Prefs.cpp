/*
 * Stores typed preferences in one SQLite table, using statements that are prepared once and
 * reused. A getter accepts a row only if its stored type matches. Changes are reported to the
 * store observer around the statement that makes them. Inside transaction() the commit reports
 * wait in heldCommits_ and go out only once COMMIT has succeeded; transactionDepth_ decides which
 * of the two ways applies.
 */
#include "engine/store/Prefs.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/store/StoreObserver.h"

namespace eng {

namespace {
// Throws unless rc is one of the codes SQLite uses for success: OK, a row ready, or done.
void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string("preferences store: ") + what + ": " + sqlite3_errmsg(db));
}
}  // namespace

Prefs::Prefs(const std::filesystem::path& file) : file_(file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const int rc = sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which must be closed. The message belongs
        // to that handle, so it is copied first.
        const std::string msg = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("preferences store: cannot open " + file.string() + ": " + msg);
    }
    // A constructor that throws runs no destructor: what it opened is closed here.
    try {
        // Waits up to two seconds for a lock held by another connection before a statement fails
        // as busy.
        sqlite3_busy_timeout(db_, 2000);
        exec("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL syncs at checkpoints and not at each commit: a power loss may cost
        // the latest commits but does not corrupt the database.
        exec("PRAGMA synchronous=NORMAL");
        // Must run before the statements below are prepared, because preparing them looks up the
        // table. The type column tells which value column counts.
        exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
             "ival INTEGER, fval REAL, sval TEXT)");
        check(sqlite3_prepare_v2(db_, "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1", -1, &select_, nullptr),
              db_, "prepare");
        // Overwriting replaces the type and the three value columns together, so a key that
        // changes type keeps nothing of its old value.
        check(sqlite3_prepare_v2(db_,
                                 "INSERT INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                                 "ON CONFLICT(key) DO UPDATE SET type = ?2, ival = ?3, fval = ?4, sval = ?5",
                                 -1, &upsert_, nullptr),
              db_, "prepare");
        check(sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr), db_, "prepare");
    } catch (...) {
        close();
        throw;
    }
}

Prefs::~Prefs() { close(); }

// Statements are finalized first, because sqlite3_close refuses a connection that still has some.
// SQLite ignores null pointers here, so this also works after a constructor that stopped halfway,
// and a second call finds only nulls.
void Prefs::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    sqlite3_close(db_);
    select_ = upsert_ = delete_ = nullptr;
    db_ = nullptr;
}

void Prefs::exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        // SQLite allocated the message: it is copied and then freed before the throw.
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(std::string("preferences store: ") + msg);
    }
}

std::optional<Prefs::Row> Prefs::lookup(const std::string& key) const {
    // A statement must be reset before new values can be bound, and a lookup that found no row
    // returned without doing so.
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(select_) != SQLITE_ROW) return std::nullopt;
    Row r;
    r.type = static_cast<Type>(sqlite3_column_int(select_, 0));
    r.i = sqlite3_column_int64(select_, 1);
    r.f = sqlite3_column_double(select_, 2);
    // A NULL column leaves the string empty. Taking the length from SQLite keeps text with
    // embedded zero bytes whole.
    if (const unsigned char* t = sqlite3_column_text(select_, 3))
        r.s.assign(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(select_, 3)));
    sqlite3_reset(select_);
    return r;
}

DurableWrite Prefs::describe(const std::string& key, Type type, int64_t i, double f, const std::string& s) {
    const DurableWrite::Kind kind = type == Type::Int     ? DurableWrite::Kind::SetInt
                                    : type == Type::Float ? DurableWrite::Kind::SetFloat
                                                          : DurableWrite::Kind::SetString;
    return {.kind = kind, .target = key, .intValue = i, .floatValue = f, .text = s};
}

// Returns SQLite's code and does not throw on a failed write. Success is SQLITE_DONE, not
// SQLITE_OK. The value columns that the type does not use receive the zero or empty text passed
// in.
int Prefs::upsert(const std::string& key, Type type, int64_t i, double f, const std::string& s) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    sqlite3_bind_int64(upsert_, 3, i);
    sqlite3_bind_double(upsert_, 4, f);
    sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    step(WriteStep::BeforeCommit);
    const int rc = sqlite3_step(upsert_);
    sqlite3_reset(upsert_);
    step(WriteStep::AfterCommit);
    if (rc != SQLITE_DONE) spdlog::error("preferences store: writing '{}' failed: {}", key, sqlite3_errmsg(db_));
    return rc;
}

// The file is outside input too (another program may have written it): values past what an int or a
// float holds are clamped into range, with a log line, rather than cast.
int Prefs::getInt(const std::string& key, int defaultValue) const {
    auto r = read(key);
    // Types are not converted: a key stored as a float gives the default here.
    if (!r || r->type != Type::Int) return defaultValue;
    // A stored 3000000000 is read as 2147483647; the difference from the row's value is what
    // triggers the warning.
    const int64_t v = std::clamp<int64_t>(r->i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (v != r->i) spdlog::warn("preferences store: '{}' holds {}, past a 32-bit int; read as {}", key, r->i, v);
    return static_cast<int>(v);
}

float Prefs::getFloat(const std::string& key, float defaultValue) const {
    auto r = read(key);
    if (!r || r->type != Type::Float) return defaultValue;
    const double most = std::numeric_limits<float>::max();
    // Both 1e300 and infinity come back as the largest float, about 3.4e38.
    const double v = std::clamp(r->f, -most, most);
    if (v != r->f) spdlog::warn("preferences store: '{}' holds {}, past a float; read as {}", key, r->f, v);
    return static_cast<float>(v);
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
    auto r = read(key);
    return r && r->type == Type::String ? r->s : defaultValue;
}

void Prefs::setInt(const std::string& key, int value) { write(key, Type::Int, value, 0, {}); }
void Prefs::setFloat(const std::string& key, float value) {
    // SQLite would store NaN as no value at all, which reads back as 0.
    if (std::isnan(value)) {
        spdlog::error("preferences store: '{}' not set: NaN is not a value", key);
        return;
    }
    write(key, Type::Float, 0, value, {});
}
void Prefs::setString(const std::string& key, const std::string& value) { write(key, Type::String, 0, 0, value); }

bool Prefs::hasKey(const std::string& key) const { return read(key).has_value(); }

std::optional<Prefs::Type> Prefs::typeOf(const std::string& key) const {
    auto r = read(key);
    if (!r) return std::nullopt;
    return r->type;
}

void Prefs::deleteKey(const std::string& key) {
    const DurableWrite w{.kind = DurableWrite::Kind::DeleteKey, .target = key};
    noteIntent(w);
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    step(WriteStep::BeforeCommit);
    const int rc = sqlite3_step(delete_);
    sqlite3_reset(delete_);
    step(WriteStep::AfterCommit);
    // Deleting a key that does not exist also ends in SQLITE_DONE and is reported as committed.
    if (rc == SQLITE_DONE) committed(w);
}

void Prefs::deleteAll() {
    const DurableWrite w{.kind = DurableWrite::Kind::DeleteAll};
    noteIntent(w);
    step(WriteStep::BeforeCommit);
    // exec() throws on failure, so the two reports after it are reached only when the rows are
    // gone.
    exec("DELETE FROM prefs");
    step(WriteStep::AfterCommit);
    committed(w);
}

void Prefs::step(WriteStep s) const {
    // A write inside a transaction is not yet a commit; transaction() notes the two steps once,
    // around its COMMIT.
    if (transactionDepth_ == 0) noteStep(s);
}

void Prefs::committed(const DurableWrite& w) {
    if (transactionDepth_ == 0) {
        noteCommitted(w);
        return;
    }
    // Makes its own copies of the texts, since the entry has to outlast the call that supplied
    // them.
    heldCommits_.push_back({w.kind, std::string(w.target), w.intValue, w.floatValue, std::string(w.text)});
}

// Runs the writes as one unit. An exception from them rolls back and is passed on, while a failed
// COMMIT is only logged, so a normal return does not prove that the data was stored.
void Prefs::transaction(const std::function<void()>& writes) {
    // SQLite does not nest BEGIN, so an inner call joins the open transaction and its writes stand
    // or fall with the outer one.
    if (transactionDepth_ > 0) {
        writes();
        return;
    }
    // IMMEDIATE takes the write lock now, so a wait for another writer comes before the first
    // write and not between two of them. If this throws, the depth is still 0.
    exec("BEGIN IMMEDIATE");
    transactionDepth_ = 1;
    heldCommits_.clear();
    try {
        writes();
    } catch (...) {
        // The state is put back before ROLLBACK because exec() may throw as well; otherwise later
        // writes would still count as part of a transaction.
        transactionDepth_ = 0;
        heldCommits_.clear();
        exec("ROLLBACK");
        throw;
    }
    transactionDepth_ = 0;
    noteStep(WriteStep::BeforeCommit);
    char* err = nullptr;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &err);
    noteStep(WriteStep::AfterCommit);
    std::vector<HeldCommit> held = std::move(heldCommits_);
    // A moved-from vector has no specified content, so it is emptied explicitly.
    heldCommits_.clear();
    if (rc != SQLITE_OK) {
        spdlog::error("preferences store: a transaction of {} writes failed: {}", held.size(), err ? err : "unknown error");
        sqlite3_free(err);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // a failed commit may have rolled back already
        return;
    }
    // Reports go out in the order of the writes.
    for (const HeldCommit& h : held)
        noteCommitted({.kind = h.kind, .target = h.target, .intValue = h.i, .floatValue = h.f, .text = h.text});
}

// The writes are committed before this; it moves them from the WAL into the main file. PASSIVE
// does as much as it can without waiting for readers or writers.
void Prefs::save() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

std::vector<std::string> Prefs::keys() const {
    std::vector<std::string> out;
    sqlite3_stmt* st = nullptr;
    // This statement is prepared for each call and finalized below, apart from the shared ones. If
    // preparing fails, the list is empty.
    if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
}

}  // namespace eng
