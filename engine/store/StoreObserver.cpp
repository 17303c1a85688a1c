/*
 * Keeps the process-wide observer pointer and forwards each notice of a durable write to it, or
 * drops the notice while the pointer is null. The pointer is not owned, so it must be set back to
 * null before the observer is destroyed.
 */
#include "engine/store/StoreObserver.h"

namespace eng {

namespace {
StoreObserver* theObserver = nullptr;
}

std::string_view toString(WriteStep step) {
    switch (step) {
        case WriteStep::BeforeTemp: return "before-temp";
        case WriteStep::HalfTemp: return "half-temp";
        case WriteStep::BeforeFlush: return "before-flush";
        case WriteStep::BeforeRename: return "before-rename";
        case WriteStep::AfterRename: return "after-rename";
        case WriteStep::BeforeCommit: return "before-commit";
        case WriteStep::AfterCommit: return "after-commit";
    }
    // With no default label above, a compiler can warn when a new step has no name.
    return "?";
}

void setStoreObserver(StoreObserver* observer) { theObserver = observer; }
StoreObserver* storeObserver() { return theObserver; }

void noteIntent(const DurableWrite& w) {
    if (theObserver) theObserver->intent(w);
}
void noteCommitted(const DurableWrite& w) {
    if (theObserver) theObserver->committed(w);
}
void noteStep(WriteStep step) {
    if (theObserver) theObserver->step(step);
}

}  // namespace eng
