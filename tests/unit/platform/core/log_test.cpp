#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"

using namespace engine;

namespace {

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
    Log::clear();
    Log::setEcho(true);
    Log::setEchoInfo(false);
    Log::info("logged before the file");
    ASSERT_TRUE(Log::setFile((dir / "emberlift.log").string()));
    testing::internal::CaptureStderr();
    Log::info("a diagnostic line");
    Log::warning("a warning line");
    Log::error("an error line");
    const std::string terminal = testing::internal::GetCapturedStderr();
    EXPECT_EQ(terminal, "warning: a warning line\nerror: an error line\n");
    EXPECT_EQ(read(dir / "emberlift.log"),
              "logged before the file\na diagnostic line\nwarning: a warning line\nerror: an error line\n");
    EXPECT_TRUE(Log::contains("a diagnostic line")) << "scripts still read every line";

    EXPECT_FALSE(Log::setFile((dir / "no such folder" / "emberlift.log").string()));
    Log::info("after the file");
    EXPECT_EQ(read(dir / "emberlift.log").find("after the file"), std::string::npos);
    Log::setEchoInfo(true);
    std::filesystem::remove_all(dir);
}

}  // namespace
