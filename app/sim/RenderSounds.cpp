/*
 * Makes the game's sound clips in a bare engine and saves the synthesised ones as WAV files, one
 * report line a clip. A clip backed by a file or left without samples only gets its line, while a
 * name that leads outside the folder or a failed write ends the run at once, so the files and
 * lines made before it remain.
 */
#include "app/sim/RenderSounds.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"

namespace sim {

bool renderSounds(eng::Content& content, const std::filesystem::path& out, std::string& report, std::string& error) {
    eng::Engine engine;
    engine.setContent(&content);
    auto& audio = engine.module<eng::AudioSystem>();
    // The loop below tells clips apart by `samples`, so they have to be made first.
    audio.makeSamples();
    char line[512];
    for (const std::string& path : audio.tablePaths()) {
        const eng::AudioClip* clip = audio.clip(path);
        if (!clip->file.empty()) {
            std::snprintf(line, sizeof line, "%s: plays its file %s\n", path.c_str(), clip->file.filename().string().c_str());
            report += line;
            continue;
        }
        if (clip->samples.empty()) {
            std::snprintf(line, sizeof line, "%s: no sound description\n", path.c_str());
            report += line;
            continue;
        }
        std::filesystem::path file = out / path;
        // Appended rather than swapped for an extension, so a clip named "a.b" becomes "a.b.wav".
        file += ".wav";
        // The clip's name comes from content: it must not lead out of the folder asked for.
        if (!eng::files::isInside(out, file)) {
            error = path + ": the name leads out of " + out.string();
            return false;
        }
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec || !eng::files::writeAtomic(file, eng::wavFile(clip->samples, eng::kSynthRate))) {
            error = "cannot write " + file.string();
            return false;
        }
        int peak = 0;
        // Widened to int first, since the magnitude of -32768 does not fit 16 bits. A peak of
        // 16384 reads as -6.0 dBFS, and a silent clip as -inf.
        for (const int16_t v : clip->samples) peak = std::max(peak, std::abs(int{v}));
        const double db = peak > 0 ? 20 * std::log10(peak / 32767.0) : -INFINITY;
        std::snprintf(line, sizeof line, "%s.wav: %.2f s, peak %.1f dBFS\n", path.c_str(),
                      static_cast<double>(clip->samples.size()) / eng::kSynthRate, db);
        report += line;
    }
    return true;
}

}  // namespace sim
