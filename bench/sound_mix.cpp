// Cost of the sound mixer per device buffer (1024 frames, 23.2 ms of sound), and of loading
// every game sound into the mixer's format.
#include "platform/Log.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundSystem.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

eng::SoundClipRef toneClip(std::size_t frames) {
    auto clip = std::make_shared<eng::SoundClip>();
    clip->name = "tone";
    clip->samples.resize(frames * eng::kMixChannels);
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        // The phase advances per sample, not per frame, so the channels of one frame hold
        // neighbouring points of the sine.
        clip->samples[i] = 0.1f * std::sin(static_cast<float>(i) * 0.05f);
    }
    // The cast keeps this a floating-point division, so half a second of frames gives 0.5 and not
    // 0.
    clip->length = static_cast<double>(frames) / eng::kMixRate;
    return clip;
}

void MixOneDeviceBuffer(benchmark::State& state) {
    eng::Mixer mixer;
    const auto clip = toneClip(eng::kMixRate); // 1 s, looped
    for (int i = 0; i < state.range(0); ++i) {
        // The voices have to loop: at 23.2 ms a buffer, a 1 s clip would run out after about 43
        // iterations, and the rest of the run would time fewer voices than the counter reports.
        mixer.start(clip, 0, 0.8f, 1.0f, true);
    }
    std::vector<float> out(1024 * eng::kMixChannels);
    for (auto _ : state) {
        mixer.mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(state.range(0));
}
BENCHMARK(MixOneDeviceBuffer)->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

void LoadEveryGameSound(benchmark::State& state) {
    eng::Log::setEcho(false);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Built anew in each pass so that clips held by the previous one are not reused; its
        // construction and teardown are timed too.
        eng::SoundSystem sound(true);
        sound.setSoundsDir(std::filesystem::path(KOLVARAN_SOURCE_DIR) / "assets" / "sounds");
        // Reset in each pass, so cacheMB is the size of one set of sounds, not a sum over
        // iterations.
        bytes = 0;
        for (const char* name : {"button", "levelComplete", "levelFailed", "gamePlay", "shot",
                                 "explosion", "hit", "transform"}) {
            bytes += sound.clip(name)->samples.size() * sizeof(float);
        }
    }
    state.counters["cacheMB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}
BENCHMARK(LoadEveryGameSound)->Unit(benchmark::kMillisecond);

} // namespace
