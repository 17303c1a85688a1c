/*
 * Runs routines as tasks and reports their start, pause, completion and stop to subscribers.
 * Starting a task launches a wrapper routine on the shared host, which waits a frame, runs the
 * task's own routine and then fires the closing event. Chaining and waiting for groups are built
 * from the same parts: a small watcher routine, itself run as a task, polls the completion flags
 * of the others.
 */
#include "game/services/util/Task.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/core/RoutineRunner.h"
#include "game/services/util/TaskHost.h"

namespace {

eng::RoutineRunner* taskRunner() {
    eng::Engine* e = eng::Engine::current();
    return e ? e->findModule<eng::RoutineRunner>() : nullptr;
}

}  // namespace

Task::Ptr Task::Create(eng::Routine routine, std::function<void()> onCompleted, bool autoStart) {
    Ptr t = std::make_shared<Task>(Key{});
    t->_name = "Task" + std::to_string(++nextTaskId);
    t->routine_.emplace(std::move(routine));
    // Subscribed before the start, so this callback runs ahead of completion handlers added later.
    if (onCompleted) t->OnComplete([fn = std::move(onCompleted)](Task&) { fn(); });
    // With autoStart the start event fires inside this call, too early for an OnStart added to the
    // returned task. OnComplete is still in time, since the wrapper waits a frame first.
    if (autoStart) t->Start();
    return t;
}

Task::Ptr Task::Start(eng::Routine routine, std::function<void()> onCompleted) {
    return Create(std::move(routine), std::move(onCompleted), true);
}

Task& Task::SetName(const std::string& name) {
    if (name.find_first_not_of(" \t\r\n") != std::string::npos) _name = name;
    return *this;
}

void Task::fire(const std::vector<Event>& list, Task& task) {
    const auto copy = list;  // a handler may subscribe more
    for (const Event& e : copy) e(task);
}

void Task::Start() {
    if (IsRunning) return;
    TaskHost* host = TaskHost::inst();
    if (!host) {
        spdlog::error("Task {}: no engine to run on", _name);
        return;
    }
    IsRunning = true;
    // The wrapper holds a shared pointer to the task, so the task lives on while it runs even if
    // the caller drops it.
    handle_ = host->startRoutine(host->Run(shared_from_this()));
    // A pause made before the start had no handle to act on, so it is applied to the new routine
    // here.
    if (IsPaused) taskRunner()->setPaused(handle_, true);
    fire(onStarted_, *this);
}

void Task::Pause() {
    IsPaused = true;
    if (auto* r = taskRunner(); r && handle_) r->setPaused(handle_, true);
    fire(onPaused_, *this);
}

void Task::Unpause() {
    IsPaused = false;
    if (auto* r = taskRunner(); r && handle_) r->setPaused(handle_, false);
    fire(onUnpaused_, *this);
}

void Task::Stop() {
    IsStoped = true;
    if (!IsRunning) return;
    IsRunning = false;
    // The routine is not advanced again; the stop is told on the next frame, as the wrapper's
    // next step would have.
    if (auto* r = taskRunner(); r && handle_) r->stop(handle_);
    if (TaskHost* host = TaskHost::existing()) host->startRoutine(host->AnnounceStop(shared_from_this()));
}

Task& Task::subscribe(std::vector<Event>& list, Event e) {
    if (e) list.push_back(std::move(e));
    return *this;
}

Task& Task::OnStart(Event e) { return subscribe(onStarted_, std::move(e)); }
Task& Task::OnPause(Event e) { return subscribe(onPaused_, std::move(e)); }
Task& Task::OnUnPause(Event e) { return subscribe(onUnpaused_, std::move(e)); }
Task& Task::OnComplete(Event e) { return subscribe(onCompleted_, std::move(e)); }
Task& Task::OnStop(Event e) { return subscribe(onStoped_, std::move(e)); }

