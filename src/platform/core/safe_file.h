#pragma once
// Files the game writes in its data folder never follow a symbolic link, so a link placed there
// cannot make the game write over or create a file anywhere else.
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace engine {

// A descriptor open for writing at `path` (created with mode 0644; emptied unless `append`), or -1
// with errno set, also when the path's last part is a link.
int openForWritingNoFollow(const std::string& path, bool append);

// Replaces `folder`/`name` with `bytes`. Neither the folder nor the file may be a link; false with
// `error` saying why otherwise.
bool writeFileNoFollow(const std::filesystem::path& folder, const std::string& name,
                       std::span<const uint8_t> bytes, std::string& error);

}  // namespace engine
