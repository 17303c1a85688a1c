/*
 * These tests drive the engine's SDK transport from both ends: a fake native side queues result
 * texts, and a receiver component takes them by object name and operation name. A call returns its
 * answer at once, while a text sent during it stays queued until the engine steps, so the tests
 * send first, step, then look at the receiver, the counters or the captured log. An operation must
 * be registered on the component and also declared through acceptResults before a text can reach
 * it. The last two tests need no fixture: one uses an engine with no native side, the other checks
 * how arguments are turned into text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/sdk/SdkTransport.h"

#include <spdlog/spdlog.h>

using namespace eng;

namespace {

// A native side that echoes: "echo" answers at once and sends its argument back later.
class EchoSdk : public NativeSdk {
public:
    // An unknown method gives the empty SdkValue, the same answer a transport without a native
    // side gives.
    SdkValue call(SdkTarget target, const std::string& method, const SdkArgs& args) override {
        targets.push_back(target);
        if (method == "echo") {
            // This send happens while the caller is still inside call(), so the test can tell
            // queued delivery from direct delivery.
            send("Receiver", "OnEcho", sdkArgText(args, 0));
            return std::string("sent");
        }
        return {};
    }
    void advance(double t) override { advancedTo = t; }
    void sendNow(const std::string& text) { send("Receiver", "OnEcho", text); }
    void sendTo(const std::string& receiver, const std::string& operation, const std::string& text) {
        send(receiver, operation, text);
    }
    std::vector<SdkTarget> targets;
    // Starts at -1, which is no engine time, so a missing advance() cannot pass for one at time
    // zero.
    double advancedTo = -1;
};

class Receiver : public Component {
    ENG_COMPONENT(Receiver)
public:
    Receiver() {
        // Both operations are registered, but the fixture declares just OnEcho as taking results.
        // Reset is there to prove that registration alone is not enough.
        operations().add("OnEcho", this, &Receiver::OnEcho);
        operations().add("Reset", this, &Receiver::Reset);
    }
    void Reset(std::string) { wasReset = true; }
    bool wasReset = false;
    void OnEcho(std::string text) {
        got.push_back(text);
        framesSeen.push_back(engine().time().frameCount);
        // Sends from inside a delivery. The text "later" differs from "again", so the exchange
        // ends after one round.
        if (text == "again") sdk->sendNow("later");
    }
    std::vector<std::string> got;
    std::vector<int64_t> framesSeen;
    EchoSdk* sdk = nullptr;
};

struct TransportFixture : ::testing::Test {
    TransportFixture() {
        sdk = std::make_shared<EchoSdk>();
        world.engine.module<SdkTransport>().install(sdk);
        receiver = world.engine.createObject("Receiver")->addComponent<Receiver>();
        receiver->sdk = sdk.get();
        transport().acceptResults("Receiver", "OnEcho");
        // Clearing comes last, so lines logged during the setup cannot satisfy a later check.
        LogCapture::install().clear();
    }
    SdkTransport& transport() { return world.engine.module<SdkTransport>(); }
    testing_support::TestWorld world;
    std::shared_ptr<EchoSdk> sdk;
    // Points to a component that lives with its engine object; once that object is destroyed the
    // pointer must not be used.
    Receiver* receiver = nullptr;
};

TEST_F(TransportFixture, ResultTextsReachTheNamedReceiverBetweenFramesNeverInsideTheCall) {
    // Uses up frame 1, so the text sent after it has to arrive in frame 2.
    world.engine.step();
    const SdkValue answer = transport().call(SdkTarget::Bridge, "echo", {std::string("hello")});
    EXPECT_EQ(std::get<std::string>(answer), "sent");
    EXPECT_TRUE(receiver->got.empty());
    world.engine.step();
    ASSERT_EQ(receiver->got, std::vector<std::string>{"hello"});
    EXPECT_EQ(receiver->framesSeen[0], 2);
    // The native side is advanced with unscaled time, so it keeps running while game time is
    // slowed or paused.
    EXPECT_DOUBLE_EQ(sdk->advancedTo, world.engine.time().unscaledTime);
}

TEST_F(TransportFixture, AMessageSentWhileMessagesAreDeliveredWaitsForTheNextFrame) {
    sdk->sendNow("again");
    world.engine.step();
    EXPECT_EQ(receiver->got, std::vector<std::string>{"again"});
    // "later" was queued during the delivery of "again" and is still waiting, which keeps a
    // receiver that answers itself from looping within one frame.
    EXPECT_EQ(transport().pendingMessages(), 1u);
    world.engine.step();
    EXPECT_EQ(receiver->got, (std::vector<std::string>{"again", "later"}));
}

TEST_F(TransportFixture, MessagesForAMissingReceiverOrOperationAreDroppedWithALogLine) {
    transport().acceptResults("Receiver", "OnNothing");  // declared, but the object has no such operation
    sdk->sendTo("Receiver", "OnNothing", "lost");
    sdk->sendNow("kept");
    world.engine.step();
    EXPECT_TRUE(LogCapture::installed()->contains("Receiver has no operation OnNothing; message dropped"));
    EXPECT_EQ(receiver->got, std::vector<std::string>{"kept"});  // the next message still arrives
    // The count covers texts that reached an operation: of the two sent, "kept" counts and "lost"
    // does not.
    EXPECT_EQ(transport().deliveredMessages(), 1);

    world.engine.destroyNow(receiver->object());
    sdk->sendNow("lost");
    world.engine.step();
    EXPECT_TRUE(LogCapture::installed()->contains("no receiver object Receiver for OnEcho"));
    EXPECT_EQ(transport().deliveredMessages(), 1);
    // A text without a receiver is discarded, not kept for an object that may appear later.
    EXPECT_EQ(transport().pendingMessages(), 0u);
}

TEST_F(TransportFixture, OnlyTheReceiversResultOperationsAreReachableAndThePayloadIsNeverLogged) {
    auto& log = *LogCapture::installed();
    const auto level = spdlog::default_logger()->level();
    // The level is lowered to debug so that detailed lines are captured too; the old level is put
    // back at the end because the default logger is shared by the whole process.
    spdlog::default_logger()->set_level(spdlog::level::debug);
    sdk->sendTo("Receiver", "Reset", "secret-token");
    sdk->sendNow("secret-token");
    world.engine.step();
    EXPECT_FALSE(receiver->wasReset);
    EXPECT_TRUE(log.contains("Receiver.Reset takes no result texts"));
    EXPECT_EQ(receiver->got, std::vector<std::string>{"secret-token"});
    // The log gives the length in place of the text: "secret-token" has 12 characters.
    EXPECT_TRUE(log.contains("Receiver.OnEcho (12 bytes)"));
    EXPECT_FALSE(log.contains("secret-token"));
    spdlog::default_logger()->set_level(level);
}

TEST(SdkTransportAlone, WithoutANativeSideEveryCallHasNoResult) {
    Engine engine;
    const SdkValue v = engine.module<SdkTransport>().call(SdkTarget::Activity, "isAdReady", {std::string("x")});
    EXPECT_TRUE(std::holds_alternative<std::monostate>(v));
}

TEST(SdkArgs, TextFormsOfEveryArgumentKind) {
    const SdkArgs args{std::string("a"), int32_t{-3}, true, SdkStringMap{{"k", "v"}, {"n", "1"}}, int64_t{1} << 40, 2.5};
    const std::vector<std::string> expected{"a", "-3", "true", "{k=v, n=1}", "1099511627776", "2.5"};
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(sdkArgText(args, i), expected[i]);
    // The list has six arguments, so index 9 is past the end and gives an empty text instead of
    // failing.
    EXPECT_EQ(sdkArgText(args, 9), "");
}

}  // namespace
