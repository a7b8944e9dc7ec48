#pragma once

#include "platform/anim/AnimationClip.h"

#include <memory>
#include <string>
#include <vector>

namespace eng {

// The state machines an Animator runs: data, shared by every animator that uses it.

enum class AnimatorParameterType { Bool, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultValue = 0.0f; // a bool or trigger: 0 is false
};

enum class ConditionMode {
    If,      // the bool (or trigger) is set
    IfNot,   // the bool is clear
    Greater, // the float is above the threshold
    Less,    // the float is below the threshold
};

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
};

// From one state to another when every condition holds (and, with an exit time, once the
// source state has played that fraction of its length; a looping state counts its loops, so
// 0.5 means "at least half a loop"). A transition that fires consumes the triggers it tested.
// While a transition runs no other starts, and none is tested in the step that ends it.
struct AnimatorTransition {
    std::string from; // a state of the layer, or "*" for any state other than `to`
    std::string to;
    std::vector<AnimatorCondition> conditions;
    float duration = 0.25f; // seconds of cross-fade; 0 switches at once
    bool hasExitTime = false;
    float exitTime = 1.0f;
};

// One clip of a 1D blend: used fully where the blend parameter equals its threshold, mixed
// with its neighbour in between.
struct BlendClip {
    float threshold = 0.0f;
    std::shared_ptr<const AnimationClip> clip;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip; // may be empty: a state that only keeps time
    float length = 1.0f;                       // seconds, for a state without a clip or blend
    bool looping = true;
    float speed = 1.0f;
    // A blend of clips by a float parameter in place of `clip` (thresholds in rising order);
    // the clips run in step, at the same fraction of their lengths.
    std::string blendParameter;
    std::vector<BlendClip> blend;
};

struct AnimatorLayer {
    std::string name;
    float weight = 1.0f; // the base layer (the first) always plays fully
    std::vector<AnimatorState> states;
    std::string defaultState;                    // empty: the first state
    std::vector<AnimatorTransition> transitions; // tested in order; the first that holds fires
};

struct AnimatorController {
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;
};

} // namespace eng
