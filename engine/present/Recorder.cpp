/*
 * Keeps the newest presentation events in a bounded queue, beside a running total that does not go
 * down when events are dropped. The free record function finds the engine's recorder and passes
 * the call on; the member stamps it with the frame, shows it to the listener and then stores it.
 */
#include "engine/present/Recorder.h"

#include "engine/core/Engine.h"

namespace eng {

void Recorder::setCapacity(size_t events) {
    capacity_ = events == 0 ? 1 : events;
    while (events_.size() > capacity_) events_.pop_front();
}

void Recorder::record(std::string_view kind, std::string_view object, Json args) {
    if (!enabled_) return;
    PresentationEvent e{engine().time().frameCount, std::string(kind), std::string(object), std::move(args)};
    // The listener has to run before the next line moves the event's contents away.
    if (listener_) listener_(e);
    events_.push_back(std::move(e));
    ++total_;
    if (events_.size() > capacity_) events_.pop_front();
}

std::vector<PresentationEvent> Recorder::ofKind(std::string_view kind) const {
    std::vector<PresentationEvent> out;
    for (const auto& e : events_)
        if (e.kind == kind) out.push_back(e);
    return out;
}

size_t Recorder::count(std::string_view kind, std::string_view object) const {
    size_t n = 0;
    for (const auto& e : events_)
        if (e.kind == kind && (object.empty() || e.object == object)) ++n;
    return n;
}

std::vector<PresentationEvent> Recorder::since(size_t mark) const {
    std::vector<PresentationEvent> out;
    // The running number of the oldest event still kept: with a total of 10 and 4 kept it is 6, so
    // mark 8 starts at index 2 and mark 3 at index 0.
    const size_t first = total_ - events_.size();
    for (size_t i = mark > first ? mark - first : 0; i < events_.size(); ++i) out.push_back(events_[i]);
    return out;
}

// The total stays as it is, so marks taken before a clear still work.
void Recorder::clear() { events_.clear(); }

Json Recorder::toJson(const PresentationEvent& e) {
    Json j = Json::object();
    j["frame"] = e.frame;
    j["kind"] = e.kind;
    j["object"] = e.object;
    j["args"] = e.args;
    return j;
}

void record(Engine& engine, std::string_view kind, std::string_view object, Json args) {
    Recorder* r = engine.findModule<Recorder>();
    if (r && r->enabled()) r->record(kind, object, std::move(args));
}

bool isRecording(const Engine& engine) {
    const Recorder* r = engine.findModule<Recorder>();
    return r && r->enabled();
}

}  // namespace eng
