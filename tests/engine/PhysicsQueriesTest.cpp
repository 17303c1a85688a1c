/*
 * Builds small scenes of boxes and spheres and checks what the physics world's overlap and ray
 * queries return. Each test places named colliders through the fixture, queries the world
 * directly, and compares object names, so a failure shows which object was wrongly found or
 * missed. Most queries run without a simulation step, so they depend on current poses and not on
 * stepped state. Result order and ties are pinned to creation order, which stays fixed when a
 * collider is disabled and enabled again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

using namespace eng;

namespace {

class PhysicsQueriesTest : public ::testing::Test {
protected:
    // Shape is deduced from the argument: a float radius for a sphere, a Vec3 of full edge lengths
    // for a box. Position and layer are set before the collider is added, so it starts out with
    // both.
    template <class C, class Shape>
    C* place(const std::string& name, Vec3 at, Shape shape, bool trigger = false, int layer = 0) {
        SceneObject* o = engine.createObject(name);
        o->transform().setPosition(at);
        o->setLayer(layer);
        return o->addComponent<C>(shape, trigger);
    }
    std::vector<std::string> names(const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->object().name());
        return out;
    }
    Engine engine;
    // Must stay below engine: members are initialised in declaration order, and this reference is
    // taken from it.
    PhysicsWorld& world = engine.module<PhysicsWorld>();
};

TEST_F(PhysicsQueriesTest, OverlapSphereListsInCreationOrderWhateverMovedLast) {
    place<SphereCollider>("a", {3, 0, 0}, 0.5f);
    BoxCollider* b = place<BoxCollider>("b", {-2, 0, 0}, Vec3{1, 1, 1}, true);
    place<SphereCollider>("c", {0, 2, 0}, 0.5f, false, 3);
    place<SphereCollider>("far", {9, 0, 0}, 0.5f);
    // A turned box whose bounds reach the probe while the box itself does not.
    SceneObject* turned = engine.createObject("turned");
    // The centre is about 4.10 from the origin and a face points at it, so the box comes no nearer
    // than 4.10 - 0.75 = 3.35, outside the radius of 3. Its axis-aligned bounds reach out 1.06
    // each way, to a corner about 2.60 away, so a test on bounds alone would list it wrongly.
    turned->transform().setPosition({2.9f, -2.9f, 0});
    turned->transform().setEulerAngles({0, 0, 45});
    turned->addComponent<BoxCollider>(Vec3{1.5f, 1.5f, 1.5f});

    b->setEnabled(false);  // rejoins the world last
    b->setEnabled(true);
    const std::vector<std::string> all{"a", "b", "c"};
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3)), all);
    engine.run(5);
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3)), all);

    // The mask holds one bit per layer, so bit 3 alone selects "c", the one object placed on layer
    // 3.
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3, 1u << 3)), std::vector<std::string>{"c"});
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3, kAllLayers & ~(1u << 3))), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3, kAllLayers, QueryTriggers::Ignore)), (std::vector<std::string>{"a", "c"}));
    b->object().transform().setPosition({-20, 0, 0});  // queries see poses now, not at the last step
    EXPECT_EQ(names(world.overlapSphere({0, 0, 0}, 3)), (std::vector<std::string>{"a", "c"}));
    // A probe at the turned box's own centre does find it, so its absence above comes from its
    // shape and not from a collider that queries cannot see.
    EXPECT_EQ(names(world.overlapSphere({2.9f, -2.9f, 0}, 0.1f)), std::vector<std::string>{"turned"});
}

TEST_F(PhysicsQueriesTest, RayHitsTheNearestWithPointDistanceAndNormal) {
    place<BoxCollider>("near", {0, 0, 5}, Vec3{2, 2, 2}, false, 1);
    place<BoxCollider>("mid", {0, 0, 10}, Vec3{2, 2, 2}, true);
    place<SphereCollider>("back", {0, 0, 20}, 1.0f);
    place<SphereCollider>("around", {0, 0, 0}, 50.0f, true);  // holds the origin: not hit from inside
    SceneObject* tilted = engine.createObject("tilted");
    tilted->transform().setPosition({10, 0, 0});
    tilted->transform().setEulerAngles({0, 0, 45});
    tilted->addComponent<BoxCollider>(Vec3{2, 2, 2});

    const Ray forward{{0, 0, 0}, {0, 0, 2}};  // not unit length: distances are in world units
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        uint32_t mask;
        QueryTriggers triggers;
        const char* hit;  // nullptr: no hit
        float distance;
        Vec3 normal;
    };
    const float inf = INFINITY;
    // The box turned by 45 degrees points a corner at the ray's side, at x = 10 - 1.414. The ray
    // runs 0.5 above that corner, where the slanted face lies 0.5 further on: about 9.086.
    const float edge = 10 - std::sqrt(2.0f) + 0.5f;
    // Masking out layer 1 removes "near", and ignoring triggers then removes "mid", so "back" is
    // left. In "sphere side" the ray passes 0.6 off the centre of a unit sphere, so it meets the
    // surface 0.8 before the centre's depth: 10 - 0.8 = 9.2. The maximum distance is inclusive: 4
    // reaches the face at 4, 3.9 does not.
    const Case cases[] = {
        {"nearest", forward, inf, kAllLayers, QueryTriggers::Include, "near", 4, {0, 0, -1}},
        {"layer masked out", forward, inf, ~(1u << 1), QueryTriggers::Include, "mid", 9, {0, 0, -1}},
        {"triggers ignored", forward, inf, ~(1u << 1), QueryTriggers::Ignore, "back", 19, {0, 0, -1}},
        {"too short", forward, 3.9f, kAllLayers, QueryTriggers::Include, nullptr, 0, {}},
        {"exactly long enough", forward, 4, kAllLayers, QueryTriggers::Include, "near", 4, {0, 0, -1}},
        {"turned box",
         {{0, 0.5f, 0}, {1, 0, 0}},
         inf,
         kAllLayers,
         QueryTriggers::Include,
         "tilted",
         edge,
         {-std::sqrt(0.5f), std::sqrt(0.5f), 0}},
        {"sphere side",
         {{0, 0.6f, 30}, {0, 0, -1}},
         inf,
         ~(1u << 1),
         QueryTriggers::Ignore,
         "back",
         10 - std::sqrt(1 - 0.36f),
         {0, 0.6f, std::sqrt(1 - 0.36f)}},
        {"backwards", {{0, 0, 0}, {0, 0, -1}}, inf, kAllLayers, QueryTriggers::Include, nullptr, 0, {}},
        {"no direction", {{0, 0, 0}, {0, 0, 0}}, inf, kAllLayers, QueryTriggers::Include, nullptr, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = world.raycast(c.ray, c.maxDistance, c.mask, c.triggers);
        ASSERT_EQ(hit.has_value(), c.hit != nullptr);
        if (!hit) continue;
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_EQ(hit->collider->object().name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f);
        EXPECT_TRUE(math::nearlyEqual(hit->normal, c.normal)) << hit->normal.x << " " << hit->normal.y << " " << hit->normal.z;
        // Reached only after a hit, so the case with a zero direction, which cannot be normalised,
        // never gets here.
        const Vec3 unit = glm::normalize(c.ray.direction);
        EXPECT_TRUE(math::nearlyEqual(hit->point, c.ray.origin + unit * c.distance));
    }
}

TEST_F(PhysicsQueriesTest, EqualDistancesGoToTheEarlierCreated) {
    place<BoxCollider>("first", {0, 0, 5}, Vec3{2, 2, 2});
    place<BoxCollider>("second", {0, 0, 5}, Vec3{2, 2, 2});
    // Leaving and rejoining the world puts "first" behind "second" in joining order, so the tie
    // below can only be won by creation order.
    engine.findIncludingInactive("first")->getComponent<Collider>()->setEnabled(false);
    engine.findIncludingInactive("first")->getComponent<Collider>()->setEnabled(true);
    const auto hit = world.raycast({{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name(), "first");
}

}  // namespace
