#pragma once
// Sits on the main camera and makes it show the live virtual camera. When the live camera changes,
// it blends from what it showed to the new camera over the default blend time (a time of 0 cuts;
// the very first camera always cuts), then adds the running shake impulses. It writes the pose to
// its own transform and the field of view to a Camera beside it. Runs in the rig's late update.
#include "engine/camera/CameraState.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {

class VirtualCamera;

enum class BlendStyle { Cut, Linear, EaseInOut };

class CameraBrain : public Component {
    ENG_COMPONENT(CameraBrain)
public:
    float defaultBlendTime = 2;
    BlendStyle defaultBlendStyle = BlendStyle::EaseInOut;
    bool ignoreTimeScale = false;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }
    float blendProgress() const;  // 0..1; 1 when not blending
    // The pose written last, shake included.
    const CameraState& output() const { return output_; }

    void updateRig();  // the rig calls it once a frame

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    void switchTo(VirtualCamera* next);

    Ref<VirtualCamera> live_;
    Ref<VirtualCamera> from_;
    CameraState fromSnapshot_;
    CameraState unshaken_;
    CameraState output_;
    bool hasOutput_ = false;
    bool blending_ = false;
    bool blendStartedThisFrame_ = false;
    double elapsed_ = 0;
    double duration_ = 0;
    BlendStyle style_ = BlendStyle::EaseInOut;
};

}  // namespace eng
