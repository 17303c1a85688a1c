#pragma once
#include <cstdint>
#include <string_view>

namespace eng {

// Frame time on the scaled and unscaled clocks. Seconds are doubles throughout.
struct Time {
    static constexpr double kFixedStep = 0.02;         // physics step, in scaled seconds
    static constexpr double kEpsilon = 1e-6;           // a wait of d ends once d - 1 µs has elapsed
    static constexpr double kMaxTimeScale = 100;       // setTimeScale clamps to it
    static constexpr int kMaxFixedStepsPerFrame = 20;  // steps owed past it are dropped, with a log line

    double deltaTime = 0;  // scaled; inside fixed update it is the fixed step
    double unscaledDeltaTime = 0;
    double fixedDeltaTime = kFixedStep;
    double timeScale = 1;
    double time = 0;  // scaled seconds since start
    double unscaledTime = 0;
    double fixedTime = 0;
    int64_t frameCount = 0;
    bool inFixedStep = false;

    // True once `seconds` have passed since `start` on the same clock, within 1 µs.
    static bool reached(double now, double start, double seconds) { return now - start >= seconds - kEpsilon; }
};

// False, with one log line naming `what`, for a duration that is NaN or infinite: waits, delayed
// calls, timers and delayed destruction refuse such durations rather than never ending.
bool finiteSeconds(double seconds, std::string_view what);

}  // namespace eng
