#pragma once
// A sound by its resource path under the content folder ("Sound/bombdrop"). Its length comes from
// the clip table (content/audio.json) or, failing that, from the header of the file
// (.wav, .ogg Vorbis). A clip whose length is not known plays silently. A clip without a file whose
// table entry describes its sound carries the samples made from it once a sound device asks for
// them (AudioSystem::makeSamples).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct AudioClip {
    std::string path;              // the resource path it was asked for
    std::filesystem::path file;    // empty when there is no such file
    double length = 0;             // seconds
    bool playable = false;         // the length is known
    std::vector<int16_t> samples;  // mono at kSynthRate; empty when a file plays or nothing is described
};

// Seconds of sound in a .wav or .ogg (Vorbis) file, read from its headers; nothing when the file
// is of another kind or malformed.
std::optional<double> soundFileLength(const std::filesystem::path& file);

}  // namespace eng
