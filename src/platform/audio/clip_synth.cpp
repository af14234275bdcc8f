#include "platform/audio/clip_synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace engine::clips {

namespace {

constexpr double kTau = 6.283185307179586;

// A fixed seed: the same sounds every run.
class Noise {
public:
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }

private:
    uint32_t state_ = 0x1234567u;
};

class LowPass {
public:
    LowPass(double cutoff, int rate) : a_(static_cast<float>(1.0 - std::exp(-kTau * cutoff / rate))) {}
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    float a_;
    float y_ = 0;
};

// A band-pass biquad (constant peak gain) for the hiss of water and wind.
class BandPass {
public:
    BandPass(double centre, double q, int rate) {
        double w = kTau * centre / rate, alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0_ = static_cast<float>(alpha / a0);
        b2_ = -b0_;
        a1_ = static_cast<float>(-2 * std::cos(w) / a0);
        a2_ = static_cast<float>((1 - alpha) / a0);
    }
    float operator()(float x) {
        float y = b0_ * x + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
        return y;
    }

private:
    float b0_, b2_, a1_, a2_;
    float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

std::vector<float> render(int count, const std::function<float(int)>& sample) {
    std::vector<float> out(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out[static_cast<size_t>(i)] = sample(i);
    return out;
}

// Rendered `fade` samples longer than the loop; the overhang is blended into the head so the last
// sample flows into the first.
std::vector<float> closeLoop(std::vector<float> buf, int fade) {
    size_t n = buf.size() - static_cast<size_t>(fade);
    for (int i = 0; i < fade; ++i) {
        float w = static_cast<float>(i) / static_cast<float>(fade);
        buf[static_cast<size_t>(i)] =
            buf[static_cast<size_t>(i)] * w + buf[n + static_cast<size_t>(i)] * (1 - w);
    }
    buf.resize(n);
    return buf;
}

// Levels are set by peak, chosen per clip so that their loudness is balanced (a siren's 1 kHz tone
// sounds louder than an engine's 55 Hz at the same level) and nothing is startling at full volume.
AudioClipPtr finish(const char* name, int rate, std::vector<float> samples, float peak) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    if (top > 0)
        for (float& s : samples) s *= peak / top;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->samples = std::move(samples);
    return clip;
}

float envelope(double t, double attack, double length) {
    if (t < attack) return static_cast<float>(t / attack);
    return static_cast<float>(std::exp(-4.0 * (t - attack) / (length - attack)));
}

AudioClipPtr click(int rate) {
    Noise noise;
    LowPass lp(3000, rate);
    int n = rate / 50;  // 20 ms
    return finish(kClick, rate,
                  render(n,
                         [&](int i) {
                             double t = static_cast<double>(i) / rate;
                             return lp(noise.next()) * static_cast<float>(std::exp(-t / 0.004));
                         }),
                  0.3f);
}

AudioClipPtr tone(const char* name, int rate, double seconds, double peak,
                  const std::function<double(double t)>& frequency, double attack = 0.005) {
    double phase = 0;
    int n = static_cast<int>(seconds * rate);
    return finish(name, rate,
                  render(n,
                         [&](int i) {
                             double t = static_cast<double>(i) / rate;
                             phase += kTau * frequency(t) / rate;
                             double release = std::min(1.0, (seconds - t) / 0.01);
                             double s = std::sin(phase) + 0.2 * std::sin(2 * phase);
                             return static_cast<float>(s * envelope(t, attack, seconds) * release);
                         }),
                  static_cast<float>(peak));
}

AudioClipPtr pickup(int rate) {
    // Two bright notes, C6 then G6.
    double first = 0.09, total = 0.26, phase = 0;
    int n = static_cast<int>(total * rate);
    return finish(kPickup, rate,
                  render(n,
                         [&](int i) {
                             double t = static_cast<double>(i) / rate;
                             bool second = t >= first;
                             phase += kTau * (second ? 1568.0 : 1046.5) / rate;
                             double local = second ? t - first : t;
                             double length = second ? total - first : first;
                             double release = std::min(1.0, (length - local) / 0.01);
                             double s = std::sin(phase) + 0.25 * std::sin(3 * phase);
                             return static_cast<float>(s * envelope(local, 0.004, length) * release);
                         }),
                  0.35f);
}

// A filtered sawtooth with noise; its pitch follows the revs through the source's pitch.
AudioClipPtr engine(const char* name, int rate, double hz, double cutoff, float noiseShare) {
    Noise noise;
    LowPass lp(cutoff, rate), lp2(cutoff * 1.5, rate);
    int loop = rate, fade = rate / 20;
    double phase = 0;
    auto buf = render(loop + fade, [&](int i) {
        phase += hz / rate;
        phase -= std::floor(phase);
        double t = static_cast<double>(i) / rate;
        // A slow flutter of the firing so the loop does not sound like a test tone.
        double flutter = 1 + 0.15 * std::sin(kTau * 7 * t);
        float saw = static_cast<float>((2 * phase - 1) * flutter);
        return lp2(lp(saw + noiseShare * noise.next()));
    });
    return finish(name, rate, closeLoop(std::move(buf), fade), 0.3f);
}

AudioClipPtr aeroplane(int rate) {
    Noise noise;
    LowPass air(600, rate);
    int loop = 2 * rate, fade = rate / 20;
    auto buf = render(loop + fade, [&](int i) {
        double t = static_cast<double>(i) / rate;
        double hum =
            std::sin(kTau * 90 * t) + 0.5 * std::sin(kTau * 180 * t) + 0.25 * std::sin(kTau * 270 * t);
        double blades = 0.8 + 0.2 * std::sin(kTau * 18 * t);
        return static_cast<float>(hum * blades) + 0.3f * air(noise.next());
    });
    return finish(kAeroplaneEngine, rate, closeLoop(std::move(buf), fade), 0.28f);
}

AudioClipPtr wind(int rate) {
    Noise noise;
    BandPass bp(500, 0.7, rate);
    int loop = 3 * rate, fade = rate / 5;
    auto buf = render(loop + fade, [&](int i) {
        double t = static_cast<double>(i) / rate;
        // Gusts whose period divides the loop.
        double gust = 0.7 + 0.3 * std::sin(kTau * t / 1.5);
        return bp(noise.next()) * static_cast<float>(gust);
    });
    return finish(kWind, rate, closeLoop(std::move(buf), fade), 0.34f);
}

AudioClipPtr siren(int rate) {
    // Two tones with a sweep between them, up then down; 650 and 1000 Hz over 2 s give a whole number
    // of cycles, so the loop needs no blending.
    double low = 650, high = 1000, period = 2.0, phase = 0;
    int n = static_cast<int>(period * rate);
    return finish(kSiren, rate,
                  render(n,
                         [&](int i) {
                             double t = static_cast<double>(i) / rate;
                             double u = t / period;
                             double tri = u < 0.5 ? 2 * u : 2 - 2 * u;
                             phase += kTau * (low + (high - low) * tri) / rate;
                             return static_cast<float>(std::sin(phase) + 0.3 * std::sin(3 * phase));
                         }),
                  0.15f);
}

AudioClipPtr waterJet(int rate) {
    Noise noise;
    BandPass bp(1500, 0.8, rate);
    LowPass body(400, rate);
    int loop = 2 * rate, fade = rate / 10;
    auto buf = render(loop + fade, [&](int) {
        float n = noise.next();
        return bp(n) + 0.4f * body(n);
    });
    return finish(kWaterJet, rate, closeLoop(std::move(buf), fade), 0.3f);
}

}  // namespace

std::vector<AudioClipPtr> synthesizeAll(int rate) {
    return {
        click(rate),
        pickup(rate),
        tone(kBeep, rate, 0.15, 0.3, [](double) { return 880.0; }),
        tone(kRefill, rate, 0.35, 0.3, [](double t) { return 400.0 + 800.0 * t / 0.35; }),
        engine(kEngineLowAccel, rate, 55, 900, 0.35f),
        engine(kEngineHighAccel, rate, 110, 1800, 0.3f),
        engine(kEngineLowDecel, rate, 50, 500, 0.2f),
        engine(kEngineHighDecel, rate, 100, 900, 0.2f),
        aeroplane(rate),
        wind(rate),
        siren(rate),
        waterJet(rate),
    };
}

}  // namespace engine::clips
