#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// The one format every clip is decoded to and the mixer works in: interleaved stereo floats at
// 44.1 kHz. The sound device is opened in the same format, so mixing never converts.
inline constexpr int kMixRate = 44100;
inline constexpr int kMixChannels = 2;

// A sound decoded for the mixer. A clip that could not be loaded is silent and 0 s long.
struct SoundClip {
    std::string name;
    std::vector<float> samples; // kMixChannels per frame
    double length = 0.0;        // seconds, as the file states it

    std::size_t frames() const { return samples.size() / kMixChannels; }
};

// Clips are shared between the cache and the voices still playing them, so unloading a clip
// never pulls samples from under the mixer.
using SoundClipRef = std::shared_ptr<const SoundClip>;

// Reads a WAV file (any format SDL reads) and converts it to the mixer's format. On failure
// the log gets one line naming the file and the reason, and the clip is silent.
SoundClipRef loadWavClip(const std::filesystem::path& file, std::string name);

SoundClipRef silentClip(std::string name);

} // namespace eng
