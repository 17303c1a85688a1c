#pragma once
// A one-time rendering benchmark: for eleven frames it draws a sphere in batches of 100 until a
// frame's measured time passes 16 ms, then stores whether the device is slow (fewer than 120
// draws a millisecond). The result is kept in the preferences store, so it runs once an install.
//
// The draw and the stopwatch are plugged in: the window draws for real; headless draws nothing
// and tests give it a stopwatch of their own.
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/economy/PrefKeys.h"
#include "game/services/util/Singleton.h"

class DevicePerformanceDetecter : public PersistentSingleton<DevicePerformanceDetecter> {
    ENG_COMPONENT(DevicePerformanceDetecter)
public:
    struct Stopwatch {
        virtual ~Stopwatch() = default;
        virtual void Start() = 0;
        virtual void Stop() = 0;
        virtual double ElapsedMilliseconds() const = 0;  // total, across starts
    };

    static constexpr const char* kDetectedKey = PrefKeys::performanceDetected.name;
    static constexpr const char* kLowQualityKey = PrefKeys::performanceLowQuality.name;
    static constexpr int kDrawsPerBatch = 100;
    static constexpr int kMaxBatches = 1000;
    static constexpr double kFrameBudgetMs = 16;
    static constexpr int kMeasuredFrames = 11;
    static constexpr float kLowQualityScore = 120;

    DevicePerformanceDetecter();

    // Stored flags (false when never written).
    static bool IsDetected();
    static bool IsLowQuality();
    // At once when already detected, else once the test has run.
    void StartDetect(std::function<void()> onDetected);

    // Draws per millisecond below the threshold; no measured time counts as fast.
    static bool IsLowScore(float score) { return score < kLowQualityScore; }

    std::function<void(int draws)> drawBatch;  // draws the mesh that many times
    std::function<std::unique_ptr<Stopwatch>()> makeStopwatch;

    int state = 0;  // 0 not started, 1 running, 2 done
    int TotalDrawTimes = 0;
    long TotalDrawMilliseconds = 0;
    double totalMilliseconds = 0;  // the exact sum behind TotalDrawMilliseconds
    int FrameCount = 0;
    float TestScore = 0;

    bool writeState(nlohmann::ordered_json& out) const override;

private:
    eng::Routine RenderTest(std::function<void()> onDetected);
    void MeasureFrame();
    eng::Ref<eng::SceneObject> sphere_;
};
