/*
 * Reads a sound's description from content, computes its samples and packs samples into WAV bytes.
 * readSoundDescription checks the values against the clip's length; synthesise then builds each
 * sample in a fixed order: pitch, wave, filters, envelope. Phase, filter memory and the noise
 * generator carry over from one sample to the next, so samples must be made in sequence. The level
 * is settled only after the last sample, when the peak is known.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/audio/ContentChecks.h"
#include "engine/content/Content.h"

namespace eng {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPeak = 0.97;
constexpr int kNoiseSteps = 32;  // noise values a period: the noise's pitch is heard as its grain

// xorshift32: small, and the same numbers on every machine.
struct Noise {
    uint32_t state;
    // Shifts and xors can never leave a state of 0, so a seed of 0 is swapped for a fixed non-zero
    // one; otherwise the noise would be a constant.
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    double next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;  // -1..1
    }
};

// Softens a wave's jump from -1 to +1 at phase 0, so high notes do not alias into hiss.
double blep(double t, double dt) {
    // The correction acts only within one sample's step of the jump. After it, the value climbs
    // from -1 to 0; before it, from 0 to 1. Subtracted from a saw, this brings both sides to 0
    // where they meet.
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1;
    }
    if (t > 1 - dt) {
        const double x = (t - 1) / dt;
        return x * x + x + x + 1;
    }
    return 0;
}

// The gain of a one-pole filter at a cutoff.
double onePole(double cutoff) {
    // A sweep can carry the cutoff far out of range; the clamp keeps the gain between 0 and 1, so
    // the filter cannot run away. A cutoff of 1000 Hz gives about 0.13.
    const double c = std::clamp(cutoff, 1.0, kSynthRate * 0.49);
    return 1 - std::exp(-kTwoPi * c / kSynthRate);
}

// Each stage takes its own length off t before the next is tried, and the strict comparisons skip
// a stage of length 0 before it could be a divisor. With attack 0.1, sustain 0.2, punch 0.5 and
// decay 0.4, the level is 1.25 at 0.2 s and 0.5 at 0.5 s.
double envelope(const SoundDescription& d, double t) {
    if (t < d.attack) return t / d.attack;
    t -= d.attack;
    if (t < d.sustain) return 1 + d.punch * (1 - t / d.sustain);
    t -= d.sustain;
    if (t < d.decay) return 1 - t / d.decay;
    return 0;
}

}  // namespace

std::vector<int16_t> synthesise(const SoundDescription& d, double seconds) {
    const size_t n = static_cast<size_t>(std::clamp(seconds, 0.0, kLongestDescribed) * kSynthRate);
    const double envelopeSeconds = std::clamp(d.attack + d.sustain + d.decay, 0.0, kLongestDescribed);
    // Samples past the envelope are silent, so they are not computed and keep the zeros the buffer
    // starts with.
    const size_t sounding = std::min(n, static_cast<size_t>(std::ceil(envelopeSeconds * kSynthRate)));
    const double repeat = std::clamp(d.repeat, 0.0, kLongestDescribed);
    // A repeat shorter than one sample is raised to one, because 0 here means no repeat. A repeat
    // of 0.1 s is 4410 samples.
    const size_t repeatEvery = repeat > 0 ? std::max<size_t>(1, static_cast<size_t>(repeat * kSynthRate)) : 0;
    const double dtSeconds = 1.0 / kSynthRate;
    const double nyquistish = kSynthRate * 0.45;

    std::vector<double> out(n, 0.0);
    Noise noise(d.seed);
    double phase = 0, noiseValue = noise.next();
    int noiseStep = 0;
    double octaves = 0, slideRate = d.slide, duty = d.duty;
    size_t local = 0;  // samples since the last start-over
    double lp1 = 0, lp2 = 0, hpState = 0;
    for (size_t i = 0; i < sounding; ++i, ++local) {
        // Only pitch, duty and the arpeggio's clock start over. Phase, filters, vibrato and
        // envelope run on, so the wave is not cut at the restart and the sound still fades once.
        if (repeatEvery && local == repeatEvery) {
            local = 0;
            octaves = 0;
            slideRate = d.slide;
            duty = d.duty;
        }
        const double t = static_cast<double>(i) * dtSeconds;
        const double tl = static_cast<double>(local) * dtSeconds;

        slideRate += d.slideChange * dtSeconds;
        // The slide adds up in octaves and is applied as a power of two: -2 octaves a second takes
        // 440 Hz to 220 Hz after half a second. The clamp keeps that power within bounds.
        octaves = std::clamp(octaves + slideRate * dtSeconds, -12.0, 12.0);
        double f = d.frequency * std::exp2(octaves);
        if (d.arpeggioTime > 0 && tl >= d.arpeggioTime) f *= d.arpeggioChange;
        if (d.vibratoDepth > 0) f *= 1 + d.vibratoDepth * std::sin(kTwoPi * d.vibratoSpeed * t);
        // The ceiling is 19845 Hz, so a step is at most 0.45 of a period and the two zones blep
        // corrects around a jump cannot overlap.
        f = std::clamp(f, 1.0, nyquistish);
        const double step = f * dtSeconds;
        phase += step;
        if (phase >= 1) phase -= std::floor(phase);

        duty = std::clamp(duty + d.dutySweep * dtSeconds, 0.05, 0.95);
        double v = 0;
        switch (d.wave) {
            case Wave::Sine: v = std::sin(kTwoPi * phase); break;
            case Wave::Saw: v = 2 * phase - 1 - blep(phase, step); break;
            case Wave::Square: {
                // Centred, so a narrow duty adds no offset: the high and low parts balance.
                v = (phase < duty ? 1 : -1) - (2 * duty - 1);
                v += blep(phase, step);
                // The phase counted from the falling edge, wrapped into 0..1: with duty 0.25,
                // phase 0.2 becomes 0.95, just before the fall. That jump goes down, so its
                // correction has the opposite sign.
                double fall = phase - duty;
                if (fall < 0) fall += 1;
                v -= blep(fall, step);
                break;
            }
            case Wave::Noise: {
                // A new value is drawn when the phase enters another of the 32 slots: 440 Hz gives
                // 14080 values a second. Above about 1378 Hz a sample's step is wider than a slot,
                // so slots are skipped.
                const int s = static_cast<int>(phase * kNoiseSteps);
                if (s != noiseStep) {
                    noiseStep = s;
                    noiseValue = noise.next();
                }
                v = noiseValue;
                break;
            }
        }
        // Two equal one-pole stages in a row cut the highs more steeply than one would.
        if (d.lowPass > 0) {
            const double a = onePole(d.lowPass * std::exp2(d.lowPassSweep * t));
            lp1 += a * (v - lp1);
            lp2 += a * (lp1 - lp2);
            v = lp2;
        }
        if (d.highPass > 0) {
            const double a = onePole(d.highPass * std::exp2(d.highPassSweep * t));
            // hpState follows the slow part of the wave; taking it away leaves the fast part.
            hpState += a * (v - hpState);
            v -= hpState;
        }
        out[i] = v * envelope(d, t) * d.volume;
    }

    double peak = 0;
    for (const double v : out) peak = std::max(peak, std::fabs(v));
    // The gain only ever lowers: a peak of 1.94 is halved, while a quiet sound keeps its level.
    // The largest sample is then about 31784, which fits 16 bits.
    const double gain = peak > kPeak ? kPeak / peak : 1.0;
    std::vector<int16_t> samples(n);
    for (size_t i = 0; i < n; ++i) samples[i] = static_cast<int16_t>(std::lround(out[i] * gain * 32767));
    return samples;
}

using audio_content::number;
using audio_content::onlyKeys;
using audio_content::within;

SoundDescription readSoundDescription(const ContentNode& node, double length) {
    onlyKeys(node, {"wave", "volume", "envelope", "frequency", "slide", "slideChange", "vibrato", "arpeggio", "lowPass",
                    "highPass", "duty", "dutySweep", "repeat", "seed"});
    // Sound effects are short; a long one would only cost the window memory at start.
    if (length > kLongestDescribed)
        node.fail("a described sound lasts at most " + number(kLongestDescribed) + " s, the clip " + number(length) + " s");
    SoundDescription d;
    const ContentNode wave = node["wave"];
    const std::string w = wave.asString();
    if (w == "square") d.wave = Wave::Square;
    else if (w == "saw") d.wave = Wave::Saw;
    else if (w == "sine") d.wave = Wave::Sine;
    else if (w == "noise") d.wave = Wave::Noise;
    else wave.fail("unknown wave \"" + w + "\" (square, saw, sine or noise)");

    d.volume = within(node, "volume", d.volume, 0, 1);
    d.frequency = within(node, "frequency", d.frequency, 20, 8000);
    d.slide = within(node, "slide", d.slide, -20, 20);
    d.slideChange = within(node, "slideChange", d.slideChange, -100, 100);
    d.duty = within(node, "duty", d.duty, 0.05, 0.95);
    d.dutySweep = within(node, "dutySweep", d.dutySweep, -10, 10);
    d.repeat = within(node, "repeat", d.repeat, 0, length);
    if (node.has("seed")) {
        const int seed = node["seed"].asInt();
        if (seed < 0) node["seed"].fail("must be 0 or above, is " + std::to_string(seed));
        d.seed = static_cast<uint32_t>(seed);
    }

    // Once an envelope is given, a missing attack or sustain counts as 0, not as the struct's
    // default. In a 1 s clip, attack 0.1 and sustain 0.3 leave a decay of 0.6.
    if (node.has("envelope")) {
        const ContentNode e = node["envelope"];
        onlyKeys(e, {"attack", "sustain", "punch", "decay"});
        d.attack = within(e, "attack", 0, 0, length);
        d.sustain = within(e, "sustain", 0, 0, length);
        d.punch = within(e, "punch", 0, 0, 1);
        // Without a decay the sound fades over whatever the clip has left.
        d.decay = within(e, "decay", std::max(0.0, length - d.attack - d.sustain), 0, length);
        const double total = d.attack + d.sustain + d.decay;
        // The slack lets a decay worked out by subtraction pass when the sum rounds slightly above
        // the length.
        if (total > length + 1e-6)
            e.fail("attack, sustain and decay last " + number(total) + " s, longer than the clip's " + number(length) + " s");
    } else {
        // The struct's own defaults last 0.3 s and could outrun a shorter clip, so the whole clip
        // becomes one fade.
        d.attack = 0;
        d.sustain = 0;
        d.decay = length;
    }
    if (node.has("vibrato")) {
        const ContentNode v = node["vibrato"];
        onlyKeys(v, {"depth", "speed"});
        d.vibratoDepth = within(v, "depth", 0, 0, 1);
        d.vibratoSpeed = within(v, "speed", 0, 0, 100);
    }
    if (node.has("arpeggio")) {
        const ContentNode a = node["arpeggio"];
        onlyKeys(a, {"change", "time"});
        d.arpeggioChange = within(a, "change", 1, 0.1, 10);
        d.arpeggioTime = within(a, "time", 0, 0, length);
    }
    if (node.has("lowPass")) {
        const ContentNode f = node["lowPass"];
        onlyKeys(f, {"cutoff", "sweep"});
        (void)f["cutoff"];  // a filter needs its cutoff
        d.lowPass = within(f, "cutoff", 0, 20, 22050);
        d.lowPassSweep = within(f, "sweep", 0, -20, 20);
    }
    if (node.has("highPass")) {
        const ContentNode f = node["highPass"];
        onlyKeys(f, {"cutoff", "sweep"});
        (void)f["cutoff"];
        d.highPass = within(f, "cutoff", 0, 20, 22050);
        d.highPassSweep = within(f, "sweep", 0, -20, 20);
    }
    return d;
}

namespace {
// Bytes are split off by shifting, low byte first as WAV wants, so the result does not depend on
// the machine's byte order.
void put16(std::string& s, uint32_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
}
void put32(std::string& s, uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}
}  // namespace

std::string wavFile(const std::vector<int16_t>& samples, int rate) {
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    const auto r = static_cast<uint32_t>(std::max(rate, 1));
    std::string s;
    s.reserve(44 + bytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: the 44-byte header less 8, plus the samples.
    put32(s, 36 + bytes);
    s += "WAVEfmt ";
    put32(s, 16);
    put16(s, 1);  // PCM
    put16(s, 1);  // mono
    put32(s, r);
    // Bytes a second, then bytes a frame, then bits a sample: at 44100 these are 88200, 2 and 16.
    put32(s, r * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, bytes);
    for (const int16_t v : samples) put16(s, static_cast<uint16_t>(v));
    return s;
}

}  // namespace eng
