#pragma once
// A benchmark's own data folder: the process id in its name keeps two runs at once (two cores and all
// of them, or two builds) out of each other's store.
#include <unistd.h>

#include <filesystem>
#include <string>

inline std::filesystem::path benchDataFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()));
}
