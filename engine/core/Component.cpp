/*
 * Passes a component's requests on to the engine of the object it belongs to. The way there leads
 * through object_, which starts out null, so the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"

namespace eng {

Transform& Component::transform() const { return object_->transform(); }
Engine& Component::engine() const { return object_->engine(); }
const Time& Component::time() const { return object_->engine().time(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    Engine& e = engine();
    if (on) {
        // Before creation or on an inactive object only the flag is recorded; switching off is
        // passed on regardless.
        if (created_ && object_->activeInHierarchy()) e.enableComponent(*this);
    } else {
        e.disableComponent(*this);
    }
}

void Component::callLater(const std::string& operation, double seconds) {
    engine().scheduler().callLater(*this, operation, seconds);
}

void Component::cancelCalls(const std::string& operation) { engine().scheduler().cancelCalls(*this, operation); }

void Component::cancelAllCalls() { engine().scheduler().cancelAllCalls(*this); }

bool Component::isCallPending(const std::string& operation) const { return engine().scheduler().isCallPending(*this, operation); }

}  // namespace eng
