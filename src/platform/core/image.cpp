/*
 * Makes single-coloured pictures by writing one four-byte pixel over the whole buffer.
 */
#include "platform/core/image.h"

#include <algorithm>

namespace engine {

std::shared_ptr<const Image> Image::blank(int width, int height, uint32_t rgba) {
    auto image = std::make_shared<Image>();
    image->width = width;
    image->height = height;
    image->rgba.resize(size_t(width) * size_t(height) * 4);
    // The high byte comes first whatever the machine's byte order: 0xFF8000FF gives red 255, green
    // 128, blue 0, alpha 255.
    const uint8_t px[4] = {uint8_t(rgba >> 24), uint8_t(rgba >> 16), uint8_t(rgba >> 8), uint8_t(rgba)};
    for (size_t i = 0; i < image->rgba.size(); i += 4) std::copy(px, px + 4, image->rgba.begin() + i);
    return image;
}

}  // namespace engine
