/*
 * Keeps typed values by key in one SQLite table, and goes on working when the disk does not.
 * Construction opens and checks the file; a damaged one is moved aside and replaced by the last
 * good copy or an empty store, and one that cannot be used is replaced by a database in memory.
 * Setters run a prepared statement, and a write that fails goes into a map that lookups consult
 * before the table, so the running game still sees its own values. The transaction depth decides
 * whether a write counts as a commit and is announced at once or held. The getters convert between
 * stored types only where nothing is lost.
 */
#include "engine/store/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <spdlog/spdlog.h>

#include "engine/store/Files.h"
#include "engine/store/SaveTrouble.h"
#include "engine/store/StoreObserver.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
// The count goes back to zero only after a copy succeeds, so when the hundredth commit cannot make
// one, the next commit tries again.
constexpr int kBackupEveryCommits = 100;

void check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW)
        throw std::runtime_error(std::string(what) + ": " + sqlite3_errmsg(db));
}

// An empty file counts as no store: SQLite takes it for a new database, so a missing table in it
// is not damage.
bool nonEmptyFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) > 0 && !ec;
}

// A failure of the disk or of access, not of the file's content.
bool unusableCode(int rc) {
    // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266, and
    // 266 & 0xff is 10, SQLITE_IOERR. Without the mask such errors would pass for damage, and the
    // file would be moved aside.
    const int primary = rc & 0xff;
    return primary == SQLITE_CANTOPEN || primary == SQLITE_PERM || primary == SQLITE_READONLY || primary == SQLITE_IOERR ||
           primary == SQLITE_FULL || primary == SQLITE_NOMEM || primary == SQLITE_BUSY;
}

