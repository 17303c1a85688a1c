/*
 * Stores only a local pose and derives world values by walking up the parents, so moving a parent
 * moves its children with no update pass. World setters convert back into the parent's space
 * before storing. The parent pointer and the parent's child list mirror each other, and setParent
 * changes both together.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace eng {

// Needs a parent. The local position is scaled, turned, then shifted: local (1,0,0) under an
// unrotated parent at (10,0,0) with scale 2 lands at (12,0,0).
Pose Transform::parentedPose() const {
    const Pose up = parent_->worldPose();
    return {up.position + up.rotation * (up.scale * local_.position), up.rotation * local_.rotation, up.scale * local_.scale};
}

Vec3 Transform::transformPoint(const Vec3& local) const {
    const Pose p = worldPose();
    return p.position + p.rotation * (p.scale * local);
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    const Pose p = worldPose();
    const Vec3 d = glm::inverse(p.rotation) * (world - p.position);
    const Vec3& s = p.scale;
    // Undoes transformPoint in reverse order. An axis with zero scale has no inverse, so it yields
    // 0 instead of dividing.
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

void Transform::setParentedPosition(const Vec3& p) { local_.position = parent_->inverseTransformPoint(p); }

void Transform::setRotation(const Quat& q) {
    local_.rotation = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
}

void Transform::translate(const Vec3& delta, Space space) {
    // Self follows the object's own axes but ignores its scale: a delta of length 1 moves one
    // world unit.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat r = math::fromEuler(eulerDegrees);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the World branch multiplies
        // on the left to turn about the world's.
        local_.rotation = glm::normalize(local_.rotation * r);
    } else {
        setRotation(r * rotation());
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    const Quat r = math::angleAxis(degrees, axis);
    setPosition(point + r * (position() - point));
    setRotation(r * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& up) {
    const Vec3 dir = target - position();
    // A target at the object's own position gives no direction, so the rotation stays as it was.
    if (glm::length(dir) < 1e-6f) return;
    setRotation(math::lookRotation(dir, up));
}

void Transform::setParent(Transform* parent, bool keepWorldPose) {
    if (parent == parent_ || parent == this) return;
    if (parent && parent->isChildOf(*this)) return;  // would make a cycle
    // The world pose must be read before parent_ changes, since it is computed through the old
    // parent.
    const Vec3 worldPos = position();
    const Quat worldRot = rotation();
    const Vec3 worldScale = lossyScale();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPose) {
        setPosition(worldPos);
        setRotation(worldRot);
        // World scale 4 under a parent of scale 2 becomes local 2. Where the parent's scale is
        // zero, the world value is stored undivided.
        const Vec3 ps = parent_ ? parent_->lossyScale() : Vec3(1);
        local_.scale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x, ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                        ps.z != 0 ? worldScale.z / ps.z : worldScale.z};
    }
    // Called last, when links and local pose are both settled.
    owner_.parentChanged();
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    const auto& s = parent_->children_;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    s.erase(std::remove(s.begin(), s.end(), this), s.end());
    // Clamped after the removal, so the index counts the other siblings: moving A to 2 in A, B, C
    // gives B, C, A. setAsLastSibling relies on this clamp.
    index = std::clamp(index, 0, static_cast<int>(s.size()));
    s.insert(s.begin() + index, this);
}

Transform* Transform::find(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->owner_.name() != head) continue;
        if (slash == std::string_view::npos) return c;
        // Sibling names may repeat, so when one match lacks the rest of the path the search goes
        // on to the next.
        if (Transform* deeper = c->find(path.substr(slash + 1))) return deeper;
    }
    return nullptr;
}

bool Transform::isChildOf(const Transform& other) const {
    // Starts at this transform, so it is true for itself as well as for any ancestor.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

}  // namespace eng
