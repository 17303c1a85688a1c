#pragma once
// The listeners of a widget event (a click, a new slider value, a toggle's state): callbacks, and
// operations called by name on a target component, as authored controls call them.
// An operation gets the listener's fixed argument when it has one, else the event's value.
// A target that is gone is skipped; listeners added while the event runs wait for the next one.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

// Logs an operation an authored control names that its target does not have.
void warnMissingOperation(const Component& target, std::string_view operation);

template <class... Value>
class UiEvent {
public:
    using Callback = std::function<void(Value...)>;

    void add(Callback fn) { listeners_.push_back({std::move(fn), nullptr, {}, std::nullopt}); }
    void addOperation(Component* target, std::string operation, std::optional<OpArg> arg = std::nullopt) {
        listeners_.push_back({nullptr, target, std::move(operation), std::move(arg)});
    }
    void clear() { listeners_.clear(); }
    size_t size() const { return listeners_.size(); }

    void invoke(Value... value) const {
        const auto listeners = listeners_;
        for (const Listener& l : listeners) {
            if (l.callback) {
                l.callback(value...);
                continue;
            }
            Component* target = l.target.get();
            if (!target) continue;
            if (!target->callOperation(l.operation, l.arg ? *l.arg : OpArg{value...})) warnMissingOperation(*target, l.operation);
        }
    }

private:
    struct Listener {
        Callback callback;
        Ref<Component> target;
        std::string operation;
        std::optional<OpArg> arg;
    };
    std::vector<Listener> listeners_;
};

}  // namespace eng