// Best effort: a path that cannot be opened or synced is passed over in silence. Folders need
// O_DIRECTORY in the flags.
void syncPath(const fs::path& path, int flags) {
    if (const int fd = ::open(path.c_str(), flags | O_CLOEXEC); fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::string shown(const Prefs::Row& r) {
    switch (r.held) {
        case Prefs::Row::Held::Int: return std::to_string(r.i);
        case Prefs::Row::Held::Float: return fmt::format("the float {}", r.f);
        // Cut to 40 bytes so that a long stored text does not flood the log.
        case Prefs::Row::Held::Text: return fmt::format("the text \"{}\"", r.s.substr(0, 40));
        case Prefs::Row::Held::Blob: return fmt::format("a blob of {} bytes", r.s.size());
        case Prefs::Row::Held::Null: return "NULL";
    }
    return "?";
}

// Exact conversions only: a whole number in range, from any of the stored forms.
std::optional<int64_t> exactInteger(const Prefs::Row& r) {
    switch (r.held) {
        case Prefs::Row::Held::Int: return r.i;
        case Prefs::Row::Held::Float:
            // The limit lies just under 2^53 (about 9.007e15), up to which a double holds each
            // whole number exactly, so the cast loses nothing. 3.0 gives 3; 3.5 and infinity give
            // no value.
            if (std::isfinite(r.f) && std::trunc(r.f) == r.f && std::fabs(r.f) < 9.0e15) return static_cast<int64_t>(r.f);
            return std::nullopt;
        case Prefs::Row::Held::Text: {
            int64_t v = 0;
            const char* end = r.s.data() + r.s.size();
            // The whole text must be used up: "42x" stops at the x and is refused. Integers are
            // tried first, so long digit strings do not pass through a double and lose digits.
            const auto [p, ec] = std::from_chars(r.s.data(), end, v);
            if (ec == std::errc() && p == end && !r.s.empty()) return v;
            double d = 0;
            // Catches whole numbers in a decimal form: "4.2e1" stops the integer parse at the
            // point, then reads here as 42.
            const auto [q, ec2] = std::from_chars(r.s.data(), end, d);
            if (ec2 == std::errc() && q == end && std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e15)
                return static_cast<int64_t>(d);
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}

std::optional<double> exactNumber(const Prefs::Row& r) {
    switch (r.held) {
        case Prefs::Row::Held::Int: return static_cast<double>(r.i);
        case Prefs::Row::Held::Float: return r.f;
        case Prefs::Row::Held::Text: {
            double d = 0;
            const char* end = r.s.data() + r.s.size();
            const auto [p, ec] = std::from_chars(r.s.data(), end, d);
            // from_chars also accepts "inf" and "nan", hence the isfinite test; trailing
            // characters or an empty text give no value.
            if (ec == std::errc() && p == end && !r.s.empty() && std::isfinite(d)) return d;
            return std::nullopt;
        }
        default: return std::nullopt;
    }
}
}  // namespace

fs::path Prefs::backupOf(const fs::path& file) {
    // += extends the file name without a separator, so prefs.db becomes prefs.db.backup in the
    // same folder, where a rename can replace it.
    fs::path p = file;
    p += ".backup";
    return p;
}

fs::path Prefs::brokenOf(const fs::path& file) {
    fs::path p = file;
    p += ".broken";
    return p;
}

Prefs::Prefs(const fs::path& file) : file_(file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    std::string problem;
    bool unusable = false;
    if (openChecked(problem, unusable)) {
        // SQLite may open a file read-only although writing was asked for, so success alone does
        // not show that saving works. An empty store is not copied, so a fresh file never replaces
        // a backup that still holds progress.
        if (sqlite3_db_readonly(db_, "main") == 1) notSaving("preferences store: " + file_.string() + " is read-only");
        else if (!keys().empty()) backUp();
        return;
    }
    // The content may be sound here, so the file stays where it is and its values are read into
    // memory if they can be.
    if (unusable) {
        notSaving("preferences store: cannot open " + file_.string() + " for writing (" + problem + ")");
        openInMemory(true);
        return;
    }
    // Damaged: kept aside for inspection, never overwritten, with its log.
    fs::path aside = brokenOf(file_);
    // Takes the first free name: .broken, then .broken2, .broken3 and so on, so earlier damaged
    // files survive too.
    for (int n = 2; files::exists(aside); ++n) {
        aside = brokenOf(file_);
        aside += std::to_string(n);
    }
    fs::rename(file_, aside, ec);
    if (ec) {
        notSaving("preferences store: " + file_.string() + " is damaged (" + problem + ") and cannot be moved aside (" +
                  ec.message() + ")");
        openInMemory();
        return;
    }
    fs::path asideWal = aside;
    asideWal += "-wal";
    // The log follows the file under the matching name, where SQLite looks for it, and must not
    // stay beside the new store of the old name. The -shm file is just an index that SQLite
    // rebuilds. Either may be absent, so these errors are not looked at.
    fs::rename(fs::path(file_.string() + "-wal"), asideWal, ec);
    fs::remove(fs::path(file_.string() + "-shm"), ec);

    const fs::path backup = backupOf(file_);
    if (nonEmptyFile(backup)) {
        // Copied rather than renamed, so the backup is still there if this start goes wrong as
        // well.
        fs::copy_file(backup, file_, fs::copy_options::overwrite_existing, ec);
        // Kept apart from problem, which must still name the first damage in the report at the
        // end.
        std::string backupProblem;
        if (!ec && openChecked(backupProblem, unusable)) {
            reportSaveTrouble(SaveTrouble::StoreRestored, "preferences store: " + file_.filename().string() + " is damaged (" +
                                                              problem + "); moved aside as " + aside.filename().string() +
                                                              ", going on from the last good copy " + backup.filename().string());
            return;
        }
        close();
        // A copy that failed its check is cleared away with its side files, so the next open
        // starts from nothing and makes a new table.
        fs::remove(file_, ec);
        fs::remove(fs::path(file_.string() + "-wal"), ec);
        fs::remove(fs::path(file_.string() + "-shm"), ec);
    }
    if (!openChecked(problem, unusable)) {
        notSaving("preferences store: cannot make a new " + file_.string() + " (" + problem + ")");
        openInMemory();
        return;
    }
    reportSaveTrouble(SaveTrouble::StoreReset, "preferences store: " + file_.filename().string() + " is damaged (" + problem +
                                                   "); moved aside as " + aside.filename().string() +
                                                   ", starting as a new player");
}

// On true, db_ and the three statements are ready. On false, everything is closed and problem
// holds the reason; unusable then tells a disk or access failure, which leaves the file in place,
// from damage, which gets it moved aside.
bool Prefs::openChecked(std::string& problem, bool& unusable) {
    close();
    // Must be asked before the table is created below, since that gives a new file content as
    // well.
    const bool existed = nonEmptyFile(file_);
    unusable = false;
    const int rc = sqlite3_open_v2(file_.string().c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        problem = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite usually hands back a handle even when opening fails, and it must be closed; a
        // null one means memory ran out.
        unusable = unusableCode(rc) || !db_;
        close();
        return false;
    }
    // Waits up to two seconds for another connection's lock. After that SQLITE_BUSY counts as
    // unusable, not as damage.
    sqlite3_busy_timeout(db_, 2000);
    try {
        // The whole file is read once here: a malformed page shows now, not in the middle of a level.
        sqlite3_stmt* st = nullptr;
        int qc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st, nullptr);
        if (qc == SQLITE_OK) qc = sqlite3_step(st);
        // A sound file gives the single row "ok". The text is copied because SQLite's pointer dies
        // with the statement.
        std::string verdict =
            qc == SQLITE_ROW && sqlite3_column_text(st, 0) ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "";
        // Code and message are taken before the finalize, while they still belong to the step.
        const int qcCode = sqlite3_extended_errcode(db_);
        const std::string qcMessage = sqlite3_errmsg(db_);
        sqlite3_finalize(st);
        if (qc != SQLITE_ROW) {
            problem = qcMessage;
            unusable = unusableCode(qcCode);
            close();
            return false;
        }
        if (verdict != "ok") {
            problem = "malformed: " + verdict.substr(0, 80);
            close();
            return false;
        }
        sqlite3_stmt* has = nullptr;
        check(sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1, &has,
                                 nullptr),
              db_, "schema");
        const bool table = sqlite3_step(has) == SQLITE_ROW && sqlite3_column_int(has, 0) > 0;
        sqlite3_finalize(has);
        // A file with content but no prefs table is treated as damage and leaves unusable false,
        // so the constructor moves it aside instead of adding a table to it.
        if (!table && existed) {
            problem = "its table is gone";
            close();
            return false;
        }
        if (!table && sqlite3_exec(db_,
                                   "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, "
                                   "ival INTEGER, fval REAL, sval TEXT)",
                                   nullptr, nullptr, nullptr) != SQLITE_OK) {
            problem = sqlite3_errmsg(db_);
            unusable = true;
            close();
            return false;
        }
        // Only now, so that a new file is never without its table: a file with content and no
        // table is a damaged one to whoever opens it next.
        // A journal mode that cannot be set (a read-only store) leaves the store readable.
        sqlite3_exec(db_, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        // FULL: in WAL mode each commit is synced before it returns, so it survives a power cut.
        exec("PRAGMA synchronous=FULL");
        // Saves committed with a transaction, until they are written (PrefsStaged.cpp); a store that
        // cannot take the table writes its saves at once.
        sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS staged_files (path TEXT PRIMARY KEY, text BLOB NOT NULL)", nullptr, nullptr,
                     nullptr);
        // Preparing checks the column names against the real table, so a prefs table of another
        // shape throws here, before a getter can meet it.
        check(sqlite3_prepare_v2(db_, "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1", -1, &select_, nullptr), db_,
              "another schema");
        check(sqlite3_prepare_v2(db_,
                                 "INSERT INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                                 "ON CONFLICT(key) DO UPDATE SET type = ?2, ival = ?3, fval = ?4, sval = ?5",
                                 -1, &upsert_, nullptr),
              db_, "another schema");
        check(sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr), db_, "another schema");
    } catch (const std::exception& e) {
        problem = e.what();
        // Read before close(), which destroys the handle that holds the code.
        unusable = unusableCode(sqlite3_extended_errcode(db_));
        close();
        return false;
    }
    return true;
}

