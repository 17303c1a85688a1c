/*
 * Logs an operation call that a widget event's target refused, keeping spdlog out of the UiEvent
 * template header.
 */
#include "engine/ui/UiEvent.h"

#include <spdlog/spdlog.h>

#include "engine/core/SceneObject.h"

namespace eng {

void warnMissingOperation(const Component& target, std::string_view operation) {
    spdlog::warn("{} on \"{}\" has no operation {} (or not for this argument)", target.typeName(), target.object().name(),
                 operation);
}

}  // namespace eng
