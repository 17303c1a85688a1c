#pragma once
// Observers of the store's durable writes for kill tables: one counts the steps of a run, the other
// reports each step to the parent and stops dead at step `at`, until the kill.
#include <unistd.h>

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

}  // namespace testing_support
