/*
 * Holds an exclusive lock on a file in the data folder for as long as the object lives, so two
 * copies of the game cannot share it. A file that cannot be opened leaves the reason in
 * cannotWrite_ and no lock, while a lock that cannot be taken throws.
 */
#include "platform/core/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {

DataFolderLock::DataFolderLock(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / kFileName).string();
    // O_CLOEXEC keeps a program started by the game from inheriting the descriptor and holding the
    // lock after the game ends.
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd_ < 0) {
        if (errno == ELOOP)  // a link in the lock's place: somebody else's file, never written through
            throw std::runtime_error(fmt::format("cannot use the data folder {}: {} is a link", folder, path));
        cannotWrite_ = std::strerror(errno);
        return;
    }
    if (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        // Saved first because close() may change errno.
        const int why = errno;
        ::close(fd_);
        fd_ = -1;
        if (why == EWOULDBLOCK)
            throw std::runtime_error(fmt::format(
                "the data folder {} is in use by another running copy of the game; close that one first, "
                "or give this one its own folder with --data-dir",
                folder));
        throw std::runtime_error(
            fmt::format("cannot lock the data folder {}: {}", folder, std::strerror(why)));
    }
}

DataFolderLock::~DataFolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace engine