// inMemory_ lets the setters go on working against this database although notSaving_ is set, and
// keeps backUp from replacing the good copy on disk with it.
void Prefs::openInMemory(bool readDisk) {
    close();
    inMemory_ = true;
    sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // A store that can be read but not written (a read-only folder) still gives its progress.
    if (readDisk && nonEmptyFile(file_)) {
        sqlite3* disk = nullptr;
        // immutable=1 makes SQLite read without locks or side files, which it could not create in
        // a read-only folder.
        const std::string uri = "file:" + fs::absolute(file_).string() + "?immutable=1";
        if (sqlite3_open_v2(uri.c_str(), &disk, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
            // The copy replaces all that the memory database holds, so the table is created after
            // it, and only if the copy brought none.
            if (sqlite3_backup* b = sqlite3_backup_init(db_, "main", disk, "main")) {
                sqlite3_backup_step(b, -1);
                sqlite3_backup_finish(b);
            }
        }
        sqlite3_close(disk);
    }
    sqlite3_exec(db_,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY, type INTEGER NOT NULL, ival INTEGER, "
                 "fval REAL, sval TEXT)",
                 nullptr, nullptr, nullptr);
    const bool ready =
        sqlite3_prepare_v2(db_, "SELECT type, ival, fval, sval FROM prefs WHERE key = ?1", -1, &select_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_,
                           "INSERT INTO prefs (key, type, ival, fval, sval) VALUES (?1, ?2, ?3, ?4, ?5) "
                           "ON CONFLICT(key) DO UPDATE SET type = ?2, ival = ?3, fval = ?4, sval = ?5",
                           -1, &upsert_, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1", -1, &delete_, nullptr) == SQLITE_OK;
    // The second call passes false, so it cannot come back here again.
    if (!ready && readDisk) openInMemory(false);  // what it read was no store of ours
}

Prefs::~Prefs() {
    // Must come before close(), since the copy is read through db_. Nothing is done when no commit
    // followed the last copy.
    if (commitsSinceBackup_ > 0) backUp();
    close();
}

void Prefs::close() {
    // Statements go first: sqlite3_close refuses while one is still open. SQLite ignores null
    // pointers, and the pointers are nulled below, so closing twice does no harm.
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
        // The message is copied before it is freed, as the exception outlives SQLite's buffer.
        const std::string msg = err ? err : "unknown error";
        sqlite3_free(err);
        throw std::runtime_error(std::string("preferences store: ") + msg);
    }
}

void Prefs::notSaving(const std::string& line) {
    // Only the first cause is reported; later failures follow from the same state and would repeat
    // the warning at each write.
    if (notSaving_) return;
    notSaving_ = true;
    reportSaveTrouble(SaveTrouble::NotSaving, line + "; progress is not being saved");
}

void Prefs::unsaved(const std::string& key, std::optional<Row> row, const std::string& what, int rc) {
    // An empty row marks a deletion: the key must look gone although its row is still in the
    // table. Once a write has failed, notSaving_ turns later ones away too, so the file is not
    // left with a mix of old and new values.
    unsaved_[key] = std::move(row);
    if (!notSaving_) notSaving("preferences store: " + what + " failed (" + sqlite3_errstr(rc) + ")");
    if (transactionDepth_ > 0) transactionFailed_ = true;
}

void Prefs::countCommit() {
    if (++commitsSinceBackup_ >= kBackupEveryCommits) backUp();
}

void Prefs::backUp() {
    // A copy is made only of a store on disk that still saves, and only between transactions, so
    // that it never holds half of one.
    if (inMemory_ || notSaving_ || transactionDepth_ > 0 || !db_) return;
    const fs::path target = backupOf(file_);
    // A name of this process's own (another may be keeping its copy at the same moment), which the
    // next start removes when a kill left it.
    const fs::path tmp = files::temporaryFor(target, static_cast<unsigned>(::getpid()));
    std::error_code ec;
    // An earlier process with the same number may have left this name behind, and the copy should
    // start from an empty file.
    fs::remove(tmp, ec);
    sqlite3* copy = nullptr;
    bool ok = sqlite3_open_v2(tmp.string().c_str(), &copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_backup* b = sqlite3_backup_init(copy, "main", db_, "main");
        ok = b && sqlite3_backup_step(b, -1) == SQLITE_DONE;
        // The finish call stands before ok in the condition, so it runs after a failed step too
        // and frees the backup object; the close below is ordered the same way.
        ok = b && sqlite3_backup_finish(b) == SQLITE_OK && ok;
    }
    ok = sqlite3_close(copy) == SQLITE_OK && ok;
    if (ok) {
        // Content is synced before the rename; otherwise a power cut could leave the backup's name
        // on a file whose data never reached the disk.
        syncPath(tmp, O_RDONLY);
        fs::rename(tmp, target, ec);
        ok = !ec;
    }
    if (!ok) {
        // The previous backup is untouched, because the target is replaced only by the rename.
        fs::remove(tmp, ec);
        spdlog::warn("preferences store: cannot keep a copy as {}", target.filename().string());
        return;
    }
    syncPath(target.has_parent_path() ? target.parent_path() : fs::path("."), O_RDONLY | O_DIRECTORY);
    commitsSinceBackup_ = 0;
}

std::optional<Prefs::Row> Prefs::lookup(const std::string& key) const {
    // Must come before the table: it holds newer values than the rows, and an empty entry is
    // returned as "no such key".
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    sqlite3_reset(select_);
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(select_) != SQLITE_ROW) {
        sqlite3_reset(select_);
        return std::nullopt;
    }
    // The value sits in the column of its declared type; a row written by hand may hold another
    // type there, or declare none we know.
    const int declared = sqlite3_column_int(select_, 0);
    // The type numbers 1 to 3 are also the column numbers of ival, fval and sval in the SELECT. A
    // row declaring type 7 gets 0, and the loop then takes its first column that is not NULL.
    int column = declared >= 1 && declared <= 3 ? declared : 0;
    if (column == 0)
        for (int c = 1; c <= 3 && column == 0; ++c)
            if (sqlite3_column_type(select_, c) != SQLITE_NULL) column = c;
    Row r;
    // held records what SQLite really stores, type what the row declares. A row declared as int
    // with 2.5 in ival comes back as held Float, type Int, and the getters see the mismatch.
    switch (column == 0 ? SQLITE_NULL : sqlite3_column_type(select_, column)) {
        case SQLITE_INTEGER:
            r.held = Row::Held::Int;
            r.type = Type::Int;
            r.i = sqlite3_column_int64(select_, column);
            break;
        case SQLITE_FLOAT:
            r.held = Row::Held::Float;
            r.type = Type::Float;
            r.f = sqlite3_column_double(select_, column);
            break;
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            const bool text = sqlite3_column_type(select_, column) == SQLITE_TEXT;
            r.held = text ? Row::Held::Text : Row::Held::Blob;
            r.type = Type::String;
            const void* bytes =
                text ? static_cast<const void*>(sqlite3_column_text(select_, column)) : sqlite3_column_blob(select_, column);
            // The byte count is asked for after the text, so it matches the form just fetched, and
            // zero bytes inside the value are kept.
            if (bytes) r.s.assign(static_cast<const char*>(bytes), static_cast<size_t>(sqlite3_column_bytes(select_, column)));
            break;
        }
        default: r.held = Row::Held::Null; break;
    }
    // A value whose type is not the declared one is converted by the getters, with a log line.
    if (column == declared) r.type = static_cast<Type>(declared);
    sqlite3_reset(select_);
    return r;
}

