/*
 * Checks the tip panel: MyTipManager::ShowTip puts a text on the label, shows the panel and hides
 * it again after two seconds of engine time. The static call works through the existing manager
 * instance, so the panel has to be built first; without one the tip is only logged.
 */
#include <gtest/gtest.h>

#include "engine/present/Recorder.h"
#include "engine/ui/Text.h"
#include "game/services/util/MyTipManager.h"
#include "services/ServicesWorld.h"

namespace {

// The tip panel as a screen authors it: the manager, its panel and the label on it.
MyTipManager* buildTipPanel(eng::Engine& e) {
    eng::SceneObject* root = e.createObject("TipCanvas");
    auto* m = root->addComponent<MyTipManager>();
    eng::SceneObject* panel = e.createObject("tipGo", root);
    m->tipText = e.createObject("tipText", panel)->addComponent<eng::Text>();
    m->tipGo = panel;
    // The panel starts hidden, while the manager sits on the root object, which stays active.
    panel->setActive(false);
    return m;
}

TEST(MyTipManager, ATipShowsForTwoSecondsAndANewOneRestartsTheWait) {
    testing_support::ServicesWorld world;
    auto& rec = world.engine.module<eng::Recorder>();
    MyTipManager* m = buildTipPanel(world.engine);
    eng::SceneObject* panel = m->tipGo.get();
    MyTipManager::ShowTip("广告未加载");
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(m->tipText->text(), "广告未加载");
    EXPECT_EQ(rec.count("ui.text", "tipText"), 1u);
    world.engine.runFor(1.5);
    MyTipManager::ShowTip("second");
    // Now 3.4 seconds after the first tip, whose own wait would have ended at 2.0, but only 1.9
    // after the second. The next 0.2 takes the second past its two seconds.
    world.engine.runFor(1.9);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(m->tipText->text(), "second");
    world.engine.runFor(0.2);
    EXPECT_FALSE(panel->activeSelf());
}

TEST(MyTipManager, ATipBeforeTheInstanceExistsIsLoggedAndDropped) {
    testing_support::ServicesWorld world;
    MyTipManager::ShowTip("nobody");
    EXPECT_TRUE(world.log->contains("tip \"nobody\" dropped"));
    // ShowTip must not have created a manager on its own.
    EXPECT_EQ(MyTipManager::existing(), nullptr);
}

}  // namespace
