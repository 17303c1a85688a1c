/*
 * PlayOrStop creates the player when first needed, matches its clip to the active scene and starts
 * or stops it by the sound setting. The per-frame update only swaps the clip of a player that is
 * already playing, so silence is left alone when the scene changes.
 */
#include "game/combat/GameBgmManager.h"

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "game/SceneIndex.h"
#include "game/run/VibrationManager.h"

// The operation carries the static function's name but runs the member on this instance.
GameBgmManager::GameBgmManager() { operations().add("PlayOrStopMusic", this, &GameBgmManager::PlayOrStop); }

void GameBgmManager::PlayOrStopMusic() {
    if (GameBgmManager* m = inst()) m->PlayOrStop();
}

const char* GameBgmManager::clipFor(int sceneIndex) {
    if (sceneIndex == SceneIndex::kLevel.index) return kClip;
    if (sceneIndex == SceneIndex::kBossStage.index || sceneIndex == SceneIndex::kAttackLevel.index) return kBossClip;
    // Any scene not named above gets the menu piece.
    return kMenuClip;
}

// The player outlives scenes: a new scene's piece takes over from the last one's start.
void GameBgmManager::update() {
    if (!player_ || !player_->isPlaying()) return;
    const std::string piece = clipFor(engine().scenes().activeIndex());
    // Without this check the music would restart from the beginning every frame.
    if (player_->clipPath() == piece) return;
    player_->stop();
    player_->setClip(piece);
    player_->play();
}

void GameBgmManager::PlayOrStop() {
    VibrationManager* vibration = VibrationManager::instance.get();
    // Without the manager the setting is unknown, so no player is made and one already playing is
    // left as it is.
    if (!vibration) {
        spdlog::info("VibrationManager.instance == null");
        return;
    }
    const bool soundOff = vibration->CheckSound();
    spdlog::info("soundOff =>{}", soundOff);
    if (!player_) {
        auto* source = object().addComponent<eng::AudioSource>();
        source->setVolume(kVolume);
        source->loop = true;
        player_ = source;
    }
    const std::string piece = clipFor(engine().scenes().activeIndex());
    if (player_->clipPath() != piece) {
        player_->stop();
        player_->setClip(piece);
    }
    if (soundOff) player_->stop();
    else if (!player_->isPlaying()) player_->play();
}
