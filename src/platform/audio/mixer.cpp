/*
 * Plays each channel's voices by stepping a fractional position through their clips, interpolating
 * between neighbouring frames and writing the same sample to left and right. Control calls change
 * the channel table under mutex_, and mix() or advance() later moves those voices on, dropping the
 * ones that end. render(), skip() and stepOf() take no lock themselves and rely on the caller
 * holding it. Calls naming an unknown channel do nothing, and stats() then returns defaults.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

Mixer::Channel Mixer::createChannel() {
    std::lock_guard lock(mutex_);
    // Ids count up and are not reused after destroyChannel, short of 32-bit wraparound, so a stale
    // id finds no channel.
    Channel c = next_++;
    channels_[c];
    return c;
}

void Mixer::destroyChannel(Channel c) {
    std::lock_guard lock(mutex_);
    channels_.erase(c);
}

void Mixer::setParams(Channel c, const ChannelParams& params) {
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(c); it != channels_.end()) it->second.params = params;
}

void Mixer::play(Channel c, AudioClipPtr clip, double delaySeconds) {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(c);
    if (it == channels_.end() || !clip) return;
    it->second.hasMain = true;
    // The delay is kept in output frames, so pitch does not alter it: 0.5 s at a rate of 48000
    // waits 24000 frames. Negative delays start at once.
    it->second.main = Voice{std::move(clip), 0, std::llround(std::max(0.0, delaySeconds) * rate_), 1};
}

void Mixer::stop(Channel c) {
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(c); it != channels_.end()) {
        it->second.hasMain = false;
        it->second.main = {};
    }
}

void Mixer::stopAll(Channel c) {
    std::lock_guard lock(mutex_);
    if (auto it = channels_.find(c); it != channels_.end()) {
        it->second.hasMain = false;
        it->second.main = {};
        it->second.oneShots.clear();
    }
}

void Mixer::playOneShot(Channel c, AudioClipPtr clip, float volumeScale) {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(c);
    if (it == channels_.end() || !clip) return;
    it->second.oneShots.push_back(Voice{std::move(clip), 0, 0, std::max(0.0f, volumeScale)});
}

ChannelStats Mixer::stats(Channel c) const {
    std::lock_guard lock(mutex_);
    auto it = channels_.find(c);
    if (it == channels_.end()) return {};
    const ChannelState& s = it->second;
    return {s.hasMain, static_cast<int>(s.oneShots.size()), s.peak, s.heard};
}

void Mixer::setMasterVolume(float v) {
    std::lock_guard lock(mutex_);
    master_ = std::clamp(v, 0.0f, 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::setBusVolume(Bus bus, float v) {
    std::lock_guard lock(mutex_);
    buses_[static_cast<int>(bus)] = std::clamp(v, 0.0f, 1.0f);
}

float Mixer::busVolume(Bus bus) const {
    std::lock_guard lock(mutex_);
    return buses_[static_cast<int>(bus)];
}

float Mixer::lastPeak() const {
    std::lock_guard lock(mutex_);
    return lastPeak_;
}

uint64_t Mixer::framesMixed() const {
    std::lock_guard lock(mutex_);
    return mixed_;
}

// Adds to out, so voices can share one buffer. True means the block was filled: a one-shot that
// ends exactly on the block's last frame is kept and removed by the next call.
bool Mixer::render(Voice& v, const ChannelParams& p, float gain, bool loop, float* out, int frames,
                   float& peak, int& audible) {
    const AudioClip& clip = *v.clip;
    const size_t count = clip.frames();
    if (count == 0) return false;
    int i = 0;
    if (v.delayFrames > 0) {
        int wait = static_cast<int>(std::min<int64_t>(v.delayFrames, frames));
        v.delayFrames -= wait;
        i = wait;
        if (i == frames) return true;
    }
    const double step = stepOf(v, p);
    const double length = static_cast<double>(count);
    int first = i;
    for (; i < frames; ++i) {
        if (v.position >= length) {
            if (!loop) break;
            // Keeping the overshoot holds the loop in time: with 100 frames, position 101.5
            // resumes at 1.5, not 0.
            v.position = std::fmod(v.position, length);
        }
        size_t a = static_cast<size_t>(v.position);
        // The last frame blends towards frame 0 in a loop; otherwise it blends with itself,
        // avoiding a read past the end.
        size_t b = a + 1 < count ? a + 1 : (loop ? 0 : a);
        float frac = static_cast<float>(v.position - static_cast<double>(a));
        const float sa = clip.at(a), sb = clip.at(b);
        float x = (sa + (sb - sa) * frac) * gain;
        size_t at = 2 * static_cast<size_t>(i);
        out[at] += x;
        out[at + 1] += x;
        peak = std::max(peak, std::fabs(x));
        v.position += step;
    }
    // Takes the longest run, not the sum, so overlapping voices do not count the same frames
    // twice.
    if (gain > 0) audible = std::max(audible, i - first);
    return i == frames;
}

// Clip frames per output frame: a 22050 Hz clip at pitch 2 into 44100 Hz output steps by 1. Pitch
// 0 holds the voice in place, so it does not end.
double Mixer::stepOf(const Voice& v, const ChannelParams& p) const {
    return std::clamp(p.pitch, 0.0f, 3.0f) * v.clip->sampleRate / static_cast<double>(rate_);
}

// Does render()'s movement in one sum: with a delay of 300 and 512 frames, the position moves 212
// steps.
bool Mixer::skip(Voice& v, const ChannelParams& p, bool loop, int frames) const {
    const double length = static_cast<double>(v.clip->frames());
    if (length == 0) return false;
    int64_t wait = std::min<int64_t>(v.delayFrames, frames);
    v.delayFrames -= wait;
    v.position += stepOf(v, p) * static_cast<double>(frames - wait);
    if (v.position < length) return true;
    if (!loop) return false;
    v.position = std::fmod(v.position, length);
    return true;
}

void Mixer::advance(int frames) {
    std::lock_guard lock(mutex_);
    for (auto& entry : channels_) {
        ChannelState& ch = entry.second;
        if (ch.hasMain && !skip(ch.main, ch.params, ch.params.loop, frames)) {
            ch.hasMain = false;
            ch.main = {};
        }
        std::erase_if(ch.oneShots, [&](Voice& v) { return !skip(v, ch.params, false, frames); });
    }
    mixed_ += static_cast<uint64_t>(frames);
}

void Mixer::mix(float* out, int frames) {
    const size_t samples = 2 * static_cast<size_t>(frames);
    std::fill(out, out + samples, 0.0f);
    std::lock_guard lock(mutex_);
    float total = 0;
    for (auto& entry : channels_) {
        ChannelState& ch = entry.second;
        ch.peak = 0;
        // The channel's own peak is measured on its own buffer, so a quiet source next to a loud one
        // still reads as sounding.
        scratch_.assign(samples, 0.0f);
        int audible = 0;
        float gain = master_ * buses_[static_cast<int>(ch.params.bus)] * std::max(0.0f, ch.params.volume);
        if (ch.hasMain &&
            !render(ch.main, ch.params, gain, ch.params.loop, scratch_.data(), frames, ch.peak, audible)) {
            ch.hasMain = false;
            ch.main = {};
        }
        // The predicate itself renders, so each one-shot is mixed and, if finished, removed in one
        // pass.
        std::erase_if(ch.oneShots, [&](Voice& v) {
            return !render(v, ch.params, gain * v.scale, false, scratch_.data(), frames, ch.peak, audible);
        });
        if (ch.peak > 0) ch.heard += static_cast<uint64_t>(audible);
        for (size_t i = 0; i < samples; ++i) out[i] += scratch_[i];
    }
    // Clamping waits until all channels are summed: two at 0.7 give 1.4, output as 1. Channel
    // peaks are taken before this and can exceed 1.
    for (size_t i = 0; i < samples; ++i) {
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
        total = std::max(total, std::fabs(out[i]));
    }
    lastPeak_ = total;
    mixed_ += static_cast<uint64_t>(frames);
}

}  // namespace engine
