#pragma once

#include "platform/EngineSystem.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundClip.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace eng {

class World;

// The sound service of a world: `world.addSystem<SoundSystem>(world, headless)` (or without
// the world, which it then learns from its first `of` or frame).
//
// With a window it opens an SDL audio device (stereo floats at 44.1 kHz) and mixes every
// playing voice in the audio callback. Headless, or when no device opens (one log line says
// why), it runs a null device: nothing is heard, but clips still load with their lengths,
// voices still run out in real time, and every play request is counted for tests and the
// state dump.
//
// Clips are loaded by resource name from <assets>/sounds/<name>.wav, once, and cached. A
// missing or unreadable file logs one line and gives a silent clip of 0 s.
class SoundSystem : public EngineSystem {
public:
    explicit SoundSystem(bool headless);
    SoundSystem(const World& world, bool headless);
    ~SoundSystem() override;
    SoundSystem(const SoundSystem&) = delete;
    SoundSystem& operator=(const SoundSystem&) = delete;

    // The world's sound system, or null when it has none.
    static SoundSystem* of(const World& world);

    bool hasDevice() const { return device_ != 0; }

    // Loads (first time) or returns the cached clip of that resource name; never null.
    SoundClipRef clip(std::string_view name);
    double clipLength(std::string_view name) { return clip(name)->length; }
    // Where clips are read from: the world's <assets>/sounds (the world it was made with or is
    // first reached through), unless set here.
    void setSoundsDir(std::filesystem::path dir) { soundsDir_ = std::move(dir); }
    std::filesystem::path soundsDir() const;

    // Starts a voice; counts the request under the clip's name (a silent clip counts too).
    // `owner` groups voices for stopOwner/setOwnerVolume (a sound player passes its own id).
    VoiceId play(const SoundClipRef& clip, std::uint64_t owner = 0, float volume = 1.0f,
                 float scale = 1.0f, bool loop = false);
    void stop(VoiceId id);
    void stopOwner(std::uint64_t owner);
    void setOwnerVolume(std::uint64_t owner, float volume);
    void setLoop(VoiceId id, bool loop);
    bool isPlaying(VoiceId id) const;
    int activeVoices() const;

    // Silences everything without stopping it (the window's mute on focus loss).
    void setMuted(bool muted);
    bool muted() const;
    void setMasterVolume(float volume);
    // The player's settings: looping voices (music) and the rest (effects), 0 .. 1.
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

    // Play requests since the system was made: all of them, and by clip name.
    int playCount() const { return totalPlays_; }
    int playCount(std::string_view name) const;
    const std::map<std::string, int, std::less<>>& playCounts() const { return plays_; }

    // Renders a short span of the mix into `out` exactly as the device would hear it (tests).
    void mixForTest(float* out, int frames);

    // Runs the null device's clock and drops finished voices.
    void render(World& world) override;

private:
    void lock() const;
    void unlock() const;
    static void callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t device_ = 0; // SDL_AudioDeviceID; 0: the null device
    bool ownsSubsystem_ = false;
    Mixer mixer_;
    std::map<std::string, SoundClipRef, std::less<>> clips_;
    const World* world_ = nullptr;
    std::filesystem::path soundsDir_;
    std::map<std::string, int, std::less<>> plays_;
    int totalPlays_ = 0;
    double nullClockFrames_ = 0.0; // frames owed to the null device, with the fraction kept
};

} // namespace eng
