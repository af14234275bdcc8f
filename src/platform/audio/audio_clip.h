#pragma once
// A sound in memory: mono float samples in -1..1 at the mixer's rate.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    // A long piece made of a few sections: `samples` holds each section once, and the parts are the
    // stretches of it in playing order, so minutes of music take only the memory of its sections.
    struct Part {
        size_t from = 0;
        size_t length = 0;
    };
    // Parts must lie inside the samples; none plays the samples as they are.
    void arrange(std::vector<Part> parts);
    const std::vector<Part>& parts() const { return parts_; }

    // Frames as played: the samples, or the parts one after the other.
    size_t frames() const {
        if (!parts_.empty()) return starts_.back() + parts_.back().length;
        return samples.empty() ? timedFrames_ : samples.size();
    }
    // The sample played at a frame below frames().
    float at(size_t frame) const {
        if (parts_.empty()) return samples[frame];
        const size_t k =
            static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), frame) - starts_.begin()) -
            1;
        return samples[parts_[k].from + (frame - starts_[k])];
    }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(sampleRate); }

    // The same name, rate and length without a sample: what a mixer that only moves voices along needs
    // (a null output), never to be mixed.
    std::shared_ptr<const AudioClip> timingOnly() const {
        auto copy = std::make_shared<AudioClip>();
        copy->name = name;
        copy->sampleRate = sampleRate;
        copy->timedFrames_ = frames();
        return copy;
    }

private:
    size_t timedFrames_ = 0;  // the length of a timing-only clip
    std::vector<Part> parts_;
    std::vector<size_t> starts_;  // the frame each part begins at
};

inline void AudioClip::arrange(std::vector<Part> parts) {
    std::erase_if(parts, [](const Part& p) { return p.length == 0; });
    parts_ = std::move(parts);
    starts_.clear();
    size_t at = 0;
    for (const Part& p : parts_) {
        starts_.push_back(at);
        at += p.length;
    }
}

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
