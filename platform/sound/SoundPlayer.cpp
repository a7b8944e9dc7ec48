/*
 * Passes a game object's sound requests to the world's SoundSystem, which runs the voices. The
 * player keeps its settings, a clip and the id of the voice last started by play(), with 0 for
 * none. That id reaches the current clip alone, while the owner id reaches the one-shots as well.
 * The setters store their value before looking for a system, so the next play() uses it either
 * way.
 */
#include "platform/sound/SoundPlayer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/sound/SoundSystem.h"

#include <algorithm>

namespace eng {

// Logs a missing system once per player. setVolume, setLoop, isPlaying and onDisable call
// SoundSystem::of themselves, so they say nothing about it.
SoundSystem* SoundPlayer::sound() const {
    SoundSystem* system = SoundSystem::of(world());
    if (!system && !warnedNoSystem_) {
        warnedNoSystem_ = true;
        logWarning("sound player on \"" + gameObject().name() +
                   "\": the world has no sound system; it stays silent");
    }
    return system;
}

// For example, slot 3 with generation 2 gives 3 * 2^32 + 2 = 12884901890.
std::uint64_t SoundPlayer::ownerId() const {
    // Slot and generation together never repeat, unlike the address of a removed player.
    return (static_cast<std::uint64_t>(handle().slot) << 32) | handle().generation;
}

void SoundPlayer::setClip(std::string_view name) {
    SoundSystem* system = sound();
    setClip(system ? system->clip(name) : silentClip(std::string(name)));
}

// A voice under way is not told: isPlaying() keeps reporting on it, and the new clip is heard from
// the next play().
void SoundPlayer::setClip(SoundClipRef clip) {
    clip_ = std::move(clip);
}

const std::string& SoundPlayer::clipName() const {
    static const std::string none;
    return clip_ ? clip_->name : none;
}

double SoundPlayer::clipLength() const {
    return clip_ ? clip_->length : 0.0;
}

void SoundPlayer::play() {
    SoundSystem* system = sound();
    if (!system || !clip_) {
        return; // no clip set: nothing to play, nothing to count
    }
    if (voice_ != 0) {
        system->stop(voice_); // one current clip at a time: play again restarts it
    }
    voice_ = system->play(clip_, ownerId(), volume_, 1.0f, loop_);
}

void SoundPlayer::playOnce(std::string_view name, float volumeScale) {
    if (SoundSystem* system = sound()) {
        playOnce(system->clip(name), volumeScale);
    }
}

void SoundPlayer::playOnce(const SoundClipRef& clip, float volumeScale) {
    if (SoundSystem* system = sound()) {
        // Owned by this player, so stop() and setVolume reach it; onDisable leaves it be.
        system->play(clip, ownerId(), volume_, volumeScale, false);
    }
}

void SoundPlayer::stop() {
    if (SoundSystem* system = sound()) {
        system->stopOwner(ownerId());
    }
    voice_ = 0;
}

// voice_ keeps its id after a clip runs out, so a non-zero id alone proves nothing and the system
// is asked.
bool SoundPlayer::isPlaying() const {
    SoundSystem* system = SoundSystem::of(world());
    return system && voice_ != 0 && system->isPlaying(voice_);
}

void SoundPlayer::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (SoundSystem* system = SoundSystem::of(world())) {
        system->setOwnerVolume(ownerId(), volume_);
    }
}

void SoundPlayer::setLoop(bool loop) {
    loop_ = loop;
    SoundSystem* system = SoundSystem::of(world());
    if (system && voice_ != 0) {
        system->setLoop(voice_, loop);
    }
}

void SoundPlayer::onDisable() {
    if (voice_ == 0) {
        return;
    }
    if (SoundSystem* system = SoundSystem::of(world())) {
        system->stop(voice_);
    }
    voice_ = 0;
}

void SoundPlayer::inspect(Inspector& out) const {
    if (clip_) {
        out.field("sound", clip_->name);
        out.field("soundPlaying", isPlaying());
    }
}

} // namespace eng
