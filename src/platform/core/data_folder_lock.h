#pragma once
// Keeps one running game per data folder: two copies writing one store and one banner cache would
// overwrite each other's progress. The lock is a file in the folder held with flock(), so the system
// drops it when the process ends, however it ends.
#include <stdexcept>
#include <string>

namespace engine {

class DataFolderLock {
public:
    // Creates the folder when missing. Throws std::runtime_error saying why when another running game
    // holds the folder. A folder where the lock file cannot be made (read-only, or not creatable) is
    // not locked and reports why through cannotWrite(): nothing can be saved there, so nothing of
    // another copy's can be overwritten either.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "emberlift.lock";
    // Empty when the folder is locked (and writable); otherwise why it cannot be written.
    const std::string& cannotWrite() const { return cannotWrite_; }

private:
    int fd_ = -1;
    std::string cannotWrite_;
};

}  // namespace engine
