// The store's one write of a value, in a file of its own so that a test build can link a faulty
// one in its place and see the reliability checks catch it.
#include <sqlite3.h>

#include "engine/store/Prefs.h"
#include "engine/store/StoreObserver.h"

namespace eng {

void Prefs::write(const std::string& key, Type type, int64_t i, double f, const std::string& s) {
    const DurableWrite w = describe(key, type, i, f, s);
    noteIntent(w);
    const int rc = upsert(key, type, i, f, s);
    if (rc == SQLITE_DONE) committed(w);
}

}  // namespace eng
