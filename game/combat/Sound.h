#pragma once
// One entry of the authored sound table (content/sounds.json), and the table with the per-gun,
// explosion and death clips. Loading checks it: a missing file or a wrong type stops the game
// before it starts, rather than a sound failing in play.
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
class Content;
}  // namespace eng

struct Sound {
    std::string name;
    std::string clip;
    float volume = 0.75f;
    float volumeVariance = 0.1f;
    float pitch = 1;
    float pitchVariance = 0.1f;
    bool loop = false;
    std::string mixerGroup;  // authored, not used
    eng::Ref<eng::AudioSource> source;
};

struct SoundTable {
    static constexpr const char* kFile = "sounds.json";

    std::vector<Sound> sounds;
    std::vector<std::string> GunSound, ExplodeSound, die;
    std::string bgm = "bgm";

    // Throws eng::ContentError on a malformed table.
    static SoundTable load(eng::Content& content);
};
