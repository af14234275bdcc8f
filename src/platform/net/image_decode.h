#pragma once
// Decoding of downloaded pictures. Only the formats the game uses (PNG and JPEG) are accepted, told
// apart by their signature, and the size their header declares is checked before any pixel is
// decoded.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/image.h"

namespace engine {

// The picture as RGBA, or null with `error` when the bytes are not a PNG or JPEG, the header declares
// more than maxPixels pixels, or the body does not decode cleanly (a cut or corrupt picture included).
// Safe on any input; called off the main thread.
ImagePtr decodeImage(std::span<const uint8_t> bytes, size_t maxPixels, std::string& error);

}  // namespace engine
