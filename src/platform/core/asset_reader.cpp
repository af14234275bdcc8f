/*
 * Finds the asset root, joins relative paths to it and reads whole files through SDL. The root is
 * one shared string, which setAssetRoot() can replace; readAsset() does not apply it, so callers
 * pass the result of assetPath().
 */
#include "platform/core/asset_reader.h"

#include <SDL.h>

#include <filesystem>
#include <memory>

namespace engine {

namespace {
std::string& root() {
#ifdef __ANDROID__
    // Relative paths are looked up in the APK's assets.
    static std::string folder;
#else
    // The search runs once, on the first call that needs the root, even when that call is
    // setAssetRoot().
    static std::string folder = assetsBesideProgram();
#endif
    return folder;
}
}  // namespace

std::vector<std::string> assetFoldersBesideProgram() {
    std::unique_ptr<char, decltype(&SDL_free)> base(SDL_GetBasePath(), SDL_free);
    if (!base) return {};
    const std::filesystem::path dir = base.get();
    // The installed layout first; the build folder links the source tree's assets beside the game.
    return {(dir / EMBERLIFT_ASSETS_FROM_BINDIR).lexically_normal().string(), (dir / "assets").string()};
}

std::string assetsBesideProgram() {
    for (const std::string& folder : assetFoldersBesideProgram()) {
        std::error_code ec;
        // With the error code overload, a missing or unreadable folder counts as no match instead
        // of throwing.
        if (std::filesystem::is_regular_file(folder + "/scenes/start.json", ec)) return folder;
    }
    return {};
}

const std::string& assetRoot() {
    return root();
}

void setAssetRoot(std::string folder) {
    root() = std::move(folder);
}

std::string assetPath(const std::string& relative) {
    if (relative.empty() || relative.front() == '/' || root().empty()) return relative;
    return root() + "/" + relative;
}

std::optional<std::string> readAsset(const std::string& path) {
    std::unique_ptr<SDL_RWops, decltype(&SDL_RWclose)> file(SDL_RWFromFile(path.c_str(), "rb"), SDL_RWclose);
    if (!file) return std::nullopt;
    Sint64 size = SDL_RWsize(file.get());
    if (size < 0) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    // An empty file skips the read and gives an empty string, not nullopt; a short read counts as
    // failure.
    if (size > 0 && SDL_RWread(file.get(), bytes.data(), 1, bytes.size()) != bytes.size())
        return std::nullopt;
    return bytes;
}

}  // namespace engine
