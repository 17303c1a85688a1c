// Every panel a player meets is drawn: opened as its window scenario opens it, it shows a title and
// its buttons carry their words (the drawn-button check stays silent), and the player leaves it by
// tapping its button where it is drawn. An invisible panel stops the autopilot, and play says so.
#include <gtest/gtest.h>

#include <string>

#include "app/autopilot/ScreenView.h"
#include "app/sim/PlayRun.h"
#include "app/sim/Scenario.h"
#include "app/sim/Session.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/run/gamemanager.h"

namespace {

sim::Scenario windowScenario(const std::string& name) {
    const auto file = eng::Folders::findContentFolder("", "").parent_path() / "docs/scenarios" / name;
    std::string error;
    auto scenario = sim::Scenario::load(file.string(), error);
    EXPECT_TRUE(scenario) << name << ": " << error;
    return scenario ? *scenario : sim::Scenario{};
}

// Sets the session up from the window scenario and plays its steps.
void replay(sim::Session& session, const std::string& name) {
    const sim::Scenario scenario = windowScenario(name);
    std::string error, failure;
    ASSERT_TRUE(session.setUp(scenario, error)) << name << ": " << error;
    ASSERT_TRUE(session.run(scenario, failure)) << name << ": " << failure;
}

// The first word drawn on an object or under it.
std::string wordOn(const eng::SceneObject& o) {
    if (!o.activeInHierarchy()) return {};
    if (const eng::Text* t = o.getComponent<eng::Text>(); t && t->isActiveAndEnabled() && !t->text().empty()) return t->text();
    for (const eng::Transform* child : o.transform().children())
        if (std::string w = wordOn(child->object()); !w.empty()) return w;
    return {};
}

std::string titleOf(eng::Engine& e, const char* panel) {
    eng::SceneObject* p = e.find(panel);
    if (!p) return {};
    for (const eng::Text* t : p->getComponentsInChildren<eng::Text>())
        if (t->object().name() == "title") return t->text();
    return {};
}

// Taps the button where the screen shows it, as a player would, and lets the game take it in.
bool tapSeen(eng::Engine& e, const std::string& name) {
    const autopilot::ScreenView view = autopilot::look(e);
    const autopilot::SeenButton* b = view.button(name);
    if (!b) return false;
    const eng::Vec2 at = view.tapPoint(*b);
    e.module<eng::Input>().script().tap({at.x / view.size.x, at.y / view.size.y});
    e.runFor(0.5);
    return true;
}

}  // namespace

TEST(Panels, EachPanelShowsItsTitleAndWordedButtonsAndIsLeftByTappingItsButton) {
    struct Case {
        const char* scenario;
        const char* panel;
        const char* title;
        const char* leave;  // the button that leaves it, and its word
        const char* word;
        const char* after;  // shown once it is left (none: the next level loads)
    } cases[] = {
        {"window-plane-upgrade.json", "PlaneUpgradePanel", "飞机升级", "DisablePlaneUpgrade", "知道了", "StartPrompt"},
        {"window-trial-offer.json", "ChaoJiDaoDan", "超级导弹", "ChaoJiDaoDan_closeBtn", "不用了", "gameplayPanel"},
        {"window-loot-box.json", "lootPanel", "宝箱已满", "ContinueButton", "继续", nullptr},
        {"window-settings.json", "Settingspanel", "设置", "CloseSettingsButton", "关闭", "StartPrompt"},
        {"window-armory.json", "armoryPanel", "军械库", "CloseArmoryButton", "关闭", "StartPrompt"},
        {"window-armory-item.json", "armoryInfoPanel", "侦察机", "CloseItemPanelButton", "返回", "armoryPanel"},
    };
    for (const Case& c : cases) {
        sim::Session session(sim::SessionOptions{});
        ASSERT_NO_FATAL_FAILURE(replay(session, c.scenario));
        eng::Engine& e = session.engine();
        ASSERT_TRUE(e.find(c.panel)) << c.panel;
        EXPECT_EQ(titleOf(e, c.panel), c.title);
        const eng::SceneObject* leave = e.find(c.leave);
        ASSERT_TRUE(leave) << c.leave;
        EXPECT_EQ(wordOn(*leave), c.word);

        const int loads = e.scenes().loadCount();
        ASSERT_TRUE(tapSeen(e, c.leave)) << c.leave << " is not seen";
        EXPECT_FALSE(e.find(c.panel)) << c.panel << " stays after " << c.leave;
        if (c.after) EXPECT_TRUE(e.find(c.after)) << c.after << " after " << c.leave;
        else EXPECT_GT(e.scenes().loadCount(), loads) << c.leave;
        EXPECT_TRUE(e.module<eng::Ui>().undrawnButtons().empty())
            << c.scenario << ": " << e.module<eng::Ui>().undrawnButtons()[0];
    }
}

