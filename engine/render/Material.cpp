/*
 * Keeps a material's properties in three maps by value type and reports changes to the recorder.
 * The three setters share one path: insert or compare, store, then recordSet, which does nothing
 * without an engine. Getters leave the maps untouched and return the fallback for an absent name.
 */
#include "engine/render/Material.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

Material::Material(Engine* engine, std::string name, std::string shader)
    : engine_(engine), name_(std::move(name)), shader_(std::move(shader)) {}

std::shared_ptr<Material> Material::create(Engine& engine, std::string name, std::string shader) {
    return std::make_shared<Material>(&engine, std::move(name), std::move(shader));
}

std::shared_ptr<Material> Material::copy(std::string name) const {
    // The copy takes the engine pointer and all three maps by value, so later changes to one
    // material don't reach the other.
    auto m = std::make_shared<Material>(*this);
    m->name_ = std::move(name);
    return m;
}

template <class V>
void Material::recordSet(const std::string& property, const V& value) const {
    if (engine_) record(*engine_, "material.set", name_, {{"property", property}, {"value", value}});
}

void Material::setFloat(const std::string& property, float value) {
    // try_emplace inserts only when the name is absent, so a first set is recorded even if it
    // equals a getter's fallback. Setting 0.5 twice records once.
    auto [it, added] = floats_.try_emplace(property, value);
    if (!added && it->second == value) return;
    it->second = value;
    recordSet(property, value);
}

float Material::getFloat(const std::string& property, float fallback) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? fallback : it->second;
}

void Material::setColor(const std::string& property, const Color& value) {
    auto [it, added] = colors_.try_emplace(property, value);
    if (!added && it->second == value) return;
    it->second = value;
    recordSet(property, Json::array({value.r, value.g, value.b, value.a}));
}

Color Material::getColor(const std::string& property, const Color& fallback) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? fallback : it->second;
}

void Material::setTexture(const std::string& property, const std::string& path) {
    auto [it, added] = textures_.try_emplace(property, path);
    if (!added && it->second == path) return;
    it->second = path;
    recordSet(property, path);
}

std::string Material::getTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? std::string() : it->second;
}

bool Material::hasProperty(const std::string& property) const {
    // The maps are independent, so one name can hold a float, a colour and a texture at once.
    return floats_.count(property) || colors_.count(property) || textures_.count(property);
}

}  // namespace eng
