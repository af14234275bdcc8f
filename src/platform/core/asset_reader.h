#pragma once
// The game's shipped files (scenes, templates, fonts) are read through SDL's file streams: on Android
// those read from the APK's assets, where no plain file path reaches. Paths are relative to the asset
// root: the source tree's assets folder on the desktop (or --assets), the APK's assets on Android.
#include <optional>
#include <string>

namespace engine {

const std::string& assetRoot();
void setAssetRoot(std::string root);

// `relative` under the asset root; an absolute path is kept as it is.
std::string assetPath(const std::string& relative);

// The whole file, or nullopt when it cannot be read.
std::optional<std::string> readAsset(const std::string& path);

}  // namespace engine
