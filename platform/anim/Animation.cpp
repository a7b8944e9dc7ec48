/*
 * Keeps a list of named clips, each with its own clock, weight and fade target, and turns the
 * playing ones into one pose per step. play, crossFade and stop change only these values; step
 * moves the clocks and weights on, gives the weighted clips to the mixer, writes the pose and then
 * sends the clip events. onEnable and onDisable join and leave the AnimationSystem that calls
 * step.
 */
#include "platform/anim/Animation.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

namespace eng {

// Null clips are turned away here, which lets find read the clip's name without a check. A
// replaced clip goes back to time zero but keeps its playing flag, weight and fade, so a swap in
// mid-play does not stop it.
void Animation::addClip(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) {
        return;
    }
    if (ClipState* existing = find(clip->name)) {
        existing->clip = std::move(clip);
        existing->time = 0.0f;
        return;
    }
    ClipState state;
    state.clip = std::move(clip);
    clips_.push_back(std::move(state));
}

void Animation::addClip(AnimationClip clip) {
    addClip(std::make_shared<const AnimationClip>(std::move(clip)));
}

Animation::ClipState* Animation::find(std::string_view name) {
    for (ClipState& c : clips_) {
        if (c.clip->name == name) {
            return &c;
        }
    }
    return nullptr;
}

const Animation::ClipState* Animation::find(std::string_view name) const {
    return const_cast<Animation*>(this)->find(name);
}

// The pointer leads into clips_, so it holds only until a clip is added. Warnings are remembered
// by name alone: after a failed play("run"), a failed stop("run") logs nothing.
Animation::ClipState* Animation::require(std::string_view name, const char* operation) {
    if (ClipState* c = find(name)) {
        return c;
    }
    // Game code asks every frame; one line per name is enough to find the mistake.
    const std::string key(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        logWarning("Animation on \"" + gameObject().name() + "\": " + operation + ": no clip \"" +
                   key + "\"");
    }
    return nullptr;
}

const AnimationClip* Animation::clip(std::string_view name) const {
    const ClipState* c = find(name);
    return c ? c->clip.get() : nullptr;
}

bool Animation::play(std::string_view name) {
    ClipState* chosen = require(name, "play");
    if (!chosen) {
        return false;
    }
    for (ClipState& c : clips_) {
        if (&c != chosen) {
            c.playing = false;
            c.weight = c.target = 0.0f;
        }
    }
    // Only a stopped clip rewinds; otherwise a play call made every frame would hold the clip at
    // its first pose.
    if (!chosen->playing) {
        chosen->playing = true;
        chosen->time = 0.0f;
    }
    chosen->weight = chosen->target = 1.0f;
    chosen->fadeSpeed = 0.0f;
    return true;
}

bool Animation::crossFade(std::string_view name, float fadeLength) {
    if (fadeLength <= 0.0f) {
        return play(name);
    }
    ClipState* chosen = require(name, "crossFade");
    if (!chosen) {
        return false;
    }
    // The fade is a rate, not an end time: a length of 0.25 s gives 4 per second, so a clip at
    // full weight is out after 0.25 s and one at 0.5 after 0.125 s.
    const float speed = 1.0f / fadeLength;
    for (ClipState& c : clips_) {
        if (&c != chosen && c.playing) {
            c.target = 0.0f;
            c.fadeSpeed = speed;
        }
    }
    if (!chosen->playing) {
        chosen->playing = true;
        chosen->time = 0.0f;
        chosen->weight = 0.0f;
    }
    chosen->target = 1.0f;
    chosen->fadeSpeed = speed;
    return true;
}

void Animation::stop() {
    for (ClipState& c : clips_) {
        c.playing = false;
        c.weight = c.target = 0.0f;
        c.time = 0.0f;
    }
}

void Animation::stop(std::string_view name) {
    if (ClipState* c = require(name, "stop")) {
        c->playing = false;
        c->weight = c->target = 0.0f;
        c->time = 0.0f;
    }
}

