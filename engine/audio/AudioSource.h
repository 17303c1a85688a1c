#pragma once
// A player of one clip at a time on a scene object. Play starts the clip from the beginning, pause
// keeps its place for unPause, stop rewinds it; a clip that ends on its own stops unless it loops.
// One-shots are fired and forgotten: they do not change what the source is playing. Disabling the
// source stops it. Every call is recorded ("sound.play", "sound.oneshot", "sound.stop",
// "sound.pause", "sound.unpause", "sound.end", "sound.fade"), with the clip's path.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace eng {

struct AudioClip;

class AudioSource : public Component {
    ENG_COMPONENT(AudioSource)
public:
    const AudioClip* clip() const { return clip_; }
    // A different clip stops what is playing; the same clip changes nothing.
    void setClip(const AudioClip* clip);
    void setClip(const std::string& path);
    const std::string& clipPath() const;

    float volume() const { return volume_; }
    void setVolume(float volume);  // 0..1; ends a running fade
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // 0..3; speeds playback up or down
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;  // plays each time it is enabled

    void play();
    void playOneShot(const AudioClip* clip, float volumeScale = 1);
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const { return playing_; }
    bool isPaused() const { return paused_; }
    double time() const { return time_; }
    void setTime(double seconds);

    // Moves the volume to `to` over scaled seconds; with stopAtEnd the source stops when it gets there.
    void fadeVolume(float to, double seconds, bool stopAtEnd = false);
    bool isFading() const { return fading_; }
    // What is heard: volume, times the listener's, nothing when muted.
    float effectiveVolume() const;

    // The audio system's frame step.
    void advance(double unscaledDelta, double scaledDelta);

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    void halt(const char* reason);
    void recordCall(const char* kind, nlohmann::ordered_json args) const;

    const AudioClip* clip_ = nullptr;
    float volume_ = 1;
    float pitch_ = 1;
    bool playing_ = false;
    bool paused_ = false;
    int64_t startedFrame_ = -1;
    double time_ = 0;
    bool fading_ = false;
    bool stopAtFadeEnd_ = false;
    float fadeFrom_ = 0, fadeTo_ = 0;
    double fadeSeconds_ = 0, fadeElapsed_ = 0;
};

}  // namespace eng
