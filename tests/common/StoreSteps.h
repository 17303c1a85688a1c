#pragma once
// Observers of the store's durable writes for kill tables: one counts the steps of a run, one
// reports each step to the parent and stops dead at step `at`, until the kill, and one reports
// each step and pauses a moment after it, so a kill after N reports lands at that step.
#include <unistd.h>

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

}  // namespace testing_support
