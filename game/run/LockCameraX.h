#pragma once
// Pins the x of its virtual camera after the body stage, so the camera follows the swarm only
// down the track.
#include "engine/camera/CameraExtension.h"

class LockCameraX : public eng::CameraExtension {
    ENG_COMPONENT(LockCameraX)
public:
    float m_ZPosition = 10;
    void afterStage(eng::VirtualCamera&, eng::CameraStage stage, eng::CameraState& state, float) override {
        if (stage == eng::CameraStage::Body) state.position.x = m_ZPosition;
    }
};
