#pragma once
// Sound effects written as data: a wave under an envelope, a pitch that slides, wobbles and jumps,
// a low-pass and a high-pass filter that sweep, a square whose duty sweeps, and a repeat that
// starts the pitch over. Made once into 16-bit mono samples; the same description always makes
// the same bytes (the noise has its own seeded generator, apart from the game's random streams).
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

class ContentNode;

enum class Wave { Square, Saw, Sine, Noise };

struct SoundDescription {
    Wave wave = Wave::Square;
    double volume = 0.5;  // of full scale
    // Seconds: it rises over the attack, holds over the sustain (starting `punch` above full and
    // easing down to it) and fades out over the decay; silence after.
    double attack = 0, sustain = 0.1, punch = 0, decay = 0.2;
    double frequency = 440;     // Hz at the start
    double slide = 0;           // octaves per second
    double slideChange = 0;     // octaves per second, per second
    double vibratoDepth = 0;    // a fraction of the pitch
    double vibratoSpeed = 0;    // Hz
    double arpeggioChange = 1;  // the pitch is multiplied by this...
    double arpeggioTime = 0;    // ...so many seconds in (0: never)
    double lowPass = 0;         // cutoff in Hz (0: open)
    double lowPassSweep = 0;    // octaves per second
    double highPass = 0;        // cutoff in Hz (0: open)
    double highPassSweep = 0;   // octaves per second
    double duty = 0.5;          // of the square: the part of a period spent high
    double dutySweep = 0;       // per second
    double repeat = 0;          // seconds after which pitch, arpeggio and duty start over (0: never)
    uint32_t seed = 1;          // of the noise
};

constexpr int kSynthRate = 44100;
constexpr double kLongestDescribed = 60;  // seconds

// `seconds` of sound at kSynthRate (at most kLongestDescribed). A clip never clips: one whose peak would pass 0.97 of full
// scale is turned down as a whole.
std::vector<int16_t> synthesise(const SoundDescription& d, double seconds);

// Reads a description and checks it; `length` is the clip's, which the envelope must fit. An
// unknown key or wave, or a value out of its range, throws ContentError with the file and path.
SoundDescription readSoundDescription(const ContentNode& node, double length);

// The bytes of a 16-bit PCM WAV file holding mono samples.
std::string wavFile(const std::vector<int16_t>& samples, int rate);

}  // namespace eng
