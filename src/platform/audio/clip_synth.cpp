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
std::shared_ptr<AudioClip> finish(const char* name, int rate, std::vector<float> samples, float peak) {
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    if (top > 0)
        for (float& s : samples) s *= peak / top;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = rate;
    clip->setSamples(samples);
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

// One section of a piece: four bars over four chords (one a bar), and which voices play in it.
// Oscillators are phase counters rather than library sines, so sections cost little to make.
struct Section {
    int roots[4];    // MIDI note of each chord's root
    bool minor[4];   // minor third instead of major
    int bassPerBar;  // bass notes a bar; 0 = no bass
    int arp;         // eighth notes of the chord an octave above the pad: 0 none, 1 up and down, 2 broken
    int drums;       // 0 none, 1 kick and hats, 2 kick, snare and hats, 3 as 2 with a snare run to end on
    bool lead;       // a tune over the chords, in quarter and half notes
};

// A piece: a few sections, played in a long order. Only the sections are kept, once each, at half the
// mixer's rate (nothing in the music is high enough to need more), so minutes of music cost about as
// much to make and to keep as half a minute would.
struct Song {
    const char* name;
    double bpm;
    float peak;
    std::vector<Section> sections;
    std::vector<int> order;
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

// The lead's tune, a bar per row: which chord note each quarter plays (-1 holds the note before).
constexpr int kTune[4][4] = {{2, -1, 1, 0}, {1, 2, -1, -1}, {0, 1, 2, 1}, {2, -1, -1, -1}};

void renderSection(const Section& section, double bpm, int rate, std::vector<float>& out) {
    Noise noise;
    LowPass padTone(1200, rate), bassTone(400, rate), hatTone(7000, rate), leadTone(2500, rate);
    BandPass snareTone(1800, 0.9, rate);
    const double beat = 60.0 / bpm, bar = 4 * beat, eighth = beat / 2;
    const int count = static_cast<int>(std::lround(4 * bar * rate));
    // Each chord's root, third and fifth, and its bass an octave and a half below, as phase steps.
    struct Chord {
        double pad[3], arp[3], lead[3], bass;
    } chords[4];
    for (int c = 0; c < 4; ++c) {
        const int root = section.roots[c], notes[3] = {root, root + (section.minor[c] ? 3 : 4), root + 7};
        for (int v = 0; v < 3; ++v) {
            chords[c].pad[v] = midiHz(notes[v]) / rate;
            chords[c].arp[v] = midiHz(notes[v] + 12) / rate;
            chords[c].lead[v] = midiHz(notes[v] + 24) / rate;
        }
        chords[c].bass = midiHz(root - 24) / rate;
    }
    double pad[3] = {0, 0, 0}, bass = 0, arp = 0, kick = 0, lead = 0, leadStep = 0;
    const double bassStep = bar / std::max(section.bassPerBar, 1);
    Pluck bassNote(bassStep / 3, rate), arpNote(eighth / 6, rate), kickNote(0.12, rate),
        kickSweep(0.03, rate), snareNote(0.07, rate), hatNote(0.02, rate), leadNote(beat * 1.2, rate);
    int leadNo = 0;
    // A 4 ms fade at both ends, so that any section may follow any other without a click.
    const int edge = rate / 250;
    out.reserve(out.size() + static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / rate;
        int barNo = std::min(static_cast<int>(t / bar), 3);
        double inBar = t - barNo * bar;
        const Chord& chord = chords[barNo];

        float padSum = 0;
        for (int v = 0; v < 3; ++v) {
            pad[v] += chord.pad[v];
            padSum += triangle(pad[v]);
        }
        float swell = static_cast<float>(0.5 + 0.5 * std::min(1.0, inBar / (0.4 * bar)));
        float sample = 0.22f * swell * padTone(padSum / 3);

        int eighthNo = static_cast<int>(t / eighth);
        double inEighth = t - eighthNo * eighth;
        if (section.bassPerBar > 0) {
            int bassNo = static_cast<int>(t / bassStep);
            bass += chord.bass;
            sample += 0.5f * bassTone(triangle(bass)) * bassNote(bassNo, t - bassNo * bassStep);
        }
        if (section.arp > 0) {
            static constexpr int kUpDown[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            static constexpr int kBroken[8] = {0, 2, 1, 2, 0, 1, 2, 1};
            int step = static_cast<int>(inBar / eighth) % 8;
            arp += chord.arp[(section.arp == 1 ? kUpDown : kBroken)[step]];
            sample += 0.16f * triangle(arp) * arpNote(eighthNo, inEighth);
        }
        if (section.lead) {
            int quarter = std::min(static_cast<int>(inBar / beat), 3);
            int note = kTune[barNo][quarter];
            if (note >= 0 && static_cast<int>(t / beat) != leadNo) {
                leadNo = static_cast<int>(t / beat);
                leadStep = chord.lead[note];
            }
            // A slow vibrato keeps the held notes alive.
            lead += leadStep * (1 + 0.004 * std::sin(kTau * 5 * t));
            sample += 0.12f * leadTone(triangle(lead)) * leadNote(leadNo, t - leadNo * beat);
        }
        if (section.drums > 0) {
            int beatNo = static_cast<int>(t / beat);
            double inBeat = t - beatNo * beat;
            const bool run = section.drums == 3 && barNo == 3 && inBar >= 2 * beat;
            if (run) {
                // Eighths of snare rising in level into the next section.
                float rise = static_cast<float>(0.5 + 0.5 * (inBar - 2 * beat) / (2 * beat));
                sample += 0.35f * rise * snareTone(noise.next()) * snareNote(eighthNo, inEighth);
            } else if (beatNo % 2 == 0) {
                // The pitch falls from 140 Hz to 50 Hz; past its rise, so it starts at the top.
                kick += (50 + 90 * kickSweep(beatNo, inBeat + 1)) / rate;
                sample += 0.7f * triangle(kick) * kickNote(beatNo, inBeat);
            } else if (section.drums >= 2) {
                sample += 0.35f * snareTone(noise.next()) * snareNote(beatNo, inBeat);
            }
            float n = noise.next();
            sample += 0.12f * (n - hatTone(n)) * hatNote(eighthNo, inEighth);
        }
        const int fromEnd = count - 1 - i;
        if (std::min(i, fromEnd) < edge)
            sample *= static_cast<float>(std::min(i, fromEnd)) / static_cast<float>(edge);
        out.push_back(sample);
    }
}

AudioClipPtr music(const Song& song, int rate) {
    std::vector<float> samples;
    std::vector<AudioClip::Part> sections;
    for (const Section& section : song.sections) {
        const size_t from = samples.size();
        renderSection(section, song.bpm, rate, samples);
        sections.push_back({from, samples.size() - from});
    }
    auto clip = finish(song.name, rate, std::move(samples), song.peak);
    std::vector<AudioClip::Part> parts;
    for (int index : song.order) parts.push_back(sections[static_cast<size_t>(index)]);
    clip->arrange(std::move(parts));
    return clip;
}

// Calm, for the menu and the garage: four sections of pad, bass, arpeggios and a tune, about three
// minutes before the order comes round again.
Song menuSong() {
    const Section a{{60, 57, 53, 55}, {false, true, false, false}, 2, 1, 0, false};  // C Am F G
    const Section b{{57, 53, 60, 55}, {true, false, false, false}, 2, 2, 0, true};   // Am F C G, the tune
    const Section c{{53, 55, 52, 57}, {false, false, true, true}, 1, 0, 0, false};   // F G Em Am, quiet
    const Section d{{60, 53, 57, 55}, {false, false, true, false}, 2, 1, 1, true};   // C F Am G, a beat
    return {kMenuMusic, 84, 0.16f, {a, b, c, d}, {0, 0, 1, 1, 2, 0, 3, 3, 1, 2, 0, 0, 1, 3, 2, 0}};
}

// Livelier, while playing: five sections from a drumless opening to a full band with a tune, about
// two and a half minutes before the order comes round again. Below the engine.
Song driveSong() {
    const Section a{{57, 53, 60, 55}, {true, false, false, false}, 8, 1, 2, false};  // Am F C G
    const Section b{{57, 53, 60, 55}, {true, false, false, false}, 8, 2, 2, true};   // the same, the tune
    const Section c{{53, 55, 57, 57}, {false, false, true, true}, 4, 0, 1, false};   // F G Am Am, a drop
    const Section d{{60, 55, 57, 53}, {false, false, true, false}, 8, 2, 3, true};   // C G Am F, a run
    const Section e{{57, 53, 60, 55}, {true, false, false, false}, 0, 1, 0, false};  // pad and arpeggios
    return {kDriveMusic, 124, 0.18f, {a, b, c, d, e}, {4, 0, 0, 1, 1, 2, 2, 3, 3, 0,
                                                       0, 1, 1, 2, 3, 3, 4, 0, 1, 3}};
}

// A hiss that swells in a tenth of a second and dies away over a second and a half.
AudioClipPtr steam(int rate) {
    Noise noise;
    BandPass bp(3200, 0.7, rate);
    double length = 1.6;
    return finish(kSteam, rate, render(static_cast<int>(length * rate), [&](int i) {
                      double t = static_cast<double>(i) / rate;
                      double level = std::min(1.0, t / 0.1) * std::pow(1 - t / length, 2);
                      return bp(noise.next()) * static_cast<float>(level);
                  }),
                  0.25f);
}

// A dull thump: low-passed noise over a falling low tone, gone in a third of a second.
AudioClipPtr impact(int rate) {
    Noise noise;
    LowPass lp(500, rate);
    double length = 0.35, phase = 0;
    return finish(kImpact, rate, render(static_cast<int>(length * rate), [&](int i) {
                      double t = static_cast<double>(i) / rate;
                      phase += kTau * (90 - 50 * t / length) / rate;
                      double level = std::min(1.0, t / 0.004) * std::exp(-t / 0.07) * (1 - t / length);
                      return static_cast<float>((0.8 * lp(noise.next()) * 4 + std::sin(phase)) * level);
                  }),
                  0.3f);
}

}  // namespace

// A body falling into water: a noise burst whose brightness falls away, then a bubbling tail.
AudioClipPtr splash(int rate) {
    Noise noise;
    LowPass low(3000, rate);
    const double seconds = 0.9;
    auto buf = render(static_cast<int>(seconds * rate), [&](int i) {
        double t = static_cast<double>(i) / rate;
        float n = noise.next();
        float burst = static_cast<float>(std::exp(-t * 9)) * n;
        float tail = static_cast<float>(0.35 * std::exp(-t * 3) * std::sin(kTau * (180 + 60 * std::sin(t * 40)) * t));
        return low(burst) + tail;
    });
    return finish(kSplash, rate, std::move(buf), 0.35f);
}

std::vector<AudioClipPtr> synthesizeAll(int rate, bool timingOnly) {
    std::vector<AudioClipPtr> all;
    // One at a time, so that a timing-only library never holds more than one clip's samples.
    auto add = [&](AudioClipPtr clip) { all.push_back(timingOnly ? clip->timingOnly() : std::move(clip)); };
    add(click(rate));
    add(pickup(rate));
    add(tone(kBeep, rate, 0.15, 0.3, [](double) { return 880.0; }));
    add(tone(kRefill, rate, 0.35, 0.3, [](double t) { return 400.0 + 800.0 * t / 0.35; }));
    // E5 then B4, twice: a warning, not an alarm.
    add(tone(kFuelWarning, rate, 0.8, 0.28, [](double t) { return std::fmod(t, 0.4) < 0.2 ? 659.3 : 493.9; }));
    add(engine(kEngineLowAccel, rate, 55, 900, 0.35f));
    add(engine(kEngineHighAccel, rate, 110, 1800, 0.3f));
    add(engine(kEngineLowDecel, rate, 50, 500, 0.2f));
    add(engine(kEngineHighDecel, rate, 100, 900, 0.2f));
    add(aeroplane(rate));
    add(wind(rate));
    add(siren(rate));
    add(waterJet(rate));
    add(splash(rate));
    add(steam(rate));
    add(impact(rate));
    add(music(menuSong(), rate / 2));
    add(music(driveSong(), rate / 2));
    return all;
}

}  // namespace engine::clips
