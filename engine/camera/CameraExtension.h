#pragma once
// A component beside a VirtualCamera that adjusts the camera's state after a stage of its pipeline
// (the body places it, the aim turns it). Enabled extensions run in the order they were added.
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"

namespace eng {

class VirtualCamera;

enum class CameraStage { Body, Aim };

class CameraExtension : public Component {
public:
    virtual void afterStage(VirtualCamera& camera, CameraStage stage, CameraState& state, float deltaTime) = 0;
};

}  // namespace eng
