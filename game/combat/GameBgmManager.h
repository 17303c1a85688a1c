#pragma once
// The background music: one looping player, made on first use, that plays or stops as the sound
// setting says, and plays the piece of the scene on screen: "bgm" in the run level, "bgm_boss" in
// the boss stage, "bgm_menu" in the menus and the base.
#include "engine/core/Ref.h"
#include "game/services/util/Singleton.h"

namespace eng {
class AudioSource;
}

class GameBgmManager : public PersistentSingleton<GameBgmManager> {
    ENG_COMPONENT(GameBgmManager)
public:
    static constexpr const char* kClip = "bgm";
    static constexpr const char* kBossClip = "bgm_boss";
    static constexpr const char* kMenuClip = "bgm_menu";
    static const char* clipFor(int sceneIndex);
    static constexpr float kVolume = 0.5f;

    GameBgmManager();
    // Called when the music should start and by the sound toggle.
    static void PlayOrStopMusic();
    void PlayOrStop();
    eng::AudioSource* player() const { return player_.get(); }
    void update() override;

private:
    eng::Ref<eng::AudioSource> player_;
};
