#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// World values are composed from the parents on demand, so there is nothing to keep in sync.
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class SceneObject;

enum class Space { Self, World };

// A world pose: where a transform is, how it is turned, and its lossy scale.
struct Pose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
};

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    SceneObject& object() const { return owner_; }

    const Vec3& localPosition() const { return local_.position; }
    const Quat& localRotation() const { return local_.rotation; }
    const Vec3& localScale() const { return local_.scale; }
    void setLocalPosition(const Vec3& p) { local_.position = p; }
    void setLocalRotation(const Quat& q) { local_.rotation = glm::normalize(q); }
    void setLocalScale(const Vec3& s) { local_.scale = s; }
    Vec3 localEulerAngles() const { return math::toEuler(local_.rotation); }
    void setLocalEulerAngles(const Vec3& degrees) { local_.rotation = math::fromEuler(degrees); }

    // A root object's world values are its local ones; those paths stay inline, as the physics
    // step and the swarm read thousands of them a frame.
    Vec3 position() const { return parent_ ? parentedPose().position : local_.position; }
    Quat rotation() const { return parent_ ? parent_->rotation() * local_.rotation : local_.rotation; }
    Vec3 lossyScale() const { return parent_ ? parent_->lossyScale() * local_.scale : local_.scale; }
    // All three in one walk up the hierarchy.
    Pose worldPose() const { return parent_ ? parentedPose() : local_; }
    // The same without a copy for a root, which is its own world pose; `scratch` holds a child's.
    const Pose& worldPose(Pose& scratch) const {
        if (!parent_) return local_;
        scratch = parentedPose();
        return scratch;
    }
    void setPosition(const Vec3& p) {
        if (parent_) setParentedPosition(p);
        else local_.position = p;
    }
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return math::toEuler(rotation()); }
    void setEulerAngles(const Vec3& degrees) { setRotation(math::fromEuler(degrees)); }

    Vec3 forward() const { return rotation() * math::kForward; }
    Vec3 up() const { return rotation() * math::kUp; }
    Vec3 right() const { return rotation() * math::kRight; }

    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void rotateAround(const Vec3& point, const Vec3& axis, float degrees);
    void lookAt(const Vec3& target, const Vec3& up = math::kUp);

    Transform* parent() const { return parent_; }
    // Keeping the world pose recomputes the local pose under the new parent.
    void setParent(Transform* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling() { setSiblingIndex(1 << 30); }
    // A child by name, or a path of names separated by '/'.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform& other) const;
    Transform* root();

private:
    Pose parentedPose() const;
    void setParentedPosition(const Vec3& p);

    SceneObject& owner_;
    Pose local_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace eng
