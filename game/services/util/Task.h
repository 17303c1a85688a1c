#pragma once
// A timed sequence (a routine) run as a task that can be paused, stopped and continued with
// another. Tasks run on one persistent host, so they outlive scene loads. The first step of a
// task comes one frame after it starts; a pause holds it at its current wait, and a stop ends it
// where it is (onStoped comes on the next frame, onCompleted never).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

class TaskHost;

class Task : public std::enable_shared_from_this<Task> {
public:
    using Ptr = std::shared_ptr<Task>;
    using Event = std::function<void(Task&)>;

    // Only Create makes a task (it must live in a shared pointer), yet make_shared needs a public
    // constructor: it takes a key no one else can make.
    class Key {
        friend class Task;
        Key() = default;
    };
    explicit Task(Key) {}

    static Ptr Create(eng::Routine routine, std::function<void()> onCompleted = {}, bool autoStart = true);
    static Ptr Start(eng::Routine routine, std::function<void()> onCompleted = {});

    Task& SetName(const std::string& name);  // a blank name is ignored
    const std::string& name() const { return _name; }

    void Start();
    void Pause();
    void Unpause();
    void Stop();

    Task& OnStart(Event e);
    Task& OnPause(Event e);
    Task& OnUnPause(Event e);
    Task& OnComplete(Event e);
    Task& OnStop(Event e);

    // A second task, started once this one has completed; the second is returned.
    Ptr ContinueWith(eng::Routine routine, std::function<void()> onCompleted = {});
    Ptr Then(eng::Routine routine, std::function<void()> onCompleted = {}) {
        return ContinueWith(std::move(routine), std::move(onCompleted));
    }
    // Pauses `next` until this one has completed; `next` is returned.
    Ptr ContinueWith(Ptr next);
    Ptr Then(Ptr next) { return ContinueWith(std::move(next)); }

    // Completes once every task has completed (looked at in order, at each end of frame).
    static Ptr WhenAll(std::vector<Ptr> tasks);
    static Ptr WhenAny(std::vector<Ptr> tasks) { return WhenAny(1, std::move(tasks)); }
    // Completes once `count` of them (clamped to 1..size) have completed.
    static Ptr WhenAny(int count, std::vector<Ptr> tasks);

    bool IsRunning = false;
    bool IsCompleted = false;
    bool IsPaused = false;
    bool IsStoped = false;

    static inline uint32_t nextTaskId = 0;

private:
    friend class TaskHost;
    static void fire(const std::vector<Event>& list, Task& task);
    Task& subscribe(std::vector<Event>& list, Event e);

    std::string _name = "Task";
    std::optional<eng::Routine> routine_;
    eng::RoutineHandle handle_;
    std::vector<Event> onStarted_, onPaused_, onUnpaused_, onCompleted_, onStoped_;
};
