#pragma once
// Pins one axis of its virtual camera after the body stage, so the camera follows the swarm
// only down the track (LockCameraX) or keeps its height (LockCameraY).
#include "engine/camera/CameraExtension.h"

template <int Axis>
class LockCamera : public eng::CameraExtension {
public:
    float m_ZPosition = 10;
    void afterStage(eng::VirtualCamera&, eng::CameraStage stage, eng::CameraState& state, float) override {
        if (stage == eng::CameraStage::Body) state.position[Axis] = m_ZPosition;
    }
};
