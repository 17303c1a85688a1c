/*
 * Advances the rigid bodies, then turns overlaps between moving colliders into enter and exit
 * callbacks. A step fixes the start poses of newcomers, moves the bodies through their transforms,
 * reads the collider poses back from those transforms, and compares the sorted contacts found with
 * those of the step before. Colliders and bodies sit in packed arrays, and each one stores its own
 * index as slot_, with -1 meaning it is not in the world. The spatial queries run outside this
 * sequence and read the transforms as they are when called.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace eng {

namespace {

// Transforms live all over the heap; asking for the ones a few iterations ahead hides the wait
// for memory when there are thousands of them.
constexpr size_t kPrefetchAhead = 12;

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine) {}

PhysicsWorld::~PhysicsWorld() {
    // Colliders only need their link cut, but bodies go through remove() so that their velocities
    // are written back to them. Taking the last one each time means no other body has to be moved
    // into a gap.
    for (Proxy& p : colliders_) {
        p.collider->slot_ = -1;
        p.collider->world_ = nullptr;
    }
    while (bodies_.size() > 0) remove(*bodies_.owner.back());
}

void PhysicsWorld::add(Collider& c) {
    if (c.slot_ >= 0) return;
    c.slot_ = static_cast<int32_t>(colliders_.size());
    c.world_ = this;
    c.registration_ = ++registrations_;
    Proxy p;
    p.collider = &c;
    p.object = &c.object();
    p.objectSequence = c.object().creationSequence();
    colliders_.push_back(p);
    settingsChanged(c);
    // The start pose is not taken here, because the caller may still be placing the object;
    // takeSpawnPoses() does it later.
    joined_.emplace_back(&c, c.registration_);
}

void PhysicsWorld::settingsChanged(const Collider& c) {
    if (c.slot_ < 0) return;
    Proxy& p = colliders_[static_cast<size_t>(c.slot_)];
    p.local = c.shape_;
    p.trigger = c.trigger_;
    p.isStatic = c.static_;
    // A static collider skips placing while its pose is unchanged, so without this reset a new
    // radius, size or center would not reach its shape.
    p.placed = false;
}

// Taken once the callback that made, showed or placed a collider is done, so that what moves it
// afterwards (its body, a mover, the next steps) is swept from there.
void PhysicsWorld::takeSpawnPoses() {
    if (joined_.empty()) return;
    for (const auto& [ref, registration] : joined_) {
        const Collider* c = ref.get();
        // A collider that left and came back is listed twice, say with registrations 7 and 8. Only
        // the entry matching its present number counts, and one that has left for good is ignored
        // by sweepFromHere().
        if (c && c->registration_ == registration) sweepFromHere(*c);
    }
    joined_.clear();
}

void PhysicsWorld::sweepFromHere(const Collider& c) {
    if (c.slot_ < 0) return;
    Proxy& p = colliders_[static_cast<size_t>(c.slot_)];
    const WorldShape shape = c.worldShape();
    p.hasPrevious = shape.bounds().isFinite();  // a broken pose starts afresh once mended
    // The next step measures motion from this center, so whatever the collider covered before this
    // call is not swept.
    if (p.hasPrevious) p.previousCenter = shape.center;
}

bool PhysicsWorld::takesPart(const Collider& c) const { return !c.object().markedForDestruction(); }

void PhysicsWorld::remove(Collider& c) {
    if (c.slot_ < 0) return;
    const auto i = static_cast<size_t>(c.slot_);
    // The last collider fills the gap, so removal costs the same at any size: taking slot 1 out of
    // four moves slot 3 to 1. Slot order is therefore not creation order. Stored contacts are left
    // alone and fail contactValid() from now on.
    if (i + 1 != colliders_.size()) {
        colliders_[i] = colliders_.back();
        colliders_[i].collider->slot_ = static_cast<int32_t>(i);
    }
    colliders_.pop_back();
    c.slot_ = -1;
    c.world_ = nullptr;
}

// The arrays are parallel: index i means the same body in each of them. A new array has to be
// added here, in moveLastTo() and in pop(), or the indexes drift apart.
void PhysicsWorld::Bodies::push(RigidBody& b) {
    const RigidBody::State& s = b.out_;
    owner.push_back(&b);
    transform.push_back(&b.object().transform());
    position.emplace_back(0);
    velocity.push_back(s.velocity);
    angularVelocity.push_back(s.angularVelocity);
    linearAccel.push_back(s.linearAccel);
    angularAccel.push_back(s.angularAccel);
    // Negative drag counts as none, which keeps the divisor 1 + drag * dt in moveBodies() from
    // reaching zero.
    drag.push_back(std::max(b.drag_, 0.0f));
    kinematic.push_back(b.kinematic_);
    gravity.push_back(b.gravity_);
    grounded.push_back(s.grounded);
}

void PhysicsWorld::Bodies::moveLastTo(size_t i) {
    owner[i] = owner.back();
    transform[i] = transform.back();
    position[i] = position.back();
    velocity[i] = velocity.back();
    angularVelocity[i] = angularVelocity.back();
    linearAccel[i] = linearAccel.back();
    angularAccel[i] = angularAccel.back();
    drag[i] = drag.back();
    kinematic[i] = kinematic.back();
    gravity[i] = gravity.back();
    grounded[i] = grounded.back();
}

void PhysicsWorld::Bodies::pop() {
    owner.pop_back();
    transform.pop_back();
    position.pop_back();
    velocity.pop_back();
    angularVelocity.pop_back();
    linearAccel.pop_back();
    angularAccel.pop_back();
    drag.pop_back();
    kinematic.pop_back();
    gravity.pop_back();
    grounded.pop_back();
}

void PhysicsWorld::add(RigidBody& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = static_cast<int32_t>(bodies_.size());
    b.world_ = this;
    bodies_.push(b);
}

void PhysicsWorld::remove(RigidBody& b) {
    if (b.slot_ < 0) return;
    // This has to come first, while slot_ still points at the body's own entries; push() starts
    // from out_ when the body is added again.
    b.out_ = b.state();  // it keeps moving as it did if it comes back
    const auto i = static_cast<size_t>(b.slot_);
    if (i + 1 != bodies_.size()) {
        bodies_.moveLastTo(i);
        bodies_.owner[i]->slot_ = static_cast<int32_t>(i);
    }
    bodies_.pop();
    b.slot_ = -1;
    b.world_ = nullptr;
}

void PhysicsWorld::physicsStep() { simulate(Time::kFixedStep); }

void PhysicsWorld::simulate(double seconds) {
    takeSpawnPoses();
    moveBodies(static_cast<float>(seconds));
    findContacts();

    // Contacts whose colliders left the world end without a word; the rest are compared.
    std::erase_if(contacts_, [this](const Contact& c) { return !contactValid(c); });
    // Both lists are sorted by the same key, so one pass finds the differences. With old contacts
    // {A, C} and new ones {B, C}, A exits, B enters and C stays silent. The key ignores
    // registrations, so the erase above is what lets a collider that left and rejoined enter
    // again.
    enters_.clear();
    exits_.clear();
    size_t i = 0, j = 0;
    while (i < contacts_.size() || j < next_.size()) {
        if (j == next_.size() || (i < contacts_.size() && contacts_[i] < next_[j])) {
            exits_.push_back(contacts_[i++]);
        } else if (i == contacts_.size() || next_[j] < contacts_[i]) {
            enters_.push_back(next_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before any callback runs, so inContact() called from one already answers for this
    // step: true for a pair entering, false for one exiting. Delivery walks enters_ and exits_,
    // which adding or removing colliders does not touch.
    contacts_.swap(next_);
    stats_.contacts = contacts_.size();
    stats_.enters = enters_.size();
    stats_.exits = exits_.size();

    deliver(exits_, false);
    deliver(enters_, true);
    takeSpawnPoses();  // what the callbacks spawned
}

void PhysicsWorld::moveBodies(float dt) {
    const size_t n = bodies_.size();
    stats_.bodies = n;
    // Semi-implicit Euler: velocity first, then the position with the new velocity. The velocities
    // go in one loop without branches down the arrays; a kinematic body keeps what it had.
    Vec3* velocity = bodies_.velocity.data();
    Vec3* spin = bodies_.angularVelocity.data();
    Vec3* linear = bodies_.linearAccel.data();
    Vec3* angular = bodies_.angularAccel.data();
    const float* drag = bodies_.drag.data();
    const uint8_t* kinematic = bodies_.kinematic.data();
    const uint8_t* gravity = bodies_.gravity.data();
    // The local array named gravity hides the member, hence the explicit this.
    const Vec3 g = this->gravity;
    for (size_t i = 0; i < n; ++i) {
        const bool moves = kinematic[i] == 0;
        // For example, from rest with gravity -10, dt 0.1 and drag 2, the velocity becomes -1 /
        // 1.2, about -0.83, and the position then moves by about -0.083 in the same step.
        const Vec3 accel = gravity[i] ? g + linear[i] : linear[i];
        // Without drag the division is by exactly 1, so it changes nothing.
        const Vec3 v = (velocity[i] + accel * dt) / (1 + drag[i] * dt);
        const Vec3 w = spin[i] + angular[i] * dt;
        velocity[i] = moves ? v : velocity[i];
        spin[i] = moves ? w : spin[i];
        // Accelerations last for one step and are cleared for kinematic bodies too, so none pile
        // up to be released when such a body is set free.
        linear[i] = Vec3(0);
        angular[i] = Vec3(0);
    }

    // Then each body's transform once: where it is now (anything may have moved it since the last
    // step), where it goes, its turn and the ground.
    Transform* const* transforms = bodies_.transform.data();
    uint8_t* grounded = bodies_.grounded.data();
    const float gLength = glm::length(g);
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) __builtin_prefetch(&transforms[i + kPrefetchAhead]->localPosition(), 1);
        if (kinematic[i]) {
            grounded[i] = false;
            continue;
        }
        Transform& t = *transforms[i];
        Vec3 p = t.position() + velocity[i] * dt;
        t.setPosition(p);
        Vec3 w = spin[i];
        if (w != Vec3(0)) {  // a body that does not turn needs no division or square root
            const RigidBody& b = *bodies_.owner[i];
            // grounded still holds the result of the previous step here, as it is reset only
            // further down. A total drag of 5 with dt 0.02 divides the spin by 1.1.
            w /= 1 + std::max(b.angularDrag + (grounded[i] ? groundSpinDrag : 0), 0.0f) * dt;
            const float turn = glm::length(w);
            // Scaling keeps the axis and limits only the speed: 10 with a limit of 7 is multiplied
            // by 0.7. The test for turn > 0 prevents a division by zero when a tiny spin has a
            // length that rounds to zero.
            if (turn > b.maxAngularSpeed && turn > 0) w *= b.maxAngularSpeed / turn;
            const Quat q = t.rotation();
            // A first-order step of the rotation, with the spin on the left so that its axis is in
            // world space. The sum is no longer of unit length, so it is normalized each time to
            // stop the error from growing.
            t.setRotation(glm::normalize(q + Quat(0, w.x, w.y, w.z) * q * (0.5f * dt)));
            spin[i] = w;
        }
        grounded[i] = false;
        if (groundEnabled) {
            const Collider* s = bodies_.owner[i]->shape();
            // The shape is read from the transform, so the new position and rotation must already
            // be set. A body without a shape is treated as a point at its position.
            const float lowest = s ? s->worldShape().lowestY() : p.y;
            if (lowest < groundHeight) {
                Vec3 v = velocity[i];
                // Lifted by exactly the depth: a lowest point at -0.2 over ground at 0 raises the
                // body by 0.2. Only downward velocity is removed below, so a body on its way up
                // keeps its speed.
                p.y += groundHeight - lowest;
                t.setPosition(p);
                if (v.y < 0) v.y = 0;
                const float along = std::sqrt(v.x * v.x + v.z * v.z);
                // Friction takes a fixed amount of sliding speed per step, whatever the mass. With
                // friction 0.5, gravity 10 and dt 0.02 that is 0.1, so a speed of 2 keeps 95
                // percent, while 0.05 stops dead instead of reversing.
                const float slow = groundFriction * gLength * dt;
                const float keep = along > slow ? (along - slow) / along : 0;
                v.x *= keep;
                v.z *= keep;
                velocity[i] = v;
                grounded[i] = true;
            }
        }
    }
}

namespace {
// Bit for bit, in five words and without a call: moving colliders differ in the first.
bool samePose(const Pose& a, const Pose& b) {
    // Ten floats fill the five words with no padding, so stray bytes cannot make equal poses
    // differ. Zero and minus zero count as different, which merely costs one more placement.
    static_assert(sizeof(Pose) == 40);
    uint64_t x[5], y[5];
    std::memcpy(x, &a, sizeof x);
    std::memcpy(y, &b, sizeof y);
    return ((x[0] ^ y[0]) | (x[1] ^ y[1]) | (x[2] ^ y[2]) | (x[3] ^ y[3]) | (x[4] ^ y[4])) == 0;
}
}  // namespace

// Bit for bit the same pose places the same shape, so a static collider that stood still keeps
// it; for one that moves, the comparison would only cost.
void PhysicsWorld::place(Proxy& p, const Pose& pose) {
    if (p.isStatic) {
        if (p.placed && samePose(pose, p.placedAt)) return;
        p.placedAt = pose;
        p.placed = true;
    }
    p.local.place(pose, p.shape);
    p.bounds = p.shape.bounds();
}

void PhysicsWorld::findContacts() {
    const size_t n = colliders_.size();
    // Written in place up to the count taking part: sized once, the lists cost no check a collider.
    broad_.resize(n);
    // Colliders that are skipped leave no gap in broad_, so its indexes differ from the slots. If
    // slot 1 is skipped, entry 1 stands for slot 2, and this list leads back.
    broadToSlot_.resize(n);
    size_t taking = 0;
    Pose scratch;
    // Nothing marked for destruction: no object needs asking.
    const bool anyMarked = engine().anyMarkedForDestruction();
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            const Transform& ahead = colliders_[i + kPrefetchAhead].object->transform();
            __builtin_prefetch(&ahead);
            __builtin_prefetch(&ahead.localScale());
        }
        Proxy& p = colliders_[i];
        if (anyMarked && p.object->markedForDestruction()) continue;
        place(p, p.object->transform().worldPose(scratch));
        if (!p.bounds.isFinite()) {  // a broken pose takes no part, and starts afresh once mended
            p.hasPrevious = false;
            continue;
        }
        // Only the movement of the center is swept; a turn in place gives no motion and is tested
        // at its final pose. A collider without a previous center is tested where it stands.
        p.motion = p.hasPrevious ? p.shape.center - p.previousCenter : Vec3(0);
        p.previousCenter = p.shape.center;
        p.hasPrevious = true;
        // The shape is already at its end pose, so the bounds are stretched backwards to cover the
        // start of the step as well.
        broad_[taking] = {p.bounds.translatedUnion(-p.motion), p.objectSequence, p.trigger, p.isStatic};
        broadToSlot_[taking++] = static_cast<uint32_t>(i);
    }
    stats_.colliders = n;

    const std::span<const BroadProxy> broad(broad_.data(), taking);
    if (broadPhase == BroadPhaseKind::Grid) grid_.findPairs(broad, pairs_);
    else findPairsAllPairs(broad, pairs_);
    stats_.candidatePairs = pairs_.size();

    next_.clear();
    for (const auto& [bi, bj] : pairs_) {
        const Proxy& a = colliders_[broadToSlot_[bi]];
        const Proxy& b = colliders_[broadToSlot_[bj]];
        // Only relative motion matters: two colliders that both moved by 3 along x are tested as
        // if standing still, while a fast one passing another is caught between its two poses.
        if (!sweptOverlaps(a.shape, a.motion - b.motion, b.shape)) continue;
        next_.push_back(Contact::between(*a.collider, *b.collider));
    }
    // The merge in simulate() and the binary search in inContact() need this order. It also makes
    // the order of callbacks independent of slots and of the broad phase chosen.
    std::sort(next_.begin(), next_.end());
}

PhysicsWorld::Contact PhysicsWorld::Contact::keyOf(const Collider& a, const Collider& b) {
    // The older object goes first, so a pair gives the same key whichever way round it is passed:
    // sequences 9 and 4 yield objectA 4 and objectB 9.
    const bool aFirst = a.object().creationSequence() < b.object().creationSequence();
    const Collider& first = aFirst ? a : b;
    const Collider& second = aFirst ? b : a;
    Contact c;
    c.objectA = first.object().creationSequence();
    c.objectB = second.object().creationSequence();
    c.colliderA = first.creationSequence();
    c.colliderB = second.creationSequence();
    c.registrationA = first.registration_;
    c.registrationB = second.registration_;
    return c;
}

PhysicsWorld::Contact PhysicsWorld::Contact::between(Collider& a, Collider& b) {
    Contact c = keyOf(a, b);
    const bool aFirst = c.colliderA == a.creationSequence();
    c.a = aFirst ? &a : &b;
    c.b = aFirst ? &b : &a;
    return c;
}

// Registrations are left out on purpose: they tell whether a contact is still the same one, which
// contactValid() checks, not which pair it belongs to.
bool PhysicsWorld::Contact::operator<(const Contact& o) const {
    return std::tie(objectA, objectB, colliderA, colliderB) < std::tie(o.objectA, o.objectB, o.colliderA, o.colliderB);
}

bool PhysicsWorld::stillInWorld(const Ref<Collider>& c, uint64_t registration) const {
    const Collider* p = c.get();
    return p && p->slot_ >= 0 && p->registration_ == registration && takesPart(*p);
}

bool PhysicsWorld::contactValid(const Contact& c) const {
    return stillInWorld(c.a, c.registrationA) && stillInWorld(c.b, c.registrationB);
}

void PhysicsWorld::deliver(std::span<const Contact> events, bool enter) {
    for (const Contact& e : events) {
        for (int side = 0; side < 2; ++side) {
            // Checked before each side and again before each component, because the callback just
            // run may have disabled or destroyed either collider. The rest of the event is then
            // dropped for both objects.
            if (!contactValid(e)) break;
            SceneObject& self = (side == 0 ? e.a : e.b)->object();
            SceneObject& other = (side == 0 ? e.b : e.a)->object();
            const auto& components = self.components();
            const size_t n = components.size();  // components added by a callback wait for the next contact
            // The live size is tested as well, since a callback can also shorten the list.
            for (size_t k = 0; k < n && k < components.size(); ++k) {
                if (!contactValid(e)) break;
                Component& c = *components[k];
                if (!c.isActiveAndEnabled()) continue;
                if (enter) c.onTriggerEnter(other);
                else c.onTriggerExit(other);
            }
        }
    }
}

bool PhysicsWorld::inContact(const Collider& a, const Collider& b) const {
    const Contact key = Contact::keyOf(a, b);
    auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key);
    // The search returns the first contact not below the key, which may be another pair, so the
    // key is compared. Validity is checked too, because a collider can leave between steps while
    // its contact stays listed until the next one.
    return it != contacts_.end() && it->sameKey(key) && contactValid(*it);
}

std::vector<Collider*> PhysicsWorld::overlapSphere(const Vec3& center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
    std::vector<Collider*> out;
    const WorldShape probe = WorldShape::sphere(center, radius);
    if (!probe.isFinite()) return out;
    const Aabb probeBounds = probe.bounds();
    for (const Proxy& p : colliders_) {
        Collider* c = p.collider;
        if (triggers == QueryTriggers::Ignore && p.trigger) continue;
        if (!layerInMask(p.object->layer(), layerMask)) continue;
        // Taken from the transform now, not from the proxy's shape, which dates from the last
        // step. The bounds test comes before the exact one because it is cheaper.
        const WorldShape s = c->worldShape();
        if (!s.isFinite() || !s.bounds().overlaps(probeBounds) || !overlaps(s, probe)) continue;
        out.push_back(c);
    }
    // Slots get reshuffled by removals, so sorting by creation gives callers a stable order.
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->creationSequence() < b->creationSequence(); });
    return out;
}

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers) const {
    const float len = glm::length(ray.direction);
    // Written as negated comparisons so that NaN is refused along with negative distances and
    // directions too short to normalize. An infinite maxDistance is accepted.
    if (!(maxDistance >= 0) || !(len > 1e-12f) || !std::isfinite(len)) return std::nullopt;
    // With a unit direction, distances are in world units: a direction of (0, 0, 2) becomes (0, 0,
    // 1), and a hit at distance 5 lies five units away.
    const Ray unit{ray.origin, ray.direction / len};
    std::optional<RayHit> best;
    for (const Proxy& p : colliders_) {
        Collider* c = p.collider;
        if (triggers == QueryTriggers::Ignore && p.trigger) continue;
        if (!layerInMask(p.object->layer(), layerMask)) continue;
        const WorldShape s = c->worldShape();
        if (!s.isFinite()) continue;
        const auto hit = eng::raycast(s, unit, maxDistance);
        if (!hit) continue;
        // At equal distance the collider created first wins, so the answer does not depend on slot
        // order.
        const bool nearer = !best || hit->distance < best->distance ||
                            (hit->distance == best->distance && c->creationSequence() < best->collider->creationSequence());
        if (nearer) best = RayHit{c, &c->object(), unit.point(hit->distance), hit->distance, hit->normal};
    }
    return best;
}

}  // namespace eng
