/*
 * Runs a controller's layers of states and blends them into one pose. Parameter values live in
 * values_, in the order of the controller's parameters, and layers_ follows the order of its
 * layers, so setController rebuilds both. step first advances each layer in turn, sending events
 * and starting or finishing transitions, and only then samples the states into the mixer. State
 * times are counted in state lengths, not seconds: 1.0 is one full pass.
 */
#include "platform/anim/Animator.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/anim/AnimationSystem.h"

#include <algorithm>

namespace eng {
namespace {

const char* typeName(AnimatorParameterType type) {
    switch (type) {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

} // namespace

Animator::Animator(std::shared_ptr<const AnimatorController> controller) {
    setController(std::move(controller));
}

// Values go back to the parameters' defaults and layers to their default states, so nothing
// carries over from the former controller. A null controller leaves both lists empty, and step
// then returns at once.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    if (controller_) {
        for (const AnimatorParameter& p : controller_->parameters) {
            values_.push_back({p.defaultValue, 0.0f});
        }
    }
    resetLayers();
}

// Parameter values are not touched here, so an animator enabled again restarts its states with the
// parameters it had.
void Animator::resetLayers() {
    layers_.clear();
    if (!controller_) {
        return;
    }
    for (const AnimatorLayer& layer : controller_->layers) {
        LayerState state;
        state.weight = layer.weight;
        if (!layer.defaultState.empty()) {
            // An unknown name gives -1, which max turns into the first state; awake logs the
            // mismatch.
            state.current = std::max(stateIndex(layer, layer.defaultState), 0);
        }
        layers_.push_back(state);
    }
}

int Animator::stateIndex(const AnimatorLayer& layer, std::string_view name) const {
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
        if (layer.states[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animator::parameterIndex(std::string_view name, AnimatorParameterType type) const {
    if (controller_) {
        const auto& params = controller_->parameters;
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].name == name) {
                // A Trigger can be read and written through the Bool calls, but setTrigger on a
                // Bool parameter fails. A name found with the wrong type gets the same warning as
                // an unknown one.
                const bool compatible =
                    params[i].type == type || (type == AnimatorParameterType::Bool &&
                                               params[i].type == AnimatorParameterType::Trigger);
                if (compatible) {
                    return static_cast<int>(i);
                }
                break;
            }
        }
    }
    // Game code asks every frame; one line per name is enough to find the mistake.
    const std::string key(name);
    if (std::find(warned_.begin(), warned_.end(), key) == warned_.end()) {
        warned_.push_back(key);
        logWarning("Animator on \"" + gameObject().name() + "\": no " + typeName(type) +
                   " parameter \"" + key + "\"");
    }
    return -1;
}

void Animator::setBool(std::string_view name, bool value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Bool); i >= 0) {
        values_[static_cast<std::size_t>(i)].value = value ? 1.0f : 0.0f;
    }
}

bool Animator::getBool(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[static_cast<std::size_t>(i)].value != 0.0f;
}

void Animator::setFloat(std::string_view name, float value) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Float); i >= 0) {
        values_[static_cast<std::size_t>(i)] = {value, 0.0f};
    }
}

void Animator::setFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Float); i >= 0) {
        Value& v = values_[static_cast<std::size_t>(i)];
        if (dampTime <= 0.0f) {
            v = {value, 0.0f};
            return;
        }
        // Each call goes part of the way and keeps the velocity for the next, so the damped form
        // has to be called every frame with that frame's time.
        v.value = smoothDamp(v.value, value, v.velocity, dampTime, deltaTime);
    }
}

float Animator::getFloat(std::string_view name) const {
    const int i = parameterIndex(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[static_cast<std::size_t>(i)].value : 0.0f;
}

// The trigger stays set across frames until, for instance, a transition that tests it is taken or
// resetTrigger clears it.
void Animator::setTrigger(std::string_view name) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[static_cast<std::size_t>(i)].value = 1.0f;
    }
}

void Animator::resetTrigger(std::string_view name) {
    if (const int i = parameterIndex(name, AnimatorParameterType::Trigger); i >= 0) {
        values_[static_cast<std::size_t>(i)].value = 0.0f;
    }
}

std::string_view Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) {
        return {};
    }
    const auto& states = controller_->layers[static_cast<std::size_t>(layer)].states;
    const int current = layers_[static_cast<std::size_t>(layer)].current;
    return current < static_cast<int>(states.size())
               ? std::string_view(states[static_cast<std::size_t>(current)].name)
               : std::string_view{};
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].next >= 0;
}

