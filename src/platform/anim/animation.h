#pragma once
// Legacy animation: clips kept on the component and played by name. A playing clip poses the object
// and its children after the frame's updates (before late update); a clip that does not loop holds
// its last pose and stops.
//
// Scene fields:
//   clips              the clips (see animation_clip.h); the first is the default
//   playAutomatically  plays the default clip when the object becomes active
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {

class Animation : public Component {
public:
    static void describe(TypeInfo<Animation>& t);

    std::vector<AnimationClip> clips;
    bool playAutomatically = false;

    // Starts the clip from its beginning; false (and a log line) when there is no such clip.
    bool Play(const std::string& name);
    bool Play();  // the default clip
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool isPlaying(const std::string& name) const { return playing_ && playing_->name == name; }
    float time() const { return time_; }
    const AnimationClip* clip(const std::string& name) const;

    void onEnable() override;
    void onDisable() override;

    // Called by the animation service after the frame's updates.
    void advance(float dt);

private:
    void playByName(std::string name) { Play(name); }
    const AnimationClip* playing_ = nullptr;
    ClipBinding binding_;
    float time_ = 0;
};

}  // namespace engine
