/*
 * Connects the mixer to an SDL audio device, or to a null device driven by frame time. SDL's audio
 * thread pulls samples from mixer_ through callback() while the game changes it, so the other
 * methods touch mixer_ only between lock() and unlock(). Clips, play counts and the world pointer
 * stay outside that lock because the callback does not use them. render() has to run each frame:
 * it prunes finished voices, and without a device it also moves the voices forward.
 */
#include "platform/sound/SoundSystem.h"

#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sound/AlsaMessages.h"

#include <SDL.h>

#include <cmath>

namespace eng {

// Each early return leaves device_ at 0, which the other methods read as the null device, so a
// failure here only costs the sound.
SoundSystem::SoundSystem(bool headless) {
    if (headless) {
        logInfo("sound: headless, using the null sound device");
        return;
    }
    if (Log::consoleLevel() > LogLevel::Info) {
        quietAlsaMessages();
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning(std::string("sound: no audio (") + SDL_GetError() +
                   "); using the null sound device");
        return;
    }
    ownsSubsystem_ = true;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = kMixChannels;
    want.samples = 1024; // about 23 ms: short enough for button clicks
    want.callback = &SoundSystem::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to what the hardware wants, our mixer stays in one format.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        logWarning(std::string("sound: cannot open an audio device (") + SDL_GetError() +
                   "); using the null sound device");
        // The subsystem is given back here, so the flag must be cleared or the destructor would
        // quit it a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsSubsystem_ = false;
        return;
    }
    logInfo(std::string("sound: playing through ") + SDL_GetCurrentAudioDriver());
    // SDL opens a device paused; the callback starts to run from here on.
    SDL_PauseAudioDevice(device_, 0);
}

SoundSystem::SoundSystem(const World& world, bool headless) : SoundSystem(headless) {
    world_ = &world;
}

SoundSystem::~SoundSystem() {
    // The device closes first because the callback uses mixer_, which is destroyed only after this
    // body.
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_); // waits for the callback to return
    }
    if (ownsSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

SoundSystem* SoundSystem::of(const World& world) {
    SoundSystem* sound = world.system<SoundSystem>();
    // The first world to arrive is kept. It is set before the caller gets the system, since clip()
    // needs it to find the assets folder.
    if (sound && !sound->world_) {
        sound->world_ = &world;
    }
    return sound;
}

std::filesystem::path SoundSystem::soundsDir() const {
    if (!soundsDir_.empty()) {
        return soundsDir_;
    }
    return world_ ? world_->services().assetsDir / "sounds" : std::filesystem::path("sounds");
}

// Failed loads are cached too: a missing file keeps its silent clip, and the disk is not tried
// again for that name.
SoundClipRef SoundSystem::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) {
        return it->second;
    }
    std::string key(name);
    SoundClipRef loaded =
        name.empty() ? silentClip(key) : loadWavClip(soundsDir() / (key + ".wav"), key);
    clips_.emplace(std::move(key), loaded);
    return loaded;
}

VoiceId SoundSystem::play(const SoundClipRef& clip, std::uint64_t owner, float volume, float scale,
                          bool loop) {
    // A null clip is counted under the empty name and still goes to the mixer. Counting needs no
    // lock, as the audio thread never reads these fields.
    const std::string name = clip ? clip->name : std::string();
    ++totalPlays_;
    ++plays_[name];
    lock();
    const VoiceId id = mixer_.start(clip, owner, volume, scale, loop);
    unlock();
    return id;
}

void SoundSystem::stop(VoiceId id) {
    lock();
    mixer_.stop(id);
    unlock();
}

void SoundSystem::stopOwner(std::uint64_t owner) {
    lock();
    mixer_.stopOwner(owner);
    unlock();
}

void SoundSystem::setOwnerVolume(std::uint64_t owner, float volume) {
    lock();
    mixer_.setOwnerVolume(owner, volume);
    unlock();
}

void SoundSystem::setLoop(VoiceId id, bool loop) {
    lock();
    mixer_.setLoop(id, loop);
    unlock();
}

// The answer is a snapshot: with a device, the voice may run out as soon as the lock is released.
bool SoundSystem::isPlaying(VoiceId id) const {
    lock();
    const bool playing = mixer_.playing(id);
    unlock();
    return playing;
}

int SoundSystem::activeVoices() const {
    lock();
    const int n = mixer_.activeVoices();
    unlock();
    return n;
}

void SoundSystem::setMuted(bool muted) {
    lock();
    mixer_.setMuted(muted);
    unlock();
}

bool SoundSystem::muted() const {
    lock();
    const bool m = mixer_.muted();
    unlock();
    return m;
}

void SoundSystem::setMasterVolume(float volume) {
    lock();
    mixer_.setMasterVolume(volume);
    unlock();
}

void SoundSystem::setMusicVolume(float volume) {
    lock();
    mixer_.setMusicVolume(volume);
    unlock();
}

void SoundSystem::setEffectsVolume(float volume) {
    lock();
    mixer_.setEffectsVolume(volume);
    unlock();
}

int SoundSystem::playCount(std::string_view name) const {
    auto it = plays_.find(name);
    return it == plays_.end() ? 0 : it->second;
}

// `out` must hold frames * kMixChannels floats, so 512 stereo frames need 1024.
void SoundSystem::mixForTest(float* out, int frames) {
    lock();
    mixer_.mix(out, frames);
    unlock();
}

void SoundSystem::render(World& world) {
    if (!world_) {
        world_ = &world;
    }
    lock();
    if (device_ == 0) {
        // The null device hears nothing but keeps real time, so a clip still ends after its
        // length and isPlaying reads as it would with a device.
        nullClockFrames_ += static_cast<double>(world.time().unscaledDeltaTime) * kMixRate;
        // Only whole frames can be advanced, and the fraction waits for the next call. At 144
        // frames a second each call owes 306.25, so about every fourth call advances 307 instead
        // of 306.
        const double whole = std::floor(nullClockFrames_);
        nullClockFrames_ -= whole;
        mixer_.advance(static_cast<int>(whole));
    }
    mixer_.prune();
    unlock();
}

// Waits for a running callback to return and holds off the next one, so keep the locked part short
// and reach unlock() on every path. The null device has no audio thread and needs no lock.
void SoundSystem::lock() const {
    if (device_ != 0) {
        SDL_LockAudioDevice(device_);
    }
}

void SoundSystem::unlock() const {
    if (device_ != 0) {
        SDL_UnlockAudioDevice(device_);
    }
}

// Runs on SDL's audio thread. The size comes in bytes and the mixer counts frames: 8192 bytes / (4
// bytes * 2 channels) = 1024 frames.
void SoundSystem::callback(void* self, std::uint8_t* stream, int bytes) {
    auto* sound = static_cast<SoundSystem*>(self);
    // SDL holds the device lock while it calls us.
    sound->mixer_.mix(reinterpret_cast<float*>(stream),
                      bytes / static_cast<int>(sizeof(float) * kMixChannels));
}

} // namespace eng
