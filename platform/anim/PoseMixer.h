#pragma once

#include "platform/Handle.h"
#include "platform/anim/AnimationClip.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

class GameObject;

// Blends weighted clip samples into the local poses of an object's parts, layer by layer.
// The base layer writes every part any of its clips has touched: a part the playing clips do
// not key goes back to its rest pose (its local pose when first animated). Later layers
// override only the parts their clips key, mixed by the layer's weight. Where the weights of
// the base layer add up to less than 1 the parts keep part of the pose they had.
class PoseMixer {
public:
    explicit PoseMixer(GameObject& root, std::string owner)
        : root_(root), owner_(std::move(owner)) {}

    void begin();
    // A clip sampled at `time` (already wrapped or clamped) with a weight within the layer.
    void add(const AnimationClip& clip, float time, float weight);
    void endLayer(float layerWeight, bool baseLayer);
    // Writes the blended poses to the parts.
    void apply();

private:
    struct Part {
        std::string path;
        ObjectRef object;
        bool missingLogged = false;
        bool hasRest = false;
        Vec3 restPosition{0.0f};
        Quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        // This layer's weighted sums.
        Vec3 position{0.0f};
        Vec4 rotation{0.0f};
        float positionWeight = 0.0f;
        float rotationWeight = 0.0f;
        // The result of the layers so far.
        bool set = false;
        Vec3 outPosition{0.0f};
        Quat outRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    GameObject* resolve(Part& part, const AnimationClip& clip);
    const std::vector<int>& partsOf(const AnimationClip& clip);

    GameObject& root_;
    std::string owner_;
    std::vector<Part> parts_;
    std::unordered_map<const AnimationClip*, std::vector<int>> clipParts_;
    float layerWeight_ = 0.0f;
};

// Sends the messages of the events that playback passes going from `from` to `to` seconds
// (unwrapped: a looping clip may pass its end several times).
void sendClipEvents(GameObject& target, const AnimationClip& clip, float from, float to);

// Playback time inside the clip: wrapped for a looping clip, held at the ends otherwise.
float clipTime(float time, float length, bool looping);

} // namespace eng
