/*
 * Plays one clip at a time on its object. Play() picks a clip and binds it to the object tree,
 * then advance(), called by AnimSystem while the component is enabled, moves the clock, poses the
 * tree and fires the events passed. Both playing_ and the binding point into `clips`, so that
 * vector must not be changed while a clip plays.
 */
#include "platform/anim/animation.h"

#include <cmath>

#include "platform/anim/anim_system.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace engine {

void Animation::describe(TypeInfo<Animation>& t) {
    t.field("clips", &Animation::clips).field("playAutomatically", &Animation::playAutomatically);
    // Play is overloaded, so the operation is bound to playByName, which has a single signature.
    t.op("Play", &Animation::playByName).op("Stop", &Animation::Stop);
}

void Animation::onEnable() {
    AnimSystem::of(gameObject().engine()).add(*this);
    if (playAutomatically && !clips.empty()) Play();
}

void Animation::onDisable() {
    AnimSystem::of(gameObject().engine()).remove(*this);
    // Enabling again does not resume the clip: it starts over if playAutomatically is set, and
    // otherwise nothing plays.
    playing_ = nullptr;
}

// With duplicate names the first clip wins.
const AnimationClip* Animation::clip(const std::string& name) const {
    for (const AnimationClip& c : clips)
        if (c.name == name) return &c;
    return nullptr;
}

bool Animation::Play(const std::string& name) {
    const AnimationClip* c = clip(name);
    if (!c) {
        Log::warning("Animation on '" + gameObject().path() + "' has no clip '" + name + "'");
        return false;
    }
    playing_ = c;
    time_ = 0;
    binding_.bind(*c, gameObject());
    // Poses the tree at once, so the first key's pose does not wait for the next advance().
    binding_.apply(0);
    return true;
}

bool Animation::Play() {
    if (clips.empty()) return false;
    return Play(clips.front().name);
}

void Animation::Stop() {
    // The objects keep the pose they had, and time() keeps its last value.
    playing_ = nullptr;
}

void Animation::advance(float dt) {
    if (!playing_) return;
    // The floor keeps a clip of length 0 from making fmod divide by zero and return NaN.
    const float length = std::max(playing_->length, 1e-4f);
    const float from = time_;
    time_ += dt;
    const AnimationClip& clip = *playing_;
    if (clip.loop) {
        // With length 2, a step of 0.3 from 1.9 lands on 0.2 in a looping clip; without looping it
        // holds at 2 and stops.
        time_ = std::fmod(time_, length);
    } else if (time_ >= length) {
        time_ = length;
        // Cleared before the events fire, so a clip started by an event is not stopped here.
        // `clip` still refers to the one that just ended.
        playing_ = nullptr;
    }
    binding_.apply(time_);
    // Events last: one of them may start another clip.
    if (time_ != from) fireClipEvents(clip, gameObject(), from, time_);
}

}  // namespace engine
