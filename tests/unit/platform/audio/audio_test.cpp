/*
 * Plays clips through a real engine, frame by frame, and reads the result back from each source's
 * stats and from the mixer, then examines the clips themselves sample by sample. The fixture-based
 * tests follow one path: set up a source, start it, run frames, then read peaks, one-shot counts
 * or heard frames, which change only as frames run. Listener volume, bus volumes and the time
 * scale are static state shared by all engines, so a test that changes one puts it back before it
 * ends. The later tests use the mixer, the clip library or a device directly, without the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>

#include "app/platform_setup.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/clip_synth.h"
#include "platform/audio/mixer.h"
#include "platform/audio/register_audio.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

using namespace engine;

namespace {

struct Audio : ::testing::Test {
    Engine engine;
    AudioSystem* audio = nullptr;
    void SetUp() override {
        Log::setEcho(false);
        registerAudioTypes(TypeRegistry::global());
        // The metered output mixes as engine.frame() advances, not on a device's clock, so a test
        // can work out from the frame times how much has been heard.
        installEngineSystems(engine, nullptr, AudioSystem::Output::Metered);
        audio = engine.system<AudioSystem>();
    }
    // Gives each source its own object, named after the clip, and leaves it stopped; the caller
    // decides when it starts. It loops unless told otherwise, so that a short clip cannot run out
    // in the middle of a volume check.
    AudioSource* source(const std::string& clip, bool loop = true) {
        auto* s = engine.createObject("src-" + clip)->addComponent<AudioSource>();
        s->setClip(clip);
        s->setLoop(loop);
        return s;
    }
    // Advances the engine by n * dt seconds: three default frames are 50 ms, thirty are half a
    // second.
    void frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine.frame(dt);
    }
};

TEST_F(Audio, ListenerVolumeSilencesEverySourceWithoutStoppingAndRestores) {
    AudioSource* engineLoop = source(clips::kEngineLowAccel);
    AudioSource* siren = source(clips::kSiren);
    engineLoop->play();
    siren->play();
    // The beep lasts 0.15 s and only four frames, about 0.07 s, have run when the output is
    // checked, so this one-shot is still sounding and has to be silenced along with the two loops.
    siren->playOneShot(clips::kBeep);
    frames(2);
    EXPECT_GT(engineLoop->stats().peak, 0);
    EXPECT_GT(siren->stats().peak, 0);

    AudioListener::setVolume(0);
    EXPECT_EQ(AudioListener::volume(), 0);
    frames(2);
    EXPECT_EQ(audio->mixer()->lastPeak(), 0) << "nothing may reach the output";
    EXPECT_TRUE(engineLoop->isPlaying());
    EXPECT_TRUE(siren->isPlaying());

    // Nothing calls play() again, so sound after this line shows that the sources kept running
    // while silent. It also puts the shared volume back for later tests.
    AudioListener::setVolume(1);
    frames(1);
    EXPECT_GT(engineLoop->stats().peak, 0);
    EXPECT_GT(siren->stats().peak, 0);
}

TEST_F(Audio, MusicAndEffectsVolumesScaleOnlyTheirOwnSources) {
    // Both sources play the same clip from the same frame, so their peaks can differ only through
    // the bus each one goes to. The `music` flag is what picks the Music bus.
    AudioSource* music = source(clips::kSiren);
    music->music = true;
    AudioSource* effect = source(clips::kSiren);
    music->play();
    effect->play();
    frames(2);
    const float full = effect->stats().peak;
    ASSERT_GT(full, 0);
    EXPECT_NEAR(music->stats().peak, full, 1e-4);

    AudioListener::setBusVolume(Bus::Music, 0.5f);
    frames(1);
    // The peak changes from frame to frame with the waveform, so the music is compared with the
    // effect's peak in this same frame, not with the earlier `full`, which only sets the tolerance
    // at 5 %.
    EXPECT_NEAR(music->stats().peak, effect->stats().peak * 0.5f, 0.05f * full);
    AudioListener::setBusVolume(Bus::Effects, 0);
    frames(1);
    EXPECT_EQ(effect->stats().peak, 0);
    EXPECT_GT(music->stats().peak, 0);
    EXPECT_TRUE(effect->isPlaying()) << "a volume of 0 silences without stopping";
    // Bus volumes are static and would otherwise carry over into the next test.
    AudioListener::setBusVolume(Bus::Music, 1);
    AudioListener::setBusVolume(Bus::Effects, 1);
}

TEST_F(Audio, DelayedPlayStartsAfterThatMuchRealTimeEvenWhilePaused) {
    Time::setTimeScale(0);  // a paused game: the delay counts real time
    AudioSource* s = source(clips::kWind);
    s->playDelayed(0.5f);
    EXPECT_TRUE(s->isPlaying()) << "a source waiting for its delay counts as playing";
    // Four frames of 0.1 s reach 0.4 s, still short of the 0.5 s delay, so not one frame may have
    // been heard.
    frames(4, 0.1);
    EXPECT_EQ(s->stats().framesHeard, 0u);
    // The margin of 2 sample frames leaves room for rounding where the delay ends.
    frames(2, 0.1);
    // 0.6 s mixed, the first 0.5 s of them silent.
    EXPECT_NEAR(static_cast<double>(s->stats().framesHeard), 0.1 * AudioSystem::kSampleRate, 2);
    Time::setTimeScale(1);
}

TEST_F(Audio, OneShotPlaysAtSourceVolumeTimesItsOwnOverTheMainClip) {
    AudioSource* s = source(clips::kEngineLowAccel);
    s->play();
    s->setVolume(0.5f);
    frames(1);
    // The reference and the quiet source start the same beep in the same frame, so their peaks
    // cover the same stretch of it. Neither has play() called, which is why isPlaying() must stay
    // false for `quiet`.
    AudioSource* reference = source(clips::kBeep, false);
    reference->playOneShot(clips::kBeep, 1);
    AudioSource* quiet = source(clips::kBeep, false);
    quiet->setVolume(0.5f);
    // Source volume 0.5 times one-shot volume 0.5 gives 0.25 of the reference. The level is
    // measured on this source because on `s` the main clip is mixed in as well.
    quiet->playOneShot(clips::kBeep, 0.5f);
    s->playOneShot(clips::kBeep, 0.5f);
    frames(1);
    EXPECT_TRUE(s->isPlaying()) << "the one-shot does not replace the main clip";
    EXPECT_EQ(s->stats().oneShots, 1);
    EXPECT_NEAR(quiet->stats().peak, 0.25f * reference->stats().peak, 0.01f);
    EXPECT_FALSE(quiet->isPlaying()) << "a one-shot is not the main clip";
    frames(30);
    EXPECT_EQ(quiet->stats().oneShots, 0) << "a 0.15 s beep has ended after half a second";
}

TEST_F(Audio, ZeroSourceVolumeSilencesWithoutStoppingAndDisablingStops) {
    AudioSource* s = source(clips::kWaterJet);
    s->play();
    s->setVolume(0);
    frames(2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->stats().peak, 0);
    s->setVolume(1);
    frames(1);
    EXPECT_GT(s->stats().peak, 0);
    // Deactivating the object stops the source outright, unlike a volume of 0, and a play() made
    // while it is inactive is dropped.
    s->gameObject().setActive(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying()) << "an inactive source does not start";
}

TEST_F(Audio, ClipWithoutLoopEndsAndPlayOnAwakeStartsOnActivation) {
    AudioSource* once = source(clips::kClick, false);
    once->play();
    frames(3);
    EXPECT_FALSE(once->isPlaying()) << "a 20 ms click is over after 50 ms";

    auto* go = engine.createObject("siren");
    // The object is switched off before the component is added, so the clip and playOnAwake are
    // both in place when activation starts the source.
    go->setActive(false);
    auto* s = go->addComponent<AudioSource>();
    s->setClip(clips::kSiren);
    s->playOnAwake = true;
    EXPECT_FALSE(s->isPlaying());
    go->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

// Headless runs do not mix, yet what plays and when must match a device that does.
// The synthesised library arrives from its own thread at the first look-up: every clip is there
// then, and a clip added by hand before it keeps its place over the library's of the same name.
TEST_F(Audio, TheLibraryArrivesAtTheFirstLookUpAndHandAddedClipsWin) {
    // The clip has to be added before the first clip() call, since that look-up is what brings the
    // library in.
    auto own = std::make_shared<AudioClip>();
    own->name = clips::kClick;
    own->setSamples(std::vector<float>(10, 0.5f));
    audio->addClip(own);
    // Shared pointers compare by address, so this holds only if the very object added above comes
    // back, not a library clip with the same name.
    EXPECT_EQ(audio->clip(clips::kClick), own);
    for (const char* name : {clips::kPickup, clips::kSiren, clips::kMenuMusic, clips::kDriveMusic}) {
        AudioClipPtr c = audio->clip(name);
        ASSERT_NE(c, nullptr) << name;
        EXPECT_GT(c->frames(), 0u) << name;
    }
}

TEST(AudioNullDevice, KeepsTheTimingOfAMixingDeviceWithoutMixing) {
    Log::setEcho(false);
    registerAudioTypes(TypeRegistry::global());
    // What can be observed after one frame. The defaulted comparison covers every member, so two
    // runs match only if the playing states, the one-shot count and the mixer's frame count all
    // agree.
    struct Frame {
        bool delayed, click, loop;
        int oneShots;
        uint64_t mixed;
        bool operator==(const Frame&) const = default;
    };
    // One engine at a time: sources reach the audio system of the current engine.
    auto run = [](AudioSystem::Output output, float& lastPeak) {
        // The engine lives and dies inside the lambda, so the second run starts only after the
        // first engine is gone, and everything needed later must be copied out before returning.
        Engine engine;
        installEngineSystems(engine, nullptr, output);
        auto* audio = engine.system<AudioSystem>();
        auto make = [&](const char* clip, bool looping) {
            auto* s = engine.createObject(clip)->addComponent<AudioSource>();
            s->setClip(clip);
            s->setLoop(looping);
            return s;
        };
        AudioSource* delayed = make(clips::kBeep, false);
        AudioSource* click = make(clips::kClick, false);
        AudioSource* beeps = make(clips::kEngineLowAccel, true);
        AudioSource* loop = make(clips::kSiren, true);
        delayed->playDelayed(0.3f);
        click->play();
        beeps->play();
        beeps->playOneShot(clips::kBeep, 0.5f);
        // A pitch other than 1 makes the loop wrap at a different rate from the output's, so the
        // output that does not mix has to keep track of that too.
        loop->setPitch(2.5f);
        loop->play();
        std::vector<Frame> frames;
        // Forty frames of 1/30 s cover 1.33 s, enough for the delayed beep to wait 0.3 s, play for
        // 0.15 s and end.
        for (int i = 0; i < 40; ++i) {
            engine.frame(1.0 / 30);
            frames.push_back({delayed->isPlaying(), click->isPlaying(), loop->isPlaying(),
                              beeps->stats().oneShots, audio->mixer()->framesMixed()});
        }
        lastPeak = audio->mixer()->lastPeak();
        return frames;
    };
    float heardPeak = 0, unheardPeak = 0;
    auto heard = run(AudioSystem::Output::Metered, heardPeak);
    auto unheard = run(AudioSystem::Output::Null, unheardPeak);
    // The loop below indexes both runs together, so a difference in length has to end the test
    // here.
    ASSERT_EQ(heard.size(), unheard.size());
    for (size_t i = 0; i < heard.size(); ++i) EXPECT_TRUE(heard[i] == unheard[i]) << "frame " << i;
    // Index 5 is the state after six frames, 0.2 s in, when the beep is still waiting for its 0.3
    // s and so counts as playing.
    EXPECT_TRUE(unheard[5].delayed && !unheard.back().delayed) << "the delayed beep waited, played and ended";
    EXPECT_FALSE(unheard[0].click) << "a 20 ms click is over within the first 33 ms frame";
    EXPECT_TRUE(unheard.back().loop);
    EXPECT_GT(heardPeak, 0);
    EXPECT_EQ(unheardPeak, 0) << "nothing was mixed";
}

TEST(AudioClips, EveryClipExistsIsBalancedAndLoopsJoin) {
    // `loops` chooses the check on the clip's end: a looping clip must join up with its own start,
    // and any other must fade to near silence.
    struct Case {
        const char* name;
        bool loops;
    };
    const Case cases[] = {
        {clips::kClick, false},          {clips::kPickup, false},        {clips::kBeep, false},
        {clips::kRefill, false},         {clips::kFuelWarning, false},   {clips::kEngineLowAccel, true},
        {clips::kEngineHighAccel, true}, {clips::kEngineLowDecel, true}, {clips::kEngineHighDecel, true},
        {clips::kAeroplaneEngine, true}, {clips::kWind, true},           {clips::kSiren, true},
        {clips::kWaterJet, true},        {clips::kSplash, false},        {clips::kSteam, false},
        {clips::kImpact, false},         {clips::kMenuMusic, true},      {clips::kDriveMusic, true}};
    auto all = clips::synthesizeAll(AudioSystem::kSampleRate);
    // Together with the search by name below, equal counts mean that the library holds these clips
    // and no others. A new clip therefore needs a row in the table.
    ASSERT_EQ(all.size(), std::size(cases));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto it =
            std::find_if(all.begin(), all.end(), [&](const AudioClipPtr& p) { return p->name == c.name; });
        ASSERT_NE(it, all.end());
        const AudioClip& clip = **it;
        const size_t n = clip.frames();
        ASSERT_GT(n, 100u);
        float peak = 0;
        // Runs over the stored samples, which may be fewer than the frames played, because an
        // arranged clip repeats its sections.
        for (size_t i = 0; i < clip.sampleCount(); ++i) peak = std::max(peak, std::fabs(clip.sample(i)));
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 0.36f) << "no clip may be startling at full volume";
        if (c.loops) {
            // Every join, between the parts of a piece and from the end back to the start, is no larger
            // a jump than the steps inside the clip.
            double largest = 0;
            // The largest step between stored neighbours is the yardstick: a join no bigger than
            // that does not stand out from the clip's own movement.
            for (size_t i = 1; i < clip.sampleCount(); ++i)
                largest = std::max<double>(largest, std::fabs(clip.sample(i) - clip.sample(i - 1)));
            EXPECT_LE(std::fabs(clip.at(0) - clip.at(n - 1)), largest);
            size_t start = 0;
            // `start` is the playing position where each part begins. The first part is skipped
            // because nothing comes before it; its join with the clip's end is checked above.
            for (const AudioClip::Part& part : clip.parts()) {
                if (start > 0) {
                    EXPECT_LE(std::fabs(clip.at(start) - clip.at(start - 1)), largest) << start;
                }
                start += part.length;
            }
        } else {
            EXPECT_LT(std::fabs(clip.at(n - 1)), 0.02f) << "a short sound ends without a click";
        }
    }
    auto beep =
        std::find_if(all.begin(), all.end(), [](const AudioClipPtr& p) { return p->name == clips::kBeep; });
    int crossings = 0;
    const AudioClip& b = **beep;
    // A tone crosses zero twice per cycle, so half the crossings divided by the seconds gives
    // hertz: about 264 crossings in 0.15 s are 132 cycles, or 880 Hz. A sample of exactly 0 counts
    // as positive.
    for (size_t i = 1; i < b.sampleCount(); ++i) crossings += (b.sample(i - 1) < 0) != (b.sample(i) < 0);
    EXPECT_NEAR(crossings / 2.0 / (*beep)->length(), 880, 30) << "the message beep is an 880 Hz tone";
}

TEST(AudioClips, TheNullOutputsLibraryKeepsEveryNameAndLengthAndNoSample) {
    auto full = clips::synthesizeAll(AudioSystem::kSampleRate);
    // With the flag set, the clips come without samples but still report their length, which is
    // enough to time playback.
    auto timing = clips::synthesizeAll(AudioSystem::kSampleRate, true);
    ASSERT_EQ(timing.size(), full.size());
    // Clips are paired by index, so both libraries must also list them in the same order.
    for (size_t i = 0; i < full.size(); ++i) {
        SCOPED_TRACE(full[i]->name);
        EXPECT_EQ(timing[i]->name, full[i]->name);
        EXPECT_EQ(timing[i]->sampleRate, full[i]->sampleRate);
        EXPECT_EQ(timing[i]->frames(), full[i]->frames());
        EXPECT_EQ(timing[i]->sampleCount(), 0u);
    }
}

TEST(AudioClips, TheMusicPlaysForMinutesFromAFewSectionsKeptOnce) {
    auto all = clips::synthesizeAll(AudioSystem::kSampleRate);
    for (const char* name : {clips::kMenuMusic, clips::kDriveMusic}) {
        SCOPED_TRACE(name);
        auto it =
            std::find_if(all.begin(), all.end(), [&](const AudioClipPtr& p) { return p->name == name; });
        ASSERT_NE(it, all.end());
        const AudioClip& clip = **it;
        EXPECT_GE(clip.length(), 120) << "minutes before it comes round again";
        std::set<size_t> sections;
        // A part names its section by the offset of its first stored sample, so distinct offsets
        // count distinct sections.
        for (const AudioClip::Part& part : clip.parts()) sections.insert(part.from);
        EXPECT_GE(sections.size(), 4u) << "sections that differ, not one loop";
        // Fewer stored samples than half the frames played means that, on average, each sample is
        // used more than twice.
        EXPECT_LT(clip.sampleCount() * 2, clip.frames()) << "each section is kept once";
        // No section follows itself more than once in a row.
        int run = 1;
        for (size_t i = 1; i < clip.parts().size(); ++i) {
            // Offsets A, A, B give runs of 1, 2, 1 and pass; a third A in a row would give 3 and
            // fail.
            run = clip.parts()[i].from == clip.parts()[i - 1].from ? run + 1 : 1;
            EXPECT_LE(run, 2) << "part " << i;
        }
    }
}

TEST(AudioMixer, AnArrangedClipPlaysItsPartsInOrderAndLoopsOverAll) {
    auto clip = std::make_shared<AudioClip>();
    // The clip and the mixer both run at 100 Hz, so one output frame is one clip frame and the
    // expected values can be listed directly.
    clip->sampleRate = 100;
    clip->setSamples(std::vector<float>{0.1f, 0.1f, 0.1f, 0.1f, 0.3f, 0.3f});  // sections at 0 (four) and 4 (two)
    // Each part is an offset and a length: two frames from 4, four from 0, two from 4 again. That
    // makes 8 frames out of 6 stored samples, or 0.08 s at 100 Hz.
    clip->arrange({{4, 2}, {0, 4}, {4, 2}});
    ASSERT_EQ(clip->frames(), 8u);
    EXPECT_FLOAT_EQ(clip->length(), 0.08f);
    Mixer mixer(100);
    Mixer::Channel c = mixer.createChannel();
    mixer.setParams(c, {1, 1, true, Bus::Music});
    mixer.play(c, clip);
    // Two interleaved channels per frame; the check reads the first of each pair, hence out[2 *
    // i].
    std::vector<float> out(2 * 10);
    mixer.mix(out.data(), 10);
    // The clip ends after frame 7, so frames 8 and 9 are its first part again.
    const float expected[10] = {0.3f, 0.3f, 0.1f, 0.1f, 0.1f, 0.1f, 0.3f, 0.3f, 0.3f, 0.3f};
    // Within one 16-bit step of the clip's peak.
    for (int i = 0; i < 10; ++i) EXPECT_NEAR(out[2 * i], expected[i], 0.3f / 32767) << "frame " << i;
}

// Samples are kept as 16-bit steps of each clip's own peak: a quiet clip keeps its detail, a loud one
// (even past full scale) does not wrap round, and silence stays silent.
TEST(AudioClips, SixteenBitSamplesKeepEachClipWithinHalfAStepOfItsPeak) {
    const std::vector<std::vector<float>> cases = {
        {1.0f, -1.0f, 0.5f, -0.25f, 0.0f, 0.123456f},
        {0.001f, -0.0007f, 0.00031f, 0.0f, -0.001f},
        {1.7f, -1.2f, 0.9f},
        {0.0f, 0.0f, 0.0f},
        {},
    };
    for (const auto& floats : cases) {
        SCOPED_TRACE(floats.size());
        AudioClip clip;
        clip.setSamples(floats);
        ASSERT_EQ(clip.sampleCount(), floats.size());
        EXPECT_EQ(clip.frames(), floats.size());
        float top = 0;
        for (float x : floats) top = std::max(top, std::fabs(x));
        // One step is top / 32767, so half a step is top / 65534, about 0.000015 for a peak of 1.
        // The tiny extras absorb float rounding and keep the tolerance above zero for the silent
        // clip.
        for (size_t i = 0; i < floats.size(); ++i)
            EXPECT_NEAR(clip.sample(i), floats[i], top / 65534 * 1.001f + 1e-9f) << "sample " << i;
        for (size_t i = 0; i < floats.size(); ++i) {
            // Exact comparison works because `top` was taken from these same values. Positive and
            // negative peaks both count, as in the first case with 1 and -1.
            if (std::fabs(floats[i]) == top) {
                EXPECT_FLOAT_EQ(std::fabs(clip.sample(i)), top) << "the peak is exact";
            }
        }
    }
}

TEST(AudioDevice, SdlDummyDriverPullsFromTheMixer) {
    // Must come before the AudioSystem is built, because SDL reads the variable when it opens
    // audio. The final 1 replaces a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::setEcho(false);
    AudioSystem system(AudioSystem::Output::Device);
    EXPECT_STREQ(system.deviceName(), "dummy");
    // No engine frame is run here, so only the device's thread can raise the count. The loop polls
    // for about a second at most and leaves as soon as something has been mixed.
    for (int i = 0; i < 100 && system.mixer()->framesMixed() == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GT(system.mixer()->framesMixed(), 0u) << "the device thread mixes on its own";
}

}  // namespace
