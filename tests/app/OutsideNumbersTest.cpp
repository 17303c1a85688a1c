// Numbers from outside (content, scenarios, operation arguments, the command line) that would wrap,
// overflow or never end: each is refused with one line and its exit status, as a user would meet it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/SimRun.h"
#include "engine/store/Files.h"

using testing_support::runScenario;
using testing_support::runSim;
using testing_support::SimResult;
using testing_support::TempDir;

namespace {

// One input that must be refused, with the answer expected. The form of input depends on the test
// that lists it: a bare JSON member, a whole scenario, a single step or command-line options. A
// new case has to follow the form its test's loop expects.
struct Refusal {
    std::string input;
    // In these tables 2 goes with input refused before a run begins, 1 with a step that fails
    // during the run.
    int status;
    std::string line;  // a part of the one line on stderr
};

// The checks are EXPECT, not ASSERT, so a wrong case is reported with its input and the caller's
// loop still goes on to the remaining cases.
void expectOneLine(const SimResult& r, const Refusal& c) {
    EXPECT_EQ(r.status, c.status) << c.input << "\n" << r.err;
    // A substring is enough, so a case may give just the part of the message that matters to it
    // and leave out the file name or the end of the sentence.
    EXPECT_NE(r.err.find(c.line), std::string::npos) << c.input << " gave: " << r.err;
    // The count is of line ends: a message without its closing newline counts 0 and fails, and so
    // does one extra line of log output.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.input << " gave: " << r.err;
}

// nested(2) gives "[[]]", an empty array inside an array. The parentheses choose the
// count-and-character constructor; braces would be read as a list of characters. The depth must
// not be negative, since it is converted to an unsigned size.
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }

// Each case gets a fresh copy of the shipped content with one member changed. The integers would
// wrap in a 32-bit int: 4294967296 (2^32) to 0, 18446744073709551615 to -1, and -2147483649 lies
// one below the smallest. 1e39 fits a double but not a float, whose largest value is about 3.4e38.
// 1e400 does not fit even a double, so it is refused with a different wording that quotes the
// number.
TEST(OutsideNumbers, ContentOutOfRangeForItsMemberIsAContentErrorWithFileAndPath) {
    // Members of the shipped swarm tuning: "MultiplyBombCount" is an int, "swipeSpeed" a float.
    const Refusal cases[] = {
        {R"("MultiplyBombCount": 4294967296)", 2, "content/run/swarm.json at /MultiplyBombCount: number out of range"},
        {R"("MultiplyBombCount": 18446744073709551615)", 2, "at /MultiplyBombCount: number out of range"},
        {R"("MultiplyBombCount": -2147483649)", 2, "at /MultiplyBombCount: number out of range"},
        {R"("MultiplyBombCount": 3e9)", 2, "at /MultiplyBombCount: number out of range"},
        {R"("swipeSpeed": 1e39)", 2, "content/run/swarm.json at /swipeSpeed: number out of range for a float"},
        {R"("swipeSpeed": -1e39)", 2, "at /swipeSpeed: number out of range for a float"},
        {R"("swipeSpeed": 1e400)", 2, "content/run/swarm.json at /swipeSpeed: number 1e400 is out of range"},
        {R"("deep": )" + nested(300), 2, "content/run/swarm.json at /deep/0/0/0/0/0/0/0/...: nested deeper than 256"},
    };
    TempDir dir;
    const auto shipped = std::filesystem::path(SKYSWARM_SOURCE_CONTENT);
    // Read once from the source folder, so that every case edits the shipped text and never the
    // edit of the case before.
    const auto original = eng::files::readText(shipped / "run/swarm.json").value();
    for (const Refusal& c : cases) {
        // The copy is not allowed to overwrite, so without this removal the second case would fail
        // on the files the first one left.
        std::filesystem::remove_all(dir / "content");
        std::filesystem::copy(shipped, dir / "content", std::filesystem::copy_options::recursive);
        // The case's member replaces the shipped one (or, when there is none, comes first).
        std::string text = original;
        // The key with its quotes and colon, such as "swipeSpeed": with nothing after it. The
        // search is for this exact text, so the shipped file must have no space before the colon.
        const std::string member = c.input.substr(0, c.input.find(':') + 1);
        // Replaces from the key up to, but not including, the next comma: "swipeSpeed": 5, becomes
        // "swipeSpeed": 1e39, with the comma kept. This holds for a plain value followed by a
        // comma; an array or object would be cut at its first inner comma. "deep" is the member
        // meant for the insertion below.
        if (const size_t at = text.find(member); at != std::string::npos) text.replace(at, text.find(',', at) - at, c.input);
        else text.insert(text.find('{') + 1, c.input + ",");
        // The unnamed stream is destroyed at the end of this statement, which closes the file, so
        // the text is on disk before the runner reads it.
        std::ofstream(dir / "content/run/swarm.json") << text;
        expectOneLine(runSim("check-content --content " + (dir / "content").string(), dir), c);
    }
}

