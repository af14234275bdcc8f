/*
 * Writes a frame as PNG and reads one back through the stb libraries, with four bytes per pixel
 * both ways.
 */
#include "platform/render/screenshot.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool writePng(const std::string& path, const Image& image, std::string* error) {
    // stb reads width * height * 4 bytes without knowing the buffer's size, so the count must
    // match: 2 x 2 needs 16.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != size_t(image.width) * image.height * 4) {
        if (error) *error = "no frame to write to " + path;
        return false;
    }
    std::vector<uint8_t> opaque = image.rgba;
    // Alpha is each fourth byte from index 3. Working on a copy leaves the caller's image
    // unchanged.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // Cleared so an earlier failure is not quoted as the reason.
    errno = 0;
    if (!stbi_write_png(path.c_str(), image.width, image.height, 4, opaque.data(), image.width * 4)) {
        if (error) *error = "cannot write " + path + (errno ? std::string(": ") + std::strerror(errno) : "");
        return false;
    }
    return true;
}

Image readPng(const std::string& path) {
    Image image;
    int channels = 0;
    stbi_uc* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
    if (!data) return {};
    image.rgba.assign(data, data + size_t(image.width) * image.height * 4);
    stbi_image_free(data);
    return image;
}

}  // namespace engine
