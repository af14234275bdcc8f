#pragma once
// The software mixer. Each audio source owns one channel: a main voice (play, delayed play, stop) and
// any number of one-shot voices layered over it. The device thread pulls stereo frames with mix();
// everything else is called from the main thread, so the channel table is locked.
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace engine {

// Music and effects have their own volumes under the master volume, so players can set them apart.
enum class Bus { Effects, Music };

struct ChannelParams {
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    Bus bus = Bus::Effects;
};

// What a channel did in the latest mix call, for tests and the automation driver.
struct ChannelStats {
    bool playing = false;      // the main voice plays or waits for its delay
    int oneShots = 0;          // one-shot voices still sounding
    float peak = 0;            // largest output sample of the channel in the latest mix, after all gains
    uint64_t framesHeard = 0;  // frames in which the channel produced sound since it was created
};

class Mixer {
public:
    using Channel = uint32_t;

    explicit Mixer(int sampleRate) : rate_(sampleRate) {}
    int sampleRate() const { return rate_; }

    Channel createChannel();
    void destroyChannel(Channel c);
    void setParams(Channel c, const ChannelParams& params);
    // Starts the clip from its beginning after `delaySeconds` of mixed (real) time, replacing what the
    // main voice played.
    void play(Channel c, AudioClipPtr clip, double delaySeconds = 0);
    void stop(Channel c);  // the main voice only; one-shots ring out
    void stopAll(Channel c);
    void playOneShot(Channel c, AudioClipPtr clip, float volumeScale);
    ChannelStats stats(Channel c) const;
    bool isPlaying(Channel c) const { return stats(c).playing; }

    // Multiplies every channel; 0 silences all of them without stopping any.
    void setMasterVolume(float v);
    float masterVolume() const;
    void setBusVolume(Bus bus, float v);  // clamped to 0..1
    float busVolume(Bus bus) const;

    // Mixes `frames` interleaved stereo frames into out, which is overwritten.
    void mix(float* out, int frames);
    // Moves every voice on by `frames` as mix would, producing no sound: for output nobody hears.
    // Channel peaks and frames heard stay as they were.
    void advance(int frames);
    float lastPeak() const;        // largest output sample of the latest mix
    uint64_t framesMixed() const;  // all mixed time, in frames

private:
    struct Voice {
        AudioClipPtr clip;
        double position = 0;
        int64_t delayFrames = 0;
        float scale = 1;
    };
    struct ChannelState {
        ChannelParams params;
        bool hasMain = false;
        Voice main;
        std::vector<Voice> oneShots;
        float peak = 0;
        uint64_t heard = 0;
    };
    // Returns false when the voice has ended.
    bool render(Voice& v, const ChannelParams& p, float gain, bool loop, float* out, int frames, float& peak,
                int& audible);
    // Returns false when the voice has ended.
    bool skip(Voice& v, const ChannelParams& p, bool loop, int frames) const;
    double stepOf(const Voice& v, const ChannelParams& p) const;

    int rate_;
    mutable std::mutex mutex_;
    std::unordered_map<Channel, ChannelState> channels_;
    Channel next_ = 1;
    float master_ = 1;
    float buses_[2] = {1, 1};
    float lastPeak_ = 0;
    uint64_t mixed_ = 0;
    std::vector<float> scratch_;
};

}  // namespace engine
