#pragma once
// Keyframed clips: tracks move the local position, rotation (Euler degrees) or scale of the object or a
// child addressed by path ("" is the object itself, "Wing/Flap" a grandchild), blending linearly
// between keys. Events call an operation by name on the object's components when their time passes.
//
// In scene data a clip is a record:
//   { "name": "WingsOn", "length": 1, "loop": false,
//     "tracks": [ { "path": "WingL", "property": "rotation", "keys": [ {"time": 0, "value": [0,0,0]}, ... ] }
//     ], "events": [ { "time": 1, "function": "ShadowWingsOn" } ] }
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflection.h"

namespace engine {

class GameObject;

struct AnimationKey {
    float time = 0;
    Vec3 value{0};
    static void describe(TypeInfo<AnimationKey>& t);
};

struct AnimationTrack {
    std::string path;
    std::string property = "position";  // "position", "rotation" or "scale"
    std::vector<AnimationKey> keys;     // in time order
    static void describe(TypeInfo<AnimationTrack>& t);

    Vec3 sample(float time) const;
};

struct AnimationEvent {
    float time = 0;
    std::string function;
    static void describe(TypeInfo<AnimationEvent>& t);
};

struct AnimationClip {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;
    static void describe(TypeInfo<AnimationClip>& t);
};

// A clip bound to the objects of one tree, ready to pose them.
class ClipBinding {
public:
    void bind(const AnimationClip& clip, GameObject& root);
    void apply(float time) const;
    const AnimationClip* clip() const { return clip_; }

private:
    const AnimationClip* clip_ = nullptr;
    std::vector<GameObject*> targets_;  // by track; null where the path names nothing
};

// Calls the clip's events whose time lies in (from, to] (to below from wraps round a looping clip's end)
// on the components of root that have an operation of that name.
void fireClipEvents(const AnimationClip& clip, GameObject& root, float from, float to);

}  // namespace engine
