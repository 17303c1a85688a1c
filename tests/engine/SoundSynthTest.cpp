/*
 * Checks the sound synthesiser and the clip table that describes sounds to it. The first tests
 * start from a steady tone made by held, run it through synthesise, and measure the 16-bit samples
 * by zero crossings for pitch and by peak for level. The header test reads the bytes of wavFile,
 * which a later test uses to ship a real file. The fixture tests swap JSON into a Content and go
 * through AudioSystem, first to see which clips get samples, then to see how bad descriptions are
 * reported.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempDir.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSynth.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"

using namespace eng;

namespace {

constexpr int kFull = 32767;

// Rising zero crossings: one per period of a steady tone.
int risingCrossings(const std::vector<int16_t>& s, size_t from, size_t to) {
    int n = 0;
    // Pairs begin at from and from + 1, and `to` must not exceed s.size(). Samples -1, 0, 1 count
    // once, because only the step from negative to zero or above matches.
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++n;
    return n;
}

int peakOf(const std::vector<int16_t>& s) {
    int peak = 0;
    // An empty vector gives 0. As an int, -32768 has the magnitude 32768, which an int16_t could
    // not hold.
    for (const int16_t v : s) peak = std::max(peak, std::abs(int{v}));
    return peak;
}

// A tone held at full level for its whole length.
SoundDescription held(Wave wave, double frequency, double seconds) {
    SoundDescription d;
    d.wave = wave;
    d.frequency = frequency;
    // With no attack or decay the level has no ramps, so pitch counts and peaks are not disturbed
    // at the ends.
    d.attack = 0;
    d.sustain = seconds;
    d.decay = 0;
    return d;
}

}  // namespace

TEST(SoundSynthTest, OutputsFitTheirLengthAndFullScale) {
    struct Case {
        const char* name;
        SoundDescription d;
        double seconds;
        int minPeak;  // it is heard
    };
    SoundDescription slide = held(Wave::Saw, 300, 0.5);
    slide.slide = -3;
    slide.slideChange = 4;
    SoundDescription vibrato = held(Wave::Sine, 600, 0.4);
    vibrato.vibratoDepth = 0.2;
    vibrato.vibratoSpeed = 12;
    // Sustain and decay end at 0.1 + 0.6 = 0.7 s, while 0.9 s is asked for below: the output must
    // still have its whole length.
    SoundDescription burst = held(Wave::Noise, 120, 0.1);
    burst.decay = 0.6;
    burst.punch = 0.8;
    burst.slide = -2;
    burst.lowPass = 4000;
    burst.lowPassSweep = -3;
    SoundDescription coin = held(Wave::Square, 1000, 0.05);
    coin.decay = 0.2;
    coin.arpeggioChange = 1.5;
    coin.arpeggioTime = 0.04;
    coin.repeat = 0.1;
    coin.duty = 0.2;
    coin.dutySweep = 2;
    coin.highPass = 300;
    coin.highPassSweep = 2;
    SoundDescription loud = held(Wave::Square, 80, 0.3);  // twice full scale before it is turned down
    loud.volume = 1;
    loud.punch = 1;
    loud.highPass = 2000;
    // At 20 octaves a second this would reach 8000 × 2^4 = 128,000 Hz by 0.2 s, far above the
    // 22,050 Hz that 44,100 samples a second can carry. It must still be heard.
    SoundDescription highest = held(Wave::Saw, 8000, 0.2);
    highest.slide = 20;
    highest.volume = 1;
    for (const Case& c : {Case{"sliding saw", slide, 0.5, 4000}, Case{"sine with vibrato", vibrato, 0.4, 15000},
                          Case{"noise burst", burst, 0.9, 3000}, Case{"repeated arpeggio", coin, 0.3, 4000},
                          Case{"loud square", loud, 0.3, 30000}, Case{"saw past the top", highest, 0.2, 5000}}) {
        const std::vector<int16_t> s = synthesise(c.d, c.seconds);
        EXPECT_EQ(s.size(), static_cast<size_t>(c.seconds * 44100)) << c.name;
        const int peak = peakOf(s);
        EXPECT_GE(peak, c.minPeak) << c.name;
        // The ceiling is 0.97 × 32767 = 31783.99, cut to 31783, plus 1 for rounding.
        EXPECT_LE(peak, static_cast<int>(0.97 * kFull) + 1) << c.name;  // never at full scale: no clipping
    }
}

TEST(SoundSynthTest, SteadyAndChangingPitches) {
    // A 440 Hz square makes 440 periods a second, a 1,000 Hz one 1,000.
    for (const double f : {440.0, 1000.0}) {
        const auto s = synthesise(held(Wave::Square, f, 1), 1);
        // Over one second the count equals the frequency; the margin of 3 leaves room for periods
        // cut at the ends.
        EXPECT_NEAR(risingCrossings(s, 0, s.size()), f, 3) << f;
    }
    // An arpeggio of 1.5 at half a second: 200 periods, then 300.
    SoundDescription arp = held(Wave::Square, 400, 1);
    arp.arpeggioChange = 1.5;
    arp.arpeggioTime = 0.5;
    const auto a = synthesise(arp, 1);
    // Sample 22050 is the half second. After it the pitch is 400 × 1.5 = 600 Hz, so the other half
    // holds 300 periods.
    EXPECT_NEAR(risingCrossings(a, 0, 22050), 200, 3);
    EXPECT_NEAR(risingCrossings(a, 22050, 44100), 300, 3);
    // Rising an octave a second from 200 Hz: 200 / ln 2 = 288.5 periods in the second.
    SoundDescription up = held(Wave::Sine, 200, 1);
    up.slide = 1;
    EXPECT_NEAR(risingCrossings(synthesise(up, 1), 0, 44100), 288.5, 3);
    // A repeat every quarter second starts the slide over: four times 200 × (2^0.25 − 1) / ln 2 = 54.6.
    up.repeat = 0.25;
    // Had the slide run on without starting over, the count would stay near 288, far outside the
    // margin of 4.
    EXPECT_NEAR(risingCrossings(synthesise(up, 1), 0, 44100), 218.4, 4);
}

TEST(SoundSynthTest, NoiseHasNoOffsetAndItsSeedMakesItsBytes) {
    const SoundDescription noise = held(Wave::Noise, 1000, 1);
    const auto s = synthesise(noise, 1);
    double sum = 0;
    for (const int16_t v : s) sum += v;
    // The mean is measured against the peak, so the check holds at any volume: a peak of 10,000
    // allows a mean below 200.
    EXPECT_LT(std::fabs(sum / static_cast<double>(s.size())), 0.02 * peakOf(s));
    EXPECT_EQ(synthesise(noise, 1), s);  // the same bytes every time
    SoundDescription other = noise;
    other.seed = 2;
    EXPECT_NE(synthesise(other, 1), s);
}

TEST(SoundSynthTest, TheEnvelopeShapesTheLevel) {
    SoundDescription d = held(Wave::Square, 500, 0.1);
    // The attack runs to 0.1 s, the hold to 0.2 s and the decay to 0.3 s, leaving 0.2 s of the
    // clip after the envelope.
    d.attack = 0.1;
    d.decay = 0.1;
    const auto s = synthesise(d, 0.5);
    // Takes seconds and copies a half-open range of samples: 0.1 to 0.2 covers 4410 up to but not
    // including 8820. `to` must stay within the 0.5 s made above.
    auto peakIn = [&](double from, double to) {
        return peakOf(
            std::vector<int16_t>(s.begin() + static_cast<long>(from * 44100), s.begin() + static_cast<long>(to * 44100)));
    };
    // Half the volume (0.5) of full scale: about 16,400 while it holds, a tenth of that early in the
    // attack and late in the decay, and silence once the envelope has run out.
    EXPECT_NEAR(peakIn(0.1, 0.2), 16384, 400);
    EXPECT_LT(peakIn(0, 0.01), 2000);
    EXPECT_LT(peakIn(0.29, 0.3), 2000);
    EXPECT_EQ(peakIn(0.3, 0.5), 0);
}

TEST(SoundSynthTest, WavFileHeader) {
    const std::string w = wavFile({1, -2, 0x1234}, 22050);
    // A 44-byte header, then three samples of two bytes.
    ASSERT_EQ(w.size(), 44u + 6u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.substr(36, 4), "data");
    // Reads four bytes, lowest first. Each goes through uint8_t because a signed char of 0x80 or
    // above would otherwise spread its sign over the higher bits.
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(w[at])) | uint32_t(uint8_t(w[at + 1])) << 8 | uint32_t(uint8_t(w[at + 2])) << 16 |
               uint32_t(uint8_t(w[at + 3])) << 24;
    };
    EXPECT_EQ(u32(4), 42u);      // what follows the size
    EXPECT_EQ(u32(24), 22050u);  // rate
    EXPECT_EQ(u32(28), 44100u);  // bytes a second, mono 16-bit
    EXPECT_EQ(u32(40), 6u);
    // -2 is stored as fe ff. The explicit length 6 is needed because the literal holds a zero
    // byte, which would end the string after one character.
    EXPECT_EQ(w.substr(44), std::string("\x01\x00\xfe\xff\x34\x12", 6));
}

// Members are built in the order declared, so the folder exists before content takes its path.
// They are destroyed in reverse, so the engine goes before the Content it points to.
class SoundTableTest : public ::testing::Test {
protected:
    SoundTableTest() : content(dir.path()) { engine.setContent(&content); }
    testing_support::TempDir dir;
    Content content;
    Engine engine;
    AudioSystem& audio() { return engine.module<AudioSystem>(); }
};

TEST_F(SoundTableTest, ADescribedClipCarriesItsSamplesUnlessAFileShips) {
    const Json sound = {{"wave", "square"}, {"frequency", 660}};
    content.replace(AudioSystem::kClipTable, {{"clips",
                                               {{"Sound/a", {{"length", 0.25}, {"sound", sound}}},
                                                {"Sound/b", {{"length", 0.25}, {"sound", sound}}},
                                                {"Sound/c", {{"length", 0.25}}}}}});
    // The stream below does not create folders, so without this no file would be written and
    // Sound/b would not test a shipped file.
    std::filesystem::create_directories(dir / "Sound");
    std::ofstream(dir / "Sound/b.wav", std::ios::binary) << wavFile(std::vector<int16_t>(100), 44100);
    EXPECT_TRUE(audio().clip("Sound/a")->samples.empty());  // until a device asks for them
    audio().makeSamples();
    const AudioClip* a = audio().clip("Sound/a");
    // 0.25 s × 44,100 = 11,025 samples.
    EXPECT_EQ(a->samples.size(), 11025u);
    EXPECT_GT(peakOf(a->samples), 10000);  // no envelope: it fades over the whole clip
    // Sound/b has the same description as Sound/a, so the shipped file alone makes the difference.
    EXPECT_TRUE(audio().clip("Sound/b")->samples.empty());
    EXPECT_TRUE(audio().clip("Sound/c")->samples.empty());
    EXPECT_TRUE(audio().clip("Sound/c")->playable);
    EXPECT_EQ(audio().tablePaths(), (std::vector<std::string>{"Sound/a", "Sound/b", "Sound/c"}));
}

TEST_F(SoundTableTest, ABadDescriptionIsRefusedWithItsPath) {
    struct Case {
        Json sound;
        std::string path, problem;
    };
    // The paths are JSON Pointers, where the slash in the key "Sound/x" is written ~1. A wrong
    // value is reported at its own member, a missing or unknown key at the object around it.
    const Case cases[] = {
        {{{"wave", "triangle"}}, "/clips/Sound~1x/sound/wave", "unknown wave \"triangle\""},
        {{{"frequency", 440}}, "/clips/Sound~1x/sound", "missing member \"wave\""},
        {{{"wave", "sine"}, {"frequency", 9000}}, "/clips/Sound~1x/sound/frequency", "must be from 20 to 8000"},
        {{{"wave", "noise"}, {"volume", -0.1}}, "/clips/Sound~1x/sound/volume", "must be from 0 to 1"},
        {{{"wave", "square"}, {"duty", 1}}, "/clips/Sound~1x/sound/duty", "must be from 0.05 to 0.95"},
        {{{"wave", "saw"}, {"atack", 0.1}}, "/clips/Sound~1x/sound", "unknown key \"atack\""},
        {{{"wave", "saw"}, {"envelope", {{"sustain", 0.3}, {"decay", 0.3}}}},
         "/clips/Sound~1x/sound/envelope",
         "longer than the clip's 0.5 s"},
        {{{"wave", "saw"}, {"lowPass", {{"sweep", -1}}}}, "/clips/Sound~1x/sound/lowPass", "missing member \"cutoff\""},
        {{{"wave", "saw"}, {"highPass", {{"cutoff", 10}}}}, "/clips/Sound~1x/sound/highPass/cutoff", "must be from 20 to 22050"},
        {{{"wave", "saw"}, {"arpeggio", {{"change", 2}, {"time", 0.6}}}},
         "/clips/Sound~1x/sound/arpeggio/time",
         "must be from 0 to 0.5"},
        {{{"wave", "saw"}, {"repeat", 1}}, "/clips/Sound~1x/sound/repeat", "must be from 0 to 0.5"},
        {{{"wave", "saw"}, {"seed", -3}}, "/clips/Sound~1x/sound/seed", "must be 0 or above"},
        {{{"wave", "saw"}, {"vibrato", {{"depth", "deep"}}}}, "/clips/Sound~1x/sound/vibrato/depth", "expected a number"},
    };
    for (const Case& c : cases) {
        // A new engine for each case keeps a table loaded earlier from affecting this one.
        Engine fresh;
        fresh.setContent(&content);
        // The 0.5 s length sets the limit for the times: an envelope of 0.3 + 0.3 = 0.6 s is too
        // long.
        content.replace(AudioSystem::kClipTable, {{"clips", {{"Sound/x", {{"length", 0.5}, {"sound", c.sound}}}}}});
        try {
            fresh.module<AudioSystem>().loadTable();
            ADD_FAILURE() << "accepted " << c.sound.dump();
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "content/audio.json") << c.sound.dump();
            EXPECT_EQ(e.jsonPath(), c.path) << c.sound.dump();
            EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        }
    }
    // An hour of synthesis would be an hour of samples in memory.
    content.replace(AudioSystem::kClipTable, {{"clips", {{"Sound/x", {{"length", 3600}, {"sound", {{"wave", "sine"}}}}}}}});
    // 3600 s × 44,100 is 158,760,000 samples, about 317 MB at two bytes each.
    Engine fresh;
    fresh.setContent(&content);
    try {
        fresh.module<AudioSystem>().loadTable();
        ADD_FAILURE() << "accepted an hour";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.jsonPath(), "/clips/Sound~1x/sound");
        EXPECT_NE(e.problem().find("at most 60 s"), std::string::npos) << e.what();
    }
}
