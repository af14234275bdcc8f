#include "platform/core/log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
    std::vector<std::string> lines;
    bool echo = true;
};
LogState& state() {
    static LogState s;
    return s;
}
void write(const char* level, std::string_view line) {
    auto& s = state();
    if (s.lines.size() >= Log::kKept) s.lines.erase(s.lines.begin(), s.lines.begin() + Log::kKept / 2);
    s.lines.emplace_back(line);
    if (s.echo) std::fprintf(stderr, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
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

}  // namespace engine
