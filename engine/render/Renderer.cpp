/*
 * Holds a renderer's model and its material slots, each slot paired with a flag that says whether
 * its material is this renderer's own copy. The shared setters clear the flags they touch, while
 * material() and materials() go through own(), which replaces a slot's content once and sets its
 * flag. Both vectors must keep the same length, since own() indexes them with one slot number.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/render/Material.h"
#include "engine/render/ModelLibrary.h"

namespace eng {

void Renderer::setModel(std::shared_ptr<const Model> model) {
    if (model == model_) return;
    model_ = std::move(model);
    record(engine(), "renderer.model", object().name(), {{"model", model_ ? model_->name : ""}});
}

void Renderer::setModel(const std::string& name) { setModel(engine().module<ModelLibrary>().find(name)); }

std::shared_ptr<Material> Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_[0]; }

void Renderer::setSharedMaterial(std::shared_ptr<Material> material) {
    if (slots_.empty()) {
        slots_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    slots_[0] = std::move(material);
    owned_[0] = false;
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    slots_ = std::move(materials);
    owned_.assign(slots_.size(), false);
}

void Renderer::own(size_t slot) {
    if (owned_[slot]) return;
    const std::string base = slots_[slot] ? slots_[slot]->name() : object().name();
    slots_[slot] = slots_[slot] ? slots_[slot]->copy(base + " (Instance)") : Material::create(engine(), base + " (Instance)");
    owned_[slot] = true;
}

Material& Renderer::material() {
    // With no slots yet, an empty one is added first, because own() does not check its index;
    // own() then fills it with a new material.
    if (slots_.empty()) setSharedMaterial(nullptr);
    own(0);
    return *slots_[0];
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < slots_.size(); ++i) own(i);
    return slots_;
}

}  // namespace eng
