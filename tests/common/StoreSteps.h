#pragma once
// Observers of the store's durable writes for kill tables: one counts the steps of a run, one
// reports each step to the parent and stops dead at step `at`, until the kill, and one reports
// each step and pauses a moment after it, so a kill after N reports lands at that step.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "common/TempDir.h"

#include <chrono>
#include <thread>

#include "common/KilledWriter.h"
#include "engine/store/StoreObserver.h"

namespace testing_support {

struct StepCounter : eng::StoreObserver {
    int steps = 0;
    void step(eng::WriteStep) override { ++steps; }
};

struct StopAt : eng::StoreObserver {
    int at;
    const ReportStep& report;
    int steps = 0;
    StopAt(int at, const ReportStep& report) : at(at), report(report) {}
    void step(eng::WriteStep) override {
        report(++steps);
        if (steps == at)
            for (;;) pause();
    }
};

struct StoreStepReporter : eng::StoreObserver {
    explicit StoreStepReporter(const ReportStep& r) : report(r) {}
    void step(eng::WriteStep) override {
        report(++steps);
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    const ReportStep& report;
    int steps = 0;
};

// Plays `play` (given the folder and the observer to install) on folders that `setUp` prepares:
// once to count its durable-write steps, then killed at each step in turn and once after the last;
// `check(folder, at, total)` judges what each kill left. Gives the steps counted.
inline int killAtEveryStep(const std::function<void(const std::filesystem::path&)>& setUp,
                           const std::function<void(const std::filesystem::path&, eng::StoreObserver*)>& play,
                           const std::function<void(const std::filesystem::path&, int at, int total)>& check) {
    int total = 0;
    {
        TempDir data;
        setUp(data.path());
        StepCounter counter;
        play(data.path(), &counter);
        total = counter.steps;
    }
    for (int at = 1; at <= total + 1; ++at) {
        TempDir data;
        setUp(data.path());
        killAfterReports(at, [&](const ReportStep& report) {
            StopAt stop(at, report);
            play(data.path(), &stop);
            for (;;) report(-1);
        });
        check(data.path(), at, total);
    }
    return total;
}

}  // namespace testing_support
