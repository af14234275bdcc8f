/*
 * Checks two things: scripts that drive and inspect a running engine, and the frame figures
 * gathered during a run. The Driver fixture builds an engine holding one known component, and its
 * script lines go through AutomationDriver, which reads values by dotted path, steps frames
 * through a callback and passes actions to recording hooks. The tests then compare the exit code,
 * the frames stepped, the recorded actions and the error text on stderr. The RunFigures tests feed
 * made-up frame durations to FrameTimes and RunStats and compare the results with values worked
 * out by hand. The two halves meet where a statsReader hook lets a script read those figures as
 * stats paths.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "app/automation.h"
#include "app/platform_setup.h"
#include "app/run_stats.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/render/render_system.h"

using namespace engine;

namespace {

// The target the scripts read, with one field for each kind of value a path can meet: number,
// flag, text, list and reference. A path finds a field by the name given in describe(), so a field
// left out there cannot be resolved.
struct Gauge : Component {
    int Count = 3;
    bool IsFly = false;
    std::string Label = "ready";
    Ref<GameObject> Panel;
    // Stays none in these tests, so that a path going through it has to throw.
    Ref<Gauge> Other;
    // Two elements, so Levels.1 reads 8 and Levels.2 is the first index past the end.
    std::vector<int> Levels = {7, 8};
    static void describe(TypeInfo<Gauge>& t) {
        t.field("Levels", &Gauge::Levels);
        t.field("Count", &Gauge::Count);
        t.field("IsFly", &Gauge::IsFly);
        t.field("Label", &Gauge::Label);
        t.field("Panel", &Gauge::Panel);
        t.field("Other", &Gauge::Other);
    }
};

// Counts the frames it has seen, for loops that wait on something changing.
struct Ticker : Component {
    int Ticks = 0;
    void update() override { ++Ticks; }
    static void describe(TypeInfo<Ticker>& t) { t.field("Ticks", &Ticker::Ticks); }
};

// The members' order matters: the driver takes the engine by reference, and its callbacks write to
// acted and frames, so it is declared after all of them and destroyed before them.
struct Driver : ::testing::Test {
    Engine engine;
    RenderSystem* renderer = installEngineSystems(engine);
    Gauge* gauge = nullptr;
    int frames = 0;
    std::vector<std::string> acted;  // what reached the hooks of the run
    // The driver gets its frame length and its way to step a frame from here. Counting in the
    // callback lets a test tell exactly how far a script ran: "wait 0.5" at 1/60 s a frame makes
    // 30 calls.
    AutomationDriver driver{engine, hooks(), 1.0 / 60, [this] {
                                engine.frame(1.0 / 60);
                                ++frames;
                            }};
    // Records each action instead of performing it. The empty string returned means the action
    // succeeded, so a script whose actions all reach these hooks can still end with 0.
    AutomationHooks hooks() {
        AutomationHooks h;
        h.axis = [this](const std::string& axis, float value) {
            acted.push_back(fmt::format("axis {} {}", axis, value));
            return std::string();
        };
        h.click = [this](const std::string& target) {
            acted.push_back("click " + target);
            return std::string();
        };
        return h;
    }
    void SetUp() override {
        Log::setEcho(false);
        // Registered by name because paths start from the component's type name, as in
        // "Gauge.Count".
        TypeRegistry::global().component<Gauge>("Gauge");
        gauge = engine.createObject("Holder")->addComponent<Gauge>();
        gauge->Panel = engine.createObject("Panel");
        gauge->Panel->transform().setPosition(Vec3(1, 2, 3));
        engine.createObject("Lamp", gauge->Panel.get());
    }
    // Splits the text at newlines and returns the run's exit code, 0 for a pass and 1 for a
    // failure. Blank lines are kept, so the line numbers in error messages match the text: in
    // "frames 1\nend" the second line is reported as test.script:2.
    int run(const std::string& text) {
        std::vector<std::string> lines;
        size_t start = 0;
        // With <= a text that ends in a newline yields one last empty line; substr accepts a start
        // equal to the size.
        while (start <= text.size()) {
            size_t nl = text.find('\n', start);
            lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
            if (nl == std::string::npos) break;
            start = nl + 1;
        }
        return driver.runLines(lines, "test.script");
    }
};

TEST_F(Driver, ValuePathsWalkFieldsReferencesAndBuiltIns) {
    EXPECT_EQ(driver.resolve("Gauge.Count").number, 3);
    EXPECT_EQ(driver.resolve("Gauge.Panel.active").boolean, true);
    EXPECT_FLOAT_EQ(driver.resolve("Gauge.Panel.position.y").number, 2);
    EXPECT_EQ(driver.resolve("Gauge.Label").text, "ready");
    // The same path is resolved again after the change, which shows that it reads the object's
    // present state and not a remembered value.
    gauge->Panel->setActive(false);
    EXPECT_EQ(driver.resolve("Gauge.Panel.active").boolean, false);
    EXPECT_THROW(driver.resolve("Gauge.Other.Count"), std::exception) << "a none reference has no fields";
    EXPECT_THROW(driver.resolve("Gauge.Nope"), std::exception);
    EXPECT_THROW(driver.resolve("Missing.Count"), std::exception);
}

TEST_F(Driver, ExpectationsPassAndTheFirstFailureEndsTheRun) {
    EXPECT_EQ(run("expect Gauge.Count == 3\nexpect Gauge.Count < 3.5\nexpect Gauge.IsFly == false\n"
                  "expect Gauge.Label == ready\nexpect timescale == 1\nwait 0.5"),
              0);
    EXPECT_EQ(frames, 30);
    frames = 0;
    // The failing expectation stands between two frame commands: a count of 2 shows that the first
    // ran and the last did not, where 7 would mean the run went on.
    EXPECT_EQ(run("frames 2\nexpect Gauge.Count == 4\nframes 5"), 1);
    EXPECT_EQ(frames, 2) << "nothing runs after the failed line";
    EXPECT_EQ(run("# a comment\n\nfly away"), 1) << "unknown commands fail";
    EXPECT_EQ(run("press Somewhere"), 1) << "a command whose module is absent fails instead of passing";
}

TEST_F(Driver, BadNumbersAndTargetsAreErrorsNamingFileAndLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"axis Vertical nan", "'nan' is not a finite number"},
        {"axis Vertical inf", "'inf' is not a finite number"},
        {"wait nan", "'nan' is not a finite number"},
        {"wait inf", "'inf' is not a finite number"},
        {"wait -1", "not a number of seconds"},
        {"wait 1e30", "not a number of seconds"},
        {"frames -3", "not a whole number"},
        {"frames 1e30", "not a whole number"},
        {"frames 2.5", "not a whole number"},
        {"frames nan", "not a finite number"},
        {"expect Gauge.Levels.1e30 == 7", "not a whole number"},
        {"expect Gauge.Levels.2 == 7", "has no field or property '2'"},
        {"click op:", "'op:' needs the name of an operation"},
    };
    for (const Case& c : cases) {
        frames = 0;
        acted.clear();
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(std::string("frames 1\n") + c.line), 1) << c.line;
        const std::string err = ::testing::internal::GetCapturedStderr();
        // rfind with position 0 matches only at the start, so the file and line must open the
        // message.
        EXPECT_EQ(err.rfind("test.script:2: ", 0), 0u) << c.line << ": " << err;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.line << ": " << err;
        EXPECT_EQ(frames, 1) << c.line;
        EXPECT_TRUE(acted.empty()) << c.line;
    }
    // The valid counterparts of the refused lines, so the checks above cannot pass by refusing
    // everything.
    EXPECT_EQ(run("expect Gauge.Levels.1 == 8\naxis Vertical 0.5\nclick op:Play"), 0);
    EXPECT_EQ(acted, (std::vector<std::string>{"axis Vertical 0.5", "click op:Play"}));
}

TEST_F(Driver, LoopsRepeatTheirLinesWhileTheConditionHolds) {
    TypeRegistry::global().component<Ticker>("Ticker");
    engine.createObject("Clock")->addComponent<Ticker>();
    // The condition sees 0, 2 and 4, each below 5, and then 6, which ends the loop. Ticks passes 5
    // in the middle of the third round, but that round still finishes.
    EXPECT_EQ(run("while Ticker.Ticks < 5\nframes 2\nend\nexpect Ticker.Ticks == 6"), 0);
    EXPECT_EQ(frames, 6) << "checked before each round: three rounds of two frames";
    frames = 0;
    EXPECT_EQ(run("while Gauge.Count != 3\nframes 2\nend"), 0);
    EXPECT_EQ(frames, 0) << "a condition false at once runs no round";
    struct Case {
        const char* script;
        const char* message;
    };
    // Faults in the loop's structure are reported at the line that causes them: a missing end and
    // too many rounds at the opening while, a nested loop at the inner while. A failing line in
    // the body keeps its own number.
    const Case cases[] = {
        {"while Gauge.Count == 3\nframes 1", "test.script:1: the loop has no 'end'"},
        {"while Gauge.Count == 3\nwhile Gauge.Count == 3\nend", "test.script:2: a loop inside a loop"},
        {"frames 1\nend", "test.script:2: 'end' out of place"},
        {"while Gauge.Count == 3\nend", "test.script:1: the loop still runs after 1000 rounds"},
        {"while Gauge.Count 3\nend", "usage: while"},
        {"while Gauge.Count == 3\nexpect Gauge.Count == 4\nend", "test.script:2: expected Gauge.Count == 4"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(run(c.script), 1) << c.script;
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find(c.message), std::string::npos) << c.script << ": " << err;
    }
}

TEST_F(Driver, ObjectsListTheirChildren) {
    EXPECT_EQ(driver.resolve("Gauge.Panel.children.count").number, 1);
    EXPECT_EQ(driver.resolve("Gauge.Panel.children.0.name").text, "Lamp");
    EXPECT_THROW(driver.resolve("Gauge.Panel.children.1"), std::exception);
}

TEST_F(Driver, WaitCountsUnscaledFramesSoItPassesWhilePaused) {
    Time::setTimeScale(0);
    // At time scale 0 scaled time stands still, so a wait measured by it would not finish. Counted
    // in frames, one second is 60 of them.
    EXPECT_EQ(run("wait 1\nexpect timescale == 0"), 0);
    EXPECT_EQ(frames, 60);
}

TEST_F(Driver, LogExpectations) {
    Log::info("Car Changing To Aeroplane!");
    EXPECT_EQ(run("expect log \"Car Changing To Aeroplane!\""), 0);
    EXPECT_EQ(run("expect log \"Aeroplane Changing To Car!\""), 1);
}

// An hour of frames in fixed memory: the figures stay within 1% of the exact ones, the worst exact.
TEST(RunFigures, FrameTimesOfAnyLengthKeepTheirPercentiles) {
    struct Case {
        const char* shape;
        std::function<double(int)> seconds;  // the i-th of n frames
    };
    const int n = 216000;  // an hour at 60 frames a second
    // Each shape strains something different: a lone 2500 ms stall that must show in the worst
    // figure but not at 0.99, values spread over a wide range, and a jump between two levels.
    const std::vector<Case> cases = {
        {"steady 16 ms with a stall", [](int i) { return i == 1000 ? 2.5 : 0.016; }},
        {"a ramp from 1 to 100 ms", [](int i) { return 0.001 + 0.099 * i / n; }},
        {"mostly fast, every tenth slow", [](int i) { return i % 10 ? 0.004 : 0.040; }},
    };
    for (const Case& c : cases) {
        FrameTimes times;
        std::vector<double> exact;
        for (int i = 0; i < n; ++i) {
            times.add(c.seconds(i));
            exact.push_back(c.seconds(i) * 1000);
        }
        std::sort(exact.begin(), exact.end());
        for (double fraction : {0.5, 0.9, 0.95, 0.99}) {
            // Nearest rank, turned into a zero-based index: 0.5 of 216000 is rank 108000, index
            // 107999. In the last shape 194400 frames are fast, exactly the rank for 0.9, so that
            // percentile is still 4 ms while 0.95 is 40 ms.
            const double want = exact[size_t(std::ceil(fraction * n)) - 1];
            EXPECT_NEAR(times.milliseconds(fraction), want, want * 0.01) << c.shape << " at " << fraction;
        }
        EXPECT_DOUBLE_EQ(times.milliseconds(1), exact.back()) << c.shape;
        EXPECT_EQ(times.count(), uint64_t(n));
    }
}

TEST(RunFigures, PercentilesByNearestRankAndScriptsReadThemAsStatsPaths) {
    RunStats stats;
    RenderStats render;
    render.visibleRenderers = 10;
    // Twenty frames of 1 to 20 ms make rank and value the same number: 0.5 gives rank 10 and 10
    // ms, 0.95 gives rank 19 and 19 ms. Draw calls alternate between 10 and 20, so their mean is
    // 15.
    for (int ms = 1; ms <= 20; ++ms) {
        render.drawCalls = ms % 2 ? 10 : 20;
        stats.addFrame(ms / 1000.0, render, PlayPhase::Driving);
    }
    EXPECT_NEAR(stats.frameMilliseconds(0.5), 10, 0.1);
    EXPECT_NEAR(stats.frameMilliseconds(0.95), 19, 0.19);
    EXPECT_DOUBLE_EQ(stats.frameMilliseconds(1), 20);
    EXPECT_DOUBLE_EQ(stats.meanDrawCalls(), 15);
    EXPECT_GT(RunStats::peakMemoryMegabytes(), 1);
    EXPECT_EQ(RunStats().frameMilliseconds(0.5), 0) << "no frames yet";

    Log::setEcho(false);
    Engine engine;
    installEngineSystems(engine);
    AutomationHooks hooks;
    hooks.stat = statsReader(stats);
    AutomationDriver driver(engine, hooks, 1.0 / 60, [&] { engine.frame(1.0 / 60); });
    EXPECT_EQ(driver.resolve("stats.frames").number, 20);
    EXPECT_NEAR(driver.resolve("stats.frame95Ms").number, 19, 0.19);
    EXPECT_EQ(driver.resolve("stats.visibleRenderers").number, 10);
    EXPECT_EQ(driver.runLines({"expect stats.frameWorstMs <= 20", "expect stats.drawCalls == 15"}, "t"), 0);
    // An unknown figure has to fail the script, not read as zero.
    EXPECT_EQ(driver.runLines({"print stats.bogus"}, "t"), 1);
}

// Each frame counts for the phase it showed; the first frame and the worst after the menu's first
// frame (the one that starts the gameplay scene) stand apart; play runs from the start of the first frame
// of driving or a mission to the end of the last, a visit to the garage and the time between frames
// included.
TEST(RunFigures, FiguresPerPhaseAndForPlay) {
    const std::vector<std::pair<PlayPhase, double>> frames = {
        {PlayPhase::Loading, 0.012}, {PlayPhase::Loading, 0.030}, {PlayPhase::Menu, 0.080},
        {PlayPhase::Menu, 0.010},    {PlayPhase::Garage, 0.025},  {PlayPhase::Driving, 0.015},
        {PlayPhase::Mission, 0.040}, {PlayPhase::Mission, 0.020}, {PlayPhase::Driving, 0.018},
        {PlayPhase::Garage, 0.005},
    };
    RunStats stats;
    // End times are passed in rather than taken from the clock, so the play time comes out the
    // same on any machine.
    auto end = RunStats::Clock::time_point();
    for (auto [phase, seconds] : frames) {
        end += std::chrono::milliseconds(100);  // each frame ends 100 ms after the one before
        stats.addFrame(seconds, RenderStats{}, phase, end);
    }
    // Play starts when the first driving frame does, at 600 - 15 = 585 ms, and here runs to the
    // end of the closing garage frame at 1000 ms: 5 frames and 0.415 s, though those frames' own
    // durations add up to only 98 ms. The worst after the menu leaves out the 80 ms frame that
    // opened it, so the 40 ms mission frame takes its place.
    const std::vector<std::pair<const char*, double>> want = {
        {"loadingWorstMs", 30},  {"menuWorstMs", 80},      {"garageWorstMs", 25},  {"drivingWorstMs", 18},
        {"missionWorstMs", 40},  {"endWindowWorstMs", 0},  {"firstFrameMs", 12},   {"worstAfterMenuMs", 40},
        {"frameWorstMs", 80},    {"loadingFrames", 2},     {"garageFrames", 2},    {"drivingFrames", 2},
        {"endWindowFrames", 0},  {"loadingSeconds", 0.042}, {"menuSeconds", 0.090}, {"garageSeconds", 0.030},
        {"missionSeconds", 0.060}, {"endWindowSeconds", 0}, {"playFrames", 5},     {"playSeconds", 0.415},
        {"loadingMedianMs", 12},   {"loading95Ms", 30},     {"endWindowMedianMs", 0}, {"endWindow95Ms", 0},
    };
    for (auto [name, value] : want) EXPECT_NEAR(stats.value(name).value(), value, 1e-9) << name;
    const std::string report = stats.report();
    EXPECT_NE(report.find("first frame 12.000 ms, worst after the menu's first frame 40.000 ms"), std::string::npos)
        << report;
    EXPECT_NE(report.find("mission 40.000 ms (2 frames)"), std::string::npos) << report;
    EXPECT_NE(report.find("play 5 frames in 0.415 s"), std::string::npos) << report;
    EXPECT_NE(report.find("menu 0.090 s"), std::string::npos) << report;
    // By name such a phase still reads as 0, as the endWindow entries above expect; only the
    // report omits it.
    EXPECT_EQ(report.find("endWindow"), std::string::npos) << "a phase the run never reached is left out";
    EXPECT_EQ(RunStats().value("worstAfterMenuMs").value(), 0) << "no menu yet";
    EXPECT_EQ(RunStats().value("playFrames").value(), 0) << "no play yet";
}

}  // namespace