TEST(OutsideNumbers, AScenarioWithNumbersThatWouldWrapOrNeverEndIsRefusedAtLoad) {
    // 300 levels pass the limit of 256. The same text goes under "sdk" and under "content", since
    // both take JSON of free shape.
    const std::string deep = nested(300);
    const Refusal cases[] = {
        {R"({"prefs": {"cashPref": 4294967296}})", 2, "prefs.cashPref: 4294967296 does not fit a 32-bit whole number"},
        {R"({"prefs": {"cashPref": -2147483649}})", 2, "does not fit a 32-bit whole number"},
        {R"({"prefs": {"volume": 1e39}})", 2, "prefs.volume: 1e+39 does not fit a float"},
        {R"({"prefs": {"volume": 1e400}})", 2, "at /prefs/volume: number 1e400 is out of range"},
        {R"({"scene": 4294967297})", 2, "scene: must be a build index (0 to 2147483647) or a scene name"},
        {R"({"scene": -1})", 2, "scene: must be a build index"},
        {R"({"steps": [{"wait": -0.5}]})", 2, "steps[0].wait: seconds must be 0 or more and at most 86400"},
        {R"({"steps": [{"wait": 86401}]})", 2, "steps[0].wait: seconds must be 0 or more and at most 86400"},
        {R"({"steps": [{"wait": 1e400}]})", 2, "at /steps/0/wait: number 1e400 is out of range"},
        {R"({"steps": [{"hold": {"x": 0.5, "y": 0.5, "seconds": -1}}]})", 2, "steps[0].hold: seconds must be 0 or more"},
        {R"({"steps": [{"drag": {"dx": 10, "seconds": 1e9}}]})", 2, "steps[0].drag: seconds must be more than 0"},
        {R"({"steps": [{"drag": {"dx": 1e39}}]})", 2, "steps[0].drag: dx and dy must lie within 100000 pixels"},
        {R"({"steps": [{"until": "scene == 1", "timeout": 0}]})", 2, "steps[0].timeout: seconds must be more than 0"},
        {R"({"steps": [{"until": "scene == 1", "timeout": 1e7}]})", 2, "steps[0].timeout: seconds must be more"},
        {R"({"steps": [{"until": "scene == 1", "timout": 5}]})", 2, "steps[0]: unknown member \"timout\""},
        {R"({"steps": [{"wait": 1, "arg": 2}]})", 2, "steps[0]: unknown member \"arg\""},
        {R"({"steps": [{"tap": {"x": 0.5, "y": 0.5, "z": 1}}]})", 2, "steps[0].tap: unknown member \"z\""},
        {R"({"steps": [{"expect": "scene == nan"}]})", 2, "the value 'nan' is not a finite number"},
        {R"({"steps": [{"expect": "scene < inf"}]})", 2, "the value 'inf' is not a finite number"},
        {R"({"steps": [{"expect": "scene > -1e999"}]})", 2, "the value '-1e999' is not a finite number"},
        {R"({"clock": "2026-02-29T09:00:00"})", 2, "clock: must be a local time"},
        {R"({"clock": "2026-03-01T24:00:00"})", 2, "clock: must be a local time"},
        {R"({"clock": "+2026-03-01T09:00:00"})", 2, "clock: must be a local time"},
        {R"({"files": {"prefs.db": "x"}})", 2, "files: \"prefs.db\" is the preferences store's own file"},
        {R"({"files": {"./prefs.db-wal": ""}})", 2, "is the preferences store's own file"},
        {R"({"files": {"a\u0000b.json": ""}})", 2, "must be a relative path inside its folder"},
        {R"({"sdk": {"remote": )" + deep + "}}", 2, "at /sdk/remote/0/0/0/0/0/0/...: nested deeper than 256 levels"},
        {R"({"content": {"run/swarm.json": )" + deep + "}}", 2, "nested deeper than 256 levels"},
        {R"({"scene": 100, "content": {"run/swarm.json": {"swipeSpeed": 1e39}}})", 2,
         "broken content: content/run/swarm.json at /swipeSpeed: number out of range for a float"},
        // A recording's members: frames, pixels, screens, the clocks it resumes from.
        {R"({"steps": [{"frame": 100000001}]})", 2, "steps[0].frame: must be a whole number of frames from 0 to 100000000"},
        {R"({"steps": [{"frame": -1}]})", 2, "steps[0].frame: must be a whole number of frames"},
        {R"({"steps": [{"frame": 1.5}]})", 2, "steps[0].frame: must be a whole number of frames"},
        {R"({"steps": [{"wait": 1, "frame": 3}]})", 2, "steps[0]: \"frame\" goes only with pointer, keyDown"},
        {R"({"steps": [{"pointer": "press", "x": 1, "y": 1}]})", 2, "steps[0].pointer: must be \"down\", \"move\""},
        {R"({"steps": [{"pointer": "down", "x": 1e39, "y": 1}]})", 2, "steps[0]: x and y are pixels within 100000"},
        {R"({"steps": [{"pointer": "down", "x": 1}]})", 2, "steps[0]: missing \"y\""},
        {R"({"steps": [{"keyDown": ""}]})", 2, "steps[0].keyDown: must be a key's name"},
        {R"({"steps": [{"screen": {"width": 0, "height": 960}}]})", 2, "steps[0].screen: must be {\"width\": W"},
        {R"({"screen": {"width": 540, "height": 16385}})", 2, "screen: must be {\"width\": W, \"height\": H}, whole pixels"},
        {R"({"steps": [{"pause": 1}]})", 2, "steps[0].pause: must be true or false"},
        {R"({"steps": [{"content": {"../prefs.db": {}}}]})", 2, "steps[0].content: \"../prefs.db\" must be a relative"},
        {R"({"digest": [{"AD": 5}]})", 2, "digest: must be an array, a frame an object of view to hash"},
        {R"({"adAnswers": [{"frame": 1}]})", 2, "adAnswers: must be an array of"},
        {R"({"resume": {"frame": 1, "time": 1e400}})", 2, "at /resume/time: number 1e400 is out of range"},
        {R"({"resume": {"frame": 1, "time": -1, "unscaledTime": 1, "fixedTime": 1, "fixedOwed": 0, "timeScale": 1,
            "logicRng": ["0000000000000001", "0", "0", "0"], "presentationRng": ["0000000000000001", "0", "0", "0"]}})",
         2, "resume: must be {\"frame\""},
    };
    TempDir dir;
    for (const Refusal& c : cases) {
        const SimResult r = runScenario(c.input, dir);
        expectOneLine(r, c);
        // A run prints its state on stdout even when a step fails, so an empty stdout shows that
        // the refusal came before the run.
        EXPECT_TRUE(r.out.empty()) << c.input;
    }
    // At the limits it runs: a day's time-out is allowed, 256 levels of nesting are.
    const SimResult ok = runScenario(R"({"scene": 100, "sdk": {"remote": {}}, "prefs": {"cashPref": 2147483647},
        "steps": [{"until": "scene == 100", "timeout": 86400}]})",
                                     dir);
    // The limits are inclusive: 2147483647 is the largest 32-bit int and 86400 seconds are 24
    // hours. The condition names the scene the run starts in, so the step does not have to wait
    // the day out.
    EXPECT_EQ(ok.status, 0) << ok.err;
}

