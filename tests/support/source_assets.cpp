// Test and benchmark programs live deep in the build folder, away from the link the game finds its
// assets by: they read the source tree's assets.
#include "platform/core/asset_reader.h"

namespace {
const bool sourceAssets = (engine::setAssetRoot(EMBERLIFT_ASSETS_DIR), true);
}  // namespace
