#pragma once
// Sounds by name, from the authored table: each entry has a player of its own on this object and
// plays with a little random variation in volume and pitch. Gun and explosion sounds take their
// gun's clip; soldier deaths play a random clip on a player of their own. The one instance lives
// across scene loads.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/combat/Sound.h"

namespace eng {
class AudioSource;
}

class AudioManager : public eng::Component {
    ENG_COMPONENT(AudioManager)
public:
    static constexpr float kPlaneBulletVolume = 0.3f;

    AudioManager();
    static eng::Ref<AudioManager> instance;

    std::vector<Sound> sounds;
    std::vector<std::string> GunSound, ExplodeSound;  // clip per gun
    std::vector<std::string> die;                     // soldier death clips
    eng::Ref<eng::AudioSource> dieAudio;

    void Play(std::string sound);
    void Pause(std::string sound);
    void PlayBullet(const std::string& sound, int SoundNo, bool isExplode);
    void PauseBullet(const std::string& sound, int SoundNo, bool isExplode);
    void PlayPlaneBullet(const std::string& sound, int SoundNo);
    void PlayDie();
    // Once per level: stops "bombdrop".
    void PauseBombSound();
    void Mute(bool isMuted);
    // Silent while the stored sound setting is off.
    void AdsMute();

    // The entry of that name, or null (after the warning "Sound: <name> not found!").
    Sound* find(const std::string& name);
    bool writeState(nlohmann::ordered_json& out) const override;

protected:
    void onCreate() override;

private:
    void vary(Sound& s);
    bool chooseGunClip(Sound& s, int SoundNo, bool isExplode);
};