// These scenarios load, because the argument is checked against its operation only when the step
// is reached. Arguments come as JSON numbers or as text, and both are converted; nan and inf can
// come only as text, as JSON has no such numbers. A number is quoted back as parsed, so 3e10
// appears as 30000000000.0.
TEST(OutsideNumbers, AnArgumentThatDoesNotFitItsOperationFailsThatStep) {
    // AddMany takes an int, AddLater and SetTimeScale a float.
    const Refusal cases[] = {
        {R"({"call": "SandboxCounter.AddMany", "arg": 5000000000})", 1,
         "SandboxCounter.AddMany does not take the argument 5000000000: the number is out of range for a whole number"},
        {R"({"call": "SandboxCounter.AddMany", "arg": 3e10})", 1, "does not take the argument 30000000000.0: the number is out"},
        {R"({"call": "SandboxCounter.AddMany", "arg": -2147483649})", 1, "out of range for a whole number"},
        {R"({"call": "SandboxCounter.AddMany", "arg": "1e10"})", 1, "does not take the argument \"1e10\": the number is out"},
        {R"({"call": "SandboxCounter.AddMany", "arg": "nan"})", 1,
         "does not take the argument \"nan\": the number is not finite"},
        {R"({"call": "SandboxCounter.AddLater", "arg": "inf"})", 1, "the number is not finite"},
        {R"({"call": "SandboxCounter.AddLater", "arg": "1e39"})", 1, "the number is out of range for a float"},
        {R"({"call": "SandboxCounter.AddLater", "arg": 1e39})", 1, "does not take the argument 1e+39: the number is out"},
        {R"({"call": "SandboxCounter.SetTimeScale", "arg": "-inf"})", 1, "the number is not finite"},
    };
    TempDir dir;
    for (const Refusal& c : cases) {
        const SimResult r = runScenario(R"({"scene": 100, "steps": [)" + c.input + "]}", dir);
        expectOneLine(r, c);
        // This message counts steps from 1, while the refusals at load count from 0, as in
        // steps[0].
        EXPECT_NE(r.err.find("failed at step 1"), std::string::npos) << r.err;
        EXPECT_FALSE(r.out.empty()) << "the state is still printed";
    }
}

