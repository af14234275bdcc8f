#pragma once
// The engine log: plain text lines. Every line is kept in memory, so tests and automation scripts
// can ask what was logged, and written to the log file once there is one; warnings and errors are
// echoed to standard error, and the informational lines too unless the echo is set to leave them out.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
public:
    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);

    // The lines logged since the last clear, oldest first (at most kKept of them).
    static const std::vector<std::string>& lines();
    static bool contains(std::string_view text);
    static void clear();
    static void setEcho(bool echo);          // tests silence stderr
    static void setEchoInfo(bool echoInfo);  // a player's terminal shows warnings and errors only
    // Writes what was logged so far and then every line to the file at `path`; false when it cannot
    // be opened (a link there is never followed), and the log goes on without a file. The file before
    // (the last run's) is kept as `path`.1; once the file reaches kMaxFileBytes it becomes the `.1` file
    // and a new one starts, so the two together stay under twice that.
    static bool setFile(const std::string& path);
    static constexpr size_t kKept = 20000;
    static constexpr size_t kMaxFileBytes = size_t{2} << 20;
};

}  // namespace engine
