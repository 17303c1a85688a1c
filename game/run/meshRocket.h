#pragma once
// One missile of the swarm: the model it shows and its animator, which plays once the swarm falls.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Animator;
class Renderer;
struct Model;
}  // namespace eng

class meshRocket : public eng::Component {
    ENG_COMPONENT(meshRocket)
public:
    eng::Ref<eng::Renderer> mF;
    eng::Ref<eng::Animator> rocketAnim;

    void SetRocketMesh(std::shared_ptr<const eng::Model> mesh);
};