bool Animation::isPlaying(std::string_view name) const {
    const ClipState* c = find(name);
    // A clip just cross-faded in has weight 0 but target 1 and counts. One sent out again before
    // any step has both at 0 and does not, though isPlaying() without a name counts it until the
    // next step.
    return c && c->playing && (c->weight > 0.0f || c->target > 0.0f);
}

bool Animation::isPlaying() const {
    return std::any_of(clips_.begin(), clips_.end(), [](const ClipState& c) { return c.playing; });
}

std::string_view Animation::playingClip() const {
    const ClipState* best = nullptr;
    for (const ClipState& c : clips_) {
        // Ties go to the clip fading in: the one asked for last.
        if (c.playing && (!best || c.weight > best->weight ||
                          (c.weight == best->weight && c.target > best->target))) {
            best = &c;
        }
    }
    return best ? std::string_view(best->clip->name) : std::string_view{};
}

float Animation::length(std::string_view name) const {
    const ClipState* c = const_cast<Animation*>(this)->require(name, "length");
    return c ? c->clip->length : 0.0f;
}

float Animation::time(std::string_view name) const {
    const ClipState* c = find(name);
    return c ? c->time : 0.0f;
}

float Animation::weight(std::string_view name) const {
    const ClipState* c = find(name);
    return c && c->playing ? c->weight : 0.0f;
}

void Animation::step(float dt) {
    if (!mixer_) {
        mixer_.emplace(gameObject(), "Animation");
    }
    // Events are sent after the pose is written, and may add or replace clips: keep what they
    // need apart from the clip list.
    struct Due {
        std::shared_ptr<const AnimationClip> clip;
        float from, to;
    };
    std::vector<Due> due;
    mixer_->begin();
    bool any = false;
    for (ClipState& c : clips_) {
        if (!c.playing) {
            continue;
        }
        const AnimationClip& clip = *c.clip;
        const float from = c.time;
        c.time += dt;
        // The range is taken before the time wraps and before an ending clip loses its target, so
        // a clip's last step still sends its events. With length 1, time 0.9 and a step of 0.2 it
        // is 0.9 to 1.1.
        if (c.target > 0.0f && !clip.events.empty()) {
            due.push_back({c.clip, from, c.time}); // the clip asked for, not those fading out
        }
        c.weight =
            c.fadeSpeed > 0.0f ? moveTowards(c.weight, c.target, c.fadeSpeed * dt) : c.target;
        const bool ends = !clip.looping && c.time >= clip.length;
        mixer_->add(clip, clipTime(c.time, clip.length, clip.looping), c.weight);
        any = true;
        if (clip.looping && clip.length > 0.0f) {
            c.time = repeat(c.time, clip.length);
        }
        // The clip is already in the mixer, so its end pose is still written in this step. Its
        // time rests at the length until it is stopped or started again.
        if (ends) {
            c.playing = false; // its last pose stays
            c.weight = c.target = 0.0f;
            c.time = clip.length;
        } else if (c.target == 0.0f && c.weight == 0.0f) {
            c.playing = false;
            c.time = 0.0f;
        }
    }
    if (any) {
        mixer_->endLayer(1.0f, true);
        mixer_->apply();
    }
    for (const Due& d : due) {
        sendClipEvents(gameObject(), *d.clip, d.from, d.to);
    }
}

void Animation::onEnable() {
    system_ = world().system<AnimationSystem>();
    if (!system_) {
        logError("Animation on \"" + gameObject().name() +
                 "\": the world has no AnimationSystem; it does not animate");
        return;
    }
    system_->add(*this);
    // This is reached only when a system was found, so an enable without one leaves the automatic
    // start for a later enable.
    if (!autoPlayed_ && playAutomatically && !defaultClip.empty()) {
        autoPlayed_ = true;
        play(defaultClip);
    }
}

void Animation::onDisable() {
    if (system_) {
        system_->remove(*this);
    }
}

} // namespace eng
