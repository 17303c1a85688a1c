/*
 * Tweens a source's volume through the generic value tween; the lambdas hold the source by
 * reference, so they must not outlive it.
 */
#include "engine/tween/AudioTweens.h"

#include "engine/audio/AudioSource.h"
#include "engine/tween/ValueTween.h"

namespace eng::tween {

TweenHandle volume(AudioSource& source, float end, double seconds, TweenOptions options) {
    return value<float>(
        source, "volume", [&source] { return source.volume(); }, [&source](const float& v) { source.setVolume(v); }, end, seconds,
        std::move(options));
}

}  // namespace eng::tween
