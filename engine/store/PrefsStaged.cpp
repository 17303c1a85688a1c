// The save files that join a store transaction. A save written inside one is kept in the store's
// "staged_files" table with the transaction's other writes, so it counts from the commit on, like
// them. After the commit it is written to its file (atomically) and its row forgotten; a kill in
// between leaves the row, and the next start writes the file from it. The text is the whole file,
// so writing it twice grants nothing twice.
#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include "engine/store/Files.h"
#include "engine/store/Prefs.h"
#include "engine/store/StoreObserver.h"

namespace eng {

namespace fs = std::filesystem;

namespace {
void forget(sqlite3* db, const std::string& stored) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "DELETE FROM staged_files WHERE path = ?1", -1, &st, nullptr) != SQLITE_OK) return;
    sqlite3_bind_text(st, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st) != SQLITE_DONE) spdlog::error("preferences store: cannot forget the written save {}", stored);
    sqlite3_finalize(st);
}
}  // namespace

Prefs* Prefs::openStore_ = nullptr;

Prefs* Prefs::openTransaction() { return openStore_; }

fs::path Prefs::stagedPath(const std::string& stored) const {
    const fs::path p(stored);
    return p.is_absolute() ? p : fs::absolute(file_).parent_path() / p;
}

bool Prefs::stageFile(const fs::path& file, const std::string& text) {
    if (transactionDepth_ == 0) return false;
    // Kept relative to the store's folder, so the folder can move between a kill and the next start.
    const fs::path folder = fs::absolute(file_).parent_path();
    std::error_code ec;
    const fs::path rel = files::isInside(folder, file) ? fs::relative(fs::absolute(file), folder, ec) : fs::path();
    const std::string stored = rel.empty() || ec ? fs::absolute(file).string() : rel.generic_string();
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO staged_files (path, text) VALUES (?1, ?2) "
                                "ON CONFLICT(path) DO UPDATE SET text = ?2",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_text(st, 1, stored.data(), static_cast<int>(stored.size()), SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        spdlog::warn("preferences store: cannot keep {} with the transaction ({}); it is written at once",
                     file.filename().string(), sqlite3_errmsg(db_));
        return false;
    }
    const std::string target = file.string();
    noteIntent({.kind = DurableWrite::Kind::File, .target = target, .text = text, .transaction = transactionNo_});
    for (auto& [path, kept] : staged_)
        if (path == stored) {
            kept = text;
            return true;
        }
    staged_.emplace_back(stored, text);
    return true;
}

void Prefs::writeStagedFiles() {
    std::vector<std::pair<std::string, std::string>> staged = std::move(staged_);
    staged_.clear();
    for (const auto& [stored, text] : staged) {
        // A failed write keeps its row: the next start tries again.
        if (files::writeAtomic(stagedPath(stored), text)) forget(db_, stored);
    }
}

std::vector<std::pair<std::string, std::string>> Prefs::stagedFiles() const {
    std::vector<std::pair<std::string, std::string>> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT path, text FROM staged_files ORDER BY path", -1, &st, nullptr) != SQLITE_OK) return out;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        const auto* text = static_cast<const char*>(sqlite3_column_blob(st, 1));
        out.emplace_back(path ? path : "", text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(st, 1))) : "");
    }
    sqlite3_finalize(st);
    return out;
}

int Prefs::finishStagedFiles() {
    int written = 0;
    for (const auto& [stored, text] : stagedFiles()) {
        if (!files::writeAtomic(stagedPath(stored), text)) continue;
        forget(db_, stored);
        ++written;
    }
    if (written > 0) spdlog::info("preferences store: wrote {} save(s) committed before the last stop", written);
    return written;
}

}  // namespace eng
