/*
 * Each logged line goes through one write function, which stores it in memory and then prints it
 * to standard error and the file as the settings allow. The settings, the lines and the file share
 * one static object, built on first use so that logging also works during static initialization.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <memory>

namespace engine {

namespace {
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
    bool echoInfo = true;
    std::unique_ptr<std::FILE, CloseFile> file;
};
LogState& state() {
    static LogState s;
    return s;
}
void print(std::FILE* to, const char* level, std::string_view line) {
    // A string_view needn't end in a zero byte, so the length is passed as the precision.
    std::fprintf(to, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
}
void write(const char* level, std::string_view line) {
    auto& s = state();
    // Dropping half at once makes the costly shift rare: at 20000 lines the oldest 10000 go, and
    // the next shift is 10000 lines away.
    if (s.lines.size() >= Log::kKept) s.lines.erase(s.lines.begin(), s.lines.begin() + Log::kKept / 2);
    s.lines.emplace_back(line);
    // An empty level marks an informational line.
    if (s.echo && (*level || s.echoInfo)) print(stderr, level, line);
    if (s.file) print(s.file.get(), level, line);
}
}  // namespace

void Log::info(std::string_view line) {
    write("", line);
}
void Log::warning(std::string_view line) {
    write("warning: ", line);
}
void Log::error(std::string_view line) {
    write("error: ", line);
}
const std::vector<std::string>& Log::lines() {
    return state().lines;
}
bool Log::contains(std::string_view text) {
    for (const auto& l : state().lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
void Log::clear() {
    state().lines.clear();
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}
void Log::setEchoInfo(bool echoInfo) {
    state().echoInfo = echoInfo;
}
bool Log::setFile(const std::string& path) {
    auto& s = state();
    // A failed open still closes the file used before, because reset then stores null.
    s.file.reset(std::fopen(path.c_str(), "w"));
    if (!s.file) return false;
    // Line by line, so the file holds everything up to a crash.
    std::setvbuf(s.file.get(), nullptr, _IOLBF, 0);
    // Lines are kept without their level, so these earlier ones are written without a "warning: "
    // or "error: " prefix.
    for (const std::string& line : s.lines) print(s.file.get(), "", line);
    return true;
}

}  // namespace engine
