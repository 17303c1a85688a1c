// The store's one read of a value, in a file of its own so that a test build can link a faulty
// one in its place and see the reliability checks catch it.
#include "engine/store/Prefs.h"

namespace eng {

std::optional<Prefs::Row> Prefs::read(const std::string& key) const { return lookup(key); }

}  // namespace eng
