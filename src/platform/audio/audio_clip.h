#pragma once
// A sound in memory: mono samples at the clip's rate, kept as 16 bits and played as floats in -1..1.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;

    // Keeps the samples as 16-bit steps of the clip's own loudest one, so that a quiet clip is as fine
    // as a loud one: half the memory of floats, each sample within a 65534th of the peak of what it was.
    void setSamples(std::span<const float> samples);
    size_t sampleCount() const { return samples_.size(); }
    float sample(size_t i) const { return static_cast<float>(samples_[i]) * step_; }

    // A long piece made of a few sections: the samples hold each section once, and the parts are the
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
        return samples_.empty() ? timedFrames_ : samples_.size();
    }
    // The sample played at a frame below frames().
    float at(size_t frame) const {
        if (parts_.empty()) return sample(frame);
        const size_t k =
            static_cast<size_t>(std::upper_bound(starts_.begin(), starts_.end(), frame) - starts_.begin()) -
            1;
        return sample(parts_[k].from + (frame - starts_[k]));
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
    static constexpr float kTop = 32767;
    std::vector<int16_t> samples_;
    float step_ = 0;          // the value of one 16-bit step
    size_t timedFrames_ = 0;  // the length of a timing-only clip
    std::vector<Part> parts_;
    std::vector<size_t> starts_;  // the frame each part begins at
};

inline void AudioClip::setSamples(std::span<const float> samples) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    step_ = top / kTop;
    const float toSteps = top > 0 ? kTop / top : 0;
    samples_.resize(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        samples_[i] = static_cast<int16_t>(std::lround(samples[i] * toSteps));
}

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
