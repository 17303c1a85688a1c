#pragma once
// An animator: parameters (triggers, bools, ints, floats) that game code sets and an optional
// controller whose states play clips. Each update (late in the update step) it takes the first
// state whose trigger is set (consuming it) or whose condition has come to hold, advances the
// clip by scaled time times `speed`, calls the clip's events, and at the end of a clip that does
// not loop goes back to the default state. A state entered in frame F plays from frame F + 1, like
// waits and tweens. A condition state is left for the default state once its condition no longer
// holds. Enabling (or showing the object again) starts from the default
// state; parameters are kept. Every parameter change and state change is recorded ("anim.*").
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace eng {

class Animator : public Component {
    ENG_COMPONENT(Animator)
public:
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);
    bool isTriggerSet(const std::string& name) const { return triggers_.count(name) > 0; }
    void setBool(const std::string& name, bool value);
    bool getBool(const std::string& name) const;
    void setInt(const std::string& name, int value);
    int getInt(const std::string& name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(const std::string& name) const;

    float speed() const { return speed_; }
    void setSpeed(float speed);
    bool unscaledTime = false;  // for animators that must go on while the game is paused

    // Jumps to a state from its start; false when the controller has no such state.
    bool play(const std::string& state);
    // "" without a controller.
    const std::string& stateName() const;
    double stateTime() const { return time_; }

    int executionOrder() const override { return 1000; }  // after the game's updates set parameters

protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    void recordEnabled();
    void enter(int state, const char* event);
    void takeTransition();
    void advance(double seconds);
    bool fireEvents(const AnimationClip& clip);
    double paramValue(const ParamCondition& c) const;
    bool conditionHolds(const AnimatorState& s) const { return !s.when || s.when->holds(paramValue(*s.when)); }

    std::shared_ptr<const AnimatorController> controller_;
    std::set<std::string> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    float speed_ = 1;
    int state_ = -1;
    double time_ = 0;
    size_t nextEvent_ = 0;
    uint64_t entries_ = 0;  // counts state entries, so an event that changes state ends the old clip
    int64_t enteredFrame_ = 0;
    bool recordedEnabled_ = true;
};

}  // namespace eng