std::string_view Animator::nextStateName(int layer) const {
    if (!isInTransition(layer)) {
        return {};
    }
    const auto& states = controller_->layers[static_cast<std::size_t>(layer)].states;
    return states[static_cast<std::size_t>(layers_[static_cast<std::size_t>(layer)].next)].name;
}

// During a transition this is the time of the outgoing state. It is not wrapped: 2.25 means a
// quarter into the third pass.
float Animator::normalizedTime(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].time
                                              : 0.0f;
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
    if (layer < 0 || layer >= layerCount()) {
        logWarning("Animator on \"" + gameObject().name() + "\": no layer " +
                   std::to_string(layer));
        return;
    }
    const int index = stateIndex(controller_->layers[static_cast<std::size_t>(layer)], state);
    if (index < 0) {
        logWarning("Animator on \"" + gameObject().name() + "\": no state \"" + std::string(state) +
                   "\"");
        return;
    }
    LayerState& ls = layers_[static_cast<std::size_t>(layer)];
    // The cut is immediate: a transition in progress is dropped, and naming the current state
    // restarts it at the given time.
    ls.current = index;
    ls.time = normalizedTime;
    ls.next = -1;
}

float Animator::layerWeight(int layer) const {
    return layer >= 0 && layer < layerCount() ? layers_[static_cast<std::size_t>(layer)].weight
                                              : 0.0f;
}

void Animator::setLayerWeight(int layer, float weight) {
    if (layer >= 0 && layer < layerCount()) {
        layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
    }
}

// Fills in the one or two clips that make up the state now and returns how many, 0 for none. Blend
// entries must be in rising threshold order. A value at or beyond an end uses that end's clip
// alone, and an unknown blend parameter counts as 0. The pointers are borrowed from the controller
// and last no longer than it does.
int Animator::stateClips(const AnimatorState& state, const AnimationClip* (&clips)[2],
                         float (&weights)[2]) const {
    if (state.blend.empty()) {
        clips[0] = state.clip.get();
        weights[0] = 1.0f;
        return clips[0] ? 1 : 0;
    }
    float v = 0.0f;
    if (const int i = parameterIndex(state.blendParameter, AnimatorParameterType::Float); i >= 0) {
        v = values_[static_cast<std::size_t>(i)].value;
    }
    const auto& b = state.blend;
    if (v <= b.front().threshold || b.size() == 1) {
        clips[0] = b.front().clip.get();
        weights[0] = 1.0f;
        return clips[0] ? 1 : 0;
    }
    if (v >= b.back().threshold) {
        clips[0] = b.back().clip.get();
        weights[0] = 1.0f;
        return clips[0] ? 1 : 0;
    }
    // Finds the pair of entries around v; stopping at the second last entry keeps i + 1 in range.
    // With thresholds 0, 2 and 6 and v = 3, i becomes 1 and t = (3 - 2) / (6 - 2) = 0.25, giving
    // weights 0.75 and 0.25.
    std::size_t i = 0;
    while (i + 2 < b.size() && v >= b[i + 1].threshold) {
        ++i;
    }
    const float t = inverseLerp(b[i].threshold, b[i + 1].threshold, v);
    int n = 0;
    if (b[i].clip && t < 1.0f) {
        clips[n] = b[i].clip.get();
        weights[n++] = 1.0f - t;
    }
    if (b[i + 1].clip && t > 0.0f) {
        clips[n] = b[i + 1].clip.get();
        weights[n++] = t;
    }
    return n;
}

float Animator::stateLength(const AnimatorState& state) const {
    const AnimationClip* clips[2] = {nullptr, nullptr};
    float weights[2] = {0.0f, 0.0f};
    const int n = stateClips(state, clips, weights);
    if (n == 0) {
        return state.length;
    }
    // Clips of 1.0 s and 0.6 s at weights 0.75 and 0.25 give 0.9 s. Both clips share one
    // normalized clock, so they stay in phase while the blend shifts.
    float length = 0.0f;
    for (int i = 0; i < n; ++i) {
        length += clips[i]->length * weights[i];
    }
    return length;
}

