#include "game/combat/AudioManager.h"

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
