/*
 * Checks the soldiers, the stars they are worth, kill combos, and the barrels and buildings that
 * blow up around them. Field loads a small hand-made scene, and Blast and Breakable add their
 * props to it afterwards, stepping once more so that the new components start. A kill, by bullet
 * or by blast, raises the counts in AIManager and lowers totalEnemies in enemyManager, and the
 * stars are worked out from what is left. Contacts are passed to onTriggerEnter directly, while
 * combos, hiding and removal depend on engine time.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/combat/AIBuilding.h"
#include "game/combat/AIManager.h"
#include "game/combat/barrel.h"
#include "game/combat/buildingbreak.h"
#include "game/combat/enemyManager.h"
#include "game/combat/enemyscript.h"
#include "game/run/IngameUI.h"

namespace {

// A field of soldiers with the stage's effects hub and enemy manager, built by hand.
struct Field {
    // The scene body fills eM, ai and men while the scene loads, and the step after it lets the
    // soldiers be counted, so totalEnemies is right once the constructor returns.
    explicit Field(int soldiers, float spacing = 20) {
        world.engine.scenes().add(1, "Field", [this, soldiers, spacing](eng::Engine& e) {
            eM = e.createObject("enemyManager")->addComponent<enemyManager>();
            ai = e.createObject("AIManager")->addComponent<AIManager>();
            ai->eM = eM;
            // bonusColorNo indexes this list, so the highest combo colour, 3, needs all four
            // entries.
            ai->bonusColors = {{1, 1, 1, 1}, {1, 1, 0, 1}, {1, 0.5f, 0, 1}, {1, 0, 0, 1}};
            eng::SceneObject* combo = e.createObject("ComboTextParent");
            ai->ComboTextParent = combo->addComponent<eng::RectTransform>();
            // Starts hidden, so a test that finds it active knows a kill has shown it.
            combo->setActive(false);
            ai->CombocountText = e.createObject("CombocountText", combo)->addComponent<eng::Text>();
            ai->killcountText = e.createObject("killcountText")->addComponent<eng::Text>();
            for (int i = 0; i < soldiers; ++i) men.push_back(soldier(e, {spacing * static_cast<float>(i), 0, 0}));
        });
        world.engine.scenes().load(1);
        world.engine.step();
    }

    // Leaves adding the soldier to men to the caller. The name comes from the size of men, so
    // soldiers kept elsewhere can share one: both of those on Blast's building are "soldier1".
    enemyscript* soldier(eng::Engine& e, eng::Vec3 at) {
        eng::SceneObject* o = e.createObject("soldier" + std::to_string(men.size()));
        o->setTag("zoom");
        o->transform().setPosition(at);
        o->addComponent<eng::SphereCollider>(0.5f, true);
        auto* s = o->addComponent<enemyscript>();
        auto* body = o->addComponent<eng::RigidBody>();
        // Without gravity the soldier stays where it was placed, as there is no ground under it.
        body->setUseGravity(false);
        s->rb.emplace_back(body);
        return s;
    }
    eng::SceneObject& bullet() {
        eng::SceneObject* b = world.engine.createObject("bullet");
        b->setTag("bullet");
        return *b;
    }
    void shoot(int i) { men[static_cast<size_t>(i)]->onTriggerEnter(bullet()); }

    testing_support::TestWorld world;
    enemyManager* eM = nullptr;
    AIManager* ai = nullptr;
    std::vector<enemyscript*> men;
};

TEST(Stars, TheShareOfSurvivorsGivesTheStars) {
    struct Case {
        int soldiers, killed, stars;
    };
    // 10 soldiers: at most 3 alive is 3 stars, at most 6 alive is 2.
    for (const Case c : {Case{10, 7, 3}, Case{10, 4, 2}, Case{10, 3, 1}, Case{10, 10, 3}, Case{10, 0, 1}}) {
        Field f(c.soldiers);
        EXPECT_EQ(f.eM->totalEnemies, c.soldiers);
        // The thresholds are worked out from totalEnemies, so they have to be in place before the
        // kills below lower it.
        f.world.engine.runFor(0.2);
        EXPECT_EQ(f.eM->threeStarVal, 3);
        EXPECT_EQ(f.eM->twoStarVal, 6);
        for (int i = 0; i < c.killed; ++i) f.shoot(i);
        EXPECT_EQ(f.eM->totalEnemies, c.soldiers - c.killed);
        EXPECT_EQ(f.eM->CheckStarsCount(), c.stars) << c.killed << " killed";
    }
}

TEST(Stars, ThresholdsRoundHalvesToEven) {
    struct Case {
        int soldiers;
        float three, two;
    };
    // 5: 1.5 -> 2 and 3; 15: 4.5 -> 4 and 9; 25: 7.5 -> 8 and 15; none: 0 and 0.
    for (const Case c : {Case{5, 2, 3}, Case{15, 4, 9}, Case{25, 8, 15}, Case{0, 0, 0}}) {
        // No scene and no step here: the count is set by hand and SetStarValues called directly,
        // so nothing else changes the count in between. The shares are 0.3 and 0.6. The case of 15
        // tells the rounding apart, as rounding halves up would turn 4.5 into 5.
        testing_support::TestWorld w;
        eng::SceneObject* o = w.engine.createObject("enemyManager");
        auto* m = o->addComponent<enemyManager>();
        m->totalEnemies = c.soldiers;
        m->SetStarValues();
        EXPECT_EQ(m->threeStarVal, c.three) << c.soldiers;
        EXPECT_EQ(m->twoStarVal, c.two) << c.soldiers;
    }
}

TEST(Kills, CombosChangeColourAtFiveTenAndFifteenAndAPauseResetsThem) {
    Field f(16);
    // Entry i is the colour after kill i + 1, so the changes at indexes 4, 9 and 14 are the fifth,
    // tenth and fifteenth kills. The sixteenth soldier is kept for the shot after the pause.
    const std::vector<int> colours{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3};
    for (size_t i = 0; i < colours.size(); ++i) {
        f.shoot(static_cast<int>(i));
        EXPECT_EQ(f.ai->bonusColorNo, colours[i]) << "kill " << i + 1;
        // Each kill restarts the 3 s window. The whole streak lasts 15 × 2.9 = 43.5 s, so a window
        // counted from the first kill would have closed long before.
        f.world.engine.runFor(2.9);  // just inside the combo
    }
    EXPECT_EQ(f.ai->comboNo, 15);
    EXPECT_EQ(f.ai->killCount, 15);
    EXPECT_EQ(f.ai->killcountText->text(), "15");
    EXPECT_EQ(f.ai->CombocountText->text(), "x15");
    EXPECT_TRUE(f.ai->ComboTextParent->object().activeSelf());
    // 2.9 + 0.2 = 3.1 s without a kill. Only the combo goes back to zero; killCount carries on to
    // 16.
    f.world.engine.runFor(0.2);  // 3 s since the last kill
    EXPECT_EQ(f.ai->comboNo, 0);
    EXPECT_FALSE(f.ai->ComboTextParent->object().activeSelf());  // the streak's pop-up goes with it
    f.shoot(15);
    EXPECT_EQ(f.ai->CombocountText->text(), "x1");
    EXPECT_TRUE(f.ai->ComboTextParent->object().activeSelf());
    EXPECT_EQ(f.ai->bonusColorNo, 0);
    EXPECT_EQ(f.ai->killCount, 16);
}

// Whichever kill comes first counts, and the later ones find the soldier dead. The second soldier
// is untouched, which leaves totalEnemies at 1.
TEST(Kills, ASoldierBlastedAndThenShotCountsOnce) {
    Field f(2);
    f.men[0]->BlastKill({0, 0, -3});
    f.shoot(0);
    f.men[0]->BlastKill({0, 0, -3});
    EXPECT_EQ(f.ai->killCount, 1);
    EXPECT_EQ(f.ai->comboNo, 1);
    EXPECT_EQ(f.eM->totalEnemies, 1);
    EXPECT_TRUE(f.men[0]->isDead);
    EXPECT_FALSE(f.men[0]->rb[0]->isKinematic());
    f.world.engine.runFor(3);
    EXPECT_FALSE(f.men[0]->object().activeSelf());  // hidden 3 s after
}

// A barrel at x = 4 between a soldier at 0 and a building at 10 with two soldiers on it, all
// within reach of its blast. The building's soldiers are held in house->enemies and not in men, so
// shoot() cannot pick them.
struct Blast : Field {
    Blast() : Field(1, 0) {
        eng::Engine& e = world.engine;
        eng::SceneObject* b = e.createObject("barrel");
        b->transform().setPosition({4, 0, 0});
        b->setTag("enemy");
        b->addComponent<eng::SphereCollider>(0.6f, true);
        keg = b->addComponent<barrel>();
        keg->DeactiveObj = e.createObject("whole", b);
        keg->pieces = e.createObject("pieces", b);
        for (int i = 0; i < 3; ++i) {
            eng::SceneObject* p = e.createObject("fragment" + std::to_string(i), keg->pieces.get());
            auto* body = p->addComponent<eng::RigidBody>();
            body->setKinematic(true);
            body->setUseGravity(false);
            // The barrel's fragments are hidden one by one under an active parent, while the
            // building below hides the parent of its pieces as a whole. The tests look at
            // activeSelf on those same objects.
            p->setActive(false);
            keg->rbs.emplace_back(body);
        }
        eng::SceneObject* h = e.createObject("building");
        h->transform().setPosition({10, 0, 0});
        h->setTag("Buildings");
        h->addComponent<eng::BoxCollider>(eng::Vec3{4, 6, 4}, true);
        house = h->addComponent<AIBuilding>();
        house->DeactiveObjects = e.createObject("whole", h);
        house->PiecesParent = e.createObject("PiecesParent", h);
        e.createObject("piece", house->PiecesParent.get())->setTag("pieces");
        house->PiecesParent->setActive(false);
        for (int i = 0; i < 2; ++i) house->enemies.emplace_back(soldier(e, {10, 3, static_cast<float>(i)}));
        // Starts the parts added after Field's own step and brings the two new soldiers into
        // totalEnemies, making 3.
        e.step();
    }
    barrel* keg = nullptr;
    AIBuilding* house = nullptr;
};

TEST(Barrels, ABarrelBlowsUpABuildingAndItsSoldiersOnce) {
    Blast f;
    ASSERT_EQ(f.eM->totalEnemies, 3);
    f.keg->onTriggerEnter(f.bullet());
    EXPECT_TRUE(f.keg->isDone && f.keg->isBroken);
    EXPECT_FALSE(f.keg->DeactiveObj->activeSelf());
    EXPECT_TRUE(f.keg->rbs[0]->object().activeSelf());
    EXPECT_FALSE(f.keg->rbs[0]->isKinematic());
    EXPECT_TRUE(f.house->isDone);
    EXPECT_FALSE(f.house->DeactiveObjects->activeSelf());
    EXPECT_TRUE(f.house->PiecesParent->activeSelf());
    // The piece was tagged "pieces" when built, so this shows that breaking the building clears
    // the tag.
    EXPECT_EQ(f.house->PiecesParent->transform().child(0)->object().tag(), "Untagged");
    // The soldier beside the barrel and the two on the building, once each.
    EXPECT_EQ(f.eM->totalEnemies, 0);
    EXPECT_EQ(f.ai->killCount, 3);
    // Both the barrel and the building are already done: neither another hit nor a direct
    // EnablePieces adds to the kills.
    f.keg->onTriggerEnter(f.bullet());
    f.house->EnablePieces({4, 0, 0});
    EXPECT_EQ(f.ai->killCount, 3);
    f.world.engine.runFor(4);
    EXPECT_FALSE(f.house->object().activeSelf());
}

TEST(Barrels, AReEnabledBarrelCanExplodeAgain) {
    Blast f;
    f.keg->onTriggerEnter(f.bullet());
    f.world.engine.runFor(0.5);
    // Switching the barrel off is what resets it: the whole model returns and the fragments are
    // hidden and kinematic again, ready for the next explosion.
    f.keg->object().setActive(false);
    EXPECT_FALSE(f.keg->isDone);
    EXPECT_TRUE(f.keg->DeactiveObj->activeSelf());
    EXPECT_FALSE(f.keg->rbs[0]->object().activeSelf());
    EXPECT_TRUE(f.keg->rbs[0]->isKinematic());
    f.keg->object().setActive(true);
    f.keg->onTriggerEnter(f.bullet());
    EXPECT_TRUE(f.keg->isDone);
    EXPECT_FALSE(f.keg->DeactiveObj->activeSelf());
    // Read before any further step, so physics has not yet moved the fragment.
    EXPECT_EQ(f.keg->rbs[0]->transform().localPosition(), eng::Vec3(0, 0, 0));  // back in place before flying
}

}  // namespace

namespace {

struct Breakable : Field {
    // The building is kept inactive until destroyNo, pieces and enemy are filled, so that its
    // start sees them; that is when a destroyNo of 1 becomes 0. The IngameUI is made first because
    // Break goes by its starVal.
    explicit Breakable(int destroyNo) : Field(1, 0) {
        eng::Engine& e = world.engine;
        ui = e.createObject("IngameUI")->addComponent<IngameUI>();
        eng::SceneObject* o = e.createObject("building");
        o->setActive(false);
        house = o->addComponent<buildingbreak>();
        house->destroyNo = destroyNo;
        house->DeactiveObj = e.createObject("whole", o);
        eng::SceneObject* group = e.createObject("pieces0", o);
        eng::SceneObject* fragment = e.createObject("fragment", group);
        fragment->addComponent<eng::RigidBody>()->setKinematic(true);
        fragment->setActive(false);
        house->pieces.emplace_back(group);
        house->enemy.emplace_back(men[0]);
        o->setActive(true);
        e.step();
    }
    eng::RigidBody& fragment() { return *house->pieces[0]->transform().child(0)->object().getComponent<eng::RigidBody>(); }
    IngameUI* ui = nullptr;
    buildingbreak* house = nullptr;
};

// With destroyNo 2 the building refuses one star and breaks at two, throwing its fragments and
// removing its soldiers. With none it breaks at zero stars, but its fragments stay kinematic and
// its soldiers stay.
TEST(BreakingBuildings, BreakByTheStarsEarned) {
    {
        Breakable two(2);
        two.ui->starVal = 1;
        two.house->Break();
        EXPECT_FALSE(two.house->isBroke);  // needs two stars
        two.ui->starVal = 2;
        two.house->Break();
        EXPECT_TRUE(two.house->isBroke);
        EXPECT_FALSE(two.house->DeactiveObj->activeSelf());
        EXPECT_FALSE(two.fragment().isKinematic());
        EXPECT_FALSE(two.men[0]->isRoaming);
        two.world.engine.runFor(6.1);  // its soldiers go after 4 to 6 s
        // The soldier is gone here, not just hidden. The entry in the house reads null, but the
        // plain pointer in men does not, so don't use men[0] after this.
        EXPECT_EQ(two.house->enemy[0].get(), nullptr);
    }
    {
        Breakable one(1);  // a destroyNo of 1 means none: it breaks with no star
        EXPECT_EQ(one.house->destroyNo, 0);
        one.ui->starVal = 0;
        one.house->Break();
        EXPECT_TRUE(one.house->isBroke);
        EXPECT_TRUE(one.fragment().object().activeSelf());
        EXPECT_TRUE(one.fragment().isKinematic());  // shown, not thrown
        EXPECT_NE(one.house->enemy[0].get(), nullptr);
    }
}

}  // namespace
