/*
 * Mixes weighted clip samples into local positions and rotations, one layer at a time. The calls
 * run in order: begin, then add for each clip of a layer and endLayer to close it, then apply once
 * all layers are in. Sums and results sit in the parts list, which outlives a step and so also
 * keeps object handles and rest poses. Scene objects change in apply alone. Two free functions
 * beside the mixer turn playback time into clip time and into event messages.
 */
#include "platform/anim/PoseMixer.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

Vec4 asVec(Quat q) {
    return {q.x, q.y, q.z, q.w};
}

// A weighted sum of unit quaternions is shorter than one, so it is scaled back to unit length.
// Sums that cancel to nearly nothing have no direction and give the identity in place of a
// division by zero.
Quat asQuat(Vec4 v) {
    const float len = glm::length(v);
    if (len < 1e-6f) {
        return kIdentity;
    }
    v /= len;
    return Quat(v.w, v.x, v.y, v.z);
}

} // namespace

void PoseMixer::begin() {
    for (Part& p : parts_) {
        p.set = false;
    }
    layerWeight_ = 0.0f;
}

// Maps each track of a clip to an index into the parts list, cached by clip address. Indices stay
// good when the list grows, where pointers would not. Clips that name the same path share one
// part, which is what lets their samples add up in a cross-fade.
const std::vector<int>& PoseMixer::partsOf(const AnimationClip& clip) {
    std::vector<int>& indices = clipParts_[&clip];
    bool current = indices.size() == clip.tracks.size();
    for (std::size_t i = 0; current && i < indices.size(); ++i) {
        // A clip freed and another made at the same address must not reuse the old map.
        current = parts_[static_cast<std::size_t>(indices[i])].path == clip.tracks[i].path;
    }
    if (!current) {
        indices.clear();
        for (const TransformTrack& track : clip.tracks) {
            auto it = std::find_if(parts_.begin(), parts_.end(),
                                   [&](const Part& p) { return p.path == track.path; });
            if (it == parts_.end()) {
                parts_.push_back(Part{});
                parts_.back().path = track.path;
                it = parts_.end() - 1;
            }
            indices.push_back(static_cast<int>(it - parts_.begin()));
        }
    }
    return indices;
}

// Returns the cached object while its handle is alive and otherwise searches by path again, so a
// child that appears later is picked up. The warning comes once per part, although the search
// repeats on each add.
GameObject* PoseMixer::resolve(Part& part, const AnimationClip& clip) {
    if (GameObject* o = part.object.get()) {
        return o;
    }
    GameObject* found = part.path.empty() ? &root_ : root_.findChild(part.path);
    if (!found) {
        if (!part.missingLogged) {
            logWarning(owner_ + " on \"" + root_.name() + "\": no part \"" + part.path +
                       "\" for clip \"" + clip.name + "\"");
            part.missingLogged = true;
        }
        return nullptr;
    }
    part.object = found;
    // Taken before this mixer first writes to the part, because apply needs the handle set here.
    // It is kept even if the path later leads to another object.
    if (!part.hasRest) {
        part.hasRest = true;
        part.restPosition = found->transform().localPosition();
        part.restRotation = found->transform().localRotation();
    }
    return found;
}

void PoseMixer::add(const AnimationClip& clip, float time, float weight) {
    if (weight <= 0.0f) {
        return;
    }
    // Counts the whole clip, including parts it does not key or that are not found; endLayer fills
    // that share from elsewhere.
    layerWeight_ += weight;
    const std::vector<int>& indices = partsOf(clip);
    for (std::size_t i = 0; i < clip.tracks.size(); ++i) {
        Part& p = parts_[static_cast<std::size_t>(indices[i])];
        if (!resolve(p, clip)) {
            continue;
        }
        const TransformTrack& track = clip.tracks[i];
        if (!track.position.empty()) {
            p.position += sampleKeys(track.position, time) * weight;
            p.positionWeight += weight;
        }
        if (!track.rotation.empty()) {
            Vec4 q = asVec(sampleKeys(track.rotation, time));
            // Sum quaternions on one side of the sphere, or opposite ones cancel out.
            if (glm::dot(q, asVec(p.restRotation)) < 0.0f) {
                q = -q;
            }
            p.rotation += q * weight;
            p.rotationWeight += weight;
        }
    }
}

