#pragma once
// A picture in memory: tightly packed RGBA8 rows, top row first. Downloads decode to it, screenshots
// read back into it.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;

    // A filled rectangle, used where a picture is expected before the real one has arrived.
    static std::shared_ptr<const Image> blank(int width, int height, uint32_t rgba = 0xFFFFFFFFu);
};

using ImagePtr = std::shared_ptr<const Image>;

}  // namespace engine
