/*
 * Loads WAV files into the mixer's sample format. loadWavClip checks the file's header, has SDL
 * convert the samples in a working buffer, and copies the result into a new clip. Each failure it
 * detects goes through failed, which logs the reason and returns a silent clip, so callers get a
 * usable clip in those cases too.
 */
#include "platform/sound/SoundClip.h"

#include "platform/Log.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

namespace eng {

namespace {

// The header decides how much room conversion takes: a tiny file claiming a rate of a few hertz
// would be resampled into gigabytes. Clips stay within rates real files use and within about
// twelve minutes once converted.
constexpr int kLowestRate = 1000;
constexpr int kHighestRate = 384000;
constexpr std::uint64_t kMostConvertedBytes = 256ull << 20;

// The message is put together before name is moved into the silent clip.
SoundClipRef failed(const std::filesystem::path& file, std::string name, const std::string& why) {
    logWarning("sound \"" + name + "\": cannot load " + file.string() + " (" + why +
               "); it plays as silence");
    return silentClip(std::move(name));
}

} // namespace

// With no samples the clip has 0 frames, so a voice started on it is finished at once.
SoundClipRef silentClip(std::string name) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    return clip;
}

SoundClipRef loadWavClip(const std::filesystem::path& file, std::string name) {
    std::error_code ec;
    // The error_code overload reports trouble by returning false instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        return failed(file, std::move(name), "no such file");
    }
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(file.string().c_str(), &source, &data, &bytes)) {
        return failed(file, std::move(name), SDL_GetError());
    }
    // Bytes for one sample on every channel: 16-bit stereo gives 16 / 8 * 2 = 4.
    const int frameBytes = SDL_AUDIO_BITSIZE(source.format) / 8 * source.channels;
    if (frameBytes <= 0 || source.freq <= 0) {
        // SDL owns the loaded data, so each way out has to free it until the copy into buffer is
        // made.
        SDL_FreeWAV(data);
        return failed(file, std::move(name), "no samples");
    }
    if (source.freq < kLowestRate || source.freq > kHighestRate) {
        SDL_FreeWAV(data);
        return failed(file, std::move(name),
                      "a sample rate of " + std::to_string(source.freq) + " Hz is out of range");
    }
    // Division drops an incomplete last frame: 1003 bytes in 4-byte frames make 250 frames, and
    // 1000 bytes are converted.
    const Uint32 sourceFrames = bytes / static_cast<Uint32>(frameBytes);

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, AUDIO_F32SYS,
                          kMixChannels, kMixRate) < 0) {
        SDL_FreeWAV(data);
        return failed(file, std::move(name), SDL_GetError());
    }
    // The conversion works in place and may need more room than the source takes.
    const Uint32 usedBytes = sourceFrames * static_cast<Uint32>(frameBytes);
    // Multiplied in 64 bits, as the product may not fit in 32. len_mult is the factor by which the
    // buffer must exceed the source, so the limit applies to the working room.
    if (static_cast<std::uint64_t>(usedBytes) * static_cast<std::uint64_t>(cvt.len_mult) >
        kMostConvertedBytes) {
        SDL_FreeWAV(data);
        return failed(file, std::move(name), "too long to convert");
    }
    std::vector<Uint8> buffer(static_cast<std::size_t>(usedBytes) * cvt.len_mult);
    std::memcpy(buffer.data(), data, usedBytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(usedBytes);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        return failed(file, std::move(name), SDL_GetError());
    }
    // len_cvt is filled in by the conversion; when none was needed, the length is still that of
    // the source.
    const int convertedBytes = cvt.needed ? cvt.len_cvt : cvt.len;

    auto clip = std::make_shared<SoundClip>();
    clip->name = std::move(name);
    // Rounded down to whole stereo frames: 44 bytes are 11 floats, of which 10 are kept.
    const std::size_t floats =
        static_cast<std::size_t>(convertedBytes) / sizeof(float) / kMixChannels * kMixChannels;
    clip->samples.resize(floats);
    std::memcpy(clip->samples.data(), buffer.data(), floats * sizeof(float));
    // Taken from the source's own frames and rate, so rounding in the resampler does not affect
    // it: 11025 frames at 22050 Hz are 0.5 s.
    clip->length = static_cast<double>(sourceFrames) / source.freq;
    return clip;
}

} // namespace eng
