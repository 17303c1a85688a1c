/*
 * Picks the virtual camera to show, keeps the running shake impulses and steps the brains once a
 * frame. Brains call back into it during that step, for the candidate and for the summed shake at
 * their position.
 */
#include "engine/camera/CameraRig.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"

namespace eng {

void CameraRig::setScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

double CameraRig::now() const { return engine().time().time; }

void CameraRig::addImpulse(const Vec3& position, const Vec3& velocity, const ImpulseDefinition& definition) {
    // An impulse without duration would never show, as its envelope is 0 at every age.
    if (definition.duration() <= 0) return;
    // Holds its own copy of the definition, so later edits to the source don't change a shake
    // under way.
    impulses_.push_back({position, velocity, definition, now()});
}

Vec3 CameraRig::impulseAt(const Vec3& listener) const {
    Vec3 sum{0, 0, 0};
    const double t = now();
    for (const Impulse& i : impulses_)
        sum += i.definition.displacement(i.velocity, static_cast<float>(t - i.start), glm::length(listener - i.position));
    return sum;
}

VirtualCamera* CameraRig::liveCandidate() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : active_) {
        // Among equal priorities the higher sequence number wins, so the camera activated last
        // takes over.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationSequence() > best->activationSequence()))
            best = v;
    }
    return best;
}

void CameraRig::lateUpdate() {
    const double t = now();
    // Ended impulses go before the brains run, so runningImpulses and the sums leave them out.
    std::erase_if(impulses_, [t](const Impulse& i) { return Time::reached(t, i.start, i.definition.duration()); });
    for (size_t i = 0; i < brains_.size(); ++i)
        if (brains_[i]->isActiveAndEnabled()) brains_[i]->updateRig();
}

void CameraRig::remove(Camera* c) { std::erase(cameras_, c); }
void CameraRig::remove(CameraBrain* b) { std::erase(brains_, b); }

uint64_t CameraRig::activate(VirtualCamera* v) {
    // Activating a camera again doesn't list it twice but still gives it a new number, making it
    // the latest.
    if (std::find(active_.begin(), active_.end(), v) == active_.end()) active_.push_back(v);
    // Numbers start at 1; a disabled virtual camera sets its own back to 0.
    return ++activations_;
}

void CameraRig::deactivate(VirtualCamera* v) { std::erase(active_, v); }

}  // namespace eng
