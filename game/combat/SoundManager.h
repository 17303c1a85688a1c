#pragma once
// The framework's sound player by path: each path gets a child player of the resource
// "Sound/<path>", music at the music volume, sounds at the sound volume. It also keeps exactly one
// audio listener in the scene.
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"
#include "game/services/util/Singleton.h"

namespace eng {
class AudioSource;
}

class SoundManager : public PersistentSingleton<SoundManager> {
    ENG_COMPONENT(SoundManager)
public:
    struct SoundInfo {
        std::string path;
        bool isMusic = false;
        eng::Ref<eng::AudioSource> source;
        eng::TimerHandle delayedStop;
    };
    static constexpr double kLoopStopSeconds = 0.2;  // real time after the last call

    SoundManager();

    float musicVolume = 1;
    float soundVolume = 1;
    std::string currBgm;
    std::map<std::string, SoundInfo> soundDict;

    void PlayBgm(std::string path);
    void StopBgm();
    void PlayMusic(std::string path);
    void StopMusic(std::string path);
    void PlaySound(std::string path);
    void PlaySoundContinue(std::string path);
    void PlaySoundLoop(std::string path);
    void StopSoundLoop(std::string path);
    void PlaySoundLoopStop(std::string path, float seconds);
    void SetMusic(bool isOn);
    void SetSound(bool isOn);

protected:
    void update() override;

private:
    SoundInfo& entry(const std::string& path, bool isMusic);
    void resumeOrStart(SoundInfo& info, bool loop);
};
