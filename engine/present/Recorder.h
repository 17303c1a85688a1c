#pragma once
// The recorder of presentation calls (sounds, tweens, particles, texts, haptics, camera...):
// every call a facility makes to the screen or the speakers is kept as {frame, kind, object, args}
// so headless tests can assert on what a player would have seen and heard. A ring buffer that can be
// switched off, so recording never dominates a frame.
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Content.h"
#include "engine/core/EngineModule.h"

namespace eng {

struct PresentationEvent {
    int64_t frame = 0;
    std::string kind;    // "sound.play", "tween.start", "particles.play", "text.set", "haptic", ...
    std::string object;  // the object's name ("" when none)
    Json args;           // an object of named arguments
};

class Recorder : public EngineModule {
public:
    explicit Recorder(Engine& engine) : EngineModule(engine) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on) { enabled_ = on; }
    void setCapacity(size_t events);
    size_t capacity() const { return capacity_; }

    void record(std::string_view kind, std::string_view object, Json args = Json::object());
    const std::deque<PresentationEvent>& events() const { return events_; }
    std::vector<PresentationEvent> ofKind(std::string_view kind) const;
    size_t count(std::string_view kind, std::string_view object = {}) const;
    // Events recorded since a mark, for tests that look at one step.
    size_t mark() const { return total_; }
    std::vector<PresentationEvent> since(size_t mark) const;
    void clear();
    // Called for each event as it is recorded (the runner's --trace writer).
    void setListener(std::function<void(const PresentationEvent&)> fn) { listener_ = std::move(fn); }

    static Json toJson(const PresentationEvent& e);

private:
    bool enabled_ = true;
    size_t capacity_ = 100'000;
    size_t total_ = 0;
    std::deque<PresentationEvent> events_;
    std::function<void(const PresentationEvent&)> listener_;
};

// Records through the engine's recorder when there is one and it is on; costs nothing otherwise.
void record(Engine& engine, std::string_view kind, std::string_view object, Json args = Json::object());
// Whether a record() would be kept, so callers can skip building costly arguments.
bool isRecording(const Engine& engine);

}  // namespace eng
