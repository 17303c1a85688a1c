#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/run/checkmanager.h"
#include "game/run/infopanel.h"

namespace {

// The test panel acts only with the developer setting; each press flips its test and the tint.
TEST(HudCompanions, TheTestPanelTogglesOnlyForDevelopers) {
    testing_support::TestWorld w;
    auto* check = w.engine.createObject("checkmanager")->addComponent<checkmanager>();
    eng::SceneObject* water = w.engine.createObject("Water");
    check->WaterObj.push_back(water);
    auto* button = w.engine.createObject("WaterButton")->addComponent<eng::Image>();
    check->HighLightColor[12] = button;
    w.engine.step();

    check->Water();
    check->Target30();
    EXPECT_TRUE(water->activeSelf());
    EXPECT_EQ(w.engine.targetFrameRate, 60);

    w.engine.setDeveloper(true);
    check->Water();
    EXPECT_FALSE(water->activeSelf());
    EXPECT_EQ(button->color, (eng::Color{0, 1, 0, 1}));
    check->Water();
    EXPECT_TRUE(water->activeSelf());
    EXPECT_EQ(button->color, (eng::Color{1, 1, 1, 1}));
    check->Target30();
    EXPECT_EQ(w.engine.targetFrameRate, 30);
}

// The overlay shows its infos one by one, then the full-screen close; closing restores what it hid.
TEST(HudCompanions, TheInfoOverlayOpensStepByStepAndClosesBack) {
    testing_support::TestWorld w;
    eng::SceneObject* root = w.engine.createObject("infopanel");
    auto* info = root->addComponent<infopanel>();
    eng::SceneObject* behind = w.engine.createObject("behind");
    info->disableObj.push_back(behind);
    for (const char* name : {"info0", "info1"}) {
        eng::SceneObject* o = w.engine.createObject(name, root);
        o->transform().setLocalScale({0, 0, 0});
        info->infos.push_back(o);
    }
    info->fullButton = w.engine.createObject("fullButton", root);
    info->fullButton->setActive(false);
    root->setActive(false);
    w.engine.step();

    info->OpenInfoPanel();
    EXPECT_FALSE(behind->activeSelf());
    // 0.4 s, then 0.2 s per info, then 0.4 s before the close control: 1.2 s.
    w.engine.runFor(1.1);
    EXPECT_FALSE(info->fullButton->activeSelf());
    EXPECT_TRUE(info->infos[1]->activeSelf());
    w.engine.runFor(0.15);
    EXPECT_TRUE(info->fullButton->activeSelf());

    info->CloseInfoPanel();
    EXPECT_TRUE(behind->activeSelf());
    EXPECT_FALSE(root->activeSelf());
    EXPECT_FALSE(info->fullButton->activeSelf());
    EXPECT_EQ(info->infos[0]->transform().localScale().x, 0);
}

}  // namespace