// Every condition must hold, so an empty list passes. An unknown parameter fails without a log
// line. Greater and Less are strict, and the negated comparisons also make a NaN value fail.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const auto& params = controller_->parameters;
        auto it = std::find_if(params.begin(), params.end(),
                               [&](const AnimatorParameter& p) { return p.name == c.parameter; });
        if (it == params.end()) {
            return false;
        }
        const float v = values_[static_cast<std::size_t>(it - params.begin())].value;
        switch (c.mode) {
        case ConditionMode::If:
            if (v == 0.0f) {
                return false;
            }
            break;
        case ConditionMode::IfNot:
            if (v != 0.0f) {
                return false;
            }
            break;
        case ConditionMode::Greater:
            if (!(v > c.threshold)) {
                return false;
            }
            break;
        case ConditionMode::Less:
            if (!(v < c.threshold)) {
                return false;
            }
            break;
        }
    }
    return true;
}

// Clears the triggers this transition tests and no others. Layers step in order, so a trigger used
// up by layer 0 is already off when layer 1 checks its transitions.
void Animator::consumeTriggers(const AnimatorTransition& t) {
    const auto& params = controller_->parameters;
    for (const AnimatorCondition& c : t.conditions) {
        for (std::size_t i = 0; i < params.size(); ++i) {
            if (params[i].name == c.parameter && params[i].type == AnimatorParameterType::Trigger) {
                values_[i].value = 0.0f;
            }
        }
    }
}

void Animator::sendEvents(const AnimatorState& state, float from, float to) {
    const AnimationClip* clips[2] = {nullptr, nullptr};
    float weights[2] = {0.0f, 0.0f};
    const int n = stateClips(state, clips, weights);
    // A blend sends the events of its stronger clip only, or a step would send them twice.
    if (n > 0) {
        const AnimationClip* clip = (n == 2 && weights[1] > weights[0]) ? clips[1] : clips[0];
        // Normalized times become seconds of the chosen clip: 0.9 to 1.1 on a 2 s clip asks for
        // 1.8 to 2.2 s. The end may pass the clip's length, as state time is not wrapped.
        sendClipEvents(gameObject(), *clip, from * clip->length, to * clip->length);
    }
}

void Animator::stepLayer(std::size_t index, float dt) {
    const AnimatorLayer& layer = controller_->layers[index];
    LayerState& ls = layers_[index];
    if (layer.states.empty() || ls.current >= static_cast<int>(layer.states.size())) {
        return;
    }
    const AnimatorState& current = layer.states[static_cast<std::size_t>(ls.current)];
    auto advance = [&](const AnimatorState& state, float& time) {
        const float length = stateLength(state);
        const float from = time;
        // With both speeds at 1, a 0.5 s step in a 2 s state adds 0.25. A state of no length
        // cannot be divided by and counts as one full pass each step.
        time += length > 0.0f ? dt * speed * state.speed / length : 1.0f;
        return from;
    };

    // An event's receiver may hand this animator another controller, whose layers replace
    // these (and `ls` with them): the step of this controller ends there.
    const AnimatorController* stepping = controller_.get();
    // During a transition both clocks run but only the incoming state sends events, and the
    // layer's transitions are not looked at.
    if (ls.next >= 0) {
        const AnimatorState& next = layer.states[static_cast<std::size_t>(ls.next)];
        advance(current, ls.time);
        const float from = advance(next, ls.nextTime);
        sendEvents(next, from, ls.nextTime);
        if (controller_.get() != stepping) {
            return;
        }
        // The fade counts plain seconds while the clocks above are scaled by speed, so a faster
        // animator does not shorten its transitions.
        ls.fade += dt;
        if (ls.fade >= ls.fadeDuration) {
            ls.current = ls.next;
            ls.time = ls.nextTime;
            ls.next = -1;
        }
        return;
    }

    const float from = advance(current, ls.time);
    sendEvents(current, from, ls.time);
    if (controller_.get() != stepping) {
        return;
    }
    // List order is priority: the first transition that passes every test is taken. Events were
    // sent before this, so a parameter set by a receiver can already start a transition here.
    for (const AnimatorTransition& t : layer.transitions) {
        const bool anyState = t.from == "*";
        if (!anyState && t.from != current.name) {
            continue;
        }
        // Without this an any-state transition would restart its own target on each step while its
        // conditions hold.
        if (anyState && t.to == current.name) {
            continue;
        }
        // The exit time is in state lengths: 0.75 of a 2 s state is 1.5 s. In a looping state it
        // is still met at 1.2, in the next pass.
        if (t.hasExitTime && ls.time < t.exitTime) {
            continue;
        }
        if (!conditionsHold(t)) {
            continue;
        }
        const int target = stateIndex(layer, t.to);
        // Skipping before consumeTriggers leaves the triggers set for another transition.
        if (target < 0) {
            continue;
        }
        consumeTriggers(t);
        // No duration means a plain cut; next is set only with a positive duration, which step
        // divides by.
        if (t.duration <= 0.0f) {
            ls.current = target;
            ls.time = 0.0f;
        } else {
            ls.next = target;
            ls.nextTime = 0.0f;
            ls.fade = 0.0f;
            ls.fadeDuration = t.duration;
        }
        break;
    }
}

