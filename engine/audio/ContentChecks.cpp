/*
 * Range and key checks that reject a content node with a message giving the accepted values.
 */
#include "engine/audio/ContentChecks.h"

#include <cstdio>

#include "engine/content/Content.h"

namespace eng::audio_content {

// %g drops trailing zeros: 3 prints as "3", not "3.000000".
std::string number(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// Both bounds are allowed; the fallback is returned unchecked.
double within(const ContentNode& node, const std::string& key, double fallback, double lo, double hi) {
    if (!node.has(key)) return fallback;
    const ContentNode value = node[key];
    const double v = value.asDouble();
    if (v < lo || v > hi) value.fail("must be from " + number(lo) + " to " + number(hi) + ", is " + number(v));
    return v;
}

void onlyKeys(const ContentNode& node, const std::set<std::string>& known) {
    for (const std::string& k : node.keys()) {
        if (known.count(k)) continue;
        std::string list;
        // The set yields the names sorted, so the message is stable.
        for (const std::string& name : known) list += (list.empty() ? "" : ", ") + name;
        node.fail("unknown key \"" + k + "\" (known: " + list + ")");
    }
}

}  // namespace eng::audio_content
