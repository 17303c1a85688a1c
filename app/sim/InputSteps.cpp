#include "app/sim/InputSteps.h"

namespace sim {

bool runInputStep(eng::Engine&, const Step&, std::string& failure) {
    failure = "input steps need the input module, which is not part of this build yet";
    return false;
}

}  // namespace sim
