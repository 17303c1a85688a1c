#pragma once
// Audio for the frame loop: the clips by resource path, the one listener's global volume, and the
// sources, whose playback time it advances on unscaled time in the present step (sound is not
// slowed by the time scale; fades are). There is no sound output here: a window plugs one in with
// setOutput and hears what the sources do.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicScore.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/EngineModule.h"

namespace eng {

class AudioSource;
class MusicRenderer;

struct AudioEvent {
    enum class Kind { Play, OneShot, Stop, Pause, Resume };
    Kind kind = Kind::Play;
    const AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    float volume = 1;  // of a one-shot: its own scale
};

class AudioSystem : public EngineModule {
public:
    static constexpr const char* kClipTable = "audio.json";

    explicit AudioSystem(Engine& engine);
    ~AudioSystem() override;

    // The clip at a resource path; never null for a non-empty path. A clip that cannot play is
    // logged once. Throws ContentError when the clip table is malformed.
    const AudioClip* clip(const std::string& path);
    // Reads the clip table now (the content check); throws ContentError when it is malformed.
    void loadTable();
    // The clip table's resource paths, in its order.
    std::vector<std::string> tablePaths();
    // From now on a described clip without a file carries its samples; those of the table are made
    // at once (music through the General MIDI soundfont: without one, one line and silent music).
    // A sound device calls it when it opens; headless runs time clips by their lengths and never
    // pay for the synthesis.
    void makeSamples();

    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);  // 0..1

    void setOutput(std::function<void(const AudioEvent&)> output) { output_ = std::move(output); }
    void emit(const AudioEvent& e) const {
        if (output_) output_(e);
    }

    const std::vector<AudioSource*>& sources() const { return sources_; }
    void add(AudioSource* s) { sources_.push_back(s); }
    void remove(AudioSource* s);

    void present() override;

private:
    void synthesiseFor(AudioClip& clip);

    bool tableLoaded_ = false;
    bool makeSamples_ = false;
    struct Entry {
        double length = 0;
        std::optional<SoundDescription> sound;
        std::optional<MusicScore> music;
    };
    std::unique_ptr<MusicRenderer> music_;  // made for the first piece
    bool noSoundFont_ = false;
    std::map<std::string, Entry> table_;
    std::vector<std::string> order_;
    std::map<std::string, std::unique_ptr<AudioClip>> clips_;
    float listenerVolume_ = 1;
    std::function<void(const AudioEvent&)> output_;
    std::vector<AudioSource*> sources_;
};

}  // namespace eng
