/*
 * Plays the blast sound and shakes the camera, each on its own, so a missing manager silences only
 * its part.
 */
#include "game/run/Explosionshake.h"

#include "engine/core/Transform.h"
#include "game/combat/AudioManager.h"
#include "game/run/gamemanager.h"

void Explosionshake::start() {
    if (AudioManager* aM = AudioManager::instance.get()) aM->Play("Basemissile");
    if (gamemanager* gM = gamemanager::Instance.get()) gM->Shake(transform().position());
}
