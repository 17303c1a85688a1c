#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <tuple>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace eng {

namespace {

// Components and their objects live all over the heap; asking for the ones a few iterations
// ahead hides the wait for memory when there are thousands of them.
constexpr size_t kPrefetchAhead = 12;

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : EngineModule(engine) {}

PhysicsWorld::~PhysicsWorld() {
    for (Proxy& p : colliders_)
        if (p.collider) p.collider->slot_ = -1;
    for (const Body& b : bodies_)
        if (b.body) b.body->slot_ = -1;
}

void PhysicsWorld::add(Collider& c) {
    if (c.slot_ >= 0) return;
    c.slot_ = static_cast<int32_t>(colliders_.size());
    c.registration_ = ++registrations_;
    Proxy p;
    p.collider = &c;
    p.object = &c.object();
    p.objectSequence = c.object().creationSequence();
    colliders_.push_back(p);
    joined_.emplace_back(&c, c.registration_);
}

// Taken once the callback that made, showed or placed a collider is done, so that what moves it
// afterwards (its body, a mover, the next steps) is swept from there.
void PhysicsWorld::takeSpawnPoses() {
    if (joined_.empty()) return;
    for (const auto& [ref, registration] : joined_) {
        const Collider* c = ref.get();
        if (c && c->registration_ == registration) sweepFromHere(*c);
    }
    joined_.clear();
}

void PhysicsWorld::sweepFromHere(const Collider& c) {
    if (c.slot_ < 0) return;
    Proxy& p = colliders_[static_cast<size_t>(c.slot_)];
    const WorldShape shape = c.worldShape();
    p.hasPrevious = shape.bounds().isFinite();  // a broken pose starts afresh once mended
    if (p.hasPrevious) p.previousCenter = shape.center;
}

bool PhysicsWorld::takesPart(const Collider& c) const { return !c.object().markedForDestruction(); }

void PhysicsWorld::remove(Collider& c) {
    if (c.slot_ < 0) return;
    Proxy& p = colliders_[static_cast<size_t>(c.slot_)];
    p.collider = nullptr;
    p.object = nullptr;
    c.slot_ = -1;
    collidersHaveHoles_ = true;
}

void PhysicsWorld::add(RigidBody& b) {
    if (b.slot_ >= 0) return;
    b.slot_ = static_cast<int32_t>(bodies_.size());
    bodies_.push_back({&b, &b.object().transform()});
}

void PhysicsWorld::remove(RigidBody& b) {
    if (b.slot_ < 0) return;
    bodies_[static_cast<size_t>(b.slot_)] = {};
    b.slot_ = -1;
    bodiesHaveHoles_ = true;
}

// Removal leaves holes so that callbacks can remove colliders safely; they close here, in order.
void PhysicsWorld::compact() {
    if (collidersHaveHoles_) {
        std::erase_if(colliders_, [](const Proxy& p) { return p.collider == nullptr; });
        for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i].collider->slot_ = static_cast<int32_t>(i);
        collidersHaveHoles_ = false;
    }
    if (bodiesHaveHoles_) {
        std::erase_if(bodies_, [](const Body& b) { return b.body == nullptr; });
        for (size_t i = 0; i < bodies_.size(); ++i) bodies_[i].body->slot_ = static_cast<int32_t>(i);
        bodiesHaveHoles_ = false;
    }
}

void PhysicsWorld::physicsStep() { simulate(Time::kFixedStep); }

void PhysicsWorld::simulate(double seconds) {
    takeSpawnPoses();
    compact();
    moveBodies(static_cast<float>(seconds));
    findContacts();

    // Contacts whose colliders left the world end without a word; the rest are compared.
    std::erase_if(contacts_, [this](const Contact& c) { return !contactValid(c); });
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
    contacts_.swap(next_);
    stats_.contacts = contacts_.size();
    stats_.enters = enters_.size();
    stats_.exits = exits_.size();

    deliver(exits_, false);
    deliver(enters_, true);
    takeSpawnPoses();  // what the callbacks spawned
}

void PhysicsWorld::moveBodies(float dt) {
    const float g = glm::length(gravity);
    const size_t n = bodies_.size();  // no holes: they closed at the start of the step
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            const Body& ahead = bodies_[i + kPrefetchAhead];
            __builtin_prefetch(&ahead.body->isKinematic);
            __builtin_prefetch(&ahead.body->grounded_);
            __builtin_prefetch(&ahead.transform->localPosition());
        }
        RigidBody* b = bodies_[i].body;
        if (b->isKinematic) {
            b->linearAccel_ = b->angularAccel_ = Vec3(0);
            b->grounded_ = false;
            continue;
        }
        Transform& t = *bodies_[i].transform;
        // Semi-implicit Euler: velocity first, then the position with the new velocity.
        Vec3 v = b->velocity + (b->useGravity ? gravity + b->linearAccel_ : b->linearAccel_) * dt;
        // Without drag the division is by exactly 1; most debris has none, and a division is slow.
        if (const float drag = std::max(b->drag, 0.0f); drag != 0) v /= 1 + drag * dt;
        Vec3 w = b->angularVelocity + b->angularAccel_ * dt;
        if (w != Vec3(0)) {  // a body that does not turn needs no division or square root
            w /= 1 + std::max(b->angularDrag + (b->grounded_ ? groundSpinDrag : 0), 0.0f) * dt;
            const float spin = glm::length(w);
            if (spin > b->maxAngularSpeed && spin > 0) w *= b->maxAngularSpeed / spin;
        }
        b->linearAccel_ = b->angularAccel_ = Vec3(0);

        Vec3 p = t.position() + v * dt;
        t.setPosition(p);
        if (w != Vec3(0)) {
            const Quat q = t.rotation();
            t.setRotation(glm::normalize(q + Quat(0, w.x, w.y, w.z) * q * (0.5f * dt)));
        }
        b->grounded_ = false;
        if (groundEnabled) {
            const Collider* s = b->shape();
            const float lowest = s ? s->worldShape().lowestY() : p.y;
            if (lowest < groundHeight) {
                p.y += groundHeight - lowest;
                t.setPosition(p);
                if (v.y < 0) v.y = 0;
                const float along = std::sqrt(v.x * v.x + v.z * v.z);
                const float slow = groundFriction * g * dt;
                const float keep = along > slow ? (along - slow) / along : 0;
                v.x *= keep;
                v.z *= keep;
                b->grounded_ = true;
            }
        }
        b->velocity = v;
        b->angularVelocity = w;
    }
    stats_.bodies = n;
}

