#pragma once
// A sound source on an object. Scene fields:
//   "clip"        name of the clip the source plays (see clip_synth.h)
//   "volume"      0..1, multiplies everything the source plays; 0 silences it without stopping it
//   "pitch"       playback speed factor (1 = as recorded; engines raise it with the revs)
//   "loop"        the main clip starts over when it ends
//   "playOnAwake" the clip starts when the source becomes active and enabled
//   "music"       plays on the music bus (its own volume under the global one) instead of effects
// Disabling the source or deactivating its object stops what it plays; an inactive source does not
// start playing (a warning is logged). Without an audio system on the
// engine every call is accepted and nothing sounds.
#include <memory>
#include <string>

#include "platform/audio/mixer.h"
#include "platform/core/component.h"
#include "platform/core/reflection.h"

namespace engine {

class AudioSource : public Component {
public:
    ~AudioSource() override;
    static void describe(TypeInfo<AudioSource>& t);

    const std::string& clip() const { return clip_; }
    void setClip(std::string name) { clip_ = std::move(name); }
    float volume() const { return volume_; }
    void setVolume(float v);
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    void setLoop(bool on);
    bool playOnAwake = false;
    bool music = false;

    void play();
    // Starts after `seconds` of real time; a pause of the game does not hold it back.
    void playDelayed(float seconds);
    void stop();
    // Plays `clipName` once at volume() × volumeScale, over whatever the source already plays.
    void playOneShot(const std::string& clipName, float volumeScale = 1);
    // True while the main clip plays or waits for its delay.
    bool isPlaying() const;
    // What the mixer heard from this source; zeros without an audio system.
    ChannelStats stats() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    bool ensureChannel();
    bool canPlay();
    void push();

    std::string clip_;
    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    std::shared_ptr<Mixer> mixer_;
    Mixer::Channel channel_ = 0;
};

}  // namespace engine
