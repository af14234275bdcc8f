#include "platform/core/log.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "platform/core/safe_file.h"

namespace engine {

namespace {
struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
struct LogState {
    std::mutex mutex;  // the store's writer thread logs too
    std::vector<std::string> lines;
    bool echo = true;
    bool echoInfo = true;
    std::string path;
    std::unique_ptr<std::FILE, CloseFile> file;
    size_t fileBytes = 0;
};
LogState& state() {
    static LogState s;
    return s;
}
size_t print(std::FILE* to, const char* level, std::string_view line) {
    const int n = std::fprintf(to, "%s%.*s\n", level, static_cast<int>(line.size()), line.data());
    return n > 0 ? size_t(n) : 0;
}
// A new file at the log's path: never through a link, and line by line, so the file holds everything
// up to a crash.
bool openFile(LogState& s) {
    s.file.reset();
    s.fileBytes = 0;
    const int fd = openForWritingNoFollow(s.path, false);
    if (fd < 0) return false;
    s.file.reset(::fdopen(fd, "w"));
    if (!s.file) return false;
    std::setvbuf(s.file.get(), nullptr, _IOLBF, 0);
    return true;
}
// The file in use becomes the one old file kept (replacing the one before it), and a new one starts.
void rotate(LogState& s) {
    s.file.reset();
    std::rename(s.path.c_str(), (s.path + ".1").c_str());
    openFile(s);
}
void write(const char* level, std::string_view line) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.lines.size() >= Log::kKept) s.lines.erase(s.lines.begin(), s.lines.begin() + Log::kKept / 2);
    s.lines.emplace_back(line);
    if (s.echo && (*level || s.echoInfo)) print(stderr, level, line);
    if (!s.file) return;
    s.fileBytes += print(s.file.get(), level, line);
    if (s.fileBytes >= Log::kMaxFileBytes) rotate(s);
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
    auto& s = state();
    std::lock_guard lock(s.mutex);
    for (const auto& l : s.lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}
void Log::clear() {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
}
void Log::setEcho(bool echo) {
    state().echo = echo;
}
void Log::setEchoInfo(bool echoInfo) {
    state().echoInfo = echoInfo;
}
bool Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.path = path;
    // The last run's log is the old file kept, so a crash report survives the restart.
    std::rename(path.c_str(), (path + ".1").c_str());
    if (!openFile(s)) return false;
    for (const std::string& line : s.lines) s.fileBytes += print(s.file.get(), "", line);
    return true;
}

}  // namespace engine
