#include "game/services/bridge/AndroidBridge.h"

#include <spdlog/spdlog.h>

#include <cstdlib>

#include "engine/content/OutsideValue.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkTransport.h"

namespace {

// Null without a running engine or without a transport module, so callers test the pointer before
// use.
eng::SdkTransport* sdkTransport() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->findModule<eng::SdkTransport>() : nullptr;
}

}  // namespace

bool AndroidBridge::bound() const {
    eng::SdkTransport* t = sdkTransport();
    return t && t->native();
}

eng::SdkValue AndroidBridge::invoke(eng::SdkTarget target, const std::string& method, const eng::SdkArgs& args) {
    eng::SdkTransport* t = sdkTransport();
    if (!t || !t->native()) {
        // One warning per outage: the flag stays set until a call finds the native side again.
        if (!warnedUnbound_) {
            warnedUnbound_ = true;
            spdlog::warn("AndroidBridge: no native SDK; {} and every later call get their defaults", method);
        }
        return {};
    }
    warnedUnbound_ = false;  // warn again should the native side go away
    return t->call(target, method, args);
}

void AndroidBridge::CallFun(const std::string& method, const eng::SdkArgs& args) { invoke(eng::SdkTarget::Bridge, method, args); }

void AndroidBridge::CallActivityFun(const std::string& method, const eng::SdkArgs& args) {
    invoke(eng::SdkTarget::Activity, method, args);
}

// A number counts as true unless it is 0, so -1 is true. Text must be exactly "true" or "1";
// "TRUE" gives false.
template <>
bool AndroidBridge::CallFun<bool>(const std::string& method, const eng::SdkArgs& args) {
    const eng::SdkValue v = invoke(eng::SdkTarget::Bridge, method, args);
    if (auto* b = std::get_if<bool>(&v)) return *b;
    if (auto* i = std::get_if<int32_t>(&v)) return *i != 0;
    if (auto* s = std::get_if<std::string>(&v)) return *s == "true" || *s == "1";
    return false;
}

template <>
int AndroidBridge::CallFun<int>(const std::string& method, const eng::SdkArgs& args) {
    const eng::SdkValue v = invoke(eng::SdkTarget::Bridge, method, args);
    if (auto* i = std::get_if<int32_t>(&v)) return *i;
    if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
    if (auto* s = std::get_if<std::string>(&v)) return eng::parseInt(*s).value_or(0);
    return 0;
}

// Numbers and booleans become text: 7 gives "7", true gives "true".
template <>
std::string AndroidBridge::CallFun<std::string>(const std::string& method, const eng::SdkArgs& args) {
    const eng::SdkValue v = invoke(eng::SdkTarget::Bridge, method, args);
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return {};
}

void AndroidBridge::AcceptResults(const eng::Component& receiver, const std::vector<const char*>& operations) {
    auto& transport = receiver.engine().module<eng::SdkTransport>();
    for (const char* op : operations) transport.acceptResults(receiver.typeName(), op);
}

bool AndroidBridge::SplitResult(const std::string& receiver, const std::string& text, size_t minFields,
                                std::vector<std::string>& fields, size_t maxFields) {
    fields.clear();
    size_t from = 0;
    while (true) {
        // With maxFields 3, "a#b#c#d" gives "a", "b" and "c#d": the last field keeps its
        // separators. Zero means no limit.
        const bool last = maxFields != 0 && fields.size() + 1 == maxFields;
        const size_t hash = last ? std::string::npos : text.find('#', from);
        // An empty text still yields one empty field, and "a#" yields "a" and "".
        fields.push_back(text.substr(from, hash == std::string::npos ? std::string::npos : hash - from));
        if (hash == std::string::npos) break;
        from = hash + 1;
    }
    if (fields.size() >= minFields) return true;
    spdlog::error("{}: expected {} '#'-separated fields, got {}; dropped", receiver, minFields, fields.size());
    return false;
}
