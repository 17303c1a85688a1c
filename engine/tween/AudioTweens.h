#pragma once
// The volume of an audio source as a tween, keyed on the source's object and dying with the source.
#include "engine/tween/Tween.h"

namespace eng {

class AudioSource;

namespace tween {

TweenHandle volume(AudioSource& source, float end, double seconds, TweenOptions options = {});

}  // namespace tween

}  // namespace eng
