// The autopilot plays from what the screen shows: it reads gate labels as drawn, steers to the gate
// its strategy picks, and a gate whose label is not drawn does not exist for it.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/autopilot/Autopilot.h"
#include "app/autopilot/ScreenView.h"
#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "engine/core/Engine.h"
#include "engine/render/TextLabel.h"
#include "game/armory/ArmoryDataSaver.h"
#include "game/base/Base.h"
#include "game/run/newrocketContrlr.h"

using autopilot::GateOp;

namespace {

// One row of two missile gates, +1 on the left and +4 on the right, far from the drop; the gun is
// stopped so no shot changes an operand on the way.
sim::Scenario twoGates() {
    const auto json = nlohmann::ordered_json::parse(R"({"seed": 2, "scene": 1,
        "content": {"run/levels/run01.json": {"minPower": 10, "maxPower": 100, "bgNo": 0, "BombDropNo": 3,
            "startDistance": 60, "rings": [
            {"spawnDistance": 40, "count": [{"Action": "add", "variations": "Count", "Value": 1},
                                            {"Action": "add", "variations": "Count", "Value": 4}]},
            {"spawnDistance": 60, "count": [{"Action": "add", "variations": "FireRate", "Value": 1}]},
            {"spawnDistance": 60, "count": [{"Action": "add", "variations": "FireRate", "Value": 1}]}]}},
        "steps": [{"wait": 0.5}, {"click": "StartButton"}, {"call": "planegunmanager.StopShooting"}]})");
    std::string error;
    auto scenario = sim::Scenario::parse(json, error);
    EXPECT_TRUE(scenario) << error;
    return *scenario;
}

void hideLabel(eng::Engine& engine, const std::string& text) {
    for (eng::TextLabel* label : engine.findComponents<eng::TextLabel>())
        if (label->text() == text) label->object().setActive(false);
}

// A session that has replayed `json`'s scenario; null (and a failure) when it would not.
std::unique_ptr<sim::Session> replayed(const char* json) {
    std::string error, failure;
    auto scenario = sim::Scenario::parse(nlohmann::ordered_json::parse(json), error);
    if (!scenario) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    auto session = std::make_unique<sim::Session>(sim::SessionOptions{});
    if (!session->setUp(*scenario, error) || !session->run(*scenario, failure)) {
        ADD_FAILURE() << error << failure;
        return nullptr;
    }
    return session;
}

}  // namespace

