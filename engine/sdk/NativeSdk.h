#pragma once
// The native side of the publisher's SDK, as the game's bridge sees it: calls by method name with
// argument lists that answer at once, and slow results sent later as text to a named operation of
// a named scene object (the receiver). On a phone this is the platform SDK; on a desktop it is
// our stand-in (desktop_sdk/).
#include <string>

#include "engine/sdk/SdkValue.h"

namespace eng {

// Where a call goes: the bridge class, or the activity the game runs in.
enum class SdkTarget { Bridge, Activity };

class SdkOutbox {
public:
    virtual ~SdkOutbox() = default;
    virtual void post(std::string receiver, std::string operation, std::string text) = 0;
};

class NativeSdk {
public:
    virtual ~NativeSdk() = default;

    virtual SdkValue call(SdkTarget target, const std::string& method, const SdkArgs& args) = 0;
    // Once a frame, before the messages are delivered: answers that take time come due here.
    virtual void advance(double /*unscaledTime*/) {}
    // A screen of the native side covers the game now (a full-screen ad on show).
    virtual bool coversGame() const { return false; }

    void connect(SdkOutbox* outbox) { outbox_ = outbox; }

protected:
    // The result text reaches receiver.operation between two frames, never inside this call.
    void send(std::string receiver, std::string operation, std::string text) {
        if (outbox_) outbox_->post(std::move(receiver), std::move(operation), std::move(text));
    }

private:
    SdkOutbox* outbox_ = nullptr;
};

}  // namespace eng
