// The shipped sound effects made into samples, as the window does once when its sound opens: the
// whole clip table a pass, and the seconds of sound it makes.
#include <benchmark/benchmark.h>

#include "engine/audio/AudioSystem.h"
#include "engine/content/Content.h"
#include "engine/core/Engine.h"
#include "engine/store/Files.h"

namespace {

void BM_SynthesiseTheClipTable(benchmark::State& state) {
    eng::Content content(eng::Folders::findContentFolder("", ""));
    double seconds = 0;
    for (auto _ : state) {
        eng::Engine engine;
        engine.setContent(&content);
        auto& audio = engine.module<eng::AudioSystem>();
        audio.makeSamples();
        seconds = 0;
        for (const std::string& path : audio.tablePaths()) seconds += static_cast<double>(audio.clip(path)->samples.size());
        seconds /= eng::kSynthRate;
        benchmark::DoNotOptimize(seconds);
    }
    state.counters["sound_seconds"] = seconds;
}
BENCHMARK(BM_SynthesiseTheClipTable)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