DurableWrite Prefs::describe(const std::string& key, Type type, int64_t i, double f, const std::string& s) const {
    const DurableWrite::Kind kind = type == Type::Int     ? DurableWrite::Kind::SetInt
                                    : type == Type::Float ? DurableWrite::Kind::SetFloat
                                                          : DurableWrite::Kind::SetString;
    return {.kind = kind, .target = key, .intValue = i, .floatValue = f, .text = s, .transaction = transactionNo_};
}

int Prefs::upsert(const std::string& key, Type type, int64_t i, double f, const std::string& s) {
    sqlite3_reset(upsert_);
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(type));
    sqlite3_bind_int64(upsert_, 3, i);
    sqlite3_bind_double(upsert_, 4, f);
    sqlite3_bind_text(upsert_, 5, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    step(WriteStep::BeforeCommit);
    // Once saving has stopped, the disk store is not tried again; the made-up code sends the value
    // to unsaved_ below. A memory store still runs the statement.
    const int rc = notSaving_ && !inMemory_ ? SQLITE_READONLY : sqlite3_step(upsert_);
    // Ends the statement at once, so it holds no lock on the file until the next write.
    sqlite3_reset(upsert_);
    step(WriteStep::AfterCommit);
    Row row{.type = type,
            .held = type == Type::Int     ? Row::Held::Int
                    : type == Type::Float ? Row::Held::Float
                                          : Row::Held::Text,
            .i = i,
            .f = f,
            .s = s};
    if (rc != SQLITE_DONE) {
        unsaved(key, std::move(row), "writing '" + key + "'", rc);
        return rc;
    }
    // An older unsaved entry would hide the row just written, since lookup asks that map first.
    unsaved_.erase(key);
    // Inside a transaction the statement is not a commit of its own.
    if (transactionDepth_ == 0) countCommit();
    return rc;
}

