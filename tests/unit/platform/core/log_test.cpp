/*
 * Checks where log lines go: to stderr, to the log file and to the lines kept in memory, and then
 * how the file behaves when a link, an earlier run or a long run is in its way. The log is reached
 * through static functions, so its settings and lines outlive a test and each test sets what it
 * depends on first. Each test works in a temporary folder named after the process and removes it
 * at the end.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

using namespace engine;

namespace {

// A file that cannot be opened gives empty text, so a check for expected content fails without an
// exception.
std::string read(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Log, TheTerminalSeesWarningsAndErrorsWhileTheFileKeepsEveryLine) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("emberlift_log_test_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Lines logged before a file is set are written into it later, so leftovers of other tests
    // would break the exact comparison of the file below.
    Log::clear();
    Log::setEcho(true);
    Log::setEchoInfo(false);
    Log::info("logged before the file");
    ASSERT_TRUE(Log::setFile((dir / "emberlift.log").string()));
    testing::internal::CaptureStderr();
    Log::info("a diagnostic line");
    Log::warning("a warning line");
    Log::error("an error line");
    // The info line is missing here because setEchoInfo(false) keeps it off the terminal, while
    // the file and the memory still get it.
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "warning: a warning line\nerror: an error line\n");
    EXPECT_EQ(read(dir / "emberlift.log"),
              "logged before the file\na diagnostic line\nwarning: a warning line\nerror: an error line\n");
    EXPECT_TRUE(Log::contains("a diagnostic line")) << "scripts still read every line";

    // A file in a folder that does not exist is refused, and the former file gets no more lines
    // either, as the next check shows.
    EXPECT_FALSE(Log::setFile((dir / "no such folder" / "emberlift.log").string()));
    Log::info("after the file");
    EXPECT_EQ(read(dir / "emberlift.log").find("after the file"), std::string::npos);
    Log::setEchoInfo(true);
    std::filesystem::remove_all(dir);
}

// A link where the log goes is never written through: its target keeps its contents. A long run's
// log is cut into the file and one older file, each near the limit, and a restart keeps the last
// run's log as the older file.
TEST(Log, TheFileFollowsNoLinkAndStaysBounded) {
    namespace fs = std::filesystem;
    const auto dir = fs::temp_directory_path() / ("emberlift_log_bound_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    Log::setEcho(false);
    const fs::path log = dir / "emberlift.log";
    std::ofstream(dir / "target") << "not the game's";
    fs::create_symlink(dir / "target", log);
    ASSERT_TRUE(Log::setFile(log.string()));
    Log::info("a line that must not reach the link's target");
    EXPECT_EQ(read(dir / "target"), "not the game's");
    // symlink_status looks at the entry itself; status would follow a link and report on its
    // target.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(log))) << "a file of the game's own replaces the link";
    fs::remove(log);

    std::ofstream(log) << "the last run\n";
    ASSERT_TRUE(Log::setFile(log.string()));
    EXPECT_EQ(read(dir / "emberlift.log.1"), "the last run\n");
    const std::string line(1000, 'x');
    // Each line takes 1001 bytes with its line break. Five times the limit forces several cuts,
    // which shows that the older file is replaced and no second one is kept.
    for (size_t written = 0; written < 5 * Log::kMaxFileBytes; written += line.size() + 1) Log::info(line);
    EXPECT_LE(fs::file_size(log), Log::kMaxFileBytes);
    EXPECT_GE(fs::file_size(dir / "emberlift.log.1"), Log::kMaxFileBytes);
    // The older file may pass the limit by the one line that reached it, at most 1001 bytes.
    EXPECT_LE(fs::file_size(dir / "emberlift.log.1"), Log::kMaxFileBytes + line.size() + 1);
    EXPECT_FALSE(fs::exists(dir / "emberlift.log.2"));
    Log::info("the newest line");
    EXPECT_NE(read(log).find("the newest line"), std::string::npos);
    // The refused path makes the log let go of its file before the folder is removed.
    EXPECT_FALSE(Log::setFile((dir / "no such folder" / "emberlift.log").string()));
    Log::clear();
    fs::remove_all(dir);
}

}  // namespace
