/*
 * Tracks the playback of one clip and reports each change twice: as a recorded call and, when
 * there is something to hear, as an event to the audio system's output. A source is playing,
 * paused or stopped, and playing_ and paused_ are never both true. Stopping by request, disabling,
 * swapping the clip or finishing a fade goes through halt, while a clip that runs out is finished
 * inside advance. The audio system calls advance once a frame, and it moves first the fade and
 * then the playback time.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"

namespace eng {

namespace {
// Lives as long as the program, so clipPath can return a reference to it when there is no clip.
const std::string kNoClip;
}

void AudioSource::onCreate() { engine().module<AudioSystem>().add(this); }
void AudioSource::onDestroy() { engine().module<AudioSystem>().remove(this); }

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    // A source that is already stopped records no "sound.stop" when it is disabled.
    if (playing_ || paused_) halt("disabled");
}

const std::string& AudioSource::clipPath() const { return clip_ ? clip_->path : kNoClip; }

void AudioSource::recordCall(const char* kind, nlohmann::ordered_json args) const {
    args["clip"] = clipPath();
    record(engine(), kind, object().name(), std::move(args));
}

void AudioSource::setClip(const AudioClip* clip) {
    if (clip == clip_) return;
    // Must run before clip_ is replaced, so that the stop is recorded and emitted with the old
    // clip.
    if (playing_ || paused_) halt("clip changed");
    clip_ = clip;
}

void AudioSource::setClip(const std::string& path) { setClip(engine().module<AudioSystem>().clip(path)); }

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    // Otherwise the next advance would overwrite this volume with the fade's own.
    fading_ = false;
}

void AudioSource::setPitch(float pitch) { pitch_ = std::clamp(pitch, 0.0f, 3.0f); }

void AudioSource::play() {
    const bool audible = clip_ && clip_->playable;
    recordCall("sound.play", {{"volume", volume_}, {"pitch", pitch_}, {"loop", loop}, {"silent", !audible}});
    time_ = 0;
    paused_ = false;
    // A missing or unplayable clip is still recorded, as silent, but leaves the source stopped, so
    // no "sound.end" follows.
    playing_ = audible;
    startedFrame_ = engine().time().frameCount;
    if (audible) engine().module<AudioSystem>().emit({AudioEvent::Kind::Play, this, clip_, volume_});
}

void AudioSource::playOneShot(const AudioClip* clip, float volumeScale) {
    const bool audible = clip && clip->playable;
    record(engine(), "sound.oneshot", object().name(),
           {{"clip", clip ? clip->path : kNoClip}, {"volume", volume_ * volumeScale}, {"pitch", pitch_}, {"silent", !audible}});
    // The event carries the scale alone, while the record holds the product: at volume 0.5 and
    // scale 0.8 the record says 0.4 and the event 0.8.
    if (audible) engine().module<AudioSystem>().emit({AudioEvent::Kind::OneShot, this, clip, volumeScale});
}

void AudioSource::halt(const char* reason) {
    // Read before the flags are cleared. Stopping a stopped source is recorded but sends no event.
    const bool wasOn = playing_ || paused_;
    playing_ = paused_ = false;
    time_ = 0;
    recordCall("sound.stop", {{"reason", reason}});
    if (wasOn) engine().module<AudioSystem>().emit({AudioEvent::Kind::Stop, this, clip_, volume_});
}

void AudioSource::stop() { halt("stop"); }

void AudioSource::pause() {
    recordCall("sound.pause", {{"time", time_}});
    if (!playing_) return;
    playing_ = false;
    paused_ = true;
    engine().module<AudioSystem>().emit({AudioEvent::Kind::Pause, this, clip_, volume_});
}

void AudioSource::unPause() {
    recordCall("sound.unpause", {{"time", time_}});
    if (!paused_) return;
    paused_ = false;
    playing_ = true;
    engine().module<AudioSystem>().emit({AudioEvent::Kind::Resume, this, clip_, volume_});
}

void AudioSource::setTime(double seconds) {
    const double length = clip_ ? clip_->length : 0;
    time_ = std::clamp(seconds, 0.0, length);
}

void AudioSource::fadeVolume(float to, double seconds, bool stopAtEnd) {
    to = std::clamp(to, 0.0f, 1.0f);
    recordCall("sound.fade", {{"from", volume_}, {"to", to}, {"seconds", seconds}});
    fadeFrom_ = volume_;
    fadeTo_ = to;
    fadeSeconds_ = seconds;
    fadeElapsed_ = 0;
    stopAtFadeEnd_ = stopAtEnd;
    fading_ = true;
    // Settles a fade without length at once instead of on the next frame; the zero deltas add
    // nothing to the playback time.
    if (seconds <= 0) advance(0, 0);
}

float AudioSource::effectiveVolume() const {
    if (mute) return 0;
    return volume_ * engine().module<AudioSystem>().listenerVolume();
}

void AudioSource::advance(double unscaledDelta, double scaledDelta) {
    // Comes before the playing check, so a fade also runs on while the source is paused or
    // stopped.
    if (fading_) {
        fadeElapsed_ += scaledDelta;
        if (Time::reached(fadeElapsed_, 0, fadeSeconds_)) {
            volume_ = fadeTo_;
            fading_ = false;
            if (stopAtFadeEnd_ && (playing_ || paused_)) halt("faded out");
        } else {
            // Fading from 1 to 0 over 2 s, 0.5 s in: the fraction is 0.25 and the volume 0.75.
            volume_ = math::lerp(fadeFrom_, fadeTo_, static_cast<float>(fadeElapsed_ / fadeSeconds_));
        }
    }
    if (!playing_) return;
    // A clip started during this frame is at its beginning until the next one.
    if (startedFrame_ == engine().time().frameCount) return;
    // At pitch 2 a frame of 0.02 s moves the clip by 0.04 s; at pitch 0 it stands still while
    // still counting as playing.
    time_ += unscaledDelta * pitch_;
    // clip_ is set here: play starts only with a clip, and setClip halts before it swaps one.
    const double length = clip_->length;
    if (!Time::reached(time_, 0, length)) return;
    if (loop) {
        // Keeps the overshoot so that loops don't drift: a 2 s clip at 2.3 s goes on from 0.3 s.
        time_ = std::fmod(time_, length);
        // A time a hair short of the length passes through fmod unchanged; it counts as the start
        // of the next round.
        if (length - time_ < Time::kEpsilon) time_ = 0;
        return;
    }
    playing_ = false;
    time_ = 0;
    recordCall("sound.end", nlohmann::ordered_json::object());
    engine().module<AudioSystem>().emit({AudioEvent::Kind::Stop, this, clip_, volume_});
}

}  // namespace eng
