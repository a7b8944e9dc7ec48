#pragma once

namespace eng {

class World;

// A service of the engine layer (physics, navigation, animation, drawing, sound, user
// interface) that takes part in the frame. Hooks run in this order within a frame:
//   beginFrame   events and input of this frame
//   fixedStep    once per fixed step, after the fixed callbacks (the physics step, then its
//                contact and trigger callbacks)
//   afterUpdate  after every update, delayed call and timed sequence, before lateUpdate
//   render       after lateUpdate (drawing and sound)
//   sceneUnloading before the objects of a scene are removed for a scene change
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame(World&) {}
    virtual void fixedStep(World&, float) {}
    virtual void afterUpdate(World&, float) {}
    virtual void render(World&) {}
    virtual void sceneUnloading(World&) {}
};

} // namespace eng
