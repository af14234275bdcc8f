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
    // holds the folder or the lock file cannot be made.
    explicit DataFolderLock(const std::string& folder);
    ~DataFolderLock();
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    static constexpr const char* kFileName = "emberlift.lock";

private:
    int fd_ = -1;
};

}  // namespace engine