Task::Ptr Task::ContinueWith(eng::Routine routine, std::function<void()> onCompleted) {
    Ptr next = Create(std::move(routine), std::move(onCompleted), false);
    // This Start is the static one: it runs the watcher as a separate task. The caller gets next,
    // not the watcher.
    if (TaskHost* host = TaskHost::inst()) Start(host->StartAfter(shared_from_this(), next));
    return next;
}

Task::Ptr Task::ContinueWith(Ptr next) {
    if (!next) return next;
    // Paused even if it is already running; the watcher lifts the pause when this task completes.
    next->Pause();
    if (TaskHost* host = TaskHost::inst()) Start(host->ReleaseAfter(shared_from_this(), next));
    return next;
}

Task::Ptr Task::WhenAll(std::vector<Ptr> tasks) {
    std::erase(tasks, nullptr);
    TaskHost* host = TaskHost::inst();
    return host ? Start(host->AllOf(std::move(tasks))) : nullptr;
}

Task::Ptr Task::WhenAny(int count, std::vector<Ptr> tasks) {
    std::erase(tasks, nullptr);
    TaskHost* host = TaskHost::inst();
    if (!host) return nullptr;
    const int n = static_cast<int>(tasks.size());
    // With three tasks, a count of 5 becomes 3 and 0 becomes 1. An empty list needs its own case,
    // because clamp requires the lower bound not to exceed the upper.
    return Start(host->CountOf(n == 0 ? 0 : std::clamp(count, 1, n), std::move(tasks)));
}

// ---- the sequences ----

eng::Routine TaskHost::Run(std::shared_ptr<Task> task) {
    co_await eng::waitFrame();
    while (task->IsRunning) {
        if (task->IsPaused) {
            co_await eng::waitFrame();
            continue;
        }
        if (task->routine_) {
            eng::Routine routine = std::move(*task->routine_);
            // Emptied once taken, so the routine can be run only once.
            task->routine_.reset();
            co_await std::move(routine);
        }
        // Ends the loop; the flag is already false when the closing handlers run.
        task->IsRunning = false;
    }
    if (task->IsStoped) {
        Task::fire(task->onStoped_, *task);
    } else {
        task->IsCompleted = true;
        Task::fire(task->onCompleted_, *task);
    }
}

eng::Routine TaskHost::AnnounceStop(std::shared_ptr<Task> task) {
    co_await eng::waitFrame();
    Task::fire(task->onStoped_, *task);
}

// Frame loops rather than waitUntil: our compiler mishandles a co_await on a temporary whose
// lambda captures a shared_ptr (it is destroyed twice).
eng::Routine TaskHost::StartAfter(std::shared_ptr<Task> first, std::shared_ptr<Task> next) {
    while (!first->IsCompleted) co_await eng::waitFrame();
    // Only completion gets here: a first task stopped midway never sets IsCompleted, so next stays
    // unstarted.
    next->Start();
    while (!next->IsCompleted) co_await eng::waitFrame();
}

eng::Routine TaskHost::ReleaseAfter(std::shared_ptr<Task> first, std::shared_ptr<Task> next) {
    while (!first->IsCompleted) co_await eng::waitFrame();
    // Started while still flagged as paused, then released by Unpause, so a fresh next fires its
    // start event before its unpause event.
    if (!next->IsRunning && !next->IsCompleted) next->Start();
    next->Unpause();
    while (!next->IsCompleted) co_await eng::waitFrame();
}

eng::Routine TaskHost::AllOf(std::vector<std::shared_ptr<Task>> tasks) {
    // Waiting in list order is enough: a task that finished early is passed without a wait when
    // its turn comes.
    for (const auto& t : tasks)
        while (!t->IsCompleted) co_await eng::waitEndOfFrame();
}

eng::Routine TaskHost::CountOf(int count, std::vector<std::shared_ptr<Task>> tasks) {
    // Recounts the whole list at each check, so it does not matter which tasks complete. A count
    // of 0 finishes without waiting.
    while (std::count_if(tasks.begin(), tasks.end(), [](const auto& t) { return t->IsCompleted; }) < count)
        co_await eng::waitEndOfFrame();
}
