#pragma once
// Internal to the renderer: every live instance of a render component, so a frame visits renderers and
// cameras without walking the scene tree. Instances join when constructed and leave when destroyed;
// each keeps its slot for constant-time removal.
#include <vector>

namespace engine {

template <class T>
struct Roster {
    static std::vector<T*>& items() {
        // Never destroyed: components of an engine that outlives static destruction still leave it.
        static auto* all = new std::vector<T*>;
        return *all;
    }
    static void add(T* t) {
        t->slot_ = items().size();
        items().push_back(t);
    }
    static void remove(T* t) {
        auto& all = items();
        T* last = all.back();
        all[t->slot_] = last;
        last->slot_ = t->slot_;
        all.pop_back();
    }
};

}  // namespace engine
