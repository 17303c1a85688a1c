/*
 * Hands out clips by resource path, makes samples for described clips and steps the sources. A
 * clip is put together on its first request from the table and the content folder, then cached and
 * not dropped again, so the pointers given out stay good as long as the system. The table is read
 * by whichever call needs it first, and makeSamples switches synthesis on for cached and later
 * clips alike.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/MusicRender.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/Recorder.h"
#include "engine/store/Files.h"

namespace eng {

namespace {
// In order of preference: the first extension with a file wins.
constexpr const char* kExtensions[] = {".wav", ".ogg", ".mp3"};
}

AudioSystem::AudioSystem(Engine& engine) : EngineModule(engine) {}
AudioSystem::~AudioSystem() = default;

void AudioSystem::loadTable() {
    if (tableLoaded_) return;
    // Set before the read, so there is one attempt only, whether or not a table exists.
    tableLoaded_ = true;
    Content* content = engine().content();
    if (!content || !content->exists(kClipTable)) return;
    const ContentNode clips = content->load(kClipTable)["clips"];
    for (const std::string& path : clips.keys()) {
        const ContentNode entry = clips[path];
        const float length = entry["length"].asFloat();
        if (length <= 0) entry["length"].fail("a clip's length must be above 0");
        Entry& e = table_[path];
        e.length = length;
        if (entry.has("sound") && entry.has("music")) entry.fail("a clip has a \"sound\" or a \"music\", not both");
        if (entry.has("sound")) e.sound = readSoundDescription(entry["sound"], length);
        if (entry.has("music")) e.music = readMusicScore(entry["music"], length);
        // table_ sorts by path, so the table's own order is kept here.
        order_.push_back(path);
    }
}

std::vector<std::string> AudioSystem::tablePaths() {
    loadTable();
    return order_;
}

const AudioClip* AudioSystem::clip(const std::string& path) {
    if (path.empty()) return nullptr;
    if (auto it = clips_.find(path); it != clips_.end()) return it->second.get();
    loadTable();

    auto clip = std::make_unique<AudioClip>();
    clip->path = path;
    if (Content* content = engine().content()) {
        const std::filesystem::path base = content->root() / path;
        // Only files inside the content folder are resources.
        if (files::isInside(content->root(), base)) {
            for (const char* ext : kExtensions) {
                std::filesystem::path candidate = base;
                // Appended rather than replaced, so a dot within the resource name survives.
                candidate += ext;
                if (files::exists(candidate)) {
                    clip->file = candidate;
                    break;
                }
            }
        }
    }
    // The table's length overrides the file's. An .mp3 needs an entry, since soundFileLength reads
    // only .wav and .ogg; without one its length is 0 and it is not playable.
    if (auto it = table_.find(path); it != table_.end()) {
        clip->length = it->second.length;
    } else if (!clip->file.empty()) {
        clip->length = soundFileLength(clip->file).value_or(0);
    }
    clip->playable = clip->length > 0;
    if (clip->file.empty() && !clip->playable) spdlog::warn("sound {} not found; it plays silently", path);
    else if (!clip->playable) spdlog::warn("sound {}: length unknown (add it to {}); it plays silently", path, kClipTable);
    if (makeSamples_) synthesiseFor(*clip);
    // Clips that cannot play are cached too, which is what limits their warning to one.
    return clips_.emplace(path, std::move(clip)).first->second.get();
}

void AudioSystem::synthesiseFor(AudioClip& clip) {
    auto it = table_.find(clip.path);
    // A shipped file wins over the description.
    if (it == table_.end() || !clip.file.empty() || !clip.samples.empty()) return;
    if (it->second.sound) clip.samples = synthesise(*it->second.sound, it->second.length);
    if (!it->second.music) return;
    // The renderer is made for the first piece and then kept. noSoundFont_ remembers a failure, so
    // later pieces neither search nor warn again.
    if (!music_ && !noSoundFont_) {
        if (const auto font = findSoundFont()) music_ = std::make_unique<MusicRenderer>(*font);
        else spdlog::warn("music: no General MIDI soundfont (fluid-soundfont-gm, or SKYSWARM_SOUNDFONT); the music is silent");
        noSoundFont_ = !music_ || !music_->ready();
    }
    if (music_ && music_->ready()) clip.samples = music_->render(*it->second.music);
    // Silence rather than the made-up loop of a clip with no description.
    if (clip.samples.empty()) clip.samples.assign(static_cast<size_t>(it->second.length * kSynthRate), 0);
}

void AudioSystem::makeSamples() {
    if (makeSamples_) return;
    makeSamples_ = true;
    loadTable();
    // Clips asked for earlier get their samples here; the loop below creates the rest of the
    // table's, and clip() fills those because makeSamples_ is already true.
    for (auto& [path, clip] : clips_) synthesiseFor(*clip);
    for (const std::string& path : order_) clip(path);
}

void AudioSystem::setListenerVolume(float volume) {
    volume = std::clamp(volume, 0.0f, 1.0f);
    // Compared after clamping: 1.5 on top of 1 changes and records nothing.
    if (volume == listenerVolume_) return;
    listenerVolume_ = volume;
    record(engine(), "listener.volume", "", {{"volume", volume}});
}

void AudioSystem::remove(AudioSource* s) { std::erase(sources_, s); }

void AudioSystem::present() {
    const Time& t = engine().time();
    // By index, because a source added during advance could reallocate the vector and invalidate
    // iterators.
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i]->isActiveAndEnabled()) sources_[i]->advance(t.unscaledDeltaTime, t.deltaTime);
}

}  // namespace eng
