// A builder's wiring check: a reference a component cannot work without, left unset, is named in
// one error line, once for the run, and the shipped level builds without one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/present/LogCapture.h"
#include "game/run/TrackWorld.h"
#include "scenes/LevelBase.h"
#include "scenes/Wiring.h"

namespace {

size_t wiringLines(const eng::LogCapture& log, const std::string& text) {
    const auto lines = log.lines();
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find("wiring: ") != std::string::npos && l.find(text) != std::string::npos;
    }));
}

TEST(Wiring, AMissingReferenceIsNamedOnceAndTheShippedLevelHasNone) {
    eng::LogCapture& log = eng::LogCapture::install();
    log.clear();
    track_test::TrackWorld w(R"({"minPower": 10, "maxPower": 300, "bgNo": 0, "BombDropNo": 1, "rings": [{}]})");
    EXPECT_EQ(wiringLines(log, ""), 0u);  // the run level wires everything it requires

    scenes::Wiring wiring;
    scenes::requireLevelBase(wiring);
    SKYSWARM_REQUIRE(wiring, gamemanager, rC);
    EXPECT_EQ(wiring.check(w.engine), std::vector<std::string>{});

    w.gM->rC = {};
    w.gM->cI = {};
    const std::vector<std::string> missing = {"gamemanager on \"gamemanager\" has no cI",
                                              "gamemanager on \"gamemanager\" has no rC"};
    EXPECT_EQ(wiring.check(w.engine), missing);
    EXPECT_EQ(wiringLines(log, "gamemanager on \"gamemanager\" has no rC; what needs it does nothing"), 1u);
    EXPECT_EQ(wiringLines(log, "has no cI"), 1u);
    EXPECT_EQ(wiring.check(w.engine), missing);  // still missing, but said once
    EXPECT_EQ(wiringLines(log, "has no rC"), 1u);
}

}  // namespace
