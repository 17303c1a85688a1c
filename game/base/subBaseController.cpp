/*
 * Moves a base model along x and gives it one material throughout, leaving its height and depth as
 * they were.
 */
#include "game/base/subBaseController.h"

#include <nlohmann/json.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

void subBaseController::SetPos(float x) {
    eng::Vec3 p = transform().position();
    p.x = x;
    transform().setPosition(p);
}

void subBaseController::SetMaterial(const std::shared_ptr<eng::Material>& m) {
    for (const auto& ref : meshes)
        if (eng::Renderer* r = ref.get())
            r->setSharedMaterials(
                std::vector<std::shared_ptr<eng::Material>>(std::max<size_t>(r->sharedMaterials().size(), 1), m));
    if (eng::SceneObject* foam = FoamObj.get()) foam->setActive(false);
}

bool subBaseController::writeState(nlohmann::ordered_json& out) const {
    out["x"] = transform().position().x;
    out["active"] = object().activeSelf();
    // The first slot of the first mesh stands for the whole model; without one the name is empty.
    const auto& slots =
        !meshes.empty() && meshes[0] ? meshes[0]->sharedMaterials() : std::vector<std::shared_ptr<eng::Material>>{};
    out["material"] = !slots.empty() && slots[0] ? slots[0]->name() : std::string{};
    return true;
}