void PhysicsWorld::findContacts() {
    const size_t n = colliders_.size();  // no holes: they closed at the start of the step
    // Written in place up to the count taking part: sized once, the lists cost no check a collider.
    broad_.resize(n);
    broadToSlot_.resize(n);
    size_t taking = 0;
    Pose scratch;
    for (size_t i = 0; i < n; ++i) {
        if (i + kPrefetchAhead < n) {
            const Proxy& ahead = colliders_[i + kPrefetchAhead];
            __builtin_prefetch(&ahead.collider->center);
            __builtin_prefetch(&ahead.object->transform());
            __builtin_prefetch(&ahead.object->transform().localScale());
        }
        Proxy& p = colliders_[i];
        if (p.object->markedForDestruction()) continue;
        const Collider& c = *p.collider;
        c.placeShape(p.object->transform().worldPose(scratch), p.shape);
        const Aabb bounds = p.shape.bounds();
        if (!bounds.isFinite()) {  // a broken pose takes no part, and starts afresh once mended
            p.hasPrevious = false;
            continue;
        }
        p.motion = p.hasPrevious ? p.shape.center - p.previousCenter : Vec3(0);
        p.previousCenter = p.shape.center;
        p.hasPrevious = true;
        broad_[taking] = {bounds.translatedUnion(-p.motion), p.objectSequence, c.isTrigger, c.isStatic};
        broadToSlot_[taking++] = static_cast<uint32_t>(i);
    }
    stats_.colliders = colliders_.size();

    const std::span<const BroadProxy> broad(broad_.data(), taking);
    if (broadPhase == BroadPhaseKind::Grid) grid_.findPairs(broad, pairs_);
    else findPairsAllPairs(broad, pairs_);
    stats_.candidatePairs = pairs_.size();

    next_.clear();
    for (const auto& [bi, bj] : pairs_) {
        const Proxy& a = colliders_[broadToSlot_[bi]];
        const Proxy& b = colliders_[broadToSlot_[bj]];
        if (!sweptOverlaps(a.shape, a.motion - b.motion, b.shape)) continue;
        next_.push_back(Contact::between(*a.collider, *b.collider));
    }
    std::sort(next_.begin(), next_.end());
}

PhysicsWorld::Contact PhysicsWorld::Contact::keyOf(const Collider& a, const Collider& b) {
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
            if (!contactValid(e)) break;
            SceneObject& self = (side == 0 ? e.a : e.b)->object();
            SceneObject& other = (side == 0 ? e.b : e.a)->object();
            const auto& components = self.components();
            const size_t n = components.size();  // components added by a callback wait for the next contact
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
        if (!c || (triggers == QueryTriggers::Ignore && c->isTrigger)) continue;
        if (!layerInMask(c->object().layer(), layerMask)) continue;
        const WorldShape s = c->worldShape();
        if (!s.isFinite() || !s.bounds().overlaps(probeBounds) || !overlaps(s, probe)) continue;
        out.push_back(c);
    }
    std::sort(out.begin(), out.end(),
              [](const Collider* a, const Collider* b) { return a->creationSequence() < b->creationSequence(); });
    return out;
}

std::optional<RayHit> PhysicsWorld::raycast(const Ray& ray, float maxDistance, uint32_t layerMask, QueryTriggers triggers) const {
    const float len = glm::length(ray.direction);
    if (!(maxDistance >= 0) || !(len > 1e-12f) || !std::isfinite(len)) return std::nullopt;
    const Ray unit{ray.origin, ray.direction / len};
    std::optional<RayHit> best;
    for (const Proxy& p : colliders_) {
        Collider* c = p.collider;
        if (!c || (triggers == QueryTriggers::Ignore && c->isTrigger)) continue;
        if (!layerInMask(c->object().layer(), layerMask)) continue;
        const WorldShape s = c->worldShape();
        if (!s.isFinite()) continue;
        const auto hit = eng::raycast(s, unit, maxDistance);
        if (!hit) continue;
        const bool nearer = !best || hit->distance < best->distance ||
                            (hit->distance == best->distance && c->creationSequence() < best->collider->creationSequence());
        if (nearer) best = RayHit{c, &c->object(), unit.point(hit->distance), hit->distance, hit->normal};
    }
    return best;
}

}  // namespace eng
