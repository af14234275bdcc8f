#pragma once
// Frames as pictures: what `--screenshot FILE` and the automation's `screenshot FILE` write.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/image.h"

namespace engine {

// Writes the image as PNG (alpha forced opaque). Returns false and fills `error` on failure.
bool writePng(const std::string& path, const Image& image, std::string* error = nullptr);
// Reads a PNG back (tests compare what was written); an empty image when it cannot be read.
Image readPng(const std::string& path);

}  // namespace engine