void Prefs::reportType(const std::string& key, const Row& r, const char* wanted, const std::string& used) const {
    // One line for each key in this object's life, whichever type is asked for, so a value read in
    // each frame does not fill the log.
    if (!reportedKeys_.insert(key).second) return;
    spdlog::warn("preferences store: '{}' holds {}, not {}; read as {}", key, shown(r), wanted, used);
}

// The file is outside input too (another program may have written it): values past what an int or a
// float holds are clamped into range, with a log line, rather than cast.
int Prefs::getInt(const std::string& key, int defaultValue) const {
    auto r = read(key);
    if (!r) return defaultValue;
    const auto whole = exactInteger(*r);
    // A stored integer 3000000000 is clamped to 2147483647 below, while the text "3000000000" is
    // not clamped and gives the default.
    if (!whole || *whole < std::numeric_limits<int>::min() || *whole > std::numeric_limits<int>::max()) {
        if (r->held == Row::Held::Int) {
            const int64_t v = std::clamp<int64_t>(r->i, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
            spdlog::warn("preferences store: '{}' holds {}, past a 32-bit int; read as {}", key, r->i, v);
            return static_cast<int>(v);
        }
        reportType(key, *r, "an int", "the default " + std::to_string(defaultValue));
        return defaultValue;
    }
    if (r->held != Row::Held::Int || r->type != Type::Int) reportType(key, *r, "an int", std::to_string(*whole));
    return static_cast<int>(*whole);
}

float Prefs::getFloat(const std::string& key, float defaultValue) const {
    auto r = read(key);
    if (!r) return defaultValue;
    if (r->held == Row::Held::Float && r->type == Type::Float) {
        const double most = std::numeric_limits<float>::max();
        // An infinity becomes the largest float of the same sign.
        const double v = std::clamp(r->f, -most, most);
        if (v != r->f) spdlog::warn("preferences store: '{}' holds {}, past a float; read as {}", key, r->f, v);
        return static_cast<float>(v);
    }
    const auto number = exactNumber(*r);
    // The value must survive the trip to float and back: the text "0.5" does, while "0.1" and the
    // integer 16777217 (which would become 16777216) give the default.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max() ||
        static_cast<double>(static_cast<float>(*number)) != *number) {
        reportType(key, *r, "a float", fmt::format("the default {}", defaultValue));
        return defaultValue;
    }
    reportType(key, *r, "a float", fmt::format("{}", *number));
    return static_cast<float>(*number);
}

