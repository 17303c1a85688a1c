#pragma once
// Paces the window's frames at a target rate from readings of a clock, in seconds. Each frame's
// deadline is the previous deadline plus one frame, so the rounding of sleeps and wake-ups never
// adds up (a limiter that restarts its count whenever it wakes runs fast or slow by that rounding
// every frame). A frame that ends less than a frame late is shown at once and the next ones catch
// up on the same beat; one that ends later than that (a stall, a window drag) starts the beat again
// from its end, rather than rushing several frames out to make up for it.
namespace eng {

class FramePacer {
public:
    static constexpr int kMinRate = 15, kMaxRate = 240;
    // The clock reading at which the frame that is ready at `now` should be shown, for `rate`
    // frames a second (clamped; 0 or less: 60). The first frame is shown at once.
    double deadline(double now, int rate);
    // Forget the beat (after a pause), so the next frame is shown at once.
    void restart() { started_ = false; }

private:
    bool started_ = false;
    double last_ = 0;
};

}  // namespace eng
