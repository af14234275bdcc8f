// Feeds arbitrary bytes through the banner image path: the decoder and the cache write. Crashes, reads
// past a buffer and broken invariants (a picture whose size does not match its pixels, one larger than
// allowed, a cache file that differs from the body) are findings.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/crosspromo/catalogue.h"
#include "platform/core/safe_file.h"
#include "platform/net/image_decode.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

const std::filesystem::path& cacheFolder() {
    static const std::filesystem::path folder = [] {
        auto dir =
            std::filesystem::temp_directory_path() / ("emberlift-fuzz-image-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr size_t kMaxPixels = size_t{1024} * 1024;
    std::string error;
    const engine::ImagePtr image = engine::decodeImage({data, size}, kMaxPixels, error);
    if (!image) {
        check(!error.empty());
        return 0;
    }
    check(error.empty() && image->width > 0 && image->height > 0);
    check(image->rgba.size() == size_t(image->width) * size_t(image->height) * 4);
    check(size_t(image->width) * size_t(image->height) <= kMaxPixels);

    // Only a body that decoded is cached, under a name of the cache's own.
    const auto name = crosspromo::cacheFileName("http://127.0.0.1/img/banner.png", int(size % 1000));
    const auto path = cacheFolder() / name.fileName;
    // A write the machine refuses (a full disk) is no finding; the game logs it and shows the banner.
    std::string why;
    if (!engine::writeFileNoFollow(cacheFolder(), name.fileName, {data, size}, why)) return 0;
    std::ifstream in(path, std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    check(back.size() == size && std::memcmp(back.data(), data, size) == 0);
    std::filesystem::remove(path);
    return 0;
}
