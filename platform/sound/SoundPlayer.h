#pragma once

#include "platform/Component.h"
#include "platform/sound/Mixer.h"
#include "platform/sound/SoundClip.h"

#include <string>
#include <string_view>

namespace eng {

class SoundSystem;

// Plays sounds for its object through the world's SoundSystem.
//
// The player has a current clip that `play` starts from its beginning (looping when `loop`
// is set) and `stop` ends; `isPlaying` tells whether that clip still sounds. `playOnce` plays
// a clip over whatever already sounds, without touching the current clip (button clicks over
// the level's music); such a one-shot finishes even when its object is removed, so a button
// that changes scene is still heard. `stop` silences the current clip and the one-shots.
//   onDisable  stops the current clip (a hidden or removed object makes no music).
// Without a SoundSystem in the world the player is silent, its clips 0 s long, and the log
// says so once per player.
class SoundPlayer : public Component {
public:
    void setClip(std::string_view name);
    void setClip(SoundClipRef clip);
    // The current clip's resource name ("" when none).
    const std::string& clipName() const;
    const SoundClipRef& clip() const { return clip_; }
    // The current clip's length in seconds (0 when none or missing).
    double clipLength() const;

    // Starts the current clip from its beginning; without a clip it does nothing.
    void play();
    void playOnce(std::string_view name, float volumeScale = 1.0f);
    void playOnce(const SoundClipRef& clip, float volumeScale = 1.0f);
    void stop();
    bool isPlaying() const;

    // 0 .. 1 (values outside are clamped); applies at once to what is sounding.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Applies at once to the current clip if it is sounding.
    void setLoop(bool loop);
    bool loop() const { return loop_; }

    void onDisable() override;
    void inspect(Inspector& out) const override;

private:
    SoundSystem* sound() const;
    std::uint64_t ownerId() const;

    SoundClipRef clip_;
    VoiceId voice_ = 0;
    float volume_ = 1.0f;
    bool loop_ = false;
    mutable bool warnedNoSystem_ = false;
};

} // namespace eng
