/*
 * Checks the command-line parser from both sides: good options must land in their fields with the
 * right value, and bad ones must throw std::invalid_argument with a message that names the
 * problem. Both tests go through one helper that turns a list of strings into the argc and argv
 * pair the parser takes, so the parser is called in-process, without starting the program.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/options.h"

namespace {

// Takes the strings by value because argv needs writable char pointers, and these copies stay
// alive until the parser has returned. The program name fills slot 0, so an empty list still gives
// argc 1. No null pointer follows the last argument, so the parser has to go by the count.
Options parse(std::vector<std::string> args) {
    std::vector<char*> argv{const_cast<char*>("emberlift")};
    for (auto& a : args) argv.push_back(a.data());
    return parseOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(Options, ReadsEveryOption) {
    const std::string script = ::testing::TempDir() + "options_test.script";
    // The file has to exist, since the parser refuses a script path that is not a file. The
    // temporary stream closes at the end of this statement, before the parser looks.
    std::ofstream(script) << "frames 1\n";
    Options o = parse({"--headless", "--seconds", "2.5", "--script", script, "--data-dir", "/tmp/x", "--seed",
                       "9", "--dt", "0.02", "--promo-url", "http://127.0.0.1:1/ad/1.json", "--verbose"});
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.verbose);
    EXPECT_FALSE(parse({}).verbose) << "a player's terminal shows warnings and errors only";
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_EQ(o.script, script);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 9u);
    EXPECT_DOUBLE_EQ(o.dt, 0.02);
    EXPECT_EQ(o.promoUrl, "http://127.0.0.1:1/ad/1.json");
    EXPECT_FALSE(o.mission);
    EXPECT_EQ(parse({"--mission", "13"}).mission, 13);
    Options ads = parse({"--offline", "--ad-latency", "0.5", "--ad-no-fill", "banner,rewarded-interstitial"});
    EXPECT_TRUE(ads.offline);
    EXPECT_DOUBLE_EQ(ads.adLatency, 0.5);
    // The formats are compared as a set, so the order in the comma-separated list does not matter.
    EXPECT_EQ(ads.adNoFill, (std::set{engine::AdFormat::Banner, engine::AdFormat::RewardedInterstitial}));
    EXPECT_EQ(parse({"--ad-no-fill", "all"}).adNoFill.size(), 4u);
    Options sized = parse({"--size", "1024x768"});
    EXPECT_EQ(sized.width, 1024);
    EXPECT_EQ(sized.height, 768);
    EXPECT_FALSE(parse({}).safeArea) << "the display's own, where it reports one";
    EXPECT_EQ(parse({"--safe-area", "110,0,36,24"}).safeArea, (engine::ScreenInsets{110, 0, 36, 24}));
}

TEST(Options, BadOptionsAreNamed) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Several rows pass a naive check and must still fail. 4294968576 is 2^32 + 1280, so it would
    // wrap to a plausible width of 1280 if narrowed to 32 bits before the range check. 1e7 seconds
    // is a valid number, but at the default step it comes to more than 1e8 frames. 1e-300 is
    // positive yet far below the smallest step.
    const Case cases[] = {
        {{"--sconds", "3"}, "unknown option '--sconds'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "soon"}, "--seconds expects a number"},
        {{"--frames", "-4"}, "--frames expects a number"},
        {{"--dt", "0"}, "--dt expects seconds from 0.0001 to 1"},
        {{"--dt", "1e-300"}, "--dt expects seconds from 0.0001 to 1"},
        {{"--dt", "nan"}, "--dt expects a number"},
        {{"--frames", "1e30"}, "--frames expects a number from 0 to 1e+08"},
        {{"--frames", "2.5"}, "--frames expects a whole number"},
        {{"--seed", "1e30"}, "--seed expects a number"},
        {{"--seconds", "inf"}, "--seconds expects a number"},
        {{"--seconds", "nan"}, "--seconds expects a number"},
        {{"--seconds", ""}, "--seconds needs a value"},
        {{"--seconds", "1e7"}, "more than 1e+08 frames"},
        {{"--data-dir", ""}, "--data-dir needs a value"},
        {{"--script", "/tmp"}, "--script '/tmp' is not a file"},
        {{"--script", "/nonexistent/x.script"}, "is not a file"},
        {{"--headless", "--screenshot", "f.png"}, "cannot be used with --headless"},
        {{"--size", "4294968576x720"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "1024x768x"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "+1024x768"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "1024by768"}, "--size expects WIDTHxHEIGHT"},
        {{"--size", "100x100"}, "at least 320x240"},
        {{"--frames", "3", "--seconds", "1"}, "cannot be used together"},
        {{"--mission", "14"}, "--mission expects a mission number from 1 to 13"},
        {{"--mission", "2.5"}, "--mission expects a mission number from 1 to 13"},
        {{"--ad-no-fill", "banner,video"}, "not 'video'"},
        {{"--ad-latency", "-1"}, "--ad-latency expects a number"},
        {{"--safe-area", "110,0,36"}, "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "110,0,36,0,1"}, "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "-1,0,0,0"}, "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "1,,0,0"}, "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "nan,0,0,0"}, "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
        {{"--safe-area", "1.5,0,0,0"}, "--safe-area expects LEFT,TOP,RIGHT,BOTTOM"},
    };
    for (const auto& c : cases) {
        try {
            parse(c.args);
            // ADD_FAILURE records the failure without leaving the loop, so one accepted row does
            // not hide the rows after it.
            ADD_FAILURE() << "accepted " << c.args[0];
        } catch (const std::invalid_argument& e) {
            // Only a part of the message has to match, so a row can give just the words that
            // matter to it.
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
