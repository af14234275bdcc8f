/*
 * Samples keyframed tracks, writes the results to the objects they name, and fires clip events.
 * ClipBinding::bind() resolves the track paths once and apply() then reuses the found objects for
 * each pose. The binding keeps plain pointers to the clip and the objects, so both must outlive
 * its use, and the clip's tracks must keep their order and number after binding.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void AnimationKey::describe(TypeInfo<AnimationKey>& t) {
    t.field("time", &AnimationKey::time).field("value", &AnimationKey::value);
}

void AnimationTrack::describe(TypeInfo<AnimationTrack>& t) {
    t.field("path", &AnimationTrack::path)
        .field("property", &AnimationTrack::property)
        .field("keys", &AnimationTrack::keys);
}

void AnimationEvent::describe(TypeInfo<AnimationEvent>& t) {
    t.field("time", &AnimationEvent::time).field("function", &AnimationEvent::function);
}

void AnimationClip::describe(TypeInfo<AnimationClip>& t) {
    t.field("name", &AnimationClip::name)
        .field("length", &AnimationClip::length)
        .field("loop", &AnimationClip::loop)
        .field("tracks", &AnimationClip::tracks)
        .field("events", &AnimationClip::events);
}

// Holds the first value before the first key and the last value after the last one. An empty track
// gives zero, which is why apply() skips such tracks.
Vec3 AnimationTrack::sample(float time) const {
    if (keys.empty()) return Vec3(0);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Finds the first key later than `time`. The two returns above make sure that this key and one
    // before it exist, given keys in time order.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const AnimationKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    // With keys at 0 and 2 and time 0.5 the fraction is 0.25, so values 0 and 10 give 2.5.
    const float f = span > 0 ? (time - prev->time) / span : 1;
    // Rotations blend as orientations: mixing the angles 350 and 10 directly would give 180
    // halfway, facing the other way.
    if (property == "rotation")
        return quatToEuler(slerp(eulerToQuat(prev->value), eulerToQuat(next->value), f));
    return glm::mix(prev->value, next->value, f);
}

void ClipBinding::bind(const AnimationClip& clip, GameObject& root) {
    clip_ = &clip;
    targets_.clear();
    for (const AnimationTrack& track : clip.tracks) {
        GameObject* target = track.path.empty() ? &root : root.findChild(track.path);
        if (!target)
            Log::warning("Clip '" + clip.name + "' on '" + root.path() + "' animates '" + track.path +
                         "', which is not there; that track is skipped");
        // Null is stored as well, so that targets_[i] keeps matching tracks[i] in apply().
        targets_.push_back(target);
    }
}

void ClipBinding::apply(float time) const {
    if (!clip_) return;
    for (size_t i = 0; i < targets_.size(); ++i) {
        GameObject* target = targets_[i];
        if (!target) continue;
        const AnimationTrack& track = clip_->tracks[i];
        // Without this, an empty track's zero would move the object to its parent's origin or
        // scale it to nothing.
        if (track.keys.empty()) continue;
        const Vec3 v = track.sample(time);
        Transform& t = target->transform();
        if (track.property == "rotation")
            t.setLocalRotation(eulerToQuat(v));
        else if (track.property == "scale")
            t.setLocalScale(v);
        else
            t.setLocalPosition(v);
    }
}

void fireClipEvents(const AnimationClip& clip, GameObject& root, float from, float to) {
    // The start is excluded and the end included, so an event on the border of two steps fires
    // once. After a wrap from 0.9 to 0.1, events at 0.95 and 0.05 are due and one at 0.5 is not.
    auto due = [&](float at) { return from <= to ? at > from && at <= to : at > from || at <= to; };
    for (const AnimationEvent& e : clip.events) {
        if (!due(e.time)) continue;
        bool handled = false;
        // Walks by index and reads the size again each time, because an operation may add
        // components and move the vector's storage. The event goes to each component that has the
        // operation, not just the first.
        for (size_t i = 0; i < root.components().size(); ++i) {
            Component* c = root.components()[i].get();
            if (!c->type()) continue;
            if (const OpDesc* op = c->type()->op(e.function)) {
                callOp(*c, *op, OpArg{});
                handled = true;
            }
        }
        if (!handled)
            Log::warning("Animation event '" + e.function + "' of clip '" + clip.name + "' on '" +
                         root.path() + "' found no component with that operation");
    }
}

}  // namespace engine
