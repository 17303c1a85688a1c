// Bodies and colliders keep their step state in the world's arrays, at places that change as
// others leave; each must keep its own motion, sweep and contacts through that.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

using namespace eng;

namespace {

using Log = std::vector<std::string>;

class GateLog : public Component {
    ENG_COMPONENT(GateLog)
public:
    explicit GateLog(Log& log) : log_(log) {}
    void onTriggerEnter(SceneObject& other) override { log_.push_back(object().name() + "+" + other.name()); }
    void onTriggerExit(SceneObject& other) override { log_.push_back(object().name() + "-" + other.name()); }

private:
    Log& log_;
};

constexpr float kPhysicsStep = 0.02f;

// Floating pieces (no gravity, no ground) and the gates they fly through.
struct FloatingScene {
    FloatingScene() {
        world.gravity = Vec3(0);
        world.groundEnabled = false;
    }
    SceneObject* gate(const std::string& name, Vec3 at, Vec3 size) {
        SceneObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<BoxCollider>(size, true);
        o->addComponent<GateLog>(log);
        return o;
    }
    SceneObject* piece(const std::string& name, Vec3 at, Vec3 velocity) {
        SceneObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        o->addComponent<SphereCollider>(0.05f);
        o->addComponent<RigidBody>()->setVelocity(velocity);
        return o;
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) world.simulate(kPhysicsStep);
    }

    Engine engine;
    PhysicsWorld& world = engine.module<PhysicsWorld>();
    Log log;
};

void expectMotion(const SceneObject& o, Vec3 position, Vec3 velocity) {
    SCOPED_TRACE(o.name());
    const Vec3 p = o.transform().position();
    EXPECT_NEAR(p.x, position.x, 1e-4f);
    EXPECT_NEAR(p.y, position.y, 1e-4f);
    EXPECT_NEAR(p.z, position.z, 1e-4f);
    EXPECT_EQ(o.getComponent<RigidBody>()->velocity(), velocity);
}

TEST(PhysicsHandlesTest, EachBodyKeepsItsMotionSweepAndContactsWhileAnotherLeavesAndOneJoins) {
    struct Case {
        const char* name;
        void (*leave)(Engine& e, SceneObject& first);  // then a new body joins, between the same two steps
        void (*back)(SceneObject& first);
    };
    const Case cases[] = {
        {"the first destroyed", [](Engine& e, SceneObject& first) { e.destroyNow(first); }, nullptr},
        {"the first hidden and shown", [](Engine&, SceneObject& first) { first.setActive(false); },
         [](SceneObject& first) { first.setActive(true); }},
        {"the first's body disabled and enabled",
         [](Engine&, SceneObject& first) { first.getComponent<RigidBody>()->setEnabled(false); },
         [](SceneObject& first) { first.getComponent<RigidBody>()->setEnabled(true); }},
        {"the first's collider disabled and enabled",
         [](Engine&, SceneObject& first) { first.getComponent<Collider>()->setEnabled(false); },
         [](SceneObject& first) { first.getComponent<Collider>()->setEnabled(true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FloatingScene s;
        // The last body takes the first one's place in the arrays once that leaves; the new one
        // comes after. Their gates lie on their way in the second half only (spheres of 0.05
        // against gates 0.02 thick touch within 0.06 of a gate's middle).
        s.gate("GateC", {0, 20, 0.45f}, {1, 1, 0.02f});
        s.gate("GateD", {-0.21f, 30, 0}, {0.02f, 1, 1});
        SceneObject* a = s.piece("A", {0, 0, 0}, {1, 0, 0});
        SceneObject* b = s.piece("B", {0, 10, 0}, {0, 2, 0});
        SceneObject* cc = s.piece("C", {0, 20, 0}, {0, 0, 3});
        s.steps(5);
        c.leave(s.engine, *a);
        SceneObject* d = s.piece("D", {0, 30, 0}, {-4, 0, 0});
        if (c.back) c.back(*a);
        s.steps(5);

        // 0.1 s and 0.1 s more: C meets its gate at z 0.42 and has left it at 0.60, D at x -0.16 and -0.40.
        expectMotion(*b, {0, 10.4f, 0}, {0, 2, 0});
        expectMotion(*cc, {0, 20, 0.6f}, {0, 0, 3});
        expectMotion(*d, {-0.4f, 30, 0}, {-4, 0, 0});
        if (c.back) expectMotion(*a, {0.2f, 0, 0}, {1, 0, 0});
        EXPECT_EQ(s.log, (Log{"GateC+C", "GateD+D", "GateC-C", "GateD-D"}));
    }
}

// Fires one bullet on its first update: a pooled one shown and then placed at the muzzle, flying
// on its body at 200 units a second. Just before, another body leaves, so the arrays move round.
class MuzzleGun : public Component {
    ENG_COMPONENT(MuzzleGun)
public:
    MuzzleGun(SceneObject* pooled, SceneObject* leaving) : pooled_(pooled), leaving_(leaving) {}

protected:
    void update() override {
        if (fired_) return;
        fired_ = true;
        engine().destroyNow(*leaving_);
        pooled_->setActive(true);
        pooled_->transform().setPosition({0, 0, 0});
        auto* body = pooled_->getComponent<RigidBody>();
        body->setUseGravity(false);
        body->setVelocity({0, 0, 200});
    }

private:
    SceneObject* pooled_;
    SceneObject* leaving_;
    bool fired_ = false;
};

TEST(PhysicsHandlesTest, APooledBulletShownAtTheMuzzleIsSweptFromThereWhicheverPartComesFirst) {
    for (bool bodyFirst : {false, true}) {
        SCOPED_TRACE(bodyFirst ? "body, then collider" : "collider, then body");
        Engine e;
        Log hits;
        // The gate is right in front of the muzzle: a step of 4 units passes it on the first step.
        SceneObject* gate = e.createObject("Gate");
        gate->transform().setPosition({0, 0, 1.5f});
        gate->addComponent<BoxCollider>(Vec3(2, 2, 0.02f), true);
        gate->addComponent<GateLog>(hits);
        // A sweep from the parking place would cross the trap.
        SceneObject* trap = e.createObject("Trap");
        trap->transform().setPosition({0, 0, -50});
        trap->addComponent<BoxCollider>(Vec3(2, 2, 0.02f), true);
        trap->addComponent<GateLog>(hits);
        SceneObject* leaving = nullptr;
        for (const char* name : {"Leaving", "Bystander"}) {
            SceneObject* o = e.createObject(name);
            o->transform().setPosition({50, 0, 0});
            o->addComponent<SphereCollider>(0.05f);
            o->addComponent<RigidBody>()->setUseGravity(false);
            if (!leaving) leaving = o;
        }
        SceneObject* bullet = e.createObject("Bullet");
        bullet->transform().setPosition({0, 0, -100});
        if (bodyFirst) bullet->addComponent<RigidBody>();
        bullet->addComponent<SphereCollider>(0.05f);
        if (!bodyFirst) bullet->addComponent<RigidBody>();
        bullet->setActive(false);
        e.createObject("MuzzleGun")->addComponent<MuzzleGun>(bullet, leaving);
        e.runFor(1.0);
        EXPECT_EQ(hits, (Log{"Gate+Bullet", "Gate-Bullet"}));
        EXPECT_GT(bullet->transform().position().z, 100) << "it flew on its own velocity";
    }
}

}  // namespace
