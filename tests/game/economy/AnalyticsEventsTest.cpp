/*
 * Sends analytics events through one pluginScript and checks where they come out: as "analytics"
 * entries in the Recorder, as lines of analytics.jsonl in the test's directory and, for some
 * events, as text in the log. The fixture creates the component and steps the engine once before a
 * test sends anything. Recorder entries and file lines accumulate over a test, so the table test
 * reads the newest of each right after every send. The last test checks that a second scene does
 * not replace the instance already running.
 */
#include <gtest/gtest.h>

#include <functional>

#include "common/TestWorld.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"
#include "engine/store/Files.h"
#include "game/economy/pluginScript.h"

namespace {

// `w` comes first because the constructor body works on its engine. The engine owns the component
// behind `pS`, so the pointer must not be used once that component is removed.
struct Analytics : ::testing::Test {
    testing_support::TestWorld w;
    pluginScript* pS = nullptr;
    eng::LogCapture* log = &eng::LogCapture::install();
    Analytics() {
        log->clear();
        // Switched on before the component exists, so that every event it sends can be recorded.
        w.engine.module<eng::Recorder>().setEnabled(true);
        pS = w.engine.createObject("pluginScript")->addComponent<pluginScript>();
        w.engine.step();
    }
    // Reads the file afresh on each call, so it sees what was written since the last one. Only
    // text ended by a newline counts as a line: "a\nb" gives just "a", and an unreadable file
    // gives an empty list.
    std::vector<std::string> logLines() const {
        const std::string text = eng::files::readText(w.dir / "analytics.jsonl").value_or("");
        std::vector<std::string> out;
        for (size_t at = 0, next; (next = text.find('\n', at)) != std::string::npos; at = next + 1)
            out.push_back(text.substr(at, next - at));
        return out;
    }
};

TEST_F(Analytics, EachEventCarriesItsParametersInOrder) {
    struct Case {
        std::function<void(pluginScript&)> send;
        const char* event;
        const char* params;
    };
    // Parameters are compared as exact text, so key order and number format count. Some values are
    // not passed through as given: a true first argument to MoneyTransaction turns 35 into -35,
    // and CardTransaction likewise turns 5 into -5, while the balance keeps its sign.
    // "BaseUpgrade" is sent as "baseUpgrade" with category "base", miniLevelCompleted builds
    // "segment2" from 2, and the leading 4 of MissionStarted does not appear in its parameters.
    const Case cases[] = {
        {[](pluginScript& p) { p.MissionStarted(4, "new", 1, "Giant", 35); }, "MissionStarted",
         R"({"missionType":"levels","missionStartedType":"new","bossID":1,"bossName":"Giant","HP":35})"},
        {[](pluginScript& p) { p.missionStartedItems("bomb_1", "gun_2", "plane_3"); }, "missionStartedItems",
         R"({"bomb":"bomb_1","gun":"gun_2","plane":"plane_3"})"},
        {[](pluginScript& p) { p.MissionFailed(4, "retry", 2, "Giant", 0, "PlaneDestroyed"); }, "MissionFailed",
         R"({"missionType":"levels","missionStartedType":"retry","bossID":2,"bossName":"Giant","failLocation":"PlaneDestroyed","HP":0})"},
        {[](pluginScript& p) { p.OptionalLevelStarted("Kong", 6); }, "OptionalLevelStarted",
         R"({"lastMissionID":6,"optionalLevelName":"BONUS BOSS FIGHT","optionalLevelType":"BOSS RV FIGHT","BossName":"Kong"})"},
        {[](pluginScript& p) { p.UpgradePurchased("BaseUpgrade", 8, 3, false, true, "Base"); }, "UpgradePurchased",
         R"({"Name":"baseUpgrade","Category":"base","lastMissionID":8,"upgradePurchaseType":"Brick","levelUpgrade":3})"},
        {[](pluginScript& p) { p.UpgradePurchased("gun_2", 8, 4, true, false, "Gun"); }, "UpgradePurchased",
         R"({"Name":"gun_2","Category":"Gun","lastMissionID":8,"upgradePurchaseType":"rv&card","levelUpgrade":4})"},
        {[](pluginScript& p) { p.MoneyTransaction(true, 35, 65, "BrickSpent", "bricks", "NO SHOP"); }, "MoneyTransaction",
         R"({"amount":-35,"balance":65,"source":"BrickSpent","shopItem":"NO SHOP","currency":"bricks"})"},
        {[](pluginScript& p) { p.MoneyTransaction(false, 200, 700, "levelEnd rewards", "cash", "NO SHOP"); }, "MoneyTransaction",
         R"({"amount":200,"balance":700,"source":"levelEnd rewards","shopItem":"NO SHOP","currency":"cash"})"},
        {[](pluginScript& p) { p.JackPotBossFailed(5, 12.5f, 3, "Giant"); }, "JackPotBossFailed",
         R"({"lastMissionID":5,"Bosshealth":12.5,"bossID":3,"bossName":"Giant"})"},
        {[](pluginScript& p) { p.enterBase(7, 2, 1, 0); }, "enterBase",
         R"({"lastMissionID":7,"sheildBalance":2,"statusAttack":1,"forceLand":0})"},
        {[](pluginScript& p) { p.enterAttackLevel(9, "mainscreen", "RV", 0); }, "enterAttackLevel",
         R"({"lastMissionID":9,"buttonID":"mainscreen","entrance":"RV","statusAttack":0})"},
        {[](pluginScript& p) { p.AttackLevelCompleted(9, "free", 1); }, "AttackLevelCompleted",
         R"({"lastMissionID":9,"entrance":"free","statusAttack":1})"},
        {[](pluginScript& p) { p.CardTransaction("gun_2", "Gun", 3, 5, true, 10, "GunUpgrade"); }, "CardTransaction",
         R"({"item":"gun_2","lastMissionID":3,"Category":"Gun","amount":-5,"balance":10,"source":"GunUpgrade"})"},
        {[](pluginScript& p) { p.inAppInfo("menu", 2, 0, 4); }, "inAppInfo",
         R"({"type":"menu","ButtonID":2,"PopUpID":0,"lastMissionID":4})"},
        {[](pluginScript& p) { p.inAppPurchased("menu", 2, 0, "coins", 4, 1); }, "inAppPurchased",
         R"({"type":"menu","ButtonID":2,"PopUpID":0,"inAppProduct":"coins","lastMissionID":4,"purchaseNr":1})"},
        {[](pluginScript& p) { p.miniLevelCompleted(3, 2); }, "miniLevelCompleted",
         R"({"missionID":3,"miniMissionName":"segment2"})"},
        {[](pluginScript& p) { p.ItemEquipped("plane_1", "Plane", 2); }, "ItemEquipped",
         R"({"item":"plane_1","Category":"Plane","lastMissionID":2})"},
        {[](pluginScript& p) { p.UnlockedItem("plane_1", "Plane", 2); }, "UnlockedItem",
         R"({"Name":"plane_1","Category":"Plane","lastMissionID":2})"},
        {[](pluginScript& p) { p.lootBoxHangarTapped(6); }, "lootBoxHangarTapped", R"({"lastMissionID":6})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        c.send(*pS);
        const auto events = w.engine.module<eng::Recorder>().ofKind("analytics");
        // Stops the test before back() is called on an empty list, which would be undefined
        // behaviour. If a send did nothing, back() would still hold the previous case and the
        // comparison would fail.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().args["event"], c.event);
        EXPECT_EQ(events.back().args["params"].dump(), c.params);
        const auto lines = logLines();
        ASSERT_FALSE(lines.empty());
        // The file line wraps the same parameter text with the source and the event name, without
        // spaces. Both outputs therefore have to agree character for character.
        EXPECT_EQ(lines.back(),
                  std::string(R"({"source":"pluginScript","event":")") + c.event + R"(","params":)" + c.params + "}");
    }
    // Looking only at the last line would miss an event written twice. The total shows that each
    // send added one line and that starting the component added none.
    EXPECT_EQ(logLines().size(), std::size(cases));
}

TEST_F(Analytics, TheFourMissionEventsAreLoggedAsJson) {
    pS->MissionCompleted(4, "replay", 1, "Giant", 35);
    // The log form is the event name, "=>" and the parameter JSON. lootBoxTapped is the
    // counterexample: it must leave no such line.
    EXPECT_TRUE(log->contains(
        R"(MissionCompleted=>{"missionType":"levels","missionStartedType":"replay","bossID":1,"bossName":"Giant","HP":35})"));
    pS->lootBoxTapped(4);
    EXPECT_FALSE(log->contains("lootBoxTapped=>"));
}

TEST_F(Analytics, ASecondSceneKeepsTheFirstInstanceAndRemovesItsOwn) {
    // The second component is created while the first is alive, as happens when a later scene
    // contains its own copy.
    w.engine.scenes().add(1, "Other", [](eng::Engine& e) { e.createObject("pluginScript")->addComponent<pluginScript>(); });
    w.engine.scenes().load(1);
    w.engine.step();
    // Comparing with `pS` shows that the original object outlived the scene load. The count then
    // rules out a second component left behind beside it; the step before gives the removal a
    // frame to happen.
    EXPECT_EQ(pluginScript::Instance.get(), pS);
    EXPECT_EQ(w.engine.findComponents<pluginScript>(true).size(), 1u);
}

}  // namespace
