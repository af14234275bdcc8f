#pragma once
// A component whose work only shows in the picture can leave it until a camera may draw it: once a
// frame, after the cameras have settled and before anything is culled, the renderer asks each enabled
// watcher to look at the frame's views (decorations that turn while no one sees them are wasted work).
#include <cstdint>

#include "platform/core/component.h"
#include "platform/render/mesh.h"

namespace engine {

// This frame's views, as a watcher sees them.
class ViewTest {
public:
    // Whether a view draws one of the layers (bit n: layer n) near enough to reach the box and has the
    // box in sight. False means no renderer inside the box can be seen this frame.
    virtual bool maySee(const Aabb& box, uint32_t layers) const = 0;

protected:
    ~ViewTest() = default;
};

class ViewWatcher : public Component {
public:
    ViewWatcher();
    ~ViewWatcher() override;
    // Runs inside the renderer's frame: whatever it moves is culled and drawn in this same frame.
    virtual void beforeCulling(const ViewTest& views) = 0;

private:
    template <class>
    friend struct Roster;
    size_t slot_ = 0;
};

}  // namespace engine