void Animator::sampleState(const AnimatorState& state, float normalized, float weight) {
    const AnimationClip* clips[2] = {nullptr, nullptr};
    float weights[2] = {0.0f, 0.0f};
    const int n = stateClips(state, clips, weights);
    const bool loops = state.looping;
    for (int i = 0; i < n; ++i) {
        // The state's looping flag decides here, not the clip's. At 2.25 a 2 s clip is read at 0.5
        // s when looping and held at 2 s when not.
        const float t = loops ? repeat(normalized, 1.0f) * clips[i]->length
                              : std::clamp(normalized, 0.0f, 1.0f) * clips[i]->length;
        mixer_->add(*clips[i], t, weights[i] * weight);
    }
}

void Animator::step(float dt) {
    if (!controller_ || layers_.empty()) {
        return;
    }
    // Events may replace the controller; keep this one alive for the step.
    const std::shared_ptr<const AnimatorController> hold = controller_;
    for (std::size_t i = 0; i < layers_.size() && i < hold->layers.size(); ++i) {
        stepLayer(i, dt);
        if (controller_ != hold) {
            return;
        }
    }
    if (!mixer_) {
        mixer_.emplace(gameObject(), "Animator");
    }
    mixer_->begin();
    for (std::size_t i = 0; i < layers_.size(); ++i) {
        const AnimatorLayer& layer = hold->layers[i];
        const LayerState& ls = layers_[i];
        if (layer.states.empty()) {
            continue;
        }
        const AnimatorState& current = layer.states[static_cast<std::size_t>(ls.current)];
        if (ls.next >= 0) {
            // With 0.05 s of a 0.2 s fade gone, the next state gets 0.25 and the current one 0.75.
            const float w = clamp01(ls.fade / ls.fadeDuration);
            sampleState(current, ls.time, 1.0f - w);
            sampleState(layer.states[static_cast<std::size_t>(ls.next)], ls.nextTime, w);
        } else {
            sampleState(current, ls.time, 1.0f);
        }
        // The first layer goes in at full weight whatever setLayerWeight stored for it; stored
        // weights count from layer 1 on.
        mixer_->endLayer(i == 0 ? 1.0f : ls.weight, i == 0);
    }
    mixer_->apply();
}

void Animator::awake() {
    if (!controller_) {
        return;
    }
    for (const AnimatorLayer& layer : controller_->layers) {
        if (!layer.defaultState.empty() && stateIndex(layer, layer.defaultState) < 0) {
            logWarning("Animator on \"" + gameObject().name() + "\": layer \"" + layer.name +
                       "\" has no default state \"" + layer.defaultState +
                       "\"; it starts in its first state");
        }
    }
}

void Animator::onEnable() {
    if (wasDisabled_ && !keepStateOnDisable) {
        resetLayers();
    }
    wasDisabled_ = false;
    system_ = world().system<AnimationSystem>();
    if (!system_) {
        logError("Animator on \"" + gameObject().name() +
                 "\": the world has no AnimationSystem; it does not animate");
        return;
    }
    system_->add(*this);
}

void Animator::onDisable() {
    wasDisabled_ = true;
    if (system_) {
        system_->remove(*this);
    }
}

void Animator::inspect(Inspector& out) const {
    if (!controller_) {
        return;
    }
    for (std::size_t i = 0; i < controller_->parameters.size(); ++i) {
        const AnimatorParameter& p = controller_->parameters[i];
        if (p.type == AnimatorParameterType::Float) {
            out.field(p.name, double(values_[i].value));
        } else {
            // Bools and triggers both show as true or false, a trigger as true while it waits to
            // be used.
            out.field(p.name, values_[i].value != 0.0f);
        }
    }
    for (int layer = 0; layer < layerCount(); ++layer) {
        out.field(layer == 0 ? std::string("currentState") : "currentState" + std::to_string(layer),
                  currentStateName(layer));
    }
}

} // namespace eng
