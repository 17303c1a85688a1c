/*
 * Checks the building blocks around scene objects: single-instance components, templates,
 * transforms, random streams and calendar time. The instance cases create rivals for one slot,
 * then destroy the owner and step the engine, because the slot empties at the end of a frame. The
 * transform cases use angles in degrees with +z as forward and compare world poses within a small
 * tolerance. Most cases build their own Engine, so objects do not carry over between them, while
 * static slots and singletons belong to the process.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"

using namespace eng;

namespace {

class AudioHub : public PersistentInstance<AudioHub> {
    ENG_COMPONENT(AudioHub)
public:
    int awakened = 0;

protected:
    void awake() override { ++awakened; }
};

class Keeper : public Component {
    ENG_COMPONENT(Keeper)
public:
    static Ref<Keeper> Instance;
    bool claimed = false;

protected:
    // Runs inside addComponent() on an active object, so the result can be read without stepping
    // the engine.
    void onCreate() override { claimed = claimInstance(Instance, this); }
};
Ref<Keeper> Keeper::Instance;

TEST(SingleInstance, LaterPersistentDuplicatesDestroyThemselvesAndTheFirstKeepsItsSlot) {
    Engine engine;
    engine.scenes().add(0, "First", [](Engine& e) { e.createObject("hub")->addComponent<AudioHub>(); });
    engine.scenes().add(1, "Second", [](Engine& e) { e.createObject("hub again")->addComponent<AudioHub>(); });
    engine.scenes().load(0);
    engine.step();
    AudioHub* first = AudioHub::existing();
    ASSERT_NE(first, nullptr);
    engine.scenes().load(1);
    // The hub from the first scene survives the load, so the second scene's hub finds the slot
    // taken; this step removes it with its whole object.
    engine.step();
    EXPECT_EQ(AudioHub::existing(), first);
    EXPECT_EQ(engine.findComponents<AudioHub>().size(), 1u);
    EXPECT_EQ(engine.find("hub again"), nullptr);
    // The surviving hub must not be woken again by the load or by its rival.
    EXPECT_EQ(first->awakened, 1);
    engine.destroy(first->object());
    engine.step();
    // existing() just looks and may return null, whereas inst() below creates the component on an
    // object named after its type.
    EXPECT_EQ(AudioHub::existing(), nullptr);
    AudioHub* made = AudioHub::inst();  // created on first use
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name(), "AudioHub");
    EXPECT_TRUE(made->object().keptAcrossLoads());
}

TEST(SingleInstance, StaticSlotKeepsTheFirstAndEmptiesWhenItIsDestroyed) {
    Engine engine;
    auto* a = engine.createObject("a")->addComponent<Keeper>();
    auto* b = engine.createObject("b")->addComponent<Keeper>();
    EXPECT_TRUE(a->claimed);
    EXPECT_FALSE(b->claimed);
    EXPECT_EQ(Keeper::Instance.get(), a);
    engine.destroy(a->object());
    engine.step();
    // The slot stays empty although b is still alive: a component that lost the claim does not
    // move up later.
    EXPECT_FALSE(Keeper::Instance);
}

struct Config {
    int value = 7;

private:
    Config() = default;
    // The constructor is private, so outside code cannot make a second Config; the friend
    // declaration lets the singleton build its one.
    friend class LockedSingleton<Config>;
};

TEST(SingleInstance, LockedSingletonIsCreatedOnce) {
    Config& a = LockedSingleton<Config>::inst();
    a.value = 9;
    EXPECT_EQ(&a, &LockedSingleton<Config>::inst());
    EXPECT_EQ(LockedSingleton<Config>::inst().value, 9);
}

class Turret : public Component {
    ENG_COMPONENT(Turret)
public:
    Ref<SceneObject> barrel;
};

TEST(Templates, ACopyReferencesItsOwnChildren) {
    Engine engine;
    engine.templates().add("turret", [](Engine& e, SceneObject* parent) {
        SceneObject* root = e.createObject("turret", parent);
        SceneObject* barrel = e.createObject("barrel", root);
        barrel->transform().setLocalPosition({0, 1, 0});
        // The builder runs anew for each copy, so the reference is set to the barrel just made and
        // needs no remapping from a prototype.
        root->addComponent<Turret>()->barrel = barrel;
        return root;
    });
    SceneObject* holder = engine.createObject("holder");
    // Quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    SceneObject* one = engine.templates().instantiate(engine, "turret", {5, 0, 0}, Quat(1, 0, 0, 0), holder);
    SceneObject* two = engine.templates().instantiate(engine, "turret", {-5, 0, 0}, Quat(1, 0, 0, 0));
    ASSERT_TRUE(one && two);
    EXPECT_EQ(one->getComponent<Turret>()->barrel.get(), one->findChild("barrel"));
    EXPECT_EQ(two->getComponent<Turret>()->barrel.get(), two->findChild("barrel"));
    EXPECT_NE(one->findChild("barrel"), two->findChild("barrel"));
    EXPECT_EQ(one->parentObject(), holder);
    // The root at (-5, 0, 0) plus the barrel's local (0, 1, 0) gives the world position (-5, 1,
    // 0).
    EXPECT_TRUE(math::nearlyEqual(two->findChild("barrel")->transform().position(), {-5, 1, 0}));
    EXPECT_EQ(engine.templates().instantiate(engine, "missing"), nullptr);
}

TEST(Transform, EulerAnglesFollowZThenXThenYAndReadBackInRange) {
    Engine engine;
    Transform& t = engine.createObject("t")->transform();
    t.setLocalEulerAngles({0, 90, 0});
    EXPECT_TRUE(math::nearlyEqual(t.forward(), {1, 0, 0}));  // yaw right turns forward to +x
    t.setLocalEulerAngles({90, 0, 0});
    EXPECT_TRUE(math::nearlyEqual(t.forward(), {0, -1, 0}));  // pitch down
    t.setLocalEulerAngles({30, -45, 200});
    const Vec3 e = t.localEulerAngles();
    EXPECT_NEAR(e.x, 30, 1e-3);
    // Angles read back between 0 and 360, so -45 returns as 315. The pitch of 30 stays clear of
    // 90, where yaw and roll could not be told apart.
    EXPECT_NEAR(e.y, 315, 1e-3);
    EXPECT_NEAR(e.z, 200, 1e-3);
}

TEST(Transform, ParentingKeepsOrDropsTheWorldPose) {
    Engine engine;
    SceneObject* parent = engine.createObject("parent");
    parent->transform().setPosition({10, 0, 0});
    parent->transform().setEulerAngles({0, 90, 0});
    SceneObject* kept = engine.createObject("kept");
    kept->transform().setPosition({0, 0, 5});
    // Passing true keeps the world pose and recomputes the local one; passing false, as for moved
    // below, keeps the local values and lets the object jump.
    kept->transform().setParent(&parent->transform(), true);
    EXPECT_TRUE(math::nearlyEqual(kept->transform().position(), {0, 0, 5}));
    SceneObject* moved = engine.createObject("moved");
    moved->transform().setLocalPosition({0, 0, 1});
    moved->transform().setParent(&parent->transform(), false);
    // The parent's yaw of 90 turns the local (0, 0, 1) into (1, 0, 0), which is added to the
    // parent's x of 10.
    EXPECT_TRUE(math::nearlyEqual(moved->transform().position(), {11, 0, 0}));
    EXPECT_EQ(parent->transform().childCount(), 2);
    EXPECT_EQ(moved->transform().siblingIndex(), 1);
    moved->transform().setSiblingIndex(0);
    EXPECT_EQ(parent->transform().child(0), &moved->transform());
    moved->transform().translate({0, 0, 1});  // own forward is world +x
    EXPECT_TRUE(math::nearlyEqual(moved->transform().position(), {12, 0, 0}));
    moved->transform().rotateAround({10, 0, 0}, {0, 1, 0}, 90);
    // The offset from the pivot is (2, 0, 0), and a turn of 90 about y takes +x to -z, giving (0,
    // 0, -2).
    EXPECT_TRUE(math::nearlyEqual(moved->transform().position(), {10, 0, -2}));
    // The target is straight above, so the view direction is parallel to world up, where a look
    // rotation needs a substitute up axis.
    kept->transform().lookAt({0, 10, 5});
    EXPECT_TRUE(math::nearlyEqual(kept->transform().forward(), {0, 1, 0}));
}

TEST(Rng, StreamsRepeatAndRangesKeepTheirBounds) {
    Rng a(42), b(42);
    bool sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int x = a.range(0, 3);
        EXPECT_EQ(x, b.range(0, 3));
        EXPECT_GE(x, 0);
        // The upper bound of an integer range is excluded, so 2 is the largest value and sawMax
        // waits for it.
        EXPECT_LT(x, 3);
        const float f = a.range(1.0f, 1.0f);
        EXPECT_EQ(f, 1.0f);
        // The result is unused, but both streams must make the same calls in the same order to
        // stay comparable.
        b.range(1.0f, 1.0f);
        sawMax |= x == 2;
    }
    EXPECT_TRUE(sawMax);
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(5, 5), 5);
    Engine e;
    EXPECT_NE(e.logicRng().next(), e.presentationRng().next());
}

TEST(Time, RoundsHalvesToEvenAndKeepsCalendarTicks) {
    EXPECT_EQ(math::roundHalfEven(2.5), 2);
    EXPECT_EQ(math::roundHalfEven(3.5), 4);
    // Halves go to the even neighbour: 2.5 down to 2, 3.5 up to 4, and -0.5 to 0.
    EXPECT_EQ(math::roundHalfEven(-0.5), 0);
    int64_t t = 0;
    ASSERT_TRUE(ticks::parse("2026-03-01T09:00:00", t));
    EXPECT_EQ(ticks::format(t), "2026-03-01T09:00:00");
    EXPECT_EQ(ticks::fromCivil(1970, 1, 1), ticks::kUnixEpoch);
    EXPECT_FALSE(ticks::parse("2026-13-01T09:00:00", t));
    Engine engine;
    // The clock reads the engine's unscaled time through this pointer, so it advances with frames
    // even at time scale 0: 120 frames add 2 s.
    engine.setClock(std::make_unique<FakeClock>(ticks::fromCivil(2026, 3, 1, 9), &engine.time().unscaledTime));
    engine.setTimeScale(0);  // the wall clock follows real time
    engine.run(120);
    EXPECT_EQ(ticks::format(engine.clock().localTicks()), "2026-03-01T09:00:02");
}

}  // namespace
