#pragma once

#include "platform/sound/SoundClip.h"

#include <cstdint>
#include <vector>

namespace eng {

using VoiceId = std::uint64_t; // 0 is never a voice

// One clip sounding: where it stands, how loud, whether it wraps around.
struct Voice {
    VoiceId id = 0;
    std::uint64_t owner = 0; // the sound player that started it (0: none)
    SoundClipRef clip;
    std::size_t frame = 0;
    float gain = 1.0f; // the owner's volume times the request's own scale
    float scale = 1.0f;
    bool loop = false;
    bool finished = false;
};

// Our own software mixer: sums the voices into interleaved stereo floats. It knows nothing of
// threads; the sound system holds the device lock around every call. `mix` and `advance` never
// allocate, so they are safe inside the audio callback; `prune` frees and runs on the main
// thread only.
class Mixer {
public:
    VoiceId start(SoundClipRef clip, std::uint64_t owner, float gain, float scale, bool loop);
    void stop(VoiceId id);
    void stopOwner(std::uint64_t owner);
    void setOwnerVolume(std::uint64_t owner, float volume);
    void setLoop(VoiceId id, bool loop);
    bool playing(VoiceId id) const;
    // Voices not yet finished.
    int activeVoices() const;

    // Writes `frames` frames to `out` (frames * kMixChannels floats), clipped to -1 .. 1.
    void mix(float* out, int frames);
    // Moves every voice on by `frames` frames without output (the null device, and mute).
    void advance(int frames);
    // Drops finished voices.
    void prune();

    void setMuted(bool muted) { muted_ = muted; }
    bool muted() const { return muted_; }
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    // The player's two volumes: looping voices count as music, the others as effects.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

private:
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    bool muted_ = false;
    float master_ = 1.0f;
    float music_ = 1.0f;
    float effects_ = 1.0f;
};

} // namespace eng
