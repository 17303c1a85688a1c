#pragma once
// The camera rig's frame step (step 7, after the components' late update): it ages the shake
// impulses and runs every brain. It also holds the screen size the cameras project onto and knows
// the cameras, virtual cameras and brains of the scene.
#include <cstdint>
#include <vector>

#include "engine/camera/ImpulseSource.h"
#include "engine/core/EngineModule.h"
#include "engine/core/Math.h"

namespace eng {

class Camera;
class CameraBrain;
class VirtualCamera;

class CameraRig : public EngineModule {
public:
    explicit CameraRig(Engine& engine) : EngineModule(engine) {}

    // Pixels; a phone held upright until the window says otherwise.
    void setScreenSize(int width, int height);
    int screenWidth() const { return width_; }
    int screenHeight() const { return height_; }

    void addImpulse(const Vec3& position, const Vec3& velocity, const ImpulseDefinition& definition);
    Vec3 impulseAt(const Vec3& listener) const;
    size_t runningImpulses() const { return impulses_.size(); }

    // Highest priority, then latest activation; null when no virtual camera is active.
    VirtualCamera* liveCandidate() const;
    const std::vector<Camera*>& cameras() const { return cameras_; }

    void lateUpdate() override;
    void sceneUnloading() override { impulses_.clear(); }

    // For the components themselves.
    void add(Camera* c) { cameras_.push_back(c); }
    void remove(Camera* c);
    void add(CameraBrain* b) { brains_.push_back(b); }
    void remove(CameraBrain* b);
    uint64_t activate(VirtualCamera* v);
    void deactivate(VirtualCamera* v);

private:
    struct Impulse {
        Vec3 position;
        Vec3 velocity;
        ImpulseDefinition definition;
        double start = 0;
    };
    double now() const;

    int width_ = 1080;
    int height_ = 1920;
    std::vector<Impulse> impulses_;
    std::vector<Camera*> cameras_;
    std::vector<CameraBrain*> brains_;
    std::vector<VirtualCamera*> active_;
    uint64_t activations_ = 0;
};

}  // namespace eng
