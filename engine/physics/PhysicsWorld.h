#pragma once
// The physics of a scene: rigid bodies, trigger contacts and queries. Get it with
// engine.module<PhysicsWorld>(); it runs once per fixed step, after fixed update.
//
// Each step, in this order:
//   1 bodies move (gravity, forces, drag, the ground plane)
//   2 every collider is swept from its pose at the step before (or where it was spawned) to its pose now
//   3 pairs that touch somewhere on the way are the step's contacts
//   4 contacts that ended get onTriggerExit, then new ones get onTriggerEnter
//
// Contact rules:
//   - a pair needs a trigger on at least one side; two static colliders never pair, nor do two
//     colliders of one object; no rigid body is needed
//   - a contact's enter and exit go to every running component of both objects, naming the other
//     object; events are in object creation order (by the earlier object of each pair, then the
//     later, then the colliders' creation order), and the earlier object hears first
//   - a collider leaves the world when it is disabled, its object deactivated or destroyed; its
//     contacts then end silently on both sides (no exit), and it enters again once it is back
//   - a callback that removes a collider silences the rest of that collider's events this step
//   - an object marked for destruction takes part no more, from the moment it is marked: a collider
//     destroyed in a contact gets no further contacts, in this step or a later one of the same frame
//   - a collider's first motion after it joins the world (created, enabled, its object shown) is swept
//     from its spawn pose: where it stands once the callback that made or showed it is done
//
// Layers: an object's layer (0..31) is a bit in a mask; other layers match no mask.
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BroadPhase.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Shapes.h"

namespace eng {

class RigidBody;
class SceneObject;
class Transform;

constexpr uint32_t kAllLayers = 0xffffffffu;
inline bool layerInMask(int layer, uint32_t mask) { return layer >= 0 && layer < 32 && ((mask >> layer) & 1u); }

enum class QueryTriggers { Include, Ignore };
enum class BroadPhaseKind { Grid, AllPairs };

struct RayHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{0, 0, 0};
    float distance = 0;
    Vec3 normal{0, 0, 0};
};

struct PhysicsStats {
    size_t colliders = 0;
    size_t bodies = 0;
    size_t candidatePairs = 0;  // from the broad phase
    size_t contacts = 0;
    size_t enters = 0;
    size_t exits = 0;
};

class PhysicsWorld : public EngineModule {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    Vec3 gravity{0, -9.81f, 0};
    bool groundEnabled = true;  // bodies rest on the plane y = groundHeight
    float groundHeight = 0;
    float groundFriction = 0.6f;  // horizontal speed on the ground falls by friction·|gravity| a second
    float groundSpinDrag = 5;     // angular drag added while on the ground
    BroadPhaseKind broadPhase = BroadPhaseKind::Grid;

    void physicsStep() override;
    void callbacksDone() override { takeSpawnPoses(); }
    // One step of `seconds`: bodies, contacts, callbacks.
    void simulate(double seconds);

    // Colliders touching the sphere now, in creation order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius, uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::Include) const;
    // The nearest collider the ray enters within maxDistance (ties: the earlier created).
    std::optional<RayHit> raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                  uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::Include) const;

    bool inContact(const Collider& a, const Collider& b) const;
    const PhysicsStats& stats() const { return stats_; }

private:
    friend class Collider;
    friend class RigidBody;
    // A collider's place in the world: what the step needs of it, in one array, so that the step
    // goes through the colliders in one pass without a detour through their components. Its object
    // and that object's creation order never change; the settings follow the component's setters.
    struct Proxy {
        SceneObject* object = nullptr;
        ColliderShape local;
        bool trigger = false;
        bool isStatic = false;
        bool placed = false;  // a static collider's `shape` is placed at `placedAt`: if it did not move, not again
        bool hasPrevious = false;
        WorldShape shape;      // as of the last step
        Aabb bounds;           // of the shape
        Vec3 motion{0, 0, 0};  // of the centre over the last step
        Vec3 previousCenter{0, 0, 0};
        uint64_t objectSequence = 0;
        Collider* collider = nullptr;
        Pose placedAt;  // last, as only static colliders keep it
    };
    // The bodies' step state, one array a quantity, indexed by the body's slot, so that the
    // integration runs down contiguous memory.
    struct Bodies {
        std::vector<RigidBody*> owner;
        std::vector<Transform*> transform;
        std::vector<Vec3> position;  // only during a step
        std::vector<Vec3> velocity, angularVelocity, linearAccel, angularAccel;
        std::vector<float> drag;  // at least 0
        std::vector<uint8_t> kinematic, gravity, grounded;
        size_t size() const { return owner.size(); }
        void push(RigidBody& b);
        void moveLastTo(size_t i);  // then pop
        void pop();
    };
    struct Contact {
        // Creation sequences: of the objects (a's is the lower) and of the colliders.
        uint64_t objectA = 0, objectB = 0, colliderA = 0, colliderB = 0;
        Ref<Collider> a, b;
        uint64_t registrationA = 0, registrationB = 0;
        static Contact keyOf(const Collider& a, const Collider& b);  // without the references
        static Contact between(Collider& a, Collider& b);
        bool sameKey(const Contact& o) const {
            return objectA == o.objectA && objectB == o.objectB && colliderA == o.colliderA && colliderB == o.colliderB;
        }
        bool operator<(const Contact& o) const;
    };

    void add(Collider& c);
    void remove(Collider& c);
    void settingsChanged(const Collider& c);
    void add(RigidBody& b);
    void remove(RigidBody& b);
    static void place(Proxy& p, const Pose& pose);
    void takeSpawnPoses();
    void sweepFromHere(const Collider& c);  // the next step's motion starts at the pose now
    bool takesPart(const Collider& c) const;
    void moveBodies(float dt);
    void findContacts();
    void deliver(std::span<const Contact> events, bool enter);
    bool stillInWorld(const Ref<Collider>& c, uint64_t registration) const;
    bool contactValid(const Contact& c) const;

    // Removal moves the last entry into the hole at once: nothing walks these lists while a
    // callback runs, and the order of colliders and bodies decides nothing.
    std::vector<Proxy> colliders_;
    Bodies bodies_;
    std::vector<std::pair<Ref<Collider>, uint64_t>> joined_;  // since the last spawn poses, by registration
    uint64_t registrations_ = 0;

    std::vector<BroadProxy> broad_;
    std::vector<uint32_t> broadToSlot_;
    std::vector<ProxyPair> pairs_;
    GridBroadPhase grid_;
    std::vector<Contact> contacts_, next_, enters_, exits_;
    PhysicsStats stats_;
};

}  // namespace eng