TEST(Panels, ANewPlayerStartsTheThirdLevelWithATapOnThePromptAfterTheUpgradePanel) {
    sim::Session session(sim::SessionOptions{});
    ASSERT_NO_FATAL_FAILURE(replay(session, "window-plane-upgrade.json"));
    eng::Engine& e = session.engine();
    const gamemanager* gM = e.findComponent<gamemanager>();
    ASSERT_TRUE(gM);
    EXPECT_FALSE(autopilot::look(e).button("StartButton")) << "the start waits behind the upgrade panel";

    ASSERT_TRUE(tapSeen(e, "DisablePlaneUpgrade"));
    const eng::SceneObject* prompt = e.find("StartPrompt");
    ASSERT_TRUE(prompt);
    EXPECT_EQ(wordOn(*prompt), "点击开始");
    EXPECT_FALSE(gM->canStart);
    // On the prompt itself, where the player reads it.
    const eng::Rect shown = prompt->getComponent<eng::RectTransform>()->screenRect();
    const autopilot::ScreenView view = autopilot::look(e);
    e.module<eng::Input>().script().tap({shown.center().x / view.size.x, shown.center().y / view.size.y});
    e.runFor(0.5);
    EXPECT_TRUE(gM->canStart);
    EXPECT_EQ(e.prefs()->getInt("levelNoPref", -1), 2);
    EXPECT_EQ(e.prefs()->getInt("planeUpgradedPref", -1), 1);
}

TEST(Panels, AnInvisiblePanelStopsTheAutopilotAndPlayReportsTheLevelStuck) {
    for (const bool planted : {false, true}) {
        sim::Session session(sim::SessionOptions{});
        ASSERT_NO_FATAL_FAILURE(replay(session, "window-plane-upgrade.json"));
        eng::Engine& e = session.engine();
        if (planted) {
            // The panel's button loses its picture and its word: the fault this check is for.
            eng::SceneObject* panel = e.find("PlaneUpgradePanel");
            ASSERT_TRUE(panel);
            for (eng::Image* image : panel->getComponentsInChildren<eng::Image>()) image->setEnabled(false);
            for (eng::Text* text : panel->getComponentsInChildren<eng::Text>()) text->setEnabled(false);
        }
        EXPECT_EQ(autopilot::look(e).button("DisablePlaneUpgrade") != nullptr, !planted);

        sim::PlayOptions options;
        options.levels = 1;
        options.levelTimeout = planted ? 20 : 300;
        const sim::PlayResult result = sim::playLevels(session, options);
        ASSERT_EQ(result.rows.size(), 1u) << planted;
        EXPECT_EQ(result.stuck, planted);
        EXPECT_EQ(result.rows[0].result == "stuck", planted) << result.rows[0].result;
        EXPECT_EQ(result.rows[0].level, 3);
        if (planted) EXPECT_EQ(e.module<eng::Ui>().undrawnButtons(), std::vector<std::string>{"DisablePlaneUpgrade"});
    }
}
