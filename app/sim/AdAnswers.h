#pragma once
// Notes every ad answer the desktop SDK sends (placement, result, the frame it came on and the
// unscaled seconds since the ad was opened) on its way to the game, so a recording keeps them and
// a replay can be checked against them.
#include <map>
#include <string>

#include "engine/content/Content.h"
#include "engine/sdk/NativeSdk.h"

namespace eng {
class Engine;
}
namespace desktop {
class DesktopSdk;
}

namespace sim {

class AdAnswerLog : public eng::SdkOutbox {
public:
    // Stands between the SDK and the engine's transport until destroyed.
    AdAnswerLog(eng::Engine& engine, desktop::DesktopSdk& sdk);
    ~AdAnswerLog() override;
    AdAnswerLog(const AdAnswerLog&) = delete;
    AdAnswerLog& operator=(const AdAnswerLog&) = delete;

    void post(std::string receiver, std::string operation, std::string text) override;
    // Once a frame: notes the ads opened since.
    void frameEnded();
    // Each {"frame", "placement", "result", "seconds"}, in order.
    const eng::Json& answers() const { return answers_; }

private:
    eng::Engine& engine_;
    desktop::DesktopSdk& sdk_;
    int seenOpens_ = 0;
    std::map<std::string, double> openedAt_;  // placement to unscaled time
    eng::Json answers_ = eng::Json::array();
};

// Null when the replay's answers match the recording's, else one line on the first that differs.
std::string compareAdAnswers(const eng::Json& recorded, const eng::Json& replayed);

}  // namespace sim
