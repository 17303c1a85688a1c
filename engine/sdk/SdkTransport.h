#pragma once
// The engine's end of the native SDK (frame step 2): calls go straight through to the installed
// native side; the result texts it sends are queued and handed, between frames, to the operation
// of that name on the first active object of the receiver's name. Only operations a receiver has
// declared as its result operations are reachable that way; a text naming any other operation is
// dropped, so the native side can never call what only the game or a scenario may call.
#include <deque>
#include <memory>
#include <set>
#include <string>
#include <utility>

#include "engine/core/EngineModule.h"
#include "engine/sdk/NativeSdk.h"

namespace eng {

class SdkTransport : public EngineModule, public SdkOutbox {
public:
    explicit SdkTransport(Engine& engine) : EngineModule(engine) {}
    ~SdkTransport() override;

    void install(std::shared_ptr<NativeSdk> native);
    NativeSdk* native() const { return native_.get(); }

    // monostate when no native side is installed.
    SdkValue call(SdkTarget target, const std::string& method, const SdkArgs& args);

    // `operation` of the object named `receiver` takes result texts.
    void acceptResults(std::string receiver, std::string operation);
    bool acceptsResults(const std::string& receiver, const std::string& operation) const {
        return accepted_.count({receiver, operation}) > 0;
    }

    void post(std::string receiver, std::string operation, std::string text) override;
    size_t pendingMessages() const { return queue_.size(); }
    int64_t deliveredMessages() const { return delivered_; }

    void deliverMessages() override;

private:
    struct Message {
        std::string receiver, operation, text;
    };
    bool deliver(const Message& m);

    std::shared_ptr<NativeSdk> native_;
    std::deque<Message> queue_;
    std::set<std::pair<std::string, std::string>> accepted_;
    int64_t delivered_ = 0;
};

}  // namespace eng
