#pragma once
// The model of one base of the sequence, as the row of other bases shows it: its meshes, its water
// foam and its building placeholders (child i stands for building i).
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace eng {
class Material;
class Renderer;
}  // namespace eng

class subBaseController : public eng::Component {
    ENG_COMPONENT(subBaseController)
public:
    std::vector<eng::Ref<eng::Renderer>> meshes;
    eng::Ref<eng::SceneObject> FoamObj;
    eng::Ref<eng::SceneObject> buildingParent;

    void SetPos(float x);
    // Every slot of every mesh gets `m`; the foam goes, as it has no locked look.
    void SetMaterial(const std::shared_ptr<eng::Material>& m);

    bool writeState(nlohmann::ordered_json& out) const override;
};
