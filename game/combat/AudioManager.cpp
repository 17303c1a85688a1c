#include "game/combat/AudioManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"

eng::Ref<AudioManager> AudioManager::instance;

AudioManager::AudioManager() {
    operations().add("Play", this, &AudioManager::Play);
    operations().add("Pause", this, &AudioManager::Pause);
}

void AudioManager::onCreate() {
    if (!eng::claimInstance(instance, this)) return;
    object().keepAcrossLoads();
}

eng::AudioSource& AudioManager::source(const std::string& sound) {
    auto it = sources_.find(sound);
    if (it != sources_.end() && it->second) return *it->second;
    eng::SceneObject* o = engine().createObject(sound, &object());
    auto* s = o->addComponent<eng::AudioSource>();
    s->setClip("Sound/" + sound);
    sources_[sound] = s;
    return *s;
}

void AudioManager::Play(std::string sound) { source(sound).play(); }

void AudioManager::Pause(std::string sound) {
    auto it = sources_.find(sound);
    if (it != sources_.end() && it->second) it->second->stop();
}

eng::AudioSource& AudioManager::gunSource(const std::string& sound, int SoundNo, bool isExplode) {
    eng::AudioSource& s = source(sound);
    const std::vector<std::string>& clips = isExplode ? ExplodeSound : GunSound;
    if (clips.empty()) return s;
    if (SoundNo < 0 || static_cast<size_t>(SoundNo) >= clips.size()) {
        spdlog::error("gun {} has no {} clip ({} guns); using gun 0", SoundNo, isExplode ? "explosion" : "gun", clips.size());
        SoundNo = 0;
    }
    s.setClip(clips[static_cast<size_t>(SoundNo)]);
    return s;
}

void AudioManager::PlayBullet(const std::string& sound, int SoundNo, bool isExplode) {
    // Gun 2's clip runs on rather than restarting with every shot.
    if (SoundNo == 2 && source(sound).isPlaying()) return;
    gunSource(sound, SoundNo, isExplode).play();
}

void AudioManager::PauseBullet(const std::string& sound, int SoundNo, bool isExplode) {
    if (SoundNo == 2 && source(sound).isPlaying()) return;
    gunSource(sound, SoundNo, isExplode).pause();
}

void AudioManager::PlayPlaneBullet(const std::string& sound, int SoundNo) {
    eng::AudioSource& s = gunSource(sound, SoundNo, true);
    s.setVolume(0.3f);
    s.setPitch(1);
    s.play();
}

void AudioManager::PlayDie() {
    if (die.empty()) return;
    eng::AudioSource& s = source("die");
    s.setClip(die[static_cast<size_t>(engine().presentationRng().range(0, static_cast<int>(die.size())))]);
    s.play();
}
