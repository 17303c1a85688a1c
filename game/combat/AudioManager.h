#pragma once
// Sounds by name. So far each name plays the clip "Sound/<name>" on a source of its own; gun and
// explosion sounds take their gun's clip when the per-gun lists have one. The authored sound table
// (volumes, pitch variation) comes with the audio settings.
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioSource;
}

class AudioManager : public eng::Component {
    ENG_COMPONENT(AudioManager)
public:
    AudioManager();
    static eng::Ref<AudioManager> instance;

    std::vector<std::string> GunSound, ExplodeSound;  // clip per gun
    std::vector<std::string> die;                     // soldier death clips

    void Play(std::string sound);
    void Pause(std::string sound);
    void PlayBullet(const std::string& sound, int SoundNo, bool isExplode);
    void PauseBullet(const std::string& sound, int SoundNo, bool isExplode);
    void PlayPlaneBullet(const std::string& sound, int SoundNo);
    void PlayDie();

protected:
    void onCreate() override;

private:
    eng::AudioSource& source(const std::string& sound);
    eng::AudioSource& gunSource(const std::string& sound, int SoundNo, bool isExplode);
    std::map<std::string, eng::Ref<eng::AudioSource>> sources_;
};
