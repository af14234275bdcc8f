#pragma once
// The game's shipped files (scenes, templates, fonts) are read through SDL's file streams: on Android
// those read from the APK's assets, where no plain file path reaches. Paths are relative to the asset
// root: on the desktop the assets folder found beside the program (or --assets), on Android the APK's
// assets.
#include <optional>
#include <string>
#include <vector>

namespace engine {

const std::string& assetRoot();
void setAssetRoot(std::string root);

// Where the desktop game looks for its assets, relative to its own executable: the data folder of
// an installed game (<bindir>/../share/emberlift), then an `assets` folder or link beside it, as the
// build folder has. No path of the build machine is compiled in, so an installed copy can move.
std::vector<std::string> assetFoldersBesideProgram();
// The first of those holding scenes/start.json, or empty.
std::string assetsBesideProgram();

// `relative` under the asset root; an absolute path is kept as it is.
std::string assetPath(const std::string& relative);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readAsset(const std::string& path);

}  // namespace engine
