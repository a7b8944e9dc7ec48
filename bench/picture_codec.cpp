// What one promotion picture costs on the main thread: decoding it from downloaded bytes (PNG or
// JPEG), encoding it as JPEG for the device cache, and writing that file (flushed to the disk).
// A feed picture is a few hundred pixels a side; 512 x 512 stands for one.
#include "platform/Log.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PictureDecoder.h"
#include "platform/image/PictureFile.h"
#include "platform/image/PngCodec.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Smooth gradients with a little texture, compressing about as a drawn game picture does.
eng::RgbaImage feedPicture(int side) {
    eng::RgbaImage image{side, side, {}};
    image.pixels.reserve(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            image.pixels.insert(image.pixels.end(),
                                {std::uint8_t(x * 255 / side), std::uint8_t(y * 255 / side),
                                 std::uint8_t((x ^ y) & 0x3F), 255});
        }
    }
    return image;
}

void decodeJpegBytes(benchmark::State& state) {
    const auto bytes = eng::encodeJpeg(feedPicture(int(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::decodePicture(bytes, "bench"));
    }
    state.counters["bytes"] = double(bytes.size());
}

void decodePngBytes(benchmark::State& state) {
    const auto bytes = eng::encodePng(feedPicture(int(state.range(0))));
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::decodePicture(bytes, "bench"));
    }
    state.counters["bytes"] = double(bytes.size());
}

void encodeJpegForTheCache(benchmark::State& state) {
    const eng::RgbaImage image = feedPicture(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::encodeJpeg(image));
    }
}

void writeJpegFileAtomically(benchmark::State& state) {
    const eng::RgbaImage image = feedPicture(int(state.range(0)));
    const auto file = std::filesystem::temp_directory_path() /
                      ("kolvaran-bench-picture-" + std::to_string(::getpid()) + ".jpg");
    for (auto _ : state) {
        benchmark::DoNotOptimize(eng::writeJpeg(file, image));
    }
    std::filesystem::remove(file);
}

} // namespace

BENCHMARK(decodeJpegBytes)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(decodePngBytes)->Arg(512)->Arg(2048)->Unit(benchmark::kMillisecond);
BENCHMARK(encodeJpegForTheCache)->Arg(512)->Unit(benchmark::kMillisecond);
BENCHMARK(writeJpegFileAtomically)->Arg(512)->Unit(benchmark::kMillisecond);
