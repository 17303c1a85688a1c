#pragma once
// The persistent component the tasks run on, with the wrapper and watcher sequences.
#include <memory>
#include <vector>

#include "game/services/util/Singleton.h"
#include "game/services/util/Task.h"

class TaskHost : public PersistentSingleton<TaskHost> {
    ENG_COMPONENT(TaskHost)
public:
    eng::Routine Run(std::shared_ptr<Task> task);
    eng::Routine AnnounceStop(std::shared_ptr<Task> task);
    eng::Routine StartAfter(std::shared_ptr<Task> first, std::shared_ptr<Task> next);
    eng::Routine ReleaseAfter(std::shared_ptr<Task> first, std::shared_ptr<Task> next);
    eng::Routine AllOf(std::vector<std::shared_ptr<Task>> tasks);
    eng::Routine CountOf(int count, std::vector<std::shared_ptr<Task>> tasks);
};
