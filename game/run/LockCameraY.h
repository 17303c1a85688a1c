#pragma once
// Pins the y of its virtual camera after the body stage.
#include "engine/camera/CameraExtension.h"

class LockCameraY : public eng::CameraExtension {
    ENG_COMPONENT(LockCameraY)
public:
    float m_ZPosition = 10;
    void afterStage(eng::VirtualCamera&, eng::CameraStage stage, eng::CameraState& state, float) override {
        if (stage == eng::CameraStage::Body) state.position.y = m_ZPosition;
    }
};
