/*
 * Starts or stops one looping music source to match the sound setting that VibrationManager
 * reports. PlayOrStopMusic forwards to the live instance, if there is one; PlayOrStop builds the
 * source on first use and keeps it.
 */
#include "game/combat/GameBgmManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/run/VibrationManager.h"

GameBgmManager::GameBgmManager() { operations().add("PlayOrStopMusic", this, &GameBgmManager::PlayOrStop); }

void GameBgmManager::PlayOrStopMusic() {
    if (GameBgmManager* m = inst()) m->PlayOrStop();
}

void GameBgmManager::PlayOrStop() {
    VibrationManager* vibration = VibrationManager::instance.get();
    if (!vibration) {
        spdlog::info("VibrationManager.instance == null");
        return;
    }
    const bool soundOff = vibration->CheckSound();
    spdlog::info("soundOff =>{}", soundOff);
    if (!player_) {
        auto* source = object().addComponent<eng::AudioSource>();
        source->setClip(kClip);
        source->setVolume(kVolume);
        source->loop = true;
        player_ = source;
    }
    // play() is reached only when the music is silent, so repeated calls leave a running track
    // alone.
    if (soundOff) player_->stop();
    else if (!player_->isPlaying()) player_->play();
}
