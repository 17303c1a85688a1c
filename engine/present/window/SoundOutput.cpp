/*
 * Turns the audio system's events into SDL_mixer playback. An event reaches handle, which asks
 * chunkFor for the clip's sound, made once and cached by path and pitch, and starts, halts or
 * holds a mixer channel. The map from source to channel links the events to update, which follows
 * volumes and drops finished entries each frame. If the device does not open, no handler is
 * registered and the public calls return at once.
 */
#include "engine/present/window/SoundOutput.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <spdlog/spdlog.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PitchShift.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Engine.h"

namespace eng {

namespace {
constexpr int kChannels = 32;
constexpr double kLongestMadeUp = 4;  // seconds: a long clip (music) is made up as a soft loop of this length

// A plain sound for a clip without a file: a pitch picked from the name, a quick attack and a fade.
std::vector<int16_t> makeUp(const std::string& path, double length, int rate) {
    const bool music = length > kLongestMadeUp;
    const double seconds = std::min(length, kLongestMadeUp);
    const size_t n = static_cast<size_t>(std::max(seconds, 0.02) * rate);
    // The hash picks one of 24 semitones from 220 Hz up: step 12 gives 440 Hz, step 23 about 831
    // Hz. The same path keeps its pitch throughout a run.
    const double base = 220.0 * std::pow(2.0, static_cast<double>(std::hash<std::string>{}(path) % 24) / 12.0);
    std::vector<int16_t> samples(n * 2);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v;
        if (music) {  // four soft notes of a chord, one after another
            static constexpr double kSteps[] = {1.0, 1.25, 1.5, 1.25};
            // The whole part counts the notes and the fraction is the place within one. With 4
            // seconds, t = 1.5 gives 1.5: the second note, at 1.25 times the base, halfway
            // through. Each note swells over its first twentieth and sinks to 0.4 of its level,
            // which softens the joins.
            const double note = t / seconds * 4;
            const double f = base * kSteps[static_cast<size_t>(note) % 4];
            const double within = note - std::floor(note);
            v = 0.12 * std::sin(2 * M_PI * f * t) * std::min(1.0, within * 20) * (1 - within * 0.6);
        } else {
            const double fade = 1 - t / seconds;
            const double f = base * (1 + 0.5 * fade);  // falls a little, like a blip
            // The volume rises over the first 2.5 ms, since starting at full level would click,
            // then falls with the square of the fade.
            v = 0.35 * std::sin(2 * M_PI * f * t) * std::min(1.0, t * 400) * fade * fade;
        }
        samples[i * 2] = samples[i * 2 + 1] = static_cast<int16_t>(std::clamp(v, -1.0, 1.0) * 32000);
    }
    return samples;
}
// A clip's mono samples at the device's rate, on each of its channels.
std::vector<int16_t> forDevice(const std::vector<int16_t>& mono, int rate, int channels) {
    // The factor is the synth rate over the device rate: on a device running at twice the synth
    // rate it is 0.5, which stretches the clip to twice as many samples and so keeps its pitch and
    // length.
    const std::vector<int16_t> resampled =
        rate == kSynthRate ? mono : pitchShifted(mono, 1, static_cast<float>(kSynthRate) / static_cast<float>(rate));
    std::vector<int16_t> out;
    out.reserve(resampled.size() * static_cast<size_t>(channels));
    // Mixer samples are interleaved, so on two channels the samples a, b become a, a, b, b.
    for (const int16_t v : resampled) out.insert(out.end(), static_cast<size_t>(channels), v);
    return out;
}
}  // namespace

void SoundOutput::ChunkDeleter::operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }

SoundOutput::SoundOutput(Engine& engine) : engine_(engine) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || Mix_OpenAudio(rate_, AUDIO_S16SYS, 2, 1024) != 0) {
        spdlog::warn("no sound: {}", Mix_GetError());
        return;
    }
    // The device may grant another rate or channel count than asked for, such as 48000 instead of
    // 44100. Samples are prepared for what was granted, so this must come before any chunk is
    // made.
    int frequency = rate_, channels = 2;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    rate_ = frequency;
    outputChannels_ = std::max(channels, 1);
    Mix_AllocateChannels(kChannels);
    open_ = true;
    engine.module<AudioSystem>().setOutput([this](const AudioEvent& e) { handle(e); });
    engine.module<AudioSystem>().makeSamples();
}

// The order matters. The handler holds this object's pointer, so it is detached first; then
// playback stops, and the chunks are freed while the mixer is still open and before the sample
// vectors they point into are destroyed.
SoundOutput::~SoundOutput() {
    if (!open_) return;
    if (AudioSystem* audio = engine_.findModule<AudioSystem>()) audio->setOutput(nullptr);
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
}

void SoundOutput::setPaused(bool paused) {
    if (!open_) return;
    if (!paused) {
        for (const int c : heldByPause_) Mix_Resume(c);
        heldByPause_.clear();
        return;
    }
    // Mix_Playing also counts paused channels, hence the second test: it leaves out channels the
    // game paused itself, and keeps a repeated pause from listing a channel twice.
    for (int c = 0; c < kChannels; ++c)
        if (Mix_Playing(c) && !Mix_Paused(c)) {
            Mix_Pause(c);
            heldByPause_.push_back(c);
        }
}

