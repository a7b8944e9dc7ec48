#pragma once

#include "platform/Component.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/PoseMixer.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class AnimationSystem;

// The simple animation player: named clips played on the object's child parts, one at a time
// or cross-fading from one to another. A clip that does not loop stops at its end and its last
// pose stays. It steps after every update (AnimationSystem) in game time.
// Lifecycle: onEnable joins the world's AnimationSystem (an error line when there is none) and,
// the first time, plays `defaultClip` when `playAutomatically`; onDisable leaves it, and the
// clips keep their places for when it is enabled again.
class Animation : public Component {
public:
    std::string defaultClip;
    bool playAutomatically = true;

    // Adds a clip under its name, replacing one of the same name.
    void addClip(std::shared_ptr<const AnimationClip> clip);
    void addClip(AnimationClip clip);
    const AnimationClip* clip(std::string_view name) const;
    std::size_t clipCount() const { return clips_.size(); }

    // Plays the clip alone at once. A clip already playing goes on from where it is (it does
    // not rewind); a stopped one starts from its beginning. False, with a log line, for an
    // unknown clip.
    bool play(std::string_view name);
    bool play() { return play(defaultClip); }
    // Fades the clip in and every other clip out over `fadeLength` seconds; a clip already
    // playing goes on from where it is.
    bool crossFade(std::string_view name, float fadeLength = 0.3f);
    void stop();
    void stop(std::string_view name);

    bool isPlaying(std::string_view name) const;
    bool isPlaying() const; // any clip
    // The clip with the most weight, or empty when none plays.
    std::string_view playingClip() const;
    // The clip's length in seconds; 0, with a log line, for an unknown clip.
    float length(std::string_view name) const;
    float time(std::string_view name) const;   // seconds into the clip
    float weight(std::string_view name) const; // its share of the pose, 0 to 1

    // One step of `dt` seconds: time, fades, events, pose (AnimationSystem calls it).
    void step(float dt);

    void onEnable() override;
    void onDisable() override;

private:
    struct ClipState {
        std::shared_ptr<const AnimationClip> clip;
        bool playing = false;
        float time = 0.0f;
        float weight = 0.0f;
        float target = 0.0f;
        float fadeSpeed = 0.0f; // weight per second; 0: jumps to the target
    };

    ClipState* find(std::string_view name);
    const ClipState* find(std::string_view name) const;
    ClipState* require(std::string_view name, const char* operation);

    std::vector<ClipState> clips_;
    std::optional<PoseMixer> mixer_;
    AnimationSystem* system_ = nullptr;
    bool autoPlayed_ = false;
    mutable std::vector<std::string> warned_;
};

} // namespace eng