// C's strtoull would accept a minus sign and a leading space, turning -1 into
// 18446744073709551615, and in base 10 would stop at the x of 0x10 and the point of 1.5, giving 0
// and 1. 18446744073709551616 is 2^64, one more than 64 bits hold.
TEST(OutsideNumbers, TheCommandLineTakesOnlyWholeSeedsAndAWritableTrace) {
    const Refusal cases[] = {
        {"--seed -1", 2, "--seed -1: must be a whole number from 0 to 18446744073709551615"},
        {"--seed 18446744073709551616", 2, "--seed 18446744073709551616: must be a whole number"},
        {"--seed 0x10", 2, "must be a whole number"},
        {"--seed 1.5", 2, "must be a whole number"},
        {"--seed ' 7'", 2, "must be a whole number"},
        {"--trace /nonexistent-folder/trace.jsonl", 2, "--trace /nonexistent-folder/trace.jsonl: cannot write the file"},
    };
    TempDir dir;
    // A valid scenario, so that the option under test is the only thing left to refuse.
    const std::string sandbox = R"({"scene": 100, "steps": [{"wait": 0.1}]})";
    for (const Refusal& c : cases) {
        const SimResult r = runScenario(sandbox, dir, c.input);
        expectOneLine(r, c);
        // This covers the trace as well: its file has to be opened before the run, or the state
        // would already be printed.
        EXPECT_TRUE(r.out.empty()) << c.input;
    }
    // The upper end itself is allowed. It does not fit a signed 64-bit integer, so the seed has to
    // be read as unsigned.
    const SimResult largest = runScenario(sandbox, dir, "--seed 18446744073709551615");
    EXPECT_EQ(largest.status, 0) << largest.err;
}

}  // namespace
