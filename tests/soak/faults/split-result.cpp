// A planted fault: a transaction whose writes each commit on their own, as a result written key by
// key would (it is still journaled as one transaction, and its saves are written at once). A kill
// between two of them leaves a level advanced without its reward, or a reward without its level.
// The soak must report it.
#include "engine/store/Prefs.h"

namespace eng {

void Prefs::transaction(const std::function<void()>& writes) {
    if (transactionNo_ != 0) {
        writes();
        return;
    }
    transactionNo_ = ++transactionsOpened_;
    writes();
    transactionNo_ = 0;
}

}  // namespace eng