void PoseMixer::endLayer(float layerWeight, bool baseLayer) {
    const float total = layerWeight_;
    // Weights that add up to less than 1 weaken the layer: a sum of 0.6 at layer weight 0.5 gives
    // 0.3. Sums above 1 are evened out by the division by the total below.
    const float amount = std::clamp(layerWeight, 0.0f, 1.0f) * std::min(total, 1.0f);
    for (Part& p : parts_) {
        GameObject* o = p.object.get();
        const bool touched = p.positionWeight > 0.0f || p.rotationWeight > 0.0f;
        if (o && total > 0.0f && (baseLayer || touched)) {
            const Vec3 priorPosition = p.set ? p.outPosition : o->transform().localPosition();
            const Quat priorRotation = p.set ? p.outRotation : o->transform().localRotation();
            // What the layer's clips do not key: the rest pose in the base layer, the lower
            // layers' result above it.
            const Vec3 fillPosition = baseLayer ? p.restPosition : priorPosition;
            const Quat fillRotation = baseLayer ? p.restRotation : priorRotation;
            // With clip weights 0.75 and 0.25, where only the second keys this part at x = 4 and
            // the fill is x = 2, the result is (1 + 2 * 0.75) / 1 = 2.5.
            const Vec3 position = (p.position + fillPosition * (total - p.positionWeight)) / total;
            Vec4 fill = asVec(fillRotation);
            if (glm::dot(fill, p.rotation) < 0.0f) {
                fill = -fill;
            }
            const Quat rotation = asQuat(p.rotation + fill * (total - p.rotationWeight));
            p.outPosition = glm::mix(priorPosition, position, amount);
            p.outRotation = slerp(priorRotation, rotation, amount);
            p.set = true;
        }
        // Cleared for skipped parts too, so that nothing leaks into the next layer's sums.
        p.position = Vec3(0.0f);
        p.rotation = Vec4(0.0f);
        p.positionWeight = 0.0f;
        p.rotationWeight = 0.0f;
    }
    layerWeight_ = 0.0f;
}

void PoseMixer::apply() {
    for (Part& p : parts_) {
        if (p.set) {
            if (GameObject* o = p.object.get()) {
                o->transform().setLocalPosition(p.outPosition);
                o->transform().setLocalRotation(p.outRotation);
            }
            p.set = false;
        }
    }
}

float clipTime(float time, float length, bool looping) {
    if (length <= 0.0f) {
        return 0.0f;
    }
    if (looping) {
        return repeat(time, length);
    }
    return std::clamp(time, 0.0f, length);
}

void sendClipEvents(GameObject& target, const AnimationClip& clip, float from, float to) {
    if (clip.events.empty() || to <= from) {
        return;
    }
    // Messages are gathered first and sent after the event list has been walked. The pointers
    // refer to the clip's own strings, so the clip must outlive the sending.
    std::vector<const std::string*> due;
    if (clip.looping && clip.length > 0.0f) {
        const float first = std::floor(from / clip.length);
        const float last = std::min(std::floor(to / clip.length), first + 100.0f);
        for (float cycle = first; cycle <= last; cycle += 1.0f) {
            for (const AnimationEvent& e : clip.events) {
                // For a clip of 2 seconds with an event at 0.5, a step from 1.9 to 2.6 covers
                // cycles 0 and 1; the event falls at 0.5 and 2.5, and the second is due. The start
                // counts and the end does not, so adjoining steps do not send it twice.
                const float at = cycle * clip.length + e.time;
                if (at >= from && at < to) {
                    due.push_back(&e.message);
                }
            }
        }
    } else {
        for (const AnimationEvent& e : clip.events) {
            // An event at the very end fires on the step that reaches the end.
            const bool atEnd = e.time >= clip.length && to >= clip.length && from < clip.length;
            if ((e.time >= from && e.time < to) || atEnd) {
                due.push_back(&e.message);
            }
        }
    }
    for (const std::string* message : due) {
        target.world().sendMessage(target, *message, {}, SendOptions::DontRequireReceiver);
    }
}

} // namespace eng
