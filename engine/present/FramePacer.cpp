#include "engine/present/FramePacer.h"

#include <algorithm>
#include <cmath>

namespace eng {

double FramePacer::deadline(double now, int rate) {
    const double frame = 1.0 / (rate > 0 ? std::clamp(rate, kMinRate, kMaxRate) : 60);
    const double next = last_ + frame;
    // Far behind the beat, or a clock that stepped back: start again from now.
    if (!started_ || !std::isfinite(now) || now > next + frame || now < last_) {
        started_ = std::isfinite(now);
        last_ = started_ ? now : 0;
        return last_;
    }
    last_ = next;
    return next;
}

}  // namespace eng
