#pragma once
// The speakers, through SDL_mixer. The audio sources' calls arrive as events (play, one-shot,
// stop, pause, resume); each playing source holds one mixer channel whose volume follows the
// source's effective volume (its own times the listener's) every frame. A clip plays its file when
// the content ships one, else the samples synthesised from its description, else a short sound made
// up at first use with the clip's length, so every clip of the clip table is heard. A source's
// pitch plays the clip faster or slower (a copy made at first use of that pitch). Without an audio
// device the game stays silent and says so once.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct Mix_Chunk;

namespace eng {

class Engine;
struct AudioClip;
struct AudioEvent;
class AudioSource;

class SoundOutput {
public:
    explicit SoundOutput(Engine& engine);
    ~SoundOutput();
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    bool open() const { return open_; }
    // Each frame, after the engine's step: volumes follow the sources, finished channels are freed.
    void update();
    // The application pause: what plays holds still, and only that resumes (a source the game
    // paused itself stays paused).
    void setPaused(bool paused);

private:
    void handle(const AudioEvent& e);
    Mix_Chunk* chunkFor(const AudioClip& clip);
    Mix_Chunk* chunkFor(const AudioClip& clip, float pitch);  // played at that pitch
    int playing(const AudioSource* source) const;

    Engine& engine_;
    bool open_ = false;
    int rate_ = 44100;
    int outputChannels_ = 2;
    struct ChunkDeleter {
        void operator()(Mix_Chunk* c) const;
    };
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::map<std::string, std::vector<int16_t>> made_;  // the samples behind made-up chunks
    std::map<const AudioSource*, int> channels_;
    std::vector<int> heldByPause_;  // mixer channels the application pause holds
};

}  // namespace eng
