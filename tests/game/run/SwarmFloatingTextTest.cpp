#include <gtest/gtest.h>

#include "engine/render/TextLabel.h"
#include "tests/game/run/SwarmWorld.h"

using swarm_test::SwarmWorld;

// One info message at a time: a second one while the first shows is dropped, and once the first
// has shrunk away the next one shows.
TEST(SwarmFloatingText, OneInfoMessageAtATime) {
    SwarmWorld w;
    rocketmanager& rM = *w.swarm().rocketM;
    eng::TextLabel& info = *rM.infoText;
    rM.DisplayInfo("未命中！", {1, 1, 1, 1}, {0, 2, 30}, eng::Vec3(1.5f));
    EXPECT_TRUE(info.object().activeSelf());
    EXPECT_EQ(info.text(), "未命中！");
    EXPECT_EQ(info.transform().position(), eng::Vec3(0, 2, 30));
    rM.DisplayInfo("+5", {0, 1, 0, 1}, {0, 0, 0}, eng::Vec3(1));
    EXPECT_EQ(info.text(), "未命中！");
    w.seconds(0.45);
    EXPECT_NEAR(info.transform().localScale().x, 1.5f, 1e-4f);
    w.seconds(0.4);
    EXPECT_FALSE(info.object().activeSelf());
    rM.DisplayInfo("+5", {0, 1, 0, 1}, {0, 0, 0}, eng::Vec3(1));
    EXPECT_EQ(info.text(), "+5");
    EXPECT_TRUE(info.object().activeSelf());
}

// Damage numbers take the pool's texts in turn, rise, fade and hide.
TEST(SwarmFloatingText, DamageNumbersRiseFadeAndHide) {
    SwarmWorld w;
    rocketmanager& rM = *w.swarm().rocketM;
    ASSERT_EQ(rM.DamageText.size(), 6u);
    rM.ShowDamageText(25, {1, 0, 40});
    rM.ShowDamageText(7, {2, 0, 40});
    eng::TextLabel& first = *rM.DamageText[0];
    EXPECT_EQ(first.text(), "-25");
    EXPECT_EQ(rM.DamageText[1]->text(), "-7");
    EXPECT_TRUE(first.object().activeSelf());
    w.seconds(1.1);
    EXPECT_NEAR(first.transform().position().y, 2.0f, 1e-4f);
    EXPECT_EQ(first.color, rM.disableColor);
    w.seconds(0.5);
    EXPECT_FALSE(first.object().activeSelf());
    for (int i = 0; i < 5; ++i) rM.ShowDamageText(i, {0, 0, 0});
    EXPECT_EQ(first.text(), "-4");  // the seventh wraps round to the first
}
