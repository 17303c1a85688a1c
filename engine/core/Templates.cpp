/*
 * Looks up a builder by name and runs it through Engine::build, returning the object it made or
 * null for an unknown name. The posed overload wraps the plain one in a build of its own.
 */
#include "engine/core/Templates.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace eng {

SceneObject* Templates::instantiate(Engine& engine, const std::string& name, SceneObject* parent) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        spdlog::error("no template named '{}'", name);
        return nullptr;
    }
    // The reference survives a builder that registers further names, as std::map insertion moves
    // no nodes.
    const Builder& builder = it->second;
    return engine.build([&] { return builder(engine, parent); });
}

SceneObject* Templates::instantiate(Engine& engine, const std::string& name, const Vec3& position, const Quat& rotation,
                                    SceneObject* parent) {
    // Posed inside the build, so the copy's components see their place when they are created.
    return engine.build([&] {
        SceneObject* o = instantiate(engine, name, parent);
        if (o) {
            // These are world values, even under a parent.
            o->transform().setPosition(position);
            o->transform().setRotation(rotation);
        }
        return o;
    });
}

}  // namespace eng