// Tries the file, then the synthesised samples, then a made-up sound. The result is stored even
// when it is null, so a clip that yields nothing is not tried, or warned about, again.
Mix_Chunk* SoundOutput::chunkFor(const AudioClip& clip) {
    if (auto it = chunks_.find(clip.path); it != chunks_.end()) return it->second.get();
    Mix_Chunk* chunk = nullptr;
    if (!clip.file.empty()) {
        chunk = Mix_LoadWAV(clip.file.string().c_str());
        if (!chunk) spdlog::warn("sound {}: {}; a made-up sound plays instead", clip.file.string(), Mix_GetError());
    }
    if (!chunk && !clip.samples.empty()) {
        // Mix_QuickLoad_RAW keeps the pointer without copying, so the samples must live in made_
        // as long as the chunk does. Map entries do not move when others are added.
        auto& samples = made_[clip.path] = forDevice(clip.samples, rate_, outputChannels_);
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * 2));
    }
    if (!chunk && clip.playable) {
        auto& samples = made_[clip.path] = makeUp(clip.path, clip.length, rate_);
        chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * 2));
    }
    chunks_[clip.path].reset(chunk);
    return chunk;
}

Mix_Chunk* SoundOutput::chunkFor(const AudioClip& clip, float pitch) {
    Mix_Chunk* plain = chunkFor(clip);
    // Pitches a hundredth apart sound the same; each one heard is made once and kept.
    const int hundredths = static_cast<int>(std::lround(std::clamp(pitch, kLowestPitch, kHighestPitch) * 100));
    // A pitch of 1.004 rounds to 100 and shares the plain chunk; 1.254 rounds to 125 and is kept
    // under the path followed by "@125".
    if (!plain || hundredths == 100) return plain;
    const std::string key = clip.path + "@" + std::to_string(hundredths);
    if (auto it = chunks_.find(key); it != chunks_.end()) return it->second.get();
    // The shift starts from the plain chunk's buffer, already at the device's rate, so it works
    // alike for files and generated sounds. alen counts bytes, hence the division.
    const std::span<const int16_t> samples(reinterpret_cast<const int16_t*>(plain->abuf), plain->alen / sizeof(int16_t));
    auto& shifted = made_[key] = pitchShifted(samples, outputChannels_, static_cast<float>(hundredths) / 100.0f);
    Mix_Chunk* chunk =
        Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(shifted.data()), static_cast<Uint32>(shifted.size() * sizeof(int16_t)));
    chunks_[key].reset(chunk);
    return chunk ? chunk : plain;
}

int SoundOutput::playing(const AudioSource* source) const {
    auto it = channels_.find(source);
    return it == channels_.end() ? -1 : it->second;
}

void SoundOutput::handle(const AudioEvent& e) {
    if (!e.clip || !e.source) return;
    const int channel = playing(e.source);
    switch (e.kind) {
        case AudioEvent::Kind::Play: {
            if (channel >= 0) Mix_HaltChannel(channel);
            // Erased before the early returns below, so a play that fails does not leave the
            // source tied to its halted channel.
            channels_.erase(e.source);
            Mix_Chunk* chunk = chunkFor(*e.clip, e.source->pitch());
            if (!chunk) return;
            // -1 asks for the first free channel. When all 32 are busy the call fails and the
            // sound is dropped.
            const int c = Mix_PlayChannel(-1, chunk, e.source->loop ? -1 : 0);
            if (c < 0) return;
            Mix_Volume(c, static_cast<int>(e.source->effectiveVolume() * MIX_MAX_VOLUME));
            channels_[e.source] = c;
            return;
        }
        // A one-shot is not entered in channels_, so it can overlap the source's main sound, a
        // later stop does not reach it, and its volume stays as set here: 0.5 for the source times
        // 0.5 for the event gives 32 of 128.
        case AudioEvent::Kind::OneShot: {
            Mix_Chunk* chunk = chunkFor(*e.clip, e.source->pitch());
            if (!chunk) return;
            const int c = Mix_PlayChannel(-1, chunk, 0);
            if (c >= 0)
                Mix_Volume(c, static_cast<int>(std::clamp(e.source->effectiveVolume() * e.volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
            return;
        }
        case AudioEvent::Kind::Stop:
            if (channel >= 0) Mix_HaltChannel(channel);
            channels_.erase(e.source);
            return;
        case AudioEvent::Kind::Pause:
            if (channel >= 0) Mix_Pause(channel);
            return;
        case AudioEvent::Kind::Resume:
            if (channel >= 0) Mix_Resume(channel);
            return;
    }
}

void SoundOutput::update() {
    if (!open_) return;
    const auto& sources = engine_.module<AudioSystem>().sources();
    for (auto it = channels_.begin(); it != channels_.end();) {
        const AudioSource* s = it->first;
        // A source may have been destroyed since its entry was made, so its address is only
        // compared until it is found in the live list.
        const bool alive = std::find(sources.begin(), sources.end(), s) != sources.end();
        // A finished channel's entry must go, because the mixer can give that channel to another
        // sound, whose volume this source would then change. A dead source's channel is halted
        // too, as it may be looping.
        if (!alive || (!Mix_Playing(it->second) && !Mix_Paused(it->second))) {
            if (!alive) Mix_HaltChannel(it->second);
            it = channels_.erase(it);
            continue;
        }
        Mix_Volume(it->second, static_cast<int>(std::clamp(s->effectiveVolume(), 0.0f, 1.0f) * MIX_MAX_VOLUME));
        ++it;
    }
}

}  // namespace eng
