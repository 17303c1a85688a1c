#pragma once
// The background music: one looping player of the resource "bgm", made on first use, that plays
// or stops as the sound setting says.
#include "engine/core/Ref.h"
#include "game/services/util/Singleton.h"

namespace eng {
class AudioSource;
}

class GameBgmManager : public PersistentSingleton<GameBgmManager> {
    ENG_COMPONENT(GameBgmManager)
public:
    static constexpr const char* kClip = "bgm";
    static constexpr float kVolume = 0.5f;

    GameBgmManager();
    // Called when the music should start and by the sound toggle.
    static void PlayOrStopMusic();
    void PlayOrStop();
    eng::AudioSource* player() const { return player_.get(); }

private:
    eng::Ref<eng::AudioSource> player_;
};
