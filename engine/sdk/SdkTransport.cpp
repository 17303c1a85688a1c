/*
 * Passes calls to the installed native side and holds the texts it posts until deliverMessages()
 * hands them out. install() makes this object the outbox of the new native side and disconnects
 * the previous one. A text must pass the accepted list, then find its object, then a component
 * with the operation; if one of these fails it is dropped with a warning.
 */
#include "engine/sdk/SdkTransport.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace eng {

SdkTransport::~SdkTransport() {
    // Others may share the native side and keep it longer than this object, so its raw outbox
    // pointer is cleared.
    if (native_) native_->connect(nullptr);
}

void SdkTransport::install(std::shared_ptr<NativeSdk> native) {
    if (native_) native_->connect(nullptr);
    native_ = std::move(native);
    if (native_) native_->connect(this);
}

SdkValue SdkTransport::call(SdkTarget target, const std::string& method, const SdkArgs& args) {
    if (!native_) return {};
    return native_->call(target, method, args);
}

void SdkTransport::acceptResults(std::string receiver, std::string operation) {
    accepted_.insert({std::move(receiver), std::move(operation)});
}

void SdkTransport::post(std::string receiver, std::string operation, std::string text) {
    queue_.push_back({std::move(receiver), std::move(operation), std::move(text)});
}

void SdkTransport::deliverMessages() {
    // Runs before the swap, so answers posted during this advance still go out in the same frame.
    if (native_) native_->advance(engine().time().unscaledTime);
    // Messages sent while these are delivered wait for the next frame.
    std::deque<Message> now;
    // The loop then works on a list of its own, which a post() from a running operation cannot
    // change.
    now.swap(queue_);
    for (const Message& m : now) deliver(m);
}

bool SdkTransport::deliver(const Message& m) {
    if (!acceptsResults(m.receiver, m.operation)) {
        spdlog::warn("sdk: {}.{} takes no result texts; message dropped", m.receiver, m.operation);
        return false;
    }
    SceneObject* target = engine().find(m.receiver);
    if (!target) {
        spdlog::warn("sdk: no receiver object {} for {}; message dropped", m.receiver, m.operation);
        return false;
    }
    for (const auto& c : target->components()) {
        // The first live component that has the operation takes the message; later ones are not
        // tried.
        if (c->isDestroyed() || !c->operations().has(m.operation)) continue;
        // Result texts may carry account data or order ids: only their size goes to the log.
        spdlog::debug("sdk: {}.{} ({} bytes)", m.receiver, m.operation, m.text.size());
        c->callOperation(m.operation, m.text);
        ++delivered_;
        return true;
    }
    spdlog::warn("sdk: {} has no operation {}; message dropped", m.receiver, m.operation);
    return false;
}

}  // namespace eng
