#pragma once
// A watcher of durable writes: the preferences store and atomic file writes tell it "intent"
// before and "committed" after each one, and name each step in between. The headless runner
// journals these and can crash itself at a chosen step; the game never sees any of it.
//
// Steps of an atomic file write, in order: BeforeTemp, HalfTemp (half the text written),
// BeforeFlush, BeforeRename, AfterRename. Of a store write: BeforeCommit, AfterCommit.
#include <cstdint>
#include <string_view>

namespace eng {

enum class WriteStep { BeforeTemp, HalfTemp, BeforeFlush, BeforeRename, AfterRename, BeforeCommit, AfterCommit };
std::string_view toString(WriteStep step);

struct DurableWrite {
    enum class Kind { SetInt, SetFloat, SetString, DeleteKey, DeleteAll, File };
    Kind kind = Kind::File;
    std::string_view target{};  // the key, or the file's path
    int64_t intValue = 0;
    double floatValue = 0;
    std::string_view text{};  // a string value, or the file's text
    // Nonzero for the writes of one store transaction (counted from 1 by each store), which land
    // together; a save file written inside one is among them (Prefs::transaction).
    int64_t transaction = 0;
};

class StoreObserver {
public:
    virtual ~StoreObserver() = default;
    virtual void intent(const DurableWrite&) {}
    virtual void committed(const DurableWrite&) {}
    virtual void step(WriteStep) {}
};

// One observer for the whole process (writes happen wherever a store or a save is); null for none.
void setStoreObserver(StoreObserver* observer);
StoreObserver* storeObserver();

// Tells the observer, if there is one; a no-op otherwise.
void noteIntent(const DurableWrite& w);
void noteCommitted(const DurableWrite& w);
void noteStep(WriteStep step);

}  // namespace eng
