#pragma once
// Draws a model with materials, one material slot or more. The drawn colour of a part is its model
// colour times the slot's "_Color". Switched on and off with the component's enabled flag.
// sharedMaterial is the material as authored, shared with other renderers; material() is this
// renderer's own copy, made on first use, and from then on what the slot holds.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

class Material;
struct Model;

class Renderer : public Component {
    ENG_COMPONENT(Renderer)
public:
    const std::shared_ptr<const Model>& model() const { return model_; }
    void setModel(std::shared_ptr<const Model> model);  // recorded as "renderer.model"
    void setModel(const std::string& name);             // from the model library

    std::shared_ptr<Material> sharedMaterial() const;
    void setSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return slots_; }
    void setSharedMaterials(std::vector<std::shared_ptr<Material>> materials);

    Material& material();
    const std::vector<std::shared_ptr<Material>>& materials();  // an own copy in every slot

    // Active, enabled and with a model.
    bool isVisible() const { return isActiveAndEnabled() && model_ != nullptr; }

private:
    void own(size_t slot);

    std::shared_ptr<const Model> model_;
    std::vector<std::shared_ptr<Material>> slots_;
    std::vector<bool> owned_;
};

}  // namespace eng
