/*
 * Checks two bounded stores that drop their oldest entries: the Recorder module, which belongs to
 * one engine and is fed through the free function record(), and LogCapture, which listens to
 * spdlog for the whole process. Because the capture is shared, its test first takes down one that
 * is already installed and puts one back at the end.
 */
#include <gtest/gtest.h>

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/present/LogCapture.h"
#include "engine/present/Recorder.h"

using namespace eng;

namespace {

std::vector<std::string> kinds(const std::vector<PresentationEvent>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) out.push_back(e.kind);
    return out;
}

TEST(Recorder, KeepsTheNewestEventsUpToItsCapacity) {
    Engine engine;
    Recorder& r = engine.module<Recorder>();
    r.setCapacity(3);
    record(engine, "a", "A");
    // A mark counts the events recorded so far and is no index into what is kept. Here it stands
    // after "a", and once "b" has been dropped, since() starts at the oldest event left.
    const size_t mark = r.mark();
    for (const char* k : {"b", "c", "d", "e"}) record(engine, k, "B");
    ASSERT_EQ(r.events().size(), 3u);
    EXPECT_EQ(r.events().front().kind, "c");
    EXPECT_EQ(kinds(r.since(mark)), (std::vector<std::string>{"c", "d", "e"}));  // "b" was dropped
    EXPECT_EQ(r.count("d", "B"), 1u);
    EXPECT_EQ(r.count("a"), 0u);
    r.setCapacity(1);
    EXPECT_EQ(kinds({r.events().begin(), r.events().end()}), std::vector<std::string>{"e"});
    // The list holds one event both before and after "f", so a mark based on its size would miss
    // the new one. The running count does not.
    const size_t later = r.mark();
    record(engine, "f", "");
    EXPECT_EQ(kinds(r.since(later)), std::vector<std::string>{"f"});
}

TEST(Recorder, SwitchedOffOrAbsentItKeepsNothing) {
    Engine engine;
    record(engine, "sound.play", "Music");  // no recorder: nothing is made for it
    EXPECT_EQ(engine.findModule<Recorder>(), nullptr);
    EXPECT_FALSE(isRecording(engine));

    Recorder& r = engine.module<Recorder>();
    int heard = 0;
    r.setListener([&heard](const PresentationEvent&) { ++heard; });
    r.setEnabled(false);
    EXPECT_FALSE(isRecording(engine));
    record(engine, "sound.play", "Music");
    EXPECT_TRUE(r.events().empty());
    EXPECT_EQ(heard, 0);
    r.setEnabled(true);
    record(engine, "sound.play", "Music", {{"clip", "Sound/bgm"}});
    EXPECT_EQ(heard, 1);
    // One and not three: events recorded while it was absent or switched off do not move the mark.
    EXPECT_EQ(r.mark(), 1u);
}

TEST(Recorder, AnEventReadsAsFrameKindObjectAndArguments) {
    Engine engine;
    Recorder& r = engine.module<Recorder>();
    engine.run(3);
    record(engine, "text.set", "LevelText", {{"text", "关卡 4"}});
    // The text is compared whole, so the order of the keys and the unescaped UTF-8 are part of the
    // check.
    EXPECT_EQ(Recorder::toJson(r.events().back()).dump(),
              R"({"frame":3,"kind":"text.set","object":"LevelText","args":{"text":"关卡 4"}})");
}

TEST(LogCaptureTest, KeepsTheNewestLinesUntilUninstalledAndStartsEmptyWhenInstalledAgain) {
    LogCapture* previous = LogCapture::installed();
    if (previous) previous->uninstall();
    LogCapture& log = LogCapture::install(3);
    for (int i = 1; i <= 5; ++i) spdlog::info("line {}", i);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"line 3", "line 4", "line 5"}));
    EXPECT_EQ(log.last(2), (std::vector<std::string>{"line 4", "line 5"}));
    EXPECT_EQ(log.last(10).size(), 3u);
    EXPECT_TRUE(log.contains("ne 4"));
    EXPECT_FALSE(log.contains("line 1"));

    // The capture can still be asked after uninstall(), it just takes in nothing more.
    log.uninstall();
    EXPECT_EQ(LogCapture::installed(), nullptr);
    spdlog::info("unheard");
    EXPECT_FALSE(log.contains("unheard"));

    LogCapture& again = LogCapture::install(10);
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(&LogCapture::install(), &again);  // installed: the same one, as it is
    spdlog::warn("heard");
    EXPECT_TRUE(again.contains("heard"));
    again.uninstall();
    if (previous) LogCapture::install();
}

}  // namespace
