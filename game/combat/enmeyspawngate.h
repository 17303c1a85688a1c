#pragma once
// Switches a group of objects on 0.3 s after it is created, then switches itself off.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class SceneObject;
}

class enmeyspawngate : public eng::Component {
    ENG_COMPONENT(enmeyspawngate)
public:
    enmeyspawngate();

    eng::Ref<eng::SceneObject> activeObject;

    void Open();

protected:
    void onCreate() override;
};
