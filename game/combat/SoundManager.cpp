/*
 * Plays sounds by path, creating a child object with an audio source the first time a path is
 * asked for and reusing it through soundDict afterwards. The play methods go through entry to get
 * the source, and the looping and resuming ones then share resumeOrStart, while the stop methods
 * only look a path up and create nothing. Volumes are kept per kind, music or sound, so switching
 * one kind leaves the other as it was.
 */
#include "game/combat/SoundManager.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

SoundManager::SoundManager() {
    auto& ops = operations();
    ENG_OP(ops, PlayBgm);
    ENG_OP(ops, StopBgm);
    ENG_OP(ops, PlayMusic);
    ENG_OP(ops, StopMusic);
    ENG_OP(ops, PlaySound);
    ENG_OP(ops, PlaySoundContinue);
    ENG_OP(ops, PlaySoundLoop);
    ENG_OP(ops, StopSoundLoop);
    ENG_OP(ops, SetMusic);
    ENG_OP(ops, SetSound);
}

// With no listener in the scene, one is added to this object; with several, the first found stays
// and the rest are destroyed.
void SoundManager::update() {
    std::vector<eng::AudioListener*> listeners = engine().findComponents<eng::AudioListener>();
    if (listeners.empty()) {
        object().addComponent<eng::AudioListener>();
        return;
    }
    for (size_t i = 1; i < listeners.size(); ++i) engine().destroyComponent(*listeners[i]);
}

// A path whose source has been destroyed is built anew. The kind is fixed when the entry is made,
// so a path first played as a sound keeps following the sound volume even if PlayMusic is called
// later. The returned reference survives later insertions, as std::map does not move its elements.
SoundManager::SoundInfo& SoundManager::entry(const std::string& path, bool isMusic) {
    auto it = soundDict.find(path);
    if (it != soundDict.end() && it->second.source) return it->second;
    eng::SceneObject* o = engine().createObject(path, &object());
    auto* source = o->addComponent<eng::AudioSource>();
    source->setClip("Sound/" + path);
    source->setVolume(isMusic ? musicVolume : soundVolume);
    SoundInfo& info = soundDict[path];
    info = SoundInfo{path, isMusic, source, {}};
    return info;
}

// A paused source continues from where it stood, and one already playing is left running, so
// repeated calls do not restart it.
void SoundManager::resumeOrStart(SoundInfo& info, bool loop) {
    eng::AudioSource& s = *info.source;
    s.loop = loop;
    if (s.isPaused()) s.unPause();
    else if (!s.isPlaying()) s.play();
}

// Only a different path stops the current music; asking for the same one again lets it play on.
void SoundManager::PlayBgm(std::string path) {
    if (!currBgm.empty() && currBgm != path) StopMusic(currBgm);
    currBgm = path;
    resumeOrStart(entry(path, true), true);
}

void SoundManager::StopBgm() {
    if (!currBgm.empty()) StopMusic(currBgm);
}

void SoundManager::PlayMusic(std::string path) { resumeOrStart(entry(path, true), true); }

void SoundManager::StopMusic(std::string path) {
    auto it = soundDict.find(path);
    if (it != soundDict.end() && it->second.source) it->second.source->stop();
}

// Calls play directly, without the check for a running source that PlaySoundContinue makes.
void SoundManager::PlaySound(std::string path) {
    SoundInfo& info = entry(path, false);
    info.source->loop = false;
    info.source->play();
}

void SoundManager::PlaySoundContinue(std::string path) { resumeOrStart(entry(path, false), false); }

void SoundManager::PlaySoundLoop(std::string path) { resumeOrStart(entry(path, false), true); }

void SoundManager::StopSoundLoop(std::string path) {
    auto it = soundDict.find(path);
    if (it == soundDict.end()) return;
    // The pending stop is dropped too; otherwise it could cut off a loop started again shortly
    // afterwards.
    engine().scheduler().removeTimer(it->second.delayedStop);
    it->second.delayedStop = {};
    if (it->second.source) it->second.source->stop();
}

// Each call replaces the pending stop with a new one, so calling this more often than every 0.2 s
// keeps the loop going, and it ends 0.2 s after the last call.
void SoundManager::PlaySoundLoopStop(std::string path, float /*seconds*/) {
    SoundInfo& info = entry(path, false);
    resumeOrStart(info, true);
    engine().scheduler().removeTimer(info.delayedStop);
    eng::Ref<SoundManager> self = this;
    // The timer may outlive the manager or the entry, so it holds a checked reference and looks
    // the path up again instead of keeping a reference to info.
    info.delayedStop = engine().scheduler().addTimer(kLoopStopSeconds, 1, true, [self, path] {
        if (!self) return;
        auto it = self->soundDict.find(path);
        if (it == self->soundDict.end()) return;
        it->second.delayedStop = {};
        if (it->second.source) it->second.source->stop();
    });
}

// Switching off sets the volume to zero and lets sources run on silently. Entries made later pick
// up the stored volume in entry.
void SoundManager::SetMusic(bool isOn) {
    musicVolume = isOn ? 1.0f : 0.0f;
    for (auto& [path, info] : soundDict)
        if (info.isMusic && info.source) info.source->setVolume(musicVolume);
}

void SoundManager::SetSound(bool isOn) {
    soundVolume = isOn ? 1.0f : 0.0f;
    for (auto& [path, info] : soundDict)
        if (!info.isMusic && info.source) info.source->setVolume(soundVolume);
}
