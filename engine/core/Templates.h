#pragma once
// Templates (prefabs): builder functions registered by name. Instantiating one runs its builder
// under a parent inside a build, so references inside the copy point at the copy's own parts.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace eng {

class Engine;
class SceneObject;

class Templates {
public:
    using Builder = std::function<SceneObject*(Engine&, SceneObject* parent)>;

    void add(const std::string& name, Builder builder) { builders_[name] = std::move(builder); }
    bool has(const std::string& name) const { return builders_.count(name) != 0; }
    // Null (and logged) for an unknown template.
    SceneObject* instantiate(Engine& engine, const std::string& name, SceneObject* parent = nullptr);
    SceneObject* instantiate(Engine& engine, const std::string& name, const Vec3& position, const Quat& rotation,
                             SceneObject* parent = nullptr);

private:
    std::map<std::string, Builder> builders_;
};

}  // namespace eng
