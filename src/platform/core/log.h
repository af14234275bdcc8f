#pragma once
// The engine log: plain text lines. Every line is echoed to standard error and kept in memory so
// tests and automation scripts can ask what was logged.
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
    static void setEcho(bool echo);  // tests silence stderr
    static constexpr size_t kKept = 20000;
};

}  // namespace engine
