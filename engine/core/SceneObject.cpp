/*
 * Ties an object's components and active state to the engine. Each object caches whether it is
 * active in the hierarchy, and refreshActive pushes a change down the tree, telling the engine at
 * each object that flips.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace eng {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(engine), transform_(*this), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

void SceneObject::attach(std::unique_ptr<Component> c) {
    // Set before registration, so the engine can reach the object through the component.
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    engine_.register_(ref);
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active || retired_) return;
    activeSelf_ = active;
    const SceneObject* p = parentObject();
    refreshActive(p ? p->activeInHierarchy_ : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    // Stops the descent: an inactive child stays as it is when its parent toggles, and so does
    // everything below it.
    if (now == activeInHierarchy_) return;
    // Stored before the engine is told, so callbacks see the new state.
    activeInHierarchy_ = now;
    engine_.objectActivityChanged(*this, now);
    // Children may be reparented by callbacks; walk a copy.
    const std::vector<Transform*> kids = transform_.children();
    // Reads the member again rather than now, since a callback may have switched this object
    // meanwhile.
    for (Transform* k : kids) k->object().refreshActive(activeInHierarchy_);
}

void SceneObject::parentChanged() {
    const SceneObject* p = parentObject();
    refreshActive(p ? p->activeInHierarchy_ : true);
    // Only ever gained here: moving away from a kept parent does not clear it.
    if (p && p->persistent_) persistent_ = true;
}

void SceneObject::keepAcrossLoads() {
    SceneObject* root = &transform_.root()->object();
    // Only the root is flagged, even when called on a child.
    root->persistent_ = true;
}

void SceneObject::removeComponent(Component* c) {
    if (c && &c->object() == this) engine_.destroyComponent(*c);
}

SceneObject* SceneObject::childObject(int index) const {
    Transform* t = transform_.child(index);
    return t ? &t->object() : nullptr;
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    Transform* t = transform_.find(path);
    return t ? &t->object() : nullptr;
}

}  // namespace eng
