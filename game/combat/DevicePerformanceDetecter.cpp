/*
 * StartDetect either answers at once from the stored flags or starts a coroutine that calls
 * MeasureFrame at the end of successive frames. MeasureFrame adds each frame to running totals and
 * recomputes the score from them. When enough frames are counted, the coroutine judges the last
 * score, stores both flags and only then runs the callback.
 */
#include "game/combat/DevicePerformanceDetecter.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/store/Prefs.h"

namespace {

class SteadyStopwatch : public DevicePerformanceDetecter::Stopwatch {
public:
    void Start() override { started_ = std::chrono::steady_clock::now(); }
    void Stop() override {
        // Adds to the earlier spans instead of replacing them: two batches of 2 ms and 3 ms read
        // as 2 and then 5.
        total_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
    }
    double ElapsedMilliseconds() const override { return total_; }

private:
    std::chrono::steady_clock::time_point started_;
    double total_ = 0;
};

// Reads as false without an engine or a store, and for a stored value other than 1.
bool storedFlag(const char* key) {
    const eng::Engine* e = eng::Engine::current();
    return e && e->prefs() && e->prefs()->getInt(key, 0) == 1;
}

void storeFlag(const char* key, bool value) {
    eng::Engine* e = eng::Engine::current();
    if (!e || !e->prefs()) return;
    e->prefs()->setInt(key, value ? 1 : 0);
    e->prefs()->save();
}

}  // namespace

DevicePerformanceDetecter::DevicePerformanceDetecter() {
    makeStopwatch = [] { return std::make_unique<SteadyStopwatch>(); };
}

bool DevicePerformanceDetecter::IsDetected() { return storedFlag(kDetectedKey); }
bool DevicePerformanceDetecter::IsLowQuality() { return storedFlag(kLowQualityKey); }

void DevicePerformanceDetecter::StartDetect(std::function<void()> onDetected) {
    const bool detected = IsDetected();
    spdlog::info("Performance IsDetected = {}", detected);
    spdlog::info("Performance IsLowQuality = {}", IsLowQuality());
    if (detected) {
        if (onDetected) onDetected();
        return;
    }
    if (state != 0) return;  // already measuring
    startRoutine(RenderTest(std::move(onDetected)));
}

eng::Routine DevicePerformanceDetecter::RenderTest(std::function<void()> onDetected) {
    co_await eng::waitEndOfFrame();
    sphere_ = engine().createObject("PerformanceSphere", &object());
    sphere_->setActive(false);
    state = 1;
    while (FrameCount < kMeasuredFrames) {
        co_await eng::waitEndOfFrame();
        MeasureFrame();
    }
    spdlog::info("Performance {} ms, {} draws a frame, score {}", totalMilliseconds / 10, TotalDrawTimes / 10, TestScore);
    state = 2;
    const bool low = IsLowScore(TestScore);
    storeFlag(kDetectedKey, true);
    spdlog::info("Performance SetIsDetected {}", true);
    storeFlag(kLowQualityKey, low);
    spdlog::info("Performance SetIsLowQuality {}", low);
    if (sphere_) engine().destroy(*sphere_);
    // Runs last, so a callback that asks IsLowQuality already gets the new result.
    if (onDetected) onDetected();
}

// The growing watch total is added after every batch, so the sum rises faster than the clock. With
// batches of 1 ms it goes 1, 3, 6, 10, 15, 21 and the frame ends after six batches: 600 draws over
// 21, a score of about 29. The low-quality threshold is compared with scores on this scale.
void DevicePerformanceDetecter::MeasureFrame() {
    std::unique_ptr<Stopwatch> watch = makeStopwatch();
    double frameSum = 0;
    int batches = 0;
    // The cap ends the frame when the watch never advances, as with nothing to draw. Eleven capped
    // frames make 1,100,000 draws, which fits an int.
    while (batches < kMaxBatches) {
        watch->Start();
        if (drawBatch) drawBatch(kDrawsPerBatch);
        watch->Stop();
        ++batches;
        frameSum += watch->ElapsedMilliseconds();  // the watch runs on: its total, not this batch
        if (frameSum > kFrameBudgetMs) break;
    }
    TotalDrawTimes += kDrawsPerBatch * batches;
    totalMilliseconds += frameSum;
    TotalDrawMilliseconds = static_cast<long>(totalMilliseconds);
    // With no time measured the score is the largest float, which is not below the threshold, so
    // the device is stored as not slow.
    TestScore =
        totalMilliseconds > 0 ? static_cast<float>(TotalDrawTimes / totalMilliseconds) : std::numeric_limits<float>::max();
    ++FrameCount;
}

bool DevicePerformanceDetecter::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, state);
    ENG_STATE(out, FrameCount);
    ENG_STATE(out, TestScore);
    return true;
}
