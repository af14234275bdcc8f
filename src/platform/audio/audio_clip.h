#pragma once
// A sound in memory: mono float samples in -1..1 at the mixer's rate.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;
    float length() const { return static_cast<float>(samples.size()) / static_cast<float>(sampleRate); }
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
