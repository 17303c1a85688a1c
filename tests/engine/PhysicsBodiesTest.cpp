/*
 * Checks how a RigidBody moves under the physics world: falling, resting, sliding, forces, torque,
 * explosions, drag and the kinematic state. The tests step the world by hand at a fixed 0.02 s and
 * compare the result with a value worked out from the formula. Table-driven tests destroy their
 * body after each case, so the next one starts alone. The last test runs whole engine frames
 * instead and counts trigger callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace eng;

namespace {

constexpr float kStep = 0.02f;
constexpr float kG = 9.81f;

class PhysicsBodiesTest : public ::testing::Test {
protected:
    RigidBody* body(Vec3 at, float radius = 0.5f) {
        SceneObject* o = engine.createObject("piece");
        o->transform().setPosition(at);
        if (radius > 0) o->addComponent<SphereCollider>(radius);
        return o->addComponent<RigidBody>();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.simulate(kStep);
    }
    // Floating debris: no gravity, no ground.
    void weightless() {
        world.gravity = Vec3(0);
        world.groundEnabled = false;
    }
    Engine engine;
    // Taken from the engine, so it must stay declared after it: members are initialised in order
    // of declaration.
    PhysicsWorld& world = engine.module<PhysicsWorld>();
};

TEST_F(PhysicsBodiesTest, FallsUnderGravityAndRestsOnTheGroundByItsLowestPoint) {
    struct Case {
        const char* name;
        float radius;  // 0: a box turned on its edge
        bool ground;
        // Height of the centre at rest: the sphere's radius, or half the diagonal of a unit
        // square, about 0.707, for the box on its edge.
        float restY;
    };
    const Case cases[] = {
        {"sphere", 0.5f, true, 0.5f},
        {"box on its edge", 0, true, std::sqrt(0.5f)},
        {"ground switched off", 0.5f, false, -INFINITY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.groundEnabled = c.ground;
        RigidBody* b = body({0, 3, 0}, c.radius);
        if (c.radius == 0) {
            b->object().transform().setEulerAngles({0, 0, 45});
            b->object().addComponent<BoxCollider>(Vec3{1, 1, 1});
        }
        steps(1);
        EXPECT_FLOAT_EQ(b->velocity().y, -kG * kStep);  // velocity first, then position
        // Moving with the new velocity gives 3 - 9.81 * 0.0004 = 2.996; moving first would leave
        // the body at 3.
        EXPECT_FLOAT_EQ(b->transform().position().y, 3 - kG * kStep * kStep);
        steps(199);
        if (c.ground) {
            EXPECT_NEAR(b->transform().position().y, c.restY, 1e-4f);
            EXPECT_EQ(b->velocity().y, 0);
            EXPECT_TRUE(b->grounded());
            EXPECT_TRUE(math::nearlyEqual(b->transform().eulerAngles(), c.radius == 0 ? Vec3{0, 0, 45} : Vec3{0, 0, 0}));
        } else {
            EXPECT_LT(b->transform().position().y, -10);
            EXPECT_FALSE(b->grounded());
        }
        engine.destroyNow(b->object());
    }
}

TEST_F(PhysicsBodiesTest, SlidesToAStopByGroundFriction) {
    RigidBody* b = body({0, 0.5f, 0});
    b->setVelocity({3, 0, 0});
    steps(100);
    EXPECT_EQ(b->velocity(), Vec3(0));
    // Stopping distance is v * v / (2 * friction * g). The tolerance is one step at full speed,
    // 0.06, since the world slows the body in steps rather than smoothly.
    const float expected = 3 * 3 / (2 * world.groundFriction * kG);
    EXPECT_NEAR(b->transform().position().x, expected, 3 * kStep);
}

TEST_F(PhysicsBodiesTest, ForceModesScaleByMassAndTimeAsNamed) {
    weightless();
    struct Case {
        ForceMode mode;
        // Impulse gives 10 / 2 = 5 and VelocityChange 10 at once; Force and Acceleration wait for
        // the step, which adds 10 / 2 * 0.02 = 0.1 and 10 * 0.02 = 0.2.
        float atOnce;     // velocity change before the step
        float afterStep;  // after it
    };
    const Case cases[] = {
        {ForceMode::Force, 0, 10 / 2.0f * kStep},
        {ForceMode::Acceleration, 0, 10 * kStep},
        {ForceMode::Impulse, 5, 5},
        {ForceMode::VelocityChange, 10, 10},
    };
    for (const Case& c : cases) {
        RigidBody* b = body({0, 0, 0});
        b->mass = 2;
        b->addForce({10, 0, 0}, c.mode);
        EXPECT_FLOAT_EQ(b->velocity().x, c.atOnce);
        steps(1);
        EXPECT_FLOAT_EQ(b->velocity().x, c.afterStep);
        steps(1);
        EXPECT_FLOAT_EQ(b->velocity().x, c.afterStep) << "a force lasts one step";
        engine.destroyNow(b->object());
    }
}

TEST_F(PhysicsBodiesTest, AKinematicBodyIgnoresGravityAndForcesUntilReleased) {
    RigidBody* b = body({0, 5, 0});
    b->setKinematic(true);
    b->addForce({0, 100, 0}, ForceMode::Impulse);
    b->addExplosionForce(500, {0, 4, 0}, 10);
    b->addTorque({0, 10, 0}, ForceMode::Impulse);
    steps(10);
    EXPECT_EQ(b->transform().position(), (Vec3{0, 5, 0}));
    EXPECT_EQ(b->velocity(), Vec3(0));
    EXPECT_EQ(b->angularVelocity(), Vec3(0));

    b->setKinematic(false);
    // An upward push stored while kinematic would show up here against the fall.
    steps(10);
    EXPECT_LT(b->transform().position().y, 5);
}

TEST_F(PhysicsBodiesTest, TorqueImpulsesSpinByTheShapesInertia) {
    weightless();
    struct Case {
        const char* name;
        bool box;
        float turnZ;        // degrees, before the torque
        // One over the moment of inertia. Sphere: 0.4 * 2 * 0.25 = 0.2, so 5. Box about its long
        // axis: 2 / 12 * (1 + 1) = 1/3, so 3; about a short one: 2 / 12 * (4 + 1) = 5/6, so 1.2.
        float spinPerUnit;  // angular speed per unit of torque impulse about world y
    };
    const Case cases[] = {
        {"sphere r 0.5, mass 2", false, 0, 1 / (0.4f * 2 * 0.25f)},
        {"box 2x1x1 about its long axis", true, 90, 6 / 2.0f},
        {"box 2x1x1 about a short axis", true, 0, 12 / 5.0f / 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = engine.createObject("piece");
        // A turn of 90 degrees about z stands the box's long x axis along world y, the axis of the
        // torque.
        o->transform().setEulerAngles({0, 0, c.turnZ});
        if (c.box) o->addComponent<BoxCollider>(Vec3{2, 1, 1});
        else o->addComponent<SphereCollider>(0.5f);
        RigidBody* b = o->addComponent<RigidBody>();
        b->mass = 2;
        b->angularDrag = 0;
        b->addTorque({0, 0.5f, 0}, ForceMode::Impulse);
        EXPECT_TRUE(math::nearlyEqual(b->angularVelocity(), {0, 0.5f * c.spinPerUnit, 0}));
        const Quat before = o->transform().rotation();
        steps(1);
        // The rotation made by the step, in world axes; for the sphere 2.5 rad/s * 0.02 s = 0.05
        // rad, about 2.9 degrees.
        const Quat turned = o->transform().rotation() * glm::inverse(before);
        EXPECT_NEAR(glm::degrees(glm::angle(turned)), glm::degrees(0.5f * c.spinPerUnit * kStep), 1e-2f);
        EXPECT_NEAR(std::abs(glm::axis(turned).y), 1, 1e-4f);
        engine.destroyNow(*o);
    }
    RigidBody* wild = body({0, 0, 0}, 0.1f);
    wild->addTorque({0, 1000, 0}, ForceMode::Impulse);
    steps(1);
    EXPECT_FLOAT_EQ(glm::length(wild->angularVelocity()), wild->maxAngularSpeed);
}

TEST_F(PhysicsBodiesTest, AnExplosionPushesAwayAndUpFallingOffLinearly) {
    weightless();
    struct Case {
        const char* name;
        Vec3 at;
        float radius, upwards;
        ForceMode mode;
        // The push is the full strength times 1 - distance / radius, 0.7 at 3 of 10. The upward
        // modifier lowers the blast centre for the direction only: from {0, -1, 0} to {3, 0, 0}
        // gives {3, 1, 0}, while the distance stays 3.
        Vec3 velocity;
    };
    const Vec3 tilted = glm::normalize(Vec3{3, 1, 0});
    const Case cases[] = {
        {"within the radius", {3, 0, 0}, 10, 1, ForceMode::Impulse, 100 * 0.7f * tilted},
        {"as a force over a step", {3, 0, 0}, 10, 1, ForceMode::Force, 100 * 0.7f * kStep * tilted},
        {"no upward modifier", {0, 0, -4}, 10, 0, ForceMode::Impulse, {0, 0, -60}},
        {"radius 0: no fall-off", {3, 0, 0}, 0, 1, ForceMode::Impulse, 100.0f * tilted},
        {"at the blast itself", {0, 0, 0}, 10, 0, ForceMode::Impulse, {0, 100, 0}},
        {"beyond the radius", {12, 0, 0}, 10, 1, ForceMode::Impulse, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RigidBody* b = body(c.at, 0.3f);
        b->addExplosionForce(100, {0, 0, 0}, c.radius, c.upwards, c.mode);
        steps(1);
        EXPECT_TRUE(math::nearlyEqual(b->velocity(), c.velocity))
            << b->velocity().x << " " << b->velocity().y << " " << b->velocity().z;
        engine.destroyNow(b->object());
    }
}

TEST_F(PhysicsBodiesTest, DragSlowsAndZeroVelocityStopsEverything) {
    weightless();
    RigidBody* b = body({0, 0, 0});
    b->setDrag(1);
    b->setVelocity({10, 0, 0});
    steps(1);
    // Drag divides by 1 + drag * step, here 10 / 1.02 = 9.804, not 10 * 0.98 = 9.8.
    EXPECT_FLOAT_EQ(b->velocity().x, 10 / (1 + kStep));

    b->setAngularVelocity({0, 3, 0});
    b->addForce({0, 50, 0});
    // Must also drop the force just queued, or the next step would set the body moving again.
    b->zeroVelocity();
    const Vec3 at = b->transform().position();
    steps(3);
    EXPECT_EQ(b->velocity(), Vec3(0));
    EXPECT_EQ(b->angularVelocity(), Vec3(0));
    EXPECT_EQ(b->transform().position(), at);
}

class Counter : public Component {
    ENG_COMPONENT(Counter)
public:
    int enters = 0, exits = 0;
    void onTriggerEnter(SceneObject&) override { ++enters; }
    void onTriggerExit(SceneObject&) override { ++exits; }
};

// A body falling at 70 units a second crosses a trigger thinner than its step.
TEST_F(PhysicsBodiesTest, AFallingBodysColliderEntersTheTriggersOnItsWay) {
    // The shelf lies at height 0, where the ground would stop the body.
    world.groundEnabled = false;
    body({0, 250, 0}, 0.3f);
    SceneObject* shelf = engine.createObject("shelf");
    shelf->addComponent<BoxCollider>(Vec3{4, 0.2f, 4}, true)->setStatic(true);
    Counter* counter = shelf->addComponent<Counter>();
    // 250 units take sqrt(2 * 250 / 9.81), about 7.1 s, which leaves time for the exit too.
    engine.runFor(8);
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);
}

}  // namespace
