/*
 * Tests each recorded requirement against the components the engine lists and returns a line for
 * every gap, while the log gets a given type and field just once.
 */
#include "scenes/Wiring.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>

#include "engine/core/SceneObject.h"

namespace scenes {

std::vector<std::string> Wiring::check(eng::Engine& e) const {
    static std::mutex mutex;
    static std::set<std::string> logged;  // "type.field": once for the whole run
    std::vector<std::string> lines;
    for (eng::Component* c : e.allComponents()) {
        for (const Check& k : checks_) {
            // Type names are compared first, so isSet is never run for another type's requirement.
            if (k.type != c->typeName() || k.isSet(*c)) continue;
            lines.push_back(k.type + " on \"" + c->object().name() + "\" has no " + k.field);
            const std::lock_guard lock(mutex);
            if (logged.insert(k.type + "." + k.field).second)
                spdlog::error("wiring: {}; what needs it does nothing", lines.back());
        }
    }
    return lines;
}

}  // namespace scenes
