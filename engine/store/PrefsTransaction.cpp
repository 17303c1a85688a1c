// The store's transaction, in a file of its own so that a test build can link a faulty one in its
// place and see the reliability checks catch it. The saves written inside one are kept with it
// (PrefsStaged.cpp).
#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include "engine/store/Prefs.h"
#include "engine/store/StoreObserver.h"

namespace eng {

void Prefs::transaction(const std::function<void()>& writes) {
    if (transactionDepth_ > 0) {
        writes();
        return;
    }
    // A store that cannot be written runs the writes one by one into memory.
    const int begun = notSaving_ ? SQLITE_READONLY : sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (begun != SQLITE_OK) {
        if (!notSaving_) notSaving(std::string("preferences store: a transaction failed (") + sqlite3_errstr(begun) + ")");
        writes();
        return;
    }
    transactionDepth_ = 1;
    transactionFailed_ = false;
    transactionNo_ = ++transactionsOpened_;
    heldCommits_.clear();
    staged_.clear();
    Prefs* const outer = openStore_;
    openStore_ = this;
    auto close = [&] {
        transactionDepth_ = 0;
        transactionNo_ = 0;
        openStore_ = outer;
    };
    try {
        writes();
    } catch (...) {
        close();
        heldCommits_.clear();
        staged_.clear();
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    close();
    noteStep(WriteStep::BeforeCommit);
    char* err = nullptr;
    // One write that failed fails them all: the store never keeps half a transaction.
    const int rc = transactionFailed_ ? SQLITE_ABORT : sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &err);
    noteStep(WriteStep::AfterCommit);
    std::vector<HeldCommit> held = std::move(heldCommits_);
    heldCommits_.clear();
    if (rc != SQLITE_OK) {
        const std::string why = err ? err : sqlite3_errstr(rc);
        sqlite3_free(err);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);  // a failed commit may have rolled back already
        // What the transaction wrote stays in memory, so play goes on with it.
        for (const HeldCommit& h : held) {
            switch (h.kind) {
                case DurableWrite::Kind::SetInt:
                    unsaved_[h.target] = Row{.type = Type::Int, .held = Row::Held::Int, .i = h.i, .f = 0, .s = {}};
                    break;
                case DurableWrite::Kind::SetFloat:
                    unsaved_[h.target] = Row{.type = Type::Float, .held = Row::Held::Float, .i = 0, .f = h.f, .s = {}};
                    break;
                case DurableWrite::Kind::SetString:
                    unsaved_[h.target] = Row{.type = Type::String, .held = Row::Held::Text, .s = h.text};
                    break;
                case DurableWrite::Kind::DeleteKey: unsaved_[h.target] = std::nullopt; break;
                default: break;
            }
        }
        if (!notSaving_)
            notSaving("preferences store: a transaction of " + std::to_string(held.size()) + " writes failed (" + why + ")");
        // ... and its saves are written as they would have been without a transaction.
        writeStagedFiles();
        return;
    }
    countCommit();
    for (const HeldCommit& h : held)
        noteCommitted({.kind = h.kind,
                       .target = h.target,
                       .intValue = h.i,
                       .floatValue = h.f,
                       .text = h.text,
                       .transaction = h.transaction});
    writeStagedFiles();
}

}  // namespace eng
