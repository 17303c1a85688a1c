#pragma once
// A named object in a scene: a transform, a list of components, children through the transform.
// The engine owns every object; destroying one destroys its children too.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class Engine;

class SceneObject : public Referable {
public:
    SceneObject(Engine& engine, std::string name);
    ~SceneObject() override;

    Engine& engine() const { return engine_; }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // Kept when another scene is loaded (roots only; a child goes with its root).
    void keepAcrossLoads();
    bool keptAcrossLoads() const { return persistent_; }
    int sceneIndex() const { return sceneIndex_; }
    bool markedForDestruction() const { return doomed_; }
    uint64_t creationSequence() const { return sequence_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->object().template getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* getComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->object().template getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes one component at the end of the frame.
    void removeComponent(Component* c);

    SceneObject* parentObject() const { return transform_.parent() ? &transform_.parent()->object() : nullptr; }
    SceneObject* childObject(int index) const;
    SceneObject* findChild(std::string_view path) const;

private:
    friend class Engine;
    friend class Transform;
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : getComponents<T>()) out.push_back(t);
        for (Transform* c : transform_.children()) c->object().template collect<T>(out, includeInactive);
    }
    void attach(std::unique_ptr<Component> c);
    void parentChanged();
    void refreshActive(bool parentActive);

    Engine& engine_;
    // What the physics step reads of every object sits in its first cache lines: the flags, the
    // creation order and the transform.
    uint64_t sequence_ = 0;
    int layer_ = 0;
    int sceneIndex_ = -1;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool doomed_ = false;
    bool retired_ = false;
    Transform transform_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace eng
