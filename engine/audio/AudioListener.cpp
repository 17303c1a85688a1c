/*
 * Both calls go straight to the engine's audio system, so all listeners of one engine share a
 * single volume.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace eng {

float AudioListener::volume(Engine& engine) { return engine.module<AudioSystem>().listenerVolume(); }
void AudioListener::setVolume(Engine& engine, float volume) { engine.module<AudioSystem>().setListenerVolume(volume); }

}  // namespace eng
