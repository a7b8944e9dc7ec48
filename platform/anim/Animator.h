#pragma once

#include "platform/Component.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/PoseMixer.h"

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace eng {

class AnimationSystem;

// Runs an AnimatorController on its object: parameters, the current state of each layer, the
// cross-fades between states, and the clips sampled onto the object's child parts. It steps
// after every update (AnimationSystem) in game time, so parameters set in update take effect
// in the same frame and a paused game holds the pose.
// Lifecycle: onEnable joins the world's AnimationSystem (an error line when there is none);
// enabled again after being disabled it starts over from the default states, unless
// keepStateOnDisable. Parameters keep their values either way.
class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);

    bool keepStateOnDisable = false;
    float speed = 1.0f;

    // Resets parameters to their defaults and layers to their default states.
    void setController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* controller() const { return controller_.get(); }

    // Unknown names, or a name of another type, log a warning once and read as false / 0.
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    // Moves the parameter towards `value` by one critically damped step of `deltaTime`,
    // reaching it in about `dampTime` seconds.
    void setFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float getFloat(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // The state a layer is in; during a cross-fade, the state it leaves. Empty for an unknown
    // layer.
    std::string_view currentStateName(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    std::string_view nextStateName(int layer = 0) const; // empty outside a transition
    // Time in the current state over its length (1 = played once; past 1 for loops).
    float normalizedTime(int layer = 0) const;
    // Jumps to a state, starting it from `normalizedTime`.
    void play(std::string_view state, int layer = 0, float normalizedTime = 0.0f);
    int layerCount() const { return static_cast<int>(layers_.size()); }
    float layerWeight(int layer) const;
    void setLayerWeight(int layer, float weight);

    // One step of `dt` seconds: time, transitions, events, pose (AnimationSystem calls it).
    void step(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    // Every parameter under its name, and the current state of the first layer as
    // `currentState` (of a further layer n as `currentState<n>`).
    void inspect(Inspector& out) const override;

private:
    struct Value {
        float value = 0.0f;
        float velocity = 0.0f; // of the damped approach
    };
    // Times are fractions of the state's length, so a blend whose length changes with its
    // parameter runs on smoothly.
    struct LayerState {
        int current = 0;
        float time = 0.0f;
        int next = -1;
        float nextTime = 0.0f;
        float fade = 0.0f;
        float fadeDuration = 0.0f;
        float weight = 1.0f;
    };

    int parameterIndex(std::string_view name, AnimatorParameterType type) const;
    void resetLayers();
    float stateLength(const AnimatorState& state) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void consumeTriggers(const AnimatorTransition& t);
    void stepLayer(std::size_t index, float dt);
    void sampleState(const AnimatorState& state, float normalized, float weight);
    void sendEvents(const AnimatorState& state, float from, float to);
    // The clips of a state with their weights (one for a plain state, up to two for a blend).
    int stateClips(const AnimatorState& state, const AnimationClip* (&clips)[2],
                   float (&weights)[2]) const;
    int stateIndex(const AnimatorLayer& layer, std::string_view name) const;

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<Value> values_;
    std::vector<LayerState> layers_;
    std::optional<PoseMixer> mixer_;
    AnimationSystem* system_ = nullptr;
    bool wasDisabled_ = false;
    mutable std::vector<std::string> warned_;
};

} // namespace eng
