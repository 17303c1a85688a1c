#pragma once
// Where the game hears from; a scene keeps one. The global volume belongs to the listener, as the
// game's mute switches expect, and lives in the audio system so it outlasts scene loads.
#include "engine/core/Component.h"

namespace eng {

class AudioListener : public Component {
    ENG_COMPONENT(AudioListener)
public:
    static float volume(Engine& engine);
    static void setVolume(Engine& engine, float volume);  // 0..1, recorded as "listener.volume"
};

}  // namespace eng
