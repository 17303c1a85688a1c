/*
 * Listens in on the messages the desktop SDK posts, then hands them on to the engine's transport.
 * frameEnded() notes when each placement was opened, and post() uses that time to work out how
 * long an ad answer took. compareAdAnswers() later sets two such lists side by side.
 */
#include "app/sim/AdAnswers.h"

#include <algorithm>
#include <cmath>

#include "desktop_sdk/DesktopSdk.h"
#include "engine/core/Engine.h"
#include "engine/sdk/SdkTransport.h"

namespace sim {

AdAnswerLog::AdAnswerLog(eng::Engine& engine, desktop::DesktopSdk& sdk) : engine_(engine), sdk_(sdk) {
    // Opens made before the log existed count as seen, so they get no opening time.
    seenOpens_ = sdk_.callCount("openAd");
    sdk_.connect(this);
}

// Points the SDK back at the transport, or it would go on posting to a destroyed object.
AdAnswerLog::~AdAnswerLog() { sdk_.connect(&engine_.module<eng::SdkTransport>()); }

void AdAnswerLog::post(std::string receiver, std::string operation, std::string text) {
    if (receiver == "ADManager" && operation == "AdResultCallBack") {
        // The text is split at its first two '#': "shop#1#x" gives placement "shop" and result
        // "1". Without a '#' the whole text is the placement and the result becomes -1.
        const size_t a = text.find('#');
        const size_t b = a == std::string::npos ? a : text.find('#', a + 1);
        const std::string placement = text.substr(0, a);
        const std::string result = a == std::string::npos ? "" : text.substr(a + 1, b == std::string::npos ? b : b - a - 1);
        const auto opened = openedAt_.find(placement);
        const double now = engine_.time().unscaledTime;
        eng::Json answer = {{"frame", engine_.time().frameCount},
                            {"placement", placement},
                            {"result", result == "0"   ? 0
                                       : result == "1" ? 1
                                                       : -1}};
        // Whole milliseconds, so the number reads the same after a trip through the file.
        answer["seconds"] = opened == openedAt_.end() ? 0.0 : std::round((now - opened->second) * 1000) / 1000;
        answers_.push_back(std::move(answer));
    }
    // Every message is passed on, ad answer or not. This comes last because the strings are moved
    // away.
    engine_.module<eng::SdkTransport>().post(std::move(receiver), std::move(operation), std::move(text));
}

void AdAnswerLog::frameEnded() {
    const int opens = sdk_.callCount("openAd");
    if (opens == seenOpens_) return;
    // The newest calls are last; walk back over the opens not seen yet.
    int left = opens - seenOpens_;
    // Two new opens among other calls are found by stepping back until left reaches 0. If the list
    // holds fewer opens than that, the walk just ends at its oldest call.
    const auto& calls = sdk_.recentCalls();
    for (auto it = calls.rbegin(); it != calls.rend() && left > 0; ++it) {
        if (it->method != "openAd") continue;
        --left;
        if (!it->args.empty()) openedAt_[it->args[0]] = engine_.time().unscaledTime;
    }
    seenOpens_ = opens;
}

// Returns an empty string on a match. "seconds" is not compared, so answers that differ only there
// still match. With three recorded and two replayed, equal so far, the line names ad answer 3 as
// missing.
std::string compareAdAnswers(const eng::Json& recorded, const eng::Json& replayed) {
    const size_t n = std::max(recorded.size(), replayed.size());
    for (size_t i = 0; i < n; ++i) {
        const std::string which = "ad answer " + std::to_string(i + 1);
        if (i >= replayed.size()) return which + " (" + recorded[i].dump() + ") never came in the replay";
        if (i >= recorded.size()) return which + " (" + replayed[i].dump() + ") is not in the recording";
        const eng::Json& r = recorded[i];
        const eng::Json& p = replayed[i];
        if (r["frame"] != p["frame"] || r["placement"] != p["placement"] || r["result"] != p["result"])
            return which + " differs: recorded " + r.dump() + ", replayed " + p.dump();
    }
    return "";
}

}  // namespace sim
