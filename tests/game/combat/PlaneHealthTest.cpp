// The plane's health in a run: hits by durability, the HUD bar and its colours, death, revive.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/combat/CombatWorld.h"

namespace {

using combat_test::PlaneLevel;

size_t logged(const std::string& text) {
    size_t n = 0;
    for (const std::string& line : eng::LogCapture::installed()->lines()) n += line.find(text) != std::string::npos;
    return n;
}

TEST(PlaneHealth, TheEquippedPlaneSetsHealthCapacityAndTheDamagePerHit) {
    PlaneLevel level;
    // Plane 0 of the shipped catalogue at level 0: 100 health, durability 1000, 20 missiles.
    EXPECT_FLOAT_EQ(level.pC->planeHealth, 100);
    EXPECT_FLOAT_EQ(level.pC->defaultPlaneHealth, 100);
    EXPECT_FLOAT_EQ(level.pC->durablityDamage, 10);
    EXPECT_EQ(level.pC->maxCapacity, 20);
    EXPECT_EQ(level.pC->HealthText->text(), "100/100");
    EXPECT_FLOAT_EQ(level.pC->planehealthFiller->maxValue(), 100);
    EXPECT_FLOAT_EQ(level.pC->planehealthFiller->value(), 100);

    struct Row {
        float durability, damage;
        const char* popup;
    };
    for (const Row& r : {Row{1000, 10, "-10"}, Row{2000, 5, "-5"}, Row{3000, 3, "-3"}, Row{400, 25, "-25"}}) {
        SCOPED_TRACE(r.popup);
        level.pC->hasImmunity = false;
        level.pC->GetAbilities(100, 20, r.durability);
        EXPECT_FLOAT_EQ(level.pC->durablityDamage, r.damage);
        level.pC->ReduceHealth();
        EXPECT_EQ(level.pC->minusHealthText->text(), r.popup);
        EXPECT_TRUE(level.pC->minusHealthText->object().activeSelf());
    }
    // The pop-up grows, waits and shrinks away: 0.7 + 0.2 + 0.3 s.
    level.engine.runFor(1.25);
    EXPECT_FALSE(level.pC->minusHealthText->object().activeSelf());
    // A hit while it shows starts it over: the earlier hit's shrink does not hide the new one.
    level.pC->ReduceHealth();
    level.engine.runFor(0.8);
    level.pC->ReduceHealth();
    level.engine.runFor(0.8);  // grown, not yet shrinking
    EXPECT_TRUE(level.pC->minusHealthText->object().activeSelf());
    EXPECT_TRUE(eng::math::nearlyEqual(level.pC->minusHealthText->transform().localScale(), eng::Vec3(1), 1e-3f));
    level.engine.runFor(0.45);
    EXPECT_FALSE(level.pC->minusHealthText->object().activeSelf());

    // A durability of 0 or less keeps the damage it had.
    level.pC->GetAbilities(100, 20, 0);
    EXPECT_FLOAT_EQ(level.pC->durablityDamage, 25);
    level.pC->GetAbilities(100, 20, -5);
    EXPECT_FLOAT_EQ(level.pC->durablityDamage, 25);
}

TEST(PlaneHealth, TheBarTurnsAmberAtHalfRedAtAQuarterAndTheTenthHitDestroysThePlane) {
    PlaneLevel level;
    level.ui->StartGame();
    level.engine.step();
    planeCntrlr& plane = *level.pC;
    eng::Image& fill = *plane.PLaneHealthBarImg;
    const eng::Color start = fill.color;
    const eng::Color red{1, 0, 0, 1};
    for (int hit = 1; hit <= 9; ++hit) {
        plane.ReduceHealth();
        level.engine.runFor(0.25);
        const float left = 100.0f - 10.0f * static_cast<float>(hit);
        SCOPED_TRACE(hit);
        EXPECT_EQ(plane.HealthText->text(), fmt::format("{}/100", left));
        EXPECT_FLOAT_EQ(plane.planehealthFiller->value(), left);
        if (left > 50) EXPECT_EQ(fill.color, start);
        else if (left > 25) EXPECT_EQ(fill.color, plane.HalfHealthColor);
        else EXPECT_EQ(fill.color, red);
    }
    EXPECT_TRUE(plane.object().activeSelf());
    EXPECT_TRUE(level.gun->canShoot);

    // The tenth hit: 0/100, the plane hidden and the gun stopped at once, the swarm dead.
    plane.ReduceHealth();
    EXPECT_EQ(plane.HealthText->text(), "0/100");
    EXPECT_FLOAT_EQ(plane.planeHealth, 0);
    EXPECT_FALSE(plane.object().activeSelf());
    EXPECT_FALSE(level.gun->canShoot);
    EXPECT_TRUE(level.rC->dead());
    EXPECT_TRUE(level.ui->isEnd());

    // The HUD shows the plane's failure once.
    level.engine.runFor(1.5);
    EXPECT_EQ(level.ui->shownPanel(), "PlanefailPanel");
    EXPECT_EQ(level.ui->failpaneltext->text(), "飞机被摧毁!");
    EXPECT_EQ(logged("PlaneFailMethod"), 1u);
    plane.hasImmunity = false;
    plane.planeHealth = 5;
    plane.ReduceHealth();  // a late hit changes nothing at the HUD
    level.engine.runFor(1.5);
    EXPECT_EQ(logged("PlaneFailMethod"), 1u);
}

TEST(PlaneHealth, AfterAReviveHitsCostNothingUntilTheCountdownEnds) {
    PlaneLevel level;
    planeCntrlr& plane = *level.pC;
    for (int i = 0; i < 4; ++i) plane.ReduceHealth();
    EXPECT_FLOAT_EQ(plane.planeHealth, 60);
    plane.ResetHealth();
    EXPECT_TRUE(plane.hasImmunity);
    EXPECT_FLOAT_EQ(plane.planeHealth, 100);
    EXPECT_EQ(plane.HealthText->text(), "100/100");
    EXPECT_EQ(plane.transform().localScale(), eng::Vec3(0));  // it grows back in
    for (int i = 0; i < 5; ++i) plane.ReduceHealth();
    EXPECT_FLOAT_EQ(plane.planeHealth, 100);
    level.engine.runFor(0.6);
    EXPECT_TRUE(eng::math::nearlyEqual(plane.transform().localScale(), eng::Vec3(1)));
    EXPECT_EQ(plane.PLaneHealthBarImg->color, plane.startHealthColor);
    EXPECT_FLOAT_EQ(plane.planehealthFiller->value(), 100);
}

}  // namespace
