/*
 * Builds one audio source from the authored entry on creation, then start applies Enabled to it.
 * Later calls go through the same play-or-stop method.
 */
#include "game/combat/MusicManager.h"

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

eng::Ref<MusicManager> MusicManager::Instance;

MusicManager::MusicManager() {
    ENG_OP(operations(), PlayOrStopMusic);
    ENG_OP(operations(), MusicEnabled);
}

void MusicManager::onCreate() {
    Instance = this;
    auto* source = object().addComponent<eng::AudioSource>();
    source->setClip(music.clip);
    source->setVolume(music.volume);
    source->setPitch(music.pitch);
    source->loop = music.loop;
    music.source = source;
}

void MusicManager::start() { PlayOrStopMusic(Enabled); }

// Acts only on a change, so asking for music that already plays does not restart it. Enabled is
// left untouched here; MusicEnabled is the call that also records the choice.
void MusicManager::PlayOrStopMusic(bool play) {
    eng::AudioSource* s = music.source.get();
    if (!s) return;
    if (play && !s->isPlaying()) s->play();
    else if (!play && s->isPlaying()) s->stop();
}

void MusicManager::MusicEnabled(bool enabled) {
    Enabled = enabled;
    PlayOrStopMusic(enabled);
}

bool MusicManager::writeState(nlohmann::ordered_json& out) const {
    ENG_STATE(out, Enabled);
    out["playing"] = music.source && music.source->isPlaying();
    return true;
}
