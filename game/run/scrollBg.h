#pragma once
// An endlessly looping background piece: it moves every frame and jumps back to its start
// position when it touches a "BgCollider".
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class scrollBg : public eng::Component {
    ENG_COMPONENT(scrollBg)
public:
    float speed = 10;
    std::vector<int> movePosY;
    float currentYpos = 0;
    bool isCam = false;
    eng::Vec3 dir{0, 0, -1};
    eng::Ref<eng::SceneObject> startPos;

    void onTriggerEnter(eng::SceneObject& other) override;

protected:
    void update() override;
};