TEST(Autopilot, ReadsOperandsAsTheGatesDrawThem) {
    struct Case {
        const char* text;
        bool ok;
        GateOp op;
        float value;
    } cases[] = {{"+3", true, GateOp::Add, 3},           {"-10", true, GateOp::Sub, 10},  {"X2", true, GateOp::Multiply, 2},
                 {"X1.5", true, GateOp::Multiply, 1.5f}, {"/2", true, GateOp::Divide, 2}, {"", false, GateOp::Add, 0},
                 {"+", false, GateOp::Add, 0},           {"3", false, GateOp::Add, 0},    {"+-3", false, GateOp::Add, 0},
                 {"+3a", false, GateOp::Add, 0},         {"X.5", false, GateOp::Add, 0},  {"导弹", false, GateOp::Add, 0}};
    for (const Case& c : cases) {
        GateOp op = GateOp::Add;
        float value = 0;
        EXPECT_EQ(autopilot::parseOperand(c.text, op, value), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(op, c.op) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
}

TEST(Autopilot, SteersToTheGateItsStrategyPicksAndIsBlindToAGateWhoseLabelIsHidden) {
    struct Case {
        autopilot::Strategy strategy;
        const char* hidden;  // the label taken off the screen as soon as it shows
        int gained;
    } cases[] = {{autopilot::Strategy::Good, "", 4}, {autopilot::Strategy::Bad, "", 1}, {autopilot::Strategy::Good, "+4", 1}};
    for (const Case& c : cases) {
        const sim::Scenario scenario = twoGates();
        sim::Session session(sim::SessionOptions{});
        std::string error, failure;
        ASSERT_TRUE(session.setUp(scenario, error)) << error;
        ASSERT_TRUE(session.run(scenario, failure)) << failure;
        eng::Engine& engine = session.engine();
        const newrocketContrlr* swarm = engine.findComponent<newrocketContrlr>();
        ASSERT_TRUE(swarm);
        const int before = swarm->spawnCount;

        autopilot::Autopilot pilot({.strategy = c.strategy});
        bool sawFour = false;
        // 40 m at the cruise speed, and the swarm is through the row well within 4 s.
        for (int frame = 0; frame < 240; ++frame) {
            if (*c.hidden) hideLabel(engine, c.hidden);
            for (const autopilot::SeenGate& g : autopilot::look(engine).gates)
                sawFour = sawFour || (g.stat == autopilot::GateStat::Count && g.value == 4);
            pilot.act(engine);
            engine.step();
        }
        EXPECT_EQ(sawFour, *c.hidden == 0) << "hidden " << c.hidden;
        EXPECT_EQ(swarm->spawnCount - before, c.gained) << autopilot::strategyName(c.strategy) << ", hidden " << c.hidden;
    }
}

TEST(Autopilot, OpensTheArmoryWhenItsDotShowsAndBuysTheLevelUpItsStrategyPicks) {
    // Two missiles with their cards, the second equipped; 150 coins pay for one of them. The day's
    // slot was claimed at the clock's start, so no daily coins come in.
    struct Case {
        autopilot::Strategy strategy;
        int missile0, missile1, cash;
    } cases[] = {
        {autopilot::Strategy::Good, 0, 1, 0}, {autopilot::Strategy::Random, 1, 0, 50}, {autopilot::Strategy::Bad, 0, 0, 150}};
    for (const Case& c : cases) {
        SCOPED_TRACE(autopilot::strategyName(c.strategy));
        const auto session = replayed(R"({"seed": 1, "scene": 1,
            "prefs": {"levelNoPref": 4, "cashPref": 150, "dayNoPref": 1, "LastTimeClicked": "639028548000000000"},
            "files": {"RocketSave.json": "{\"currentRocketNo\":1,\"totalUnlocked\":2,\"nextBaseLevel\":3,\"upgrades\":[0,0,0,0,0,0]}",
                      "CardSave.json": "{\"currentRocketCards\":[10,10,0,0,0,0],\"currentPlaneCards\":[0,0,0,0,0,0],\"currentGunCards\":[0,0,0,0,0,0],\"firstTimeUnlocked\":0}"},
            "steps": [{"wait": 0.2}]})");
        ASSERT_TRUE(session);
        eng::Engine& engine = session->engine();
        autopilot::Autopilot pilot({.strategy = c.strategy});
        for (int frame = 0; frame < 900; ++frame) {
            pilot.act(engine);
            engine.step();
        }
        const ArmoryDataSaver* save = engine.findComponent<ArmoryDataSaver>();
        ASSERT_TRUE(save);
        EXPECT_EQ(save->rocket.upgrades[0], c.missile0);
        EXPECT_EQ(save->rocket.upgrades[1], c.missile1);
        EXPECT_EQ(engine.prefs()->getInt("cashPref", -1), c.cash);
    }
}

// In the home base it looks at the next base, comes back and leaves for the levels, all by the
// buttons drawn there.
TEST(Autopilot, LooksAroundTheHomeBaseAndLeavesForTheLevels) {
    const auto session = replayed(R"({"seed": 1, "scene": 3,
        "prefs": {"levelNoPref": 8, "PlayerBasePartNoPref": 2, "prevBaseHealthpref": 80},
        "steps": [{"wait": 0.2}]})");
    ASSERT_TRUE(session);
    eng::Engine& engine = session->engine();
    autopilot::Autopilot pilot({});
    bool browsed = false;
    for (int frame = 0; frame < 900 && engine.scenes().activeIndex() == 3; ++frame) {
        pilot.act(engine);
        engine.step();
        if (const Base* base = engine.findComponent<Base>()) browsed = browsed || base->currentSubBase == 1;
    }
    EXPECT_TRUE(browsed);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);
}

// The login screen by its drawn buttons: the agreement's box, then the guest login; and a coin
// packs' panel that stands open is closed with nothing bought.
TEST(Autopilot, TicksTheAgreementLogsInAsAGuestAndClosesTheCoinPacks) {
    const auto session = replayed(R"({"seed": 1, "scene": "MainMenu", "steps": [{"wait": 0.2}]})");
    ASSERT_TRUE(session);
    eng::Engine& engine = session->engine();
    autopilot::Autopilot pilot({});
    for (int frame = 0; frame < 600 && engine.scenes().activeIndex() != 1; ++frame) {
        pilot.act(engine);
        engine.step();
    }
    ASSERT_EQ(engine.scenes().activeIndex(), 1);
    EXPECT_EQ(engine.prefs()->getString("ZtLoginId", ""), "desktop-guest-1");
    engine.run(30);
    ASSERT_TRUE(engine.findIncludingInactive("CoinShopButton"));
    engine.findIncludingInactive("CoinShopPanel")->setActive(true);
    for (int frame = 0; frame < 300 && engine.findIncludingInactive("CoinShopPanel")->activeSelf(); ++frame) {
        pilot.act(engine);
        engine.step();
    }
    EXPECT_FALSE(engine.findIncludingInactive("CoinShopPanel")->activeSelf());
    EXPECT_EQ(engine.prefs()->getInt("cashPref", 0), 0);
}
