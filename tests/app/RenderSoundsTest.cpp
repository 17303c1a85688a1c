// The shipped sound descriptions as a designer hears them: rendered by the runner to WAV files,
// each listened for by measuring it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "common/SimRun.h"
#include "engine/store/Files.h"

using testing_support::runSim;
using testing_support::SimResult;
using testing_support::TempDir;

namespace {

// Reads a little-endian unsigned number by walking from the last byte back to the first, so that
// the first byte ends up lowest: the bytes 44 AC 00 00 give 0xAC44, which is 44100. The cast to
// uint8_t keeps a negative char from spreading its sign over the upper bits. The caller must make
// sure that at + bytes lies within the string.
uint32_t wavField(const std::string& s, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(s[at + static_cast<size_t>(i)]);
    return v;
}

TEST(RenderSounds, EveryShippedClipIsAWavFileOfItsLengthLoudEnoughAndUnclipped) {
    TempDir dir;
    const SimResult r = runSim("render-sounds --out " + (dir / "wav").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto table =
        nlohmann::json::parse(eng::files::readText(std::filesystem::path(SKYSWARM_SOURCE_CONTENT) / "audio.json").value());
    int described = 0;
    for (const auto& [path, clip] : table["clips"].items()) {
        // A clip without a description has no file to measure, but the runner must still name it
        // in its output, so that it cannot be dropped silently.
        if (!clip.contains("sound") && !clip.contains("music")) {
            EXPECT_NE(r.out.find(path + ": no sound description"), std::string::npos) << r.out;
            continue;
        }
        ++described;
        const auto wav = eng::files::readText(dir / "wav" / (path + ".wav"));
        ASSERT_TRUE(wav) << path;
        const std::string& w = *wav;
        // The header reads below use fixed offsets up to byte 43, so a shorter file has to stop
        // the test here.
        ASSERT_GE(w.size(), 44u) << path;
        EXPECT_EQ(w.substr(0, 4), "RIFF") << path;
        // The RIFF size leaves out the tag and the size field itself, eight bytes together.
        EXPECT_EQ(wavField(w, 4, 4), w.size() - 8) << path;
        EXPECT_EQ(w.substr(8, 8), "WAVEfmt ") << path;
        EXPECT_EQ(wavField(w, 20, 2), 1u) << path;  // PCM
        EXPECT_EQ(wavField(w, 22, 2), 1u) << path;  // mono
        EXPECT_EQ(wavField(w, 24, 4), 44100u) << path;
        EXPECT_EQ(wavField(w, 34, 2), 16u) << path;
        EXPECT_EQ(w.substr(36, 4), "data") << path;
        // One frame is a single 16-bit sample, two bytes. The next check then demands that the
        // header and these samples make up the whole file: an odd data size of 5 would give 2
        // frames and 48 bytes, against a file of 49.
        const size_t frames = wavField(w, 40, 4) / 2;
        EXPECT_EQ(frames * 2 + 44, w.size()) << path;
        // As long as the clip table says, to a sample.
        EXPECT_NEAR(static_cast<double>(frames), clip["length"].get<double>() * 44100, 1.0) << path;
        int peak = 0, atFull = 0;
        for (size_t i = 0; i < frames; ++i) {
            // wavField returns an unsigned value, so the cast to int16_t brings back the sign:
            // 0xFFFF becomes -1. Keeping the result in an int lets abs(-32768) be represented.
            const int v = static_cast<int16_t>(wavField(w, 44 + 2 * i, 2));
            peak = std::max(peak, std::abs(v));
            if (v >= 32767 || v <= -32767) ++atFull;
        }
        // Heard (above -20 dBFS, 3,277) and never at full scale.
        EXPECT_GT(peak, 3277) << path;
        // This ceiling lies about 3 % under full scale, so a sample at full scale breaks it too;
        // the count checked next tells how many samples got there.
        EXPECT_LE(peak, 31785) << path;
        EXPECT_EQ(atFull, 0) << path;
        EXPECT_NE(r.out.find(path + ".wav: "), std::string::npos) << r.out;
    }
    // An empty or renamed clip table would run none of the checks in the loop, so the number of
    // measured clips has a lower limit.
    EXPECT_GE(described, 30);
}

// Each music loop as the mixer plays it, end to end for a minute: a minute to the sample, heard,
// never at full scale, and no click where the loop starts over (the step across the seam is no
// larger than the largest step inside the loop).
TEST(RenderSounds, AMinuteOfEachMusicLoopIsHeardUnclippedAndWithoutASeam) {
    TempDir dir;
    const SimResult r = runSim("render-sounds --out " + (dir / "wav").string(), dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto table =
        nlohmann::json::parse(eng::files::readText(std::filesystem::path(SKYSWARM_SOURCE_CONTENT) / "audio.json").value());
    int pieces = 0;
    for (const auto& [path, clip] : table["clips"].items()) {
        if (!clip.contains("music")) continue;
        ++pieces;
        const auto wav = eng::files::readText(dir / "wav" / (path + ".wav"));
        ASSERT_TRUE(wav) << path;
        const size_t frames = wavField(*wav, 40, 4) / 2;
        // More than one second also means that the loop is not empty, which the repeat below needs
        // to come to an end, and front() and back() need to be valid.
        ASSERT_GT(frames, 44100u) << path;
        std::vector<int16_t> loop(frames);
        for (size_t i = 0; i < frames; ++i) loop[i] = static_cast<int16_t>(wavField(*wav, 44 + 2 * i, 2));
        std::vector<int16_t> minute;
        while (minute.size() < 60 * 44100) minute.insert(minute.end(), loop.begin(), loop.end());
        // Whole loops are appended until the minute is covered and the surplus is cut: a loop of
        // 25 seconds goes in three times, 75 seconds, and loses the last 15.
        minute.resize(60 * 44100);
        EXPECT_EQ(minute.size(), 2646000u) << path;
        int peak = 0, atFull = 0, step = 0, quietSeconds = 0;
        for (size_t i = 0; i < minute.size(); ++i) {
            peak = std::max(peak, std::abs(int{minute[i]}));
            if (minute[i] >= 32767 || minute[i] <= -32767) ++atFull;
        }
        // Measured on the single loop and not on the minute, because the minute contains the seams
        // and a click there would raise the very limit it is held against. The subtraction is done
        // in int, so two samples at opposite extremes do not overflow.
        for (size_t i = 1; i < loop.size(); ++i) step = std::max(step, std::abs(loop[i] - loop[i - 1]));
        // Music throughout: no second of the minute below -40 dBFS (328).
        for (size_t s = 0; s < 60; ++s) {
            int p = 0;
            for (size_t i = s * 44100; i < (s + 1) * 44100; ++i) p = std::max(p, std::abs(int{minute[i]}));
            // The comparison adds 1 for a quiet second and 0 for a loud one.
            quietSeconds += p < 328;
        }
        EXPECT_GT(peak, 3277) << path;
        EXPECT_LE(peak, 31785) << path;
        EXPECT_EQ(atFull, 0) << path;
        EXPECT_EQ(quietSeconds, 0) << path;
        // The last sample is followed by the first when the loop repeats. A loop that ends on 900
        // and starts on 1000 steps by 100 there, and passes only if some neighbouring pair inside
        // it differs by 100 or more.
        EXPECT_LE(std::abs(loop.front() - loop.back()), step) << path;
    }
    EXPECT_EQ(pieces, 3);  // the run level, the boss stage, the menus
}

// Works on a copy of the shipped content with one value spoiled, and expects the plain check and
// the renderer to refuse it with the same message.
TEST(RenderSounds, ABrokenDescriptionStopsTheContentCheckWithOneLine) {
    TempDir dir;
    const auto shipped = std::filesystem::path(SKYSWARM_SOURCE_CONTENT);
    std::filesystem::copy(shipped, dir / "content", std::filesystem::copy_options::recursive);
    auto table = nlohmann::ordered_json::parse(eng::files::readText(shipped / "audio.json").value());
    table["clips"]["Sound/blast"]["sound"]["wave"] = "triangle";
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before the runner reads it.
    std::ofstream(dir / "content/audio.json") << table.dump();
    for (const std::string& command : {std::string("check-content"), "render-sounds --out " + (dir / "wav").string()}) {
        const SimResult r = runSim(command + " --content " + (dir / "content").string(), dir);
        EXPECT_EQ(r.status, 2) << command;
        // The place is given as a JSON pointer, in which a slash inside a key is written ~1, so
        // the key Sound/blast appears as Sound~1blast.
        EXPECT_NE(r.err.find("content/audio.json at /clips/Sound~1blast/sound/wave: unknown wave \"triangle\""),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

}  // namespace
