#pragma once
// Scores made into samples through FluidSynth with a General MIDI soundfont, once, when the sound
// opens. Each piece is played twice and the second time kept, so the notes still ringing at the
// loop's end sound on at its start and the loop has no seam.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/audio/MusicScore.h"

namespace eng {

// The General MIDI soundfont (Debian's fluid-soundfont-gm): SKYSWARM_SOUNDFONT when set, else
// sounds/sf2/FluidR3_GM.sf2 under the XDG data folders; nothing when there is none.
std::optional<std::filesystem::path> findSoundFont();

class MusicRenderer {
public:
    explicit MusicRenderer(const std::filesystem::path& soundFont);
    ~MusicRenderer();
    MusicRenderer(const MusicRenderer&) = delete;
    MusicRenderer& operator=(const MusicRenderer&) = delete;

    bool ready() const { return ready_; }
    // The loop as 16-bit mono at kSynthRate, its peak at most 0.8 of full scale; empty when not ready.
    std::vector<int16_t> render(const MusicScore& score);

private:
    struct Synth;
    std::filesystem::path soundFont_;
    bool ready_ = false;
};

}  // namespace eng
