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

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

float triangle(double phase) {
    return static_cast<float>(4 * std::fabs(phase - std::floor(phase) - 0.5) - 1);
}

// A loop of bars over four chords (one a bar): a soft triangle pad, a bass on the beats, an
// arpeggio of the chord's notes and, for the livelier loop, a drum pattern. Oscillators are phase
// counters rather than library sines, so the loops cost little to make at start.
struct Song {
    const char* name;
    double bpm;
    int bars;
    int roots[4];    // MIDI note of each chord's root
    bool minor[4];   // minor third instead of major
    int bassPerBar;  // bass notes a bar
    bool drums;
    float peak;
};

// A note's shape: a 3 ms rise, so onsets do not click, then a fall with time constant `decay`. The
// fall is a running product, not an exponential a sample, which keeps the music cheap to make.
class Pluck {
public:
    Pluck(double decay, int rate) : fall_(std::exp(-1.0 / (decay * rate))) {}
    // `note` counts the notes played so far; a new count starts a new note.
    float operator()(int note, double since) {
        if (note != note_) {
            note_ = note;
            level_ = 1;
        } else {
            level_ *= fall_;
        }
        return static_cast<float>(std::min(1.0, since / 0.003) * level_);
    }

private:
    double fall_;
    double level_ = 0;
    int note_ = -1;
};

AudioClipPtr music(const Song& song, int rate) {
    Noise noise;
    LowPass padTone(1200, rate), bassTone(400, rate), hatTone(7000, rate);
    BandPass snareTone(1800, 0.9, rate);
    const double beat = 60.0 / song.bpm, bar = 4 * beat;
    const int loop = static_cast<int>(std::lround(song.bars * bar * rate)), fade = rate / 10;
    // Each chord's root, third and fifth, and its bass an octave and a half below, as phase steps.
    struct Chord {
        double pad[3], arp[3], bass;
    } chords[4];
    for (int c = 0; c < 4; ++c) {
        const int root = song.roots[c], notes[3] = {root, root + (song.minor[c] ? 3 : 4), root + 7};
        for (int v = 0; v < 3; ++v) {
            chords[c].pad[v] = midiHz(notes[v]) / rate;
            chords[c].arp[v] = midiHz(notes[v] + 12) / rate;
        }
        chords[c].bass = midiHz(root - 24) / rate;
    }
    double pad[3] = {0, 0, 0}, bass = 0, arp = 0, kick = 0;
    const double bassStep = bar / song.bassPerBar, eighth = beat / 2;
    Pluck bassNote(bassStep / 3, rate), arpNote(eighth / 6, rate), kickNote(0.12, rate),
        kickSweep(0.03, rate), snareNote(0.07, rate), hatNote(0.02, rate);
    auto buf = render(loop + fade, [&](int i) {
        double t = static_cast<double>(i) / rate;
        int barNo = static_cast<int>(t / bar);
        double inBar = t - barNo * bar;
        const Chord& chord = chords[barNo % 4];

        float padSum = 0;
        for (int v = 0; v < 3; ++v) {
            pad[v] += chord.pad[v];
            padSum += triangle(pad[v]);
        }
        float swell = static_cast<float>(0.5 + 0.5 * std::min(1.0, inBar / (0.4 * bar)));
        float out = 0.22f * swell * padTone(padSum / 3);

        int bassNo = static_cast<int>(t / bassStep);
        bass += chord.bass;
        out += 0.5f * bassTone(triangle(bass)) * bassNote(bassNo, t - bassNo * bassStep);

        // Eighth notes up and down the chord, an octave above the pad.
        int step = static_cast<int>(inBar / eighth);
        const int order[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        arp += chord.arp[order[step % 8]];
        double inArp = inBar - step * eighth;
        int eighthNo = static_cast<int>(t / eighth);
        out += 0.16f * triangle(arp) * arpNote(eighthNo, inArp);

        if (song.drums) {
            int beatNo = static_cast<int>(t / beat);
            double inBeat = t - beatNo * beat;
            if (beatNo % 2 == 0) {
                // The pitch falls from 140 Hz to 50 Hz; past its rise, so it starts at the top.
                kick += (50 + 90 * kickSweep(beatNo, inBeat + 1)) / rate;
                out += 0.7f * triangle(kick) * kickNote(beatNo, inBeat);
            } else {
                out += 0.35f * snareTone(noise.next()) * snareNote(beatNo, inBeat);
            }
            float n = noise.next();
            out += 0.12f * (n - hatTone(n)) * hatNote(eighthNo, inArp);
        }
        return out;
    });
    return finish(song.name, rate, closeLoop(std::move(buf), fade), song.peak);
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
        // C, A minor, F, G, calm; then A minor, F, C, G, faster with drums. Below the engine.
        music({kMenuMusic, 84, 8, {60, 57, 53, 55}, {false, true, false, false}, 2, false, 0.16f}, rate),
        music({kDriveMusic, 124, 16, {57, 53, 60, 55}, {true, false, false, false}, 8, true, 0.18f}, rate),
    };
}

}  // namespace engine::clips
