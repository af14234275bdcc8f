#include "platform/net/image_decode.h"

#include <fmt/format.h>
#include <stb_image.h>

#include <array>
#include <climits>
#include <cstring>

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t bigEndian(std::span<const uint8_t> b, size_t at, size_t count) {
    uint32_t v = 0;
    for (size_t i = 0; i < count; ++i) v = (v << 8) | b[at + i];
    return v;
}

// The first chunk of a PNG is IHDR: width and height as 4-byte numbers.
ImageHeader pngHeader(std::span<const uint8_t> b, std::string& error) {
    if (b.size() < 33 || bigEndian(b, 8, 4) != 13 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) {
        error = "a PNG without a complete header";
        return {};
    }
    return {ImageFormat::Png, int(std::min<uint32_t>(bigEndian(b, 16, 4), INT_MAX)),
            int(std::min<uint32_t>(bigEndian(b, 20, 4), INT_MAX))};
}

// A Huffman table segment: each table's sixteen code counts may name at most 256 codes, all inside the
// segment (the decoder underneath writes past its table otherwise).
bool huffmanTablesSound(std::span<const uint8_t> segment) {
    size_t at = 0;
    while (at < segment.size()) {
        if (at + 17 > segment.size()) return false;
        size_t codes = 0;
        for (size_t i = 1; i <= 16; ++i) codes += segment[at + i];
        if (codes > 256 || at + 17 + codes > segment.size()) return false;
        at += 17 + codes;
    }
    return true;
}

// Walks every JPEG marker, skipping the coded data of each scan: takes the size from the first
// start-of-frame and checks every Huffman table, wherever it comes.
ImageHeader jpegHeader(std::span<const uint8_t> b, std::string& error) {
    ImageHeader header;
    size_t at = 2;
    auto refuse = [&](const char* why) {
        error = why;
        return ImageHeader{};
    };
    while (at + 2 <= b.size()) {
        if (b[at] != 0xFF) return refuse("a JPEG with bytes where a marker belongs");
        const uint8_t marker = b[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) break;                                   // end of image
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
            at += 2;
            continue;
        }
        if (at + 4 > b.size()) return refuse("a JPEG cut short");
        const size_t length = bigEndian(b, at + 2, 2);
        if (length < 2 || at + 2 + length > b.size()) return refuse("a JPEG cut short");
        const auto segment = b.subspan(at + 4, length - 2);
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame && header.format == ImageFormat::Unknown) {
            if (length < 8) return refuse("a JPEG without a complete frame header");
            header = {ImageFormat::Jpeg, int(bigEndian(b, at + 7, 2)), int(bigEndian(b, at + 5, 2))};
        }
        if (marker == 0xC4 && !huffmanTablesSound(segment))
            return refuse("a JPEG with a broken Huffman table");
        at += 2 + length;
        if (marker == 0xDA) {  // the coded data runs to the next marker that is not a stuffed byte or restart
            while (at + 1 < b.size() &&
                   !(b[at] == 0xFF && b[at + 1] != 0x00 && !(b[at + 1] >= 0xD0 && b[at + 1] <= 0xD7)))
                ++at;
        }
    }
    if (header.format == ImageFormat::Unknown) error = "a JPEG without a complete frame header";
    return header;
}

}  // namespace

ImageHeader readImageHeader(std::span<const uint8_t> bytes, std::string& error) {
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin()))
        return pngHeader(bytes, error);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return jpegHeader(bytes, error);
    error = "neither a PNG nor a JPEG";
    return {};
}

ImagePtr decodeImage(std::span<const uint8_t> bytes, size_t maxPixels, std::string& error) {
    const ImageHeader header = readImageHeader(bytes, error);
    if (header.format == ImageFormat::Unknown) return nullptr;
    if (header.width <= 0 || header.height <= 0) {
        error = fmt::format("the image declares a size of {}x{}", header.width, header.height);
        return nullptr;
    }
    if (size_t(header.width) * size_t(header.height) > maxPixels) {
        error = fmt::format("the image is {}x{}, larger than allowed", header.width, header.height);
        return nullptr;
    }
    if (bytes.size() > size_t(INT_MAX)) {
        error = "the image file is too large";
        return nullptr;
    }
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), int(bytes.size()), &w, &h, &channels, 4);
    if (!pixels || w != header.width || h != header.height) {
        stbi_image_free(pixels);
        error = "the image does not decode";
        return nullptr;
    }
    auto image = std::make_shared<Image>();
    image->width = w;
    image->height = h;
    image->rgba.assign(pixels, pixels + size_t(w) * size_t(h) * 4);
    stbi_image_free(pixels);
    return image;
}

}  // namespace engine
