/*
 * Playback goes by name: a call looks up its entry with find(), may swap in a gun's clip, sets
 * volume and pitch, and then drives that entry's own player. onCreate() must have run first, since
 * it fills the table and creates the players, and an entry without a player counts as not found.
 * Muting leaves the players alone and sets the listener's volume instead.
 */
#include "game/combat/AudioManager.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SingleInstance.h"
#include "engine/store/Prefs.h"
#include "game/economy/PrefKeys.h"
#include "game/run/gamemanager.h"

eng::Ref<AudioManager> AudioManager::instance;

AudioManager::AudioManager() {
    auto& ops = operations();
    ENG_OP(ops, Play);
    ENG_OP(ops, Pause);
    ENG_OP(ops, PlayDie);
    ENG_OP(ops, PauseBombSound);
    ENG_OP(ops, Mute);
    ENG_OP(ops, AdsMute);
}

void AudioManager::onCreate() {
    // A second manager, such as one in a newly loaded scene, removes its own object and must
    // return at once, before it can replace the instance or create players.
    if (instance && instance.get() != this) {
        engine().destroyNow(object());
        return;
    }
    instance = this;
    object().keepAcrossLoads();
    // The table is read only when no sounds were set beforehand. The clip lists are then filled
    // one by one, so a list that already has entries keeps them.
    if (eng::Content* content = engine().content(); content && sounds.empty()) {
        SoundTable table = SoundTable::load(*content);
        sounds = std::move(table.sounds);
        if (GunSound.empty()) GunSound = std::move(table.GunSound);
        if (ExplodeSound.empty()) ExplodeSound = std::move(table.ExplodeSound);
        if (die.empty()) die = std::move(table.die);
    }
    // A player each, on a child named after the entry, so what plays reads by name.
    for (Sound& s : sounds) {
        auto* source = engine().createObject(s.name, &object())->addComponent<eng::AudioSource>();
        source->setClip(s.clip);
        source->loop = s.loop;
        s.source = source;
    }
    dieAudio = engine().createObject("dieAudio", &object())->addComponent<eng::AudioSource>();
}

// The first entry with the name wins, so a later duplicate is never reached.
Sound* AudioManager::find(const std::string& name) {
    for (Sound& s : sounds)
        if (s.name == name && s.source) return &s;
    spdlog::warn("Sound: {} not found!", name);
    return nullptr;
}

// Both values are worked out from the entry's authored figures, so the variation does not build up
// over repeated plays. A volume of 0.8 with a variance of 0.2 gives a factor of 0.9 to 1.1, that
// is 0.72 to 0.88.
void AudioManager::vary(Sound& s) {
    eng::Rng& rng = engine().presentationRng();
    const float v = s.volume * (1 + rng.range(-s.volumeVariance / 2, s.volumeVariance / 2));
    const float p = s.pitch * (1 + rng.range(-s.pitchVariance / 2, s.pitchVariance / 2));
    s.source->setVolume(v);
    s.source->setPitch(p);
}

void AudioManager::Play(std::string sound) {
    Sound* s = find(sound);
    if (!s) return;
    vary(*s);
    s->source->play();
}

void AudioManager::Pause(std::string sound) {
    Sound* s = find(sound);
    if (!s) return;
    vary(*s);
    s->source->stop();
}

// With an empty list the player keeps its present clip. A number outside the list falls back to
// clip 0: with 3 clips, gun 3 logs an error and uses the first. SoundNo is a copy, so the callers'
// own test for gun 2 still sees the number they were given.
bool AudioManager::chooseGunClip(Sound& s, int SoundNo, bool isExplode) {
    const std::vector<std::string>& clips = isExplode ? ExplodeSound : GunSound;
    if (clips.empty()) return false;
    if (SoundNo < 0 || static_cast<size_t>(SoundNo) >= clips.size()) {
        spdlog::error("gun {} has no {} clip ({} guns); using gun 0", SoundNo, isExplode ? "explosion" : "gun", clips.size());
        SoundNo = 0;
    }
    s.source->setClip(clips[static_cast<size_t>(SoundNo)]);
    return true;
}

void AudioManager::PlayBullet(const std::string& sound, int SoundNo, bool isExplode) {
    Sound* s = find(sound);
    if (!s) return;
    chooseGunClip(*s, SoundNo, isExplode);
    // Gun 2's clip runs on rather than restarting with every shot.
    if (SoundNo == 2 && s->source->isPlaying()) return;
    vary(*s);
    s->source->play();
}

void AudioManager::PauseBullet(const std::string& sound, int SoundNo, bool isExplode) {
    Sound* s = find(sound);
    if (!s) return;
    chooseGunClip(*s, SoundNo, isExplode);
    if (SoundNo == 2 && s->source->isPlaying()) return;
    vary(*s);
    s->source->pause();
}

void AudioManager::PlayPlaneBullet(const std::string& sound, int SoundNo) {
    Sound* s = find(sound);
    if (!s) return;
    // The clip comes from the explosion list. Volume and pitch are fixed here instead of going
    // through vary(), so the entry's authored figures play no part.
    chooseGunClip(*s, SoundNo, true);
    s->source->setVolume(kPlaneBulletVolume);
    s->source->setPitch(1);
    s->source->play();
}

void AudioManager::PlayDie() {
    if (die.empty() || !dieAudio) return;
    // The index needs a range that leaves out its upper end: 3 clips must give 0 to 2. All deaths
    // share this one player, so a new one takes it over from the last.
    dieAudio->setClip(die[static_cast<size_t>(engine().presentationRng().range(0, static_cast<int>(die.size())))]);
    dieAudio->play();
}

void AudioManager::PauseBombSound() {
    gamemanager* gM = gamemanager::Instance.get();
    // The flag lives on gamemanager, so it lasts as long as that object does. Without a
    // gamemanager nothing is remembered and each call stops the sound.
    if (gM && gM->pauseBombSound) return;
    if (gM) gM->pauseBombSound = true;
    Pause("bombdrop");
}

void AudioManager::Mute(bool isMuted) { eng::AudioListener::setVolume(engine(), isMuted ? 0.0f : 1.0f); }

void AudioManager::AdsMute() {
    const eng::Prefs* prefs = engine().prefs();
    // A stored value of 1 means sound is off. Without a preference store the listener is set to
    // full volume.
    Mute(prefs && PrefKeys::sound.read(*prefs) == 1);
}

bool AudioManager::writeState(nlohmann::ordered_json& out) const {
    out["sounds"] = sounds.size();
    out["listenerVolume"] = eng::AudioListener::volume(engine());
    return true;
}
