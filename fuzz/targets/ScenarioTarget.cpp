// Scenario files as the runner reads them: anything but a scenario is one error line saying where
// and what.
#include "app/sim/Scenario.h"
#include "fuzz/FuzzTarget.h"

namespace {

void runScenario(std::string_view input) {
    const std::string file = (fuzz::freshFolder() / "scenario.json").string();
    fuzz::writeFile(file, input);
    std::string error;
    const auto scenario = sim::Scenario::load(file, error);
    FUZZ_CHECK(scenario || !error.empty(), "a scenario refused without a reason");
    FUZZ_CHECK(!scenario || error.empty(), "a scenario read with an error: " + error);
}

const fuzz::Registration scenario{{"scenario", 8192, "scenario", {"docs/scenarios/*.json"}, runScenario}};

}  // namespace