std::string Prefs::getString(const std::string& key, const std::string& defaultValue) const {
    auto r = read(key);
    if (!r) return defaultValue;
    switch (r->held) {
        case Row::Held::Text:
            if (r->type != Type::String) reportType(key, *r, "a text", "it");
            return r->s;
        case Row::Held::Int: reportType(key, *r, "a text", std::to_string(r->i)); return std::to_string(r->i);
        // Floats, blobs and NULL are not turned into text; only integers are, as they have one
        // plain spelling.
        default: reportType(key, *r, "a text", "the default"); return defaultValue;
    }
}

void Prefs::setInt(const std::string& key, int value) { write(key, Type::Int, value, 0, {}); }
void Prefs::setFloat(const std::string& key, float value) {
    // SQLite would store NaN as no value at all, which reads back as 0.
    if (std::isnan(value)) {
        spdlog::error("preferences store: '{}' not set: NaN is not a value", key);
        return;
    }
    // Widening a float to a double is exact, so getFloat gives back the same value.
    write(key, Type::Float, 0, value, {});
}
void Prefs::setString(const std::string& key, const std::string& value) { write(key, Type::String, 0, 0, value); }

bool Prefs::hasKey(const std::string& key) const { return read(key).has_value(); }

// Goes by the value really held, not by the declared type, so an int-declared row holding text
// shows as a string; a blob has no type to show.
std::optional<Prefs::Type> Prefs::typeOf(const std::string& key) const {
    auto r = read(key);
    if (!r) return std::nullopt;
    switch (r->held) {
        case Row::Held::Int: return Type::Int;
        case Row::Held::Float: return Type::Float;
        case Row::Held::Text: return Type::String;
        default: return std::nullopt;  // no value to show
    }
}

