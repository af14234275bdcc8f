/*
 * Keeps a roster of canvases, each knowing its slot, so removal needs no search.
 */
#include "platform/ui/canvas.h"

namespace engine {

std::vector<Canvas*>& Canvas::roster() {
    static std::vector<Canvas*> all;
    return all;
}

Canvas::Canvas() {
    slot_ = roster().size();
    roster().push_back(this);
}

Canvas::~Canvas() {
    auto& all = roster();
    // The last canvas fills the gap, so roster order can change.
    all[slot_] = all.back();
    all[slot_]->slot_ = slot_;
    all.pop_back();
}

}  // namespace engine
