/*
 * Swaps a missile's model, skipping null models and one already shown.
 */
#include "game/run/meshRocket.h"

#include "engine/render/Model.h"
#include "engine/render/Renderer.h"

void meshRocket::SetRocketMesh(std::shared_ptr<const eng::Model> mesh) {
    if (!mF || !mesh || mF->model() == mesh) return;
    mF->setModel(std::move(mesh));
}
