/*
 * Follows music from its written form to samples: a line of notes is parsed, a clip table with a
 * score is checked on loading, and the score is rendered through a soundfont. The table tests put
 * JSON straight into a Content, hand that to an Engine and let its AudioSystem read it, so content
 * must be set before the table is loaded. Rendering is tested on a score built by hand, and
 * skipped on a machine with no soundfont. Lengths are checked as sample counts at 44100 a second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/MusicRender.h"
#include "engine/audio/MusicScore.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"

using namespace eng;

namespace {

struct Note {
    // Both are counted in beats, not seconds: where the note starts in the line, and how long it
    // lasts.
    double beat, beats;
    int key;
};

TEST(MusicScoreTest, NoteLinesReadAsWritten) {
    struct Case {
        const char* line;
        // The expected notes in order. Those joined by + share one start, and a rest adds no entry
        // but still moves the next start and the total: 1 + 0.5 + 2 + 1 = 4.5 in the first case. A
        // note without a length lasts one beat.
        std::vector<Note> notes;
        double beats;
    };
    // Keys by hand: C4 is 60, a semitone a step, twelve an octave.
    const Case cases[] = {
        {"C4:1 E4:0.5 G4+C5:2 r:1", {{0, 1, 60}, {1, 0.5, 64}, {1.5, 2, 67}, {1.5, 2, 72}}, 4.5},
        {"A4 F#3:.25 Bb2:0.5", {{0, 1, 69}, {1, 0.25, 54}, {1.25, 0.5, 46}}, 1.75},
        {"60:2 127 0:0.5 C-1 G9", {{0, 2, 60}, {2, 1, 127}, {3, 0.5, 0}, {3.5, 1, 0}, {4.5, 1, 127}}, 5.5},
        {"  r:3   ", {}, 3},
        {"", {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<MusicNote> notes;
        // Starts at a value no line can give, so the empty line passes only if the parser really
        // writes 0.
        double beats = -1;
        std::string error;
        ASSERT_TRUE(parseNoteLine(c.line, notes, beats, error)) << c.line << ": " << error;
        EXPECT_DOUBLE_EQ(beats, c.beats) << c.line;
        // The loop below indexes both lists by the same i, so a difference in size has to stop the
        // test here.
        ASSERT_EQ(notes.size(), c.notes.size()) << c.line;
        for (size_t i = 0; i < notes.size(); ++i) {
            EXPECT_DOUBLE_EQ(notes[i].beat, c.notes[i].beat) << c.line << " #" << i;
            EXPECT_DOUBLE_EQ(notes[i].beats, c.notes[i].beats) << c.line << " #" << i;
            EXPECT_EQ(notes[i].key, c.notes[i].key) << c.line << " #" << i;
        }
    }
    // Some of these are well formed but out of range: G#9 would be key 128, one past the highest,
    // and C4:65 is too long. A length of 0 is refused as well.
    for (const char* bad : {"H4", "C4:0", "C4:x", "C4:", "G#9", "128", "C", "C4+", "C4:1.2.3", "C4:65"}) {
        std::vector<MusicNote> notes;
        double beats = 0;
        std::string error;
        EXPECT_FALSE(parseNoteLine(bad, notes, beats, error)) << bad;
        // The message has to quote the offending text, so that whoever wrote the score can find it
        // in a long line.
        EXPECT_NE(error.find(bad), std::string::npos) << error;
    }
}

class MusicTableTest : public ::testing::Test {
protected:
    MusicTableTest() : content(dir.path()) {}
    // One bar of four beats at 120: two seconds.
    static Json score(Json tracks) { return {{"tempo", 120}, {"beatsPerBar", 4}, {"bars", 1}, {"tracks", std::move(tracks)}}; }
    // The table holds the single clip bgm, which is why the expected paths begin with /clips/bgm.
    void table(Json clip) { content.replace(AudioSystem::kClipTable, {{"clips", {{"bgm", std::move(clip)}}}}); }
    // Declared before content, whose constructor takes this directory's path; it is also destroyed
    // after content.
    testing_support::TempDir dir;
    Content content;
};

TEST_F(MusicTableTest, ABadScoreIsRefusedWithItsPath) {
    struct Case {
        Json clip;
        // The path must match in full, while the problem need only occur somewhere in the message.
        std::string path, problem;
    };
    // A valid track that fills the piece, for cases where the fault lies elsewhere: in a second
    // track, in the clip's length or in a sound beside the music.
    const Json flute = {{"instrument", 74}, {"notes", "A4:4"}};
    // The piece has 4 beats, so 3 + 2 = 5 overruns it, and so does a 2 beat line played three
    // times, 6 beats. At 120 it lasts 4 * 60 / 120 = 2 s, which a clip length of 3 contradicts.
    // Instruments count from 1, so 0 is refused like 129. A missing member is reported at the
    // track itself, since it has no path of its own.
    const Case cases[] = {
        {{{"length", 2}, {"music", score({{{"instrument", 74}, {"notes", "C4:3 D4:2"}}})}},
         "/clips/bgm/music/tracks/0/notes",
         "a note past its track's end: the line lasts 5 beats, the piece 4"},
        {{{"length", 2}, {"music", score({flute, {{"drums", true}, {"notes", "36:2"}, {"repeat", 3}}})}},
         "/clips/bgm/music/tracks/1/notes",
         "a note past its track's end: the line lasts 6 beats"},
        {{{"length", 2}, {"music", score({{{"instrument", 0}, {"notes", "A4"}}})}},
         "/clips/bgm/music/tracks/0/instrument",
         "unknown instrument 0 (General MIDI 1 to 128)"},
        {{{"length", 2}, {"music", score({{{"instrument", 129}, {"notes", "A4"}}})}},
         "/clips/bgm/music/tracks/0/instrument",
         "unknown instrument 129"},
        {{{"length", 2}, {"music", score({{{"instrument", 40.5}, {"notes", "A4"}}})}},
         "/clips/bgm/music/tracks/0/instrument",
         "unknown instrument 40.5"},
        {{{"length", 2}, {"music", score({{{"notes", "A4"}}})}}, "/clips/bgm/music/tracks/0", "missing member \"instrument\""},
        {{{"length", 2}, {"music", score({{{"instrument", 1}, {"notes", "A4 H4"}}})}},
         "/clips/bgm/music/tracks/0/notes",
         "unknown pitch \"H4\""},
        {{{"length", 3}, {"music", score({flute})}},
         "/clips/bgm/music",
         "the piece lasts 2 s (1 bars of 4 at 120), its clip's length is 3 s"},
        {{{"length", 2}, {"music", score(Json::array())}}, "/clips/bgm/music/tracks", "1 to 15 tracks"},
        {{{"length", 2}, {"music", {{"tempi", 120}}}}, "/clips/bgm/music", "unknown key \"tempi\""},
        {{{"length", 2}, {"music", score({{{"instrument", 1}, {"notes", "A4"}, {"volume", 2}}})}},
         "/clips/bgm/music/tracks/0/volume",
         "must be from 0 to 1"},
        {{{"length", 2}, {"music", score({flute})}, {"sound", {{"wave", "sine"}}}}, "/clips/bgm", "not both"},
    };
    for (const Case& c : cases) {
        table(c.clip);
        // A new engine for each case, so nothing loaded or refused earlier can affect the result.
        // It gets a pointer to the fixture's content, which outlives it.
        Engine fresh;
        fresh.setContent(&content);
        try {
            fresh.module<AudioSystem>().loadTable();
            // Reached only when loading did not throw, that is, when a bad score was taken.
            ADD_FAILURE() << "accepted " << c.clip.dump();
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "content/audio.json") << c.clip.dump();
            EXPECT_EQ(e.jsonPath(), c.path) << c.clip.dump();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(MusicTableTest, ARepeatedLineFillsThePiece) {
    Engine engine;
    engine.setContent(&content);
    // Built before the local variable named score below, which hides the fixture's function of
    // that name from there on.
    Json s = score({{{"drums", true}, {"notes", "36 r"}, {"repeat", 2}}, {{"instrument", 33}, {"notes", "E2:4"}}});
    content.replace(AudioSystem::kClipTable, {{"clips", {{"bgm", {{"length", 2}, {"music", s}}}}}});
    engine.module<AudioSystem>().loadTable();
    // Read again directly to look at the notes; the 2 is the clip's length in seconds, which the
    // piece has to match.
    const MusicScore score = readMusicScore(content.load(AudioSystem::kClipTable)["clips"]["bgm"]["music"], 2);
    ASSERT_EQ(score.tracks.size(), 2u);
    EXPECT_TRUE(score.tracks[0].drums);
    ASSERT_EQ(score.tracks[0].notes.size(), 2u);
    // The line "36 r" lasts 2 beats, so its second round starts at beat 2 and the two rounds fill
    // the 4 beats.
    EXPECT_DOUBLE_EQ(score.tracks[0].notes[1].beat, 2);
    EXPECT_EQ(score.tracks[1].instrument, 33);
    EXPECT_EQ(score.tracks[1].notes[0].key, 40);
}

int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    // Widened to int before taking the absolute value, because -32768 has no positive counterpart
    // in 16 bits. An empty list gives 0.
    for (const int16_t v : s) peak = std::max(peak, std::abs(int{v}));
    return peak;
}

// Without the soundfont the music is silence of its length, said once; the effects still sound.
TEST_F(MusicTableTest, WithoutTheSoundFontTheMusicIsSilent) {
    ::setenv("SKYSWARM_SOUNDFONT", (dir / "none.sf2").c_str(), 1);
    content.replace(AudioSystem::kClipTable,
                    {{"clips",
                      {{"bgm", {{"length", 2}, {"music", score({{{"instrument", 74}, {"notes", "A4:4"}}})}}},
                       {"bgm_boss", {{"length", 2}, {"music", score({{{"instrument", 30}, {"notes", "A2:4"}}})}}},
                       {"Sound/a", {{"length", 0.25}, {"sound", {{"wave", "square"}}}}}}}});
    LogCapture& log = LogCapture::install();
    // Drops lines logged earlier, which would spoil the count of messages below.
    log.clear();
    Engine engine;
    engine.setContent(&content);
    engine.module<AudioSystem>().makeSamples();
    const AudioClip* bgm = engine.module<AudioSystem>().clip("bgm");
    // Two seconds at 44100 samples: the silent clip keeps its full length.
    EXPECT_EQ(bgm->samples.size(), 88200u);
    EXPECT_EQ(peakOf(bgm->samples), 0);
    EXPECT_EQ(engine.module<AudioSystem>().clip("bgm_boss")->samples.size(), 88200u);
    EXPECT_GT(peakOf(engine.module<AudioSystem>().clip("Sound/a")->samples), 0);
    size_t said = 0;
    for (const std::string& line : log.lines()) said += line.find("soundfont") != std::string::npos;
    // Two clips need the soundfont, but only one line may mention it.
    EXPECT_EQ(said, 1u);
    // The checks above are all EXPECT, so a failed one still gets here. An ASSERT would return
    // early and leave the capture and the environment variable in place for later tests.
    log.uninstall();
    ::unsetenv("SKYSWARM_SOUNDFONT");
}

// Two seconds of a held flute A4 through the soundfont: the loop's length to a sample, its peak
// where every piece's is set, the pitch within a few hertz, and the same bytes a second time.
TEST(MusicRenderTest, AHeldNoteSoundsAtItsPitchForTheLoop) {
    const auto font = findSoundFont();
    if (!font) GTEST_SKIP() << "no General MIDI soundfont (scripts/setup installs fluid-soundfont-gm)";
    MusicScore score;
    score.tempo = 120;
    score.bars = 1;
    MusicTrack flute;
    flute.instrument = 74;
    flute.gate = 1;
    // Beat 0, 4 beats long, key 69, which is A4: one note across the whole bar.
    flute.notes = {{0, 4, 69}};
    score.tracks = {flute};
    MusicRenderer renderer(*font);
    ASSERT_TRUE(renderer.ready());
    const std::vector<int16_t> a = renderer.render(score);
    ASSERT_EQ(a.size(), 88200u);
    EXPECT_EQ(peakOf(a), 26214);  // 0.8 of full scale
    // The period is the lag at which the middle second best matches itself: 100.2 samples for 440 Hz.
    size_t best = 0;
    double bestScore = -1e300;
    // These lags span about 1100 Hz down to 110 Hz. The highest index read is 66149 + 400, well
    // inside the 88200 samples.
    for (size_t lag = 40; lag <= 400; ++lag) {
        double score = 0;
        // Summed as double, since one product can reach about 687 million and 44100 of them would
        // overflow an int.
        for (size_t i = 22050; i < 66150; ++i) score += static_cast<double>(a[i]) * a[i + lag];
        // Only a strictly better score replaces the best, so on a tie the shorter lag stays, not a
        // multiple of the period.
        if (score > bestScore) bestScore = score, best = lag;
    }
    // Lags are whole samples, so the pitch comes in steps: 100 gives 441 Hz and 101 gives 436.6,
    // both accepted, while 99 gives 445.5 and fails.
    EXPECT_NEAR(44100.0 / static_cast<double>(best), 440, 5) << best;
    // The same renderer is used again, so nothing still sounding from the first pass may leak into
    // the second.
    EXPECT_EQ(renderer.render(score), a);
}

}  // namespace
