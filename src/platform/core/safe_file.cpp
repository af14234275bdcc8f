/*
 * Opens and writes files with O_NOFOLLOW, which makes the open fail when the last part of the path
 * is a symbolic link. The whole-file write opens the folder first and then the file relative to
 * that descriptor.
 */
#include "platform/core/safe_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

int openForWritingNoFollow(const std::string& path, bool append) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0644);
}

bool writeFileNoFollow(const std::filesystem::path& folder, const std::string& name,
                       std::span<const uint8_t> bytes, std::string& error) {
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (dir < 0) {
        error = std::strerror(errno);
        return false;
    }
    const int fd = ::openat(dir, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
    // Kept here because close may change errno before the message is made.
    const int openError = errno;
    ::close(dir);
    if (fd < 0) {
        error = std::strerror(openError);
        return false;
    }
    size_t done = 0;
    // A write may take fewer bytes than asked: of 100, 60 may go first and 40 next.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = std::strerror(errno);
            ::close(fd);
            return false;
        }
        done += size_t(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
