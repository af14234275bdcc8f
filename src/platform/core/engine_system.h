#pragma once
// A service that plugs into the frame: physics, rendering, input, audio, the web reader. The engine
// calls each phase on the systems given to Engine::setFrameSystems, in the order of Engine::frame.
namespace engine {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void beginFrame() {}         // first in the frame: input is read here
    virtual void fixedStep(float dt) {}  // after each step's fixed updates: physics and its callbacks
    virtual void afterUpdate() {}        // after update, before due calls and routines
    virtual void render() {}             // after late update; visibility changes are reported here
    virtual void endFrame() {}           // after destroys and a scene switch
    virtual void onSceneUnloaded() {}    // the non-persistent objects have just been destroyed
};

}  // namespace engine
