#pragma once
// What the desktop SDK answers for each ad placement: a table keyed by placement, with "*" for
// every placement not named.
#include <map>
#include <string>

#include "engine/content/Content.h"

namespace desktop {

enum class AdOutcome { Success, Failure, NotReady };

struct AdAnswer {
    AdOutcome outcome = AdOutcome::Success;
    int ecpm = 100;
    bool playAgain = false;
};

class AdOutcomes {
public:
    void set(const std::string& placement, AdAnswer answer) { table_[placement] = answer; }
    // One outcome for every placement, named ones included; their eCPM and play-again stay.
    void setEveryOutcome(AdOutcome outcome);
    void clear() { table_.clear(); }
    // The placement's own answer, else the "*" one, else success.
    AdAnswer answerFor(const std::string& placement) const;

    // {"*": {"outcome": "success", "ecpm": 100, "playAgain": false}, "name": {...}}; a member
    // left out keeps the value of "*" (or the default). False with a message on a bad entry.
    bool read(const eng::Json& ads, std::string& error);

private:
    std::map<std::string, AdAnswer> table_;
};

const char* outcomeName(AdOutcome outcome);
bool parseOutcome(const std::string& text, AdOutcome& out);

}  // namespace desktop
