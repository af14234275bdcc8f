#include "platform/net/image_decode.h"

// Downloaded pictures go through libpng and libjpeg-turbo, the readers made and fuzzed for hostile
// input. Both report errors by a longjmp back into the function that set it up: nothing with a
// destructor is created between setjmp and the end of the decode, the picture is owned from before.
#include <fmt/format.h>
#include <png.h>

#include <algorithm>
#include <array>
#include <climits>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

namespace engine {

namespace {

constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// Each side is checked before the product, so a header's numbers cannot overflow the pixel count.
constexpr uint32_t kMaxSide = 1u << 15;
// A progressive JPEG may hold any number of scans, each a pass over the whole picture.
constexpr int kMaxJpegScans = 200;
// Ancillary chunks the decoder keeps while reading (text, profiles): bounded in count and size.
constexpr uint32_t kMaxPngChunks = 64;
constexpr size_t kMaxPngChunkBytes = size_t{1} << 20;

bool sizeAllowed(uint32_t width, uint32_t height, size_t maxPixels, std::string& error) {
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
        size_t(width) * size_t(height) > maxPixels) {
        error = fmt::format("the image is {}x{}, larger than allowed", width, height);
        return false;
    }
    return true;
}

// ---- PNG ----

struct PngSource {
    std::span<const uint8_t> bytes;
    size_t at = 0;
    char message[128] = "";
};

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (length > source->bytes.size() - source->at) png_error(png, "the file ends early");
    std::memcpy(out, source->bytes.data() + source->at, length);
    source->at += length;
}

void pngFail(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

bool decodePng(std::span<const uint8_t> bytes, size_t maxPixels, Image& image, std::string& error) {
    PngSource source{bytes};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &source, pngFail, pngWarning);
    if (!png) {
        error = "the PNG reader could not start";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    volatile bool refusedForSize = false;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
        if (!refusedForSize) error = fmt::format("the PNG does not decode: {}", source.message);
        return false;
    }
    if (!info) png_error(png, "out of memory");
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_set_chunk_cache_max(png, kMaxPngChunks);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_read_fn(png, &source, pngRead);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (!sizeAllowed(width, height, maxPixels, error)) {
        refusedForSize = true;
        png_longjmp(png, 1);
    }
    // Every colour type and depth becomes 8-bit RGBA.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected row layout");
    image.width = int(width);
    image.height = int(height);
    image.rgba.resize(size_t(width) * height * 4);
    for (int pass = 0; pass < passes; ++pass)
        for (png_uint_32 y = 0; y < height; ++y)
            png_read_row(png, image.rgba.data() + size_t(y) * width * 4, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// ---- JPEG ----

struct JpegErrors {
    jpeg_error_mgr base;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX] = "";
};

[[noreturn]] void jpegFail(j_common_ptr cinfo) {
    auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning means corrupt data (a cut file, a broken code): such a picture is not shown.
void jpegMessage(j_common_ptr cinfo, int level) {
    if (level < 0) jpegFail(cinfo);
}

void jpegProgress(j_common_ptr common) {
    auto cinfo = reinterpret_cast<j_decompress_ptr>(common);
    if (cinfo->is_decompressor && cinfo->input_scan_number > kMaxJpegScans) {
        auto* errors = reinterpret_cast<JpegErrors*>(cinfo->err);
        std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxJpegScans);
        std::longjmp(errors->jump, 1);
    }
}

bool decodeJpeg(std::span<const uint8_t> bytes, size_t maxPixels, Image& image, std::string& error) {
    jpeg_decompress_struct cinfo;
    JpegErrors errors;
    jpeg_progress_mgr progress{};
    cinfo.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = jpegFail;
    errors.base.emit_message = jpegMessage;
    progress.progress_monitor = jpegProgress;
    volatile bool refusedForSize = false;
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&cinfo);
        if (!refusedForSize) error = fmt::format("the JPEG does not decode: {}", errors.message);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    cinfo.progress = &progress;
    // The coefficients of a progressive picture and the rows: enough for the largest picture allowed.
    cinfo.mem->max_memory_to_use = long(std::min<size_t>(maxPixels * 12 + (size_t{16} << 20), LONG_MAX));
    jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&cinfo, TRUE);
    if (!sizeAllowed(cinfo.image_width, cinfo.image_height, maxPixels, error)) {
        refusedForSize = true;
        std::longjmp(errors.jump, 1);
    }
    cinfo.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_width != cinfo.image_width || cinfo.output_height != cinfo.image_height ||
        cinfo.output_components != 4) {
        std::snprintf(errors.message, sizeof errors.message, "unexpected output layout");
        std::longjmp(errors.jump, 1);
    }
    image.width = int(cinfo.output_width);
    image.height = int(cinfo.output_height);
    image.rgba.resize(size_t(cinfo.output_width) * cinfo.output_height * 4);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = image.rgba.data() + size_t(cinfo.output_scanline) * cinfo.output_width * 4;
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}

}  // namespace

ImagePtr decodeImage(std::span<const uint8_t> bytes, size_t maxPixels, std::string& error) {
    auto image = std::make_shared<Image>();
    bool decoded = false;
    if (bytes.size() >= kPngSignature.size() &&
        std::equal(kPngSignature.begin(), kPngSignature.end(), bytes.begin())) {
        decoded = decodePng(bytes, maxPixels, *image, error);
    } else if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) {
        decoded = decodeJpeg(bytes, maxPixels, *image, error);
    } else {
        error = "neither a PNG nor a JPEG";
    }
    if (!decoded) return nullptr;
    return image;
}

}  // namespace engine