void Prefs::deleteKey(const std::string& key) {
    const DurableWrite w{.kind = DurableWrite::Kind::DeleteKey, .target = key, .transaction = transactionNo_};
    noteIntent(w);
    sqlite3_reset(delete_);
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    step(WriteStep::BeforeCommit);
    // SQLite also answers SQLITE_DONE when no row matched, so deleting a missing key is a success.
    const int rc = notSaving_ && !inMemory_ ? SQLITE_READONLY : sqlite3_step(delete_);
    sqlite3_reset(delete_);
    step(WriteStep::AfterCommit);
    if (rc != SQLITE_DONE) {
        unsaved(key, std::nullopt, "deleting '" + key + "'", rc);
        return;
    }
    unsaved_.erase(key);
    if (transactionDepth_ == 0) countCommit();
    committed(w);
}

void Prefs::deleteAll() {
    const DurableWrite w{.kind = DurableWrite::Kind::DeleteAll, .transaction = transactionNo_};
    noteIntent(w);
    step(WriteStep::BeforeCommit);
    const int rc = notSaving_ && !inMemory_ ? SQLITE_READONLY : sqlite3_exec(db_, "DELETE FROM prefs", nullptr, nullptr, nullptr);
    step(WriteStep::AfterCommit);
    if (rc != SQLITE_OK) {
        const std::vector<std::string> all = keys();
        // The rows are still in the table, so each key gets its own deletion mark; otherwise
        // lookup would go on finding them.
        for (const std::string& key : all) unsaved(key, std::nullopt, "deleting every key", rc);
        return;
    }
    // Values that never reached the table must go too, or they would still be found after the
    // delete.
    unsaved_.clear();
    if (transactionDepth_ == 0) countCommit();
    committed(w);
}

void Prefs::step(WriteStep s) const {
    // In a transaction a single statement makes nothing durable, so its steps are not announced.
    if (transactionDepth_ == 0) noteStep(s);
}

void Prefs::committed(const DurableWrite& w) {
    if (transactionDepth_ == 0) {
        noteCommitted(w);
        return;
    }
    // Held back because a rollback could still undo the write. Target and text are copied into
    // strings of their own, as the caller's may be gone by the time the entry is used.
    heldCommits_.push_back({w.kind, std::string(w.target), w.intValue, w.floatValue, std::string(w.text), w.transaction});
}

// Moves what it can from the log into the main file without waiting for readers or writers.
// Commits are already synced to the log, so a failure here loses nothing and the result is not
// looked at.
void Prefs::save() { sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr); }

std::vector<std::string> Prefs::keys() const {
    // The set keeps the result sorted and free of duplicates when unsaved keys are merged in.
    std::set<std::string> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key FROM prefs ORDER BY key", -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            // A row written by hand may have no key at all: there is nothing to read it by.
            const unsigned char* key = sqlite3_column_text(st, 0);
            if (key) out.emplace(reinterpret_cast<const char*>(key), static_cast<size_t>(sqlite3_column_bytes(st, 0)));
        }
        sqlite3_finalize(st);
    }
    for (const auto& [key, row] : unsaved_) {
        // With a and b in the table, b deleted and c set without being saved, the result is a and
        // c.
        if (row) out.insert(key);
        else out.erase(key);
    }
    return {out.begin(), out.end()};
}

}  // namespace eng
