/*
 * Checks sound playback without any audio device, by advancing frames and reading the source's
 * state and the recorder's "sound." events. The fixture serves content from a temporary folder and
 * supplies a clip table with two known lengths, so playing time can be counted in frames at sixty
 * to the second. Where a length has to come from a file, the helpers build tiny WAV and Ogg files
 * in memory and the fixture writes them into that folder. Playback runs on real time while volume
 * fades run on game time, and the time scale is changed in two tests to tell them apart.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"

using namespace eng;

namespace {

// Appends the lowest byte first, as WAV and Ogg store numbers, whatever the machine's own byte
// order. 8000 is 0x1F40 and becomes 40 1F 00 00.
void put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>(v >> 8));
}

// 16-bit mono PCM with a chunk before "fmt " and one between it and "data", as editors write them.
std::string wav(uint32_t rate, uint32_t samples) {
    std::string s = "RIFF";
    // The overall RIFF size stays 0, so the length has to be worked out from the chunks.
    put32(s, 0);
    s += "WAVE";
    s += "LIST";
    put32(s, 3);
    s += "abc";
    s.push_back(0);  // odd chunks are padded
    s += "fmt ";
    put32(s, 16);
    // Format 1 is plain PCM, and the next field is the channel count, also 1.
    put16(s, 1);
    put16(s, 1);
    put32(s, rate);
    // Bytes per second, which is the rate times one channel of two bytes. The data size divided by
    // it gives the length: 4000 samples at 8000 Hz are 8000 / 16000 = 0.5 s.
    put32(s, rate * 2);
    put16(s, 2);
    put16(s, 16);
    s += "data";
    put32(s, samples * 2);
    s += std::string(samples * 2, '\0');
    return s;
}

// The first page with the Vorbis identification header, filler, and a last page with its granule.
std::string ogg(uint32_t rate, uint64_t samples) {
    std::string s = "OggS";
    // Fills the rest of the page header after the "OggS" mark: 23 fixed bytes and one entry of the
    // segment table.
    s += std::string(24, '\0');
    s += "\x01vorbis";
    // The identification header continues with a four-byte version, the channel count and then the
    // sample rate.
    put32(s, 0);
    s.push_back(2);
    put32(s, rate);
    s += std::string(5000, 'x');
    s += "OggS";
    s.push_back(0);
    // The flag for the last page of the stream. The eight-byte granule that follows is the total
    // number of samples, written low half first; 88200 at 44100 Hz are 2 s.
    s.push_back(4);
    put32(s, static_cast<uint32_t>(samples));
    put32(s, static_cast<uint32_t>(samples >> 32));
    s += std::string(40, '\0');
    return s;
}

// Member order matters: the content reads from dir, so dir is built first, and on the way out the
// engine goes before the content and the folder is removed last.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() : content(dir.path()) {
        engine.module<Recorder>();
        engine.setContent(&content);
        // The table alone makes these two clips playable; no sound file exists for them unless a
        // test writes one.
        content.replace(AudioSystem::kClipTable,
                        {{"clips", {{"Sound/bombdrop", {{"length", 0.5}}}, {"bgm", {{"length", 2.0}}}}}});
        source = engine.createObject("Speaker")->addComponent<AudioSource>();
    }
    void write(const std::string& name, const std::string& bytes) {
        std::filesystem::create_directories((dir / name).parent_path());
        // Binary mode keeps the bytes as they are on platforms that translate line ends. The
        // temporary stream closes at the end of the statement, so the file is complete before
        // anyone reads it.
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Returns what was recorded after the mark, restricted to kinds beginning with "sound."; rfind
    // with position 0 is a starts-with test.
    std::vector<std::string> kinds(size_t mark) {
        std::vector<std::string> out;
        for (const auto& e : engine.module<Recorder>().since(mark))
            if (e.kind.rfind("sound.", 0) == 0) out.push_back(e.kind);
        return out;
    }
    AudioSystem& audio() { return engine.module<AudioSystem>(); }

    testing_support::TempDir dir;
    Content content;
    Engine engine;
    AudioSource* source = nullptr;
};

TEST_F(AudioSourceTest, PlaysToTheEndOfItsClipThenStops) {
    source->setClip("Sound/bombdrop");
    engine.step();
    const size_t mark = engine.module<Recorder>().mark();
    source->play();
    EXPECT_TRUE(source->isPlaying());
    // The clip lasts 0.5 s, or 30 frames, so after 29 it must still be playing.
    engine.run(29);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0 / 60, 1e-9);
    engine.step();  // 0.5 s of sound
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(kinds(mark), (std::vector<std::string>{"sound.play", "sound.end"}));
    const auto play = engine.module<Recorder>().ofKind("sound.play").back();
    EXPECT_EQ(play.object, "Speaker");
    EXPECT_EQ(play.args["clip"], "Sound/bombdrop");
    EXPECT_EQ(play.args["silent"], false);
}

TEST_F(AudioSourceTest, LoopsUntilStoppedAndIgnoresTheTimeScale) {
    source->setClip("Sound/bombdrop");
    source->loop = true;
    const size_t mark = engine.module<Recorder>().mark();
    source->play();
    engine.setTimeScale(0);  // slow motion and pauses do not slow sound
    // 45 frames are 0.75 s, one full pass of the 0.5 s clip and 0.25 s of the next. The wrap
    // records no "sound.end".
    engine.run(45);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-9);
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(kinds(mark), (std::vector<std::string>{"sound.play", "sound.stop"}));
}

TEST_F(AudioSourceTest, PauseKeepsThePlaceAndPlayStartsOver) {
    std::vector<AudioEvent::Kind> heard;
    audio().setOutput([&](const AudioEvent& e) { heard.push_back(e.kind); });
    source->setClip("bgm");
    source->play();
    engine.run(12);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->isPaused());
    // Half a second passes while paused, yet the position stays at the 12 / 60 = 0.2 s reached
    // before.
    engine.run(30);
    EXPECT_NEAR(source->time(), 0.2, 1e-9);
    source->unPause();
    engine.run(6);
    EXPECT_NEAR(source->time(), 0.3, 1e-9);
    // Restarting a source that is already playing sends a second Play with no Stop before it.
    source->play();
    EXPECT_EQ(source->time(), 0);
    using K = AudioEvent::Kind;
    EXPECT_EQ(heard, (std::vector<K>{K::Play, K::Pause, K::Resume, K::Play}));
    audio().setOutput(nullptr);  // `heard` goes before the engine does
}

TEST_F(AudioSourceTest, SameClipKeepsPlayingAnotherClipStopsIt) {
    source->setClip("bgm");
    source->play();
    engine.run(3);
    source->setClip("bgm");  // a gun reassigning its own clip before each shot
    EXPECT_TRUE(source->isPlaying());
    source->setClip("Sound/bombdrop");
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.module<Recorder>().ofKind("sound.stop").back().args["reason"], "clip changed");
}

TEST_F(AudioSourceTest, DisablingTheObjectStopsTheSound) {
    source->setClip("bgm");
    source->play();
    engine.step();
    source->object().setActive(false);
    EXPECT_FALSE(source->isPlaying());
    source->object().setActive(true);
    // Activating the object again does not resume the sound; the stop on disabling is final.
    engine.run(5);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.module<Recorder>().ofKind("sound.stop").back().args["reason"], "disabled");
}

TEST_F(AudioSourceTest, OneShotsLeaveTheSourceAlone) {
    source->setClip("bgm");
    source->playOneShot(audio().clip("Sound/bombdrop"), 0.5f);
    EXPECT_FALSE(source->isPlaying());
    const auto shot = engine.module<Recorder>().ofKind("sound.oneshot").back();
    EXPECT_EQ(shot.args["clip"], "Sound/bombdrop");
    EXPECT_FLOAT_EQ(shot.args["volume"].get<float>(), 0.5f);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsEachTimeItIsEnabled) {
    SceneObject* o = engine.createObject("Music");
    // Adding the source to an inactive object leaves time to set the clip and the flag before it
    // is first enabled.
    o->setActive(false);
    auto* music = o->addComponent<AudioSource>();
    music->setClip("bgm");
    music->playOnAwake = true;
    engine.step();
    EXPECT_FALSE(music->isPlaying());
    o->setActive(true);
    EXPECT_TRUE(music->isPlaying());
    o->setActive(false);
    o->setActive(true);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(engine.module<Recorder>().count("sound.play", "Music"), 2u);
}

TEST_F(AudioSourceTest, MissingClipIsLoggedOnceAndPlaysSilently) {
    LogCapture& log = LogCapture::install();
    log.clear();
    // The second lookup returns the same object, which is why the warning appears once. A name
    // that leads out of the content folder gets no file.
    const AudioClip* a = audio().clip("Sound/nothing");
    const AudioClip* b = audio().clip("Sound/nothing");
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a->playable);
    EXPECT_EQ(audio().clip("../outside")->file, std::filesystem::path());
    size_t warnings = 0;
    for (const auto& line : log.lines()) warnings += line.find("Sound/nothing") != std::string::npos;
    EXPECT_EQ(warnings, 1u);

    source->setClip(a);
    // Playing an unplayable clip is still recorded, marked silent, so a test can see that the game
    // asked for it.
    source->play();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.module<Recorder>().ofKind("sound.play").back().args["silent"], true);
    log.uninstall();
}

TEST_F(AudioSourceTest, LengthComesFromTheTableOrTheFileHeader) {
    write("Sound/wave.wav", wav(8000, 4000));
    write("Sound/vorbis.ogg", ogg(44100, 88200));
    write("Sound/bombdrop.wav", wav(8000, 8000));  // the table's 0.5 s wins over the header's 1 s
    write("Sound/broken.wav", "RIFF....WAVEjunk");
    write("Sound/song.mp3", "ID3");
    struct Case {
        const char* path;
        double length;
        bool playable;
    };
    // Names carry no extension; the lookup finds the file. The last two files are found too, but
    // no length can be read from them, so they keep their path with length 0 and are not playable.
    for (const Case c : {Case{"Sound/wave", 0.5, true}, Case{"Sound/vorbis", 2.0, true}, Case{"Sound/bombdrop", 0.5, true},
                         Case{"Sound/broken", 0, false}, Case{"Sound/song", 0, false}}) {
        const AudioClip* clip = audio().clip(c.path);
        EXPECT_NEAR(clip->length, c.length, 1e-9) << c.path;
        EXPECT_EQ(clip->playable, c.playable) << c.path;
        EXPECT_FALSE(clip->file.empty()) << c.path;
    }
}

TEST_F(AudioSourceTest, MalformedClipTableIsAContentError) {
    content.replace(AudioSystem::kClipTable, {{"clips", {{"Sound/x", {{"length", "long"}}}}}});
    // The string where a number belongs is reported when a clip is looked up, not when the table
    // is replaced.
    EXPECT_THROW(audio().clip("Sound/x"), ContentError);
}

TEST_F(AudioSourceTest, ListenerVolumeMuteAndFades) {
    source->setClip("bgm");
    source->loop = true;
    source->setVolume(0.8f);
    source->play();
    AudioListener::setVolume(engine, 0.5f);
    // The source's 0.8 times the listener's 0.5. The 0.4 further down is a different value: the
    // source's own volume halfway through its fade.
    EXPECT_FLOAT_EQ(source->effectiveVolume(), 0.4f);
    source->mute = true;
    EXPECT_EQ(source->effectiveVolume(), 0);
    source->mute = false;
    EXPECT_EQ(engine.module<Recorder>().ofKind("listener.volume").back().args["volume"], 0.5);

    // Fades from 0.8 to 0 in one second; the last argument stops the source at the end. Frames 30
    // and 29 leave it one frame short, and the step after them finishes it.
    source->fadeVolume(0, 1, true);
    engine.run(30);
    EXPECT_NEAR(source->volume(), 0.4, 1e-6);
    engine.setTimeScale(0);  // fades run on game time
    engine.run(30);
    EXPECT_NEAR(source->volume(), 0.4, 1e-6);
    engine.setTimeScale(1);
    engine.run(29);
    EXPECT_TRUE(source->isPlaying());
    engine.step();
    EXPECT_EQ(source->volume(), 0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(engine.module<Recorder>().ofKind("sound.stop").back().args["reason"], "faded out");

    source->fadeVolume(1, 2);
    source->setVolume(0.3f);  // whoever sets the volume takes over from the fade
    engine.run(60);
    EXPECT_FLOAT_EQ(source->volume(), 0.3f);
}

}  // namespace
