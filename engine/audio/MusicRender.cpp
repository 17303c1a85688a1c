/*
 * Renders a music score through FluidSynth into mono 16-bit samples that repeat without a seam.
 * The constructor loads the soundfont once as a trial, and render gives an empty result if that
 * failed. Otherwise render sets up a fresh synth, sorts the note events of two passes by sample,
 * plays them in that order and keeps the second pass, scaled to a fixed peak.
 */
#include "engine/audio/MusicRender.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <tuple>

#include <spdlog/spdlog.h>

#include "engine/audio/SoundSynth.h"
#include "engine/store/Files.h"

namespace eng {

namespace {

constexpr int kDrumChannel = 9;   // General MIDI's
constexpr double kLoudest = 0.8;  // of full scale, for every piece alike

// FluidSynth's levels rise from panic to debug, so panics and errors become warnings and the rest
// goes to the debug log.
void logFluid(int level, const char* message, void*) {
    if (level <= FLUID_ERR) spdlog::warn("music: {}", message);
    else spdlog::debug("music: {}", message);
}

}  // namespace

std::optional<std::filesystem::path> findSoundFont() {
    // A variable that is set decides alone: if its file is missing, the system folders are not
    // tried.
    if (const char* set = std::getenv("SKYSWARM_SOUNDFONT"); set && *set) {
        if (files::exists(set)) return std::filesystem::path(set);
        return std::nullopt;
    }
    const char* dirs = std::getenv("XDG_DATA_DIRS");
    std::istringstream list(dirs && *dirs ? dirs : "/usr/local/share:/usr/share");
    std::string dir;
    while (std::getline(list, dir, ':')) {
        // An empty entry, as in "/a::/b", would turn into a path relative to the working
        // directory.
        if (dir.empty()) continue;
        const std::filesystem::path candidate = std::filesystem::path(dir) / "sounds/sf2/FluidR3_GM.sf2";
        if (files::exists(candidate)) return candidate;
    }
    return std::nullopt;
}

// A synth of its own for each piece: reverb and chorus keep what the last piece left in them, and
// a fresh one makes the same bytes every time. With the samples loaded on demand it costs little.
struct MusicRenderer::Synth {
    // A step that fails leaves the later members null or false, which the destructor and the
    // callers check.
    explicit Synth(const std::filesystem::path& soundFont) {
        settings = new_fluid_settings();
        if (!settings) return;
        fluid_settings_setnum(settings, "synth.sample-rate", kSynthRate);
        fluid_settings_setnum(settings, "synth.gain", 0.4);
        fluid_settings_setint(settings, "synth.cpu-cores", 1);
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);  // only the instruments played
        synth = new_fluid_synth(settings);
        loaded = synth && fluid_synth_sfload(synth, soundFont.string().c_str(), 1) != FLUID_FAILED;
    }
    ~Synth() {
        // The synth goes first, as it still uses the settings.
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
    }
    // A copy would delete the same handles twice.
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    bool loaded = false;
};

MusicRenderer::MusicRenderer(const std::filesystem::path& soundFont) : soundFont_(soundFont) {
    // Set before the trial load, so its messages reach the log too.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, logFluid, nullptr);
    ready_ = Synth(soundFont).loaded;
    if (!ready_) spdlog::warn("music: the soundfont {} does not load; the music is silent", soundFont.string());
}

MusicRenderer::~MusicRenderer() = default;

std::vector<int16_t> MusicRenderer::render(const MusicScore& score) {
    if (!ready_) return {};
    Synth synth(soundFont_);
    if (!synth.loaded) return {};
    fluid_synth_t* s = synth.synth;
    // At tempo 120 a beat takes half of kSynthRate samples.
    const double samplesPerBeat = kSynthRate * 60.0 / score.tempo;
    const size_t loop = static_cast<size_t>(std::llround(score.beats() * samplesPerBeat));
    // (sample, off before on, channel, key, velocity) over two passes of the loop.
    std::vector<std::tuple<size_t, int, int, int, int>> events;
    int melodic = 0;
    for (const MusicTrack& t : score.tracks) {
        int channel = kDrumChannel;
        if (!t.drums) {
            // Melodic tracks step over the drum channel: the ninth gets channel 8, the tenth 10.
            channel = melodic == kDrumChannel ? ++melodic : melodic;
            ++melodic;
            // Scores count instruments from 1, MIDI programs from 0.
            fluid_synth_program_change(s, channel, t.instrument - 1);
        }
        // Controller 7 is the channel volume, 0 to 127: a volume of 0.5 gives 64.
        fluid_synth_cc(s, channel, 7, static_cast<int>(std::lround(t.volume * 127)));
        for (int pass = 0; pass < 2; ++pass) {
            for (const MusicNote& n : t.notes) {
                // In a score of 16 beats, a note at beat 2 starts at 2 and at 18; a gate of 0.5
                // releases a one-beat note after half a beat.
                const double start = (n.beat + pass * score.beats()) * samplesPerBeat;
                const double end = start + n.beats * t.gate * samplesPerBeat;
                events.emplace_back(static_cast<size_t>(start), 1, channel, n.key, t.velocity);
                events.emplace_back(static_cast<size_t>(end), 0, channel, n.key, 0);
            }
        }
    }
    // At the same sample 0 sorts before 1, so a repeated key is released before it is struck
    // again; the other way round, the release would cut off the new note.
    std::sort(events.begin(), events.end());
    std::vector<float> left(2 * loop), right(2 * loop);
    size_t at = 0, next = 0;
    auto renderTo = [&](size_t until) {
        while (at < until) {
            const int n = static_cast<int>(std::min<size_t>(until - at, 4096));
            fluid_synth_write_float(s, n, left.data(), static_cast<int>(at), 1, right.data(), static_cast<int>(at), 1);
            at += static_cast<size_t>(n);
        }
    };
    for (; next < events.size(); ++next) {
        const auto& [when, on, channel, key, velocity] = events[next];
        // A release may fall after the second pass; the limit keeps rendering within the buffers.
        renderTo(std::min(when, 2 * loop));
        if (on) fluid_synth_noteon(s, channel, key, velocity);
        else fluid_synth_noteoff(s, channel, key);
    }
    renderTo(2 * loop);
    std::vector<double> mono(loop);
    double peak = 0;
    for (size_t i = 0; i < loop; ++i) {
        // The second pass opens with the tails still ringing from the first, so the end of the
        // loop runs on into its start.
        mono[i] = 0.5 * (left[loop + i] + right[loop + i]);
        peak = std::max(peak, std::abs(mono[i]));
    }
    // Silence keeps a gain of 0 instead of dividing by zero. A peak of 0.2 gives a gain of 4, and
    // its sample becomes 26214, so the cast below cannot overflow.
    const double gain = peak > 0 ? kLoudest / peak : 0;
    std::vector<int16_t> out(loop);
    for (size_t i = 0; i < loop; ++i) out[i] = static_cast<int16_t>(std::lround(mono[i] * gain * 32767));
    return out;
}

}  // namespace eng
