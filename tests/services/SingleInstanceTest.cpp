/*
 * Checks the two kinds of single instance and the component that keeps its object through scene
 * loads. For the persistent kind, inst() creates a component when there is none, while existing()
 * just reports the current one, so the tests use existing() to look without creating. Scenes are
 * registered first, then loaded, and a step follows before the result is inspected.
 */
#include <gtest/gtest.h>

#include "common/TestWorld.h"
#include "game/services/util/MyDontDestory.h"
#include "game/services/util/Singleton.h"

namespace {

class Keeper : public PersistentSingleton<Keeper> {
    ENG_COMPONENT(Keeper)
public:
    // Counts awake() runs, so a second start of the same instance after a load would show.
    int awakened = 0;

protected:
    void awake() override { ++awakened; }
};

TEST(PersistentSingleton, InstCreatesOneNamedAfterItsTypeThatSurvivesLoads) {
    testing_support::TestWorld world;
    world.engine.scenes().add(1, "A", [](eng::Engine&) {});
    Keeper* k = Keeper::inst();
    ASSERT_NE(k, nullptr);
    EXPECT_EQ(k->object().name(), "Keeper");
    EXPECT_EQ(Keeper::inst(), k);
    world.engine.scenes().load(1);
    world.engine.step();
    // The pointer from before the load is compared, so a fresh Keeper in its place would fail the
    // test.
    EXPECT_EQ(Keeper::existing(), k);
    EXPECT_EQ(k->awakened, 1);
}

TEST(PersistentSingleton, ACopyInALaterSceneIsDestroyedWhenCreated) {
    testing_support::TestWorld world;
    world.engine.scenes().add(1, "First", [](eng::Engine& e) { e.createObject("Mine")->addComponent<Keeper>(); });
    // The second scene brings its own Keeper on an object with another name, which lets the test
    // tell which of the two was kept.
    world.engine.scenes().add(2, "Second", [](eng::Engine& e) { e.createObject("Copy")->addComponent<Keeper>(); });
    world.engine.scenes().load(1);
    world.engine.step();
    Keeper* first = Keeper::existing();
    ASSERT_NE(first, nullptr);
    world.engine.scenes().load(2);
    world.engine.step();
    EXPECT_EQ(Keeper::existing(), first);
    // The search takes in inactive objects, so a copy that was merely switched off would still be
    // found.
    EXPECT_EQ(world.engine.findIncludingInactive("Copy"), nullptr);
    EXPECT_EQ(world.engine.findComponents<Keeper>(true).size(), 1u);
}

TEST(PersistentSingleton, TwoAsksDuringOneBuildGetTheSameInstance) {
    testing_support::TestWorld world;
    Keeper* a = nullptr;
    Keeper* b = nullptr;
    // Both asks run inside the scene's build function, so the first instance has to be known
    // before the build has finished.
    world.engine.scenes().add(1, "Build", [&](eng::Engine&) {
        a = Keeper::inst();
        b = Keeper::inst();
    });
    world.engine.scenes().load(1);
    world.engine.step();
    EXPECT_EQ(a, b);
    EXPECT_EQ(Keeper::existing(), a);
    EXPECT_EQ(world.engine.findComponents<Keeper>(true).size(), 1u);
}

TEST(PersistentSingleton, TheSlotClearsWhenTheInstanceIsDestroyed) {
    testing_support::TestWorld world;
    Keeper* k = Keeper::inst();
    world.engine.destroyNow(k->object());
    // inst() would create a new Keeper here and hide a slot that was not cleared.
    EXPECT_EQ(Keeper::existing(), nullptr);
}

TEST(MyDontDestory, ItsObjectSurvivesASceneLoad) {
    testing_support::TestWorld world;
    world.engine.scenes().add(1, "First", [](eng::Engine& e) {
        e.createObject("Keep")->addComponent<MyDontDestory>();
        // "Drop" is the control: it shows that the second load really removes ordinary objects.
        e.createObject("Drop");
    });
    world.engine.scenes().add(2, "Second", [](eng::Engine&) {});
    world.engine.scenes().load(1);
    world.engine.step();
    world.engine.scenes().load(2);
    world.engine.step();
    EXPECT_NE(world.engine.find("Keep"), nullptr);
    EXPECT_EQ(world.engine.find("Drop"), nullptr);
}

class Plain : public Singleton<Plain> {
public:
    int value = 3;

private:
    // The constructor is private, so the base that builds the object has to be a friend.
    friend class eng::LockedSingleton<Plain>;
    Plain() = default;
};

TEST(Singleton, OneObjectForEveryAsk) {
    Plain::inst().value = 9;
    // A second object would still hold the initial 3.
    EXPECT_EQ(Plain::inst().value, 9);
    EXPECT_EQ(&Plain::inst(), &Plain::inst());
}

}  // namespace
