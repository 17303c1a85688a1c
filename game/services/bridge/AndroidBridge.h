#pragma once
// The one way to the publisher's native SDK: a call by method name with an ordered argument list
// (text, boxed integers, booleans, string maps), answered at once with an optional typed result.
// Slow results come back later as one '#'-separated text to a receiver operation of the asking
// manager (an operation named in its table, on the object named after its type).
#include <initializer_list>
#include <string>

#include "engine/core/Component.h"
#include "engine/sdk/NativeSdk.h"
#include "engine/sdk/Receivers.h"
#include "game/services/util/Singleton.h"

class AndroidBridge : public Singleton<AndroidBridge> {
public:
    // On the bridge class.
    void CallFun(const std::string& method, const eng::SdkArgs& args = {});
    // Typed: bool, int or std::string; the type's default when nothing answers.
    template <class T>
    T CallFun(const std::string& method, const eng::SdkArgs& args = {});

    // Always on the activity.
    void CallActivityFun(const std::string& method, const eng::SdkArgs& args = {});

    // True while a native side is installed in the running engine.
    bool bound() const;

    // Declares the receiver's result operations to the transport: the only operations of its
    // object that the native side's texts can reach. Called from the receiver's awake().
    static void AcceptResults(const eng::Component& receiver, const std::vector<const char*>& operations);

    // A receiver text split at '#'; false (logged, nothing to use) with fewer than `minFields`.
    static bool SplitResult(const std::string& receiver, const std::string& text, size_t minFields,
                            std::vector<std::string>& fields, size_t maxFields = 0);

private:
    friend class eng::LockedSingleton<AndroidBridge>;
    AndroidBridge() = default;
    eng::SdkValue invoke(eng::SdkTarget target, const std::string& method, const eng::SdkArgs& args);
    bool warnedUnbound_ = false;
};

template <>
bool AndroidBridge::CallFun<bool>(const std::string& method, const eng::SdkArgs& args);
template <>
int AndroidBridge::CallFun<int>(const std::string& method, const eng::SdkArgs& args);
template <>
std::string AndroidBridge::CallFun<std::string>(const std::string& method, const eng::SdkArgs& args);

// Publishes a receiver's result operation `fn` under its own name and adds that name to `list`
// for AcceptResults, in one go; the name must be one the shared list of receivers declares for
// `object` (engine/sdk/Receivers.h), which the desktop SDK answers from, or this does not compile.
#define SDK_RECEIVER(list, object, fn) (ENG_OP(operations(), fn), (list).push_back(::sdk_receivers::object::fn))
