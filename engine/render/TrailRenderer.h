#pragma once
// A trail behind a moving object: while emitting, the object's position is sampled every frame it
// has moved at least minVertexDistance, and each point fades out `time` seconds (scaled) after it
// was laid. Clearing drops every point ("trail.clear").
#include <cstddef>
#include <deque>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class TrailRenderer : public Component {
    ENG_COMPONENT(TrailRenderer)
public:
    static constexpr size_t kMaxPoints = 512;

    struct Point {
        Vec3 position;
        double laid = 0;  // scaled time
    };

    float time = 5;
    bool emitting = true;
    float minVertexDistance = 0.1f;
    float startWidth = 1;
    float endWidth = 0;
    Color startColor;
    Color endColor{1, 1, 1, 0};

    void clear();
    const std::deque<Point>& points() const { return points_; }

    void advance(double now);  // the render system's frame step

protected:
    void onCreate() override;
    void onDestroy() override;

private:
    std::deque<Point> points_;
};

}  // namespace eng
