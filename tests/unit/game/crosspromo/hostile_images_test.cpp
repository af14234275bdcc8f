// Banner images a hostile server might send: none may be decoded, cached or shown, and the game keeps
// running its frames.
#include <fstream>

#include "platform/net/image_decode.h"
#include "promo_fixture.h"

using namespace engine;

namespace {

// Taking ints lets bytes above 127 and zeros stand in a plain list. Appending keeps the zeros,
// where a C string would end at the first one.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += char(v);
    return out;
}

// Pictures stb can write in formats the decoder would read but the game does not use.
std::string written(const char* format) {
    std::string out;
    // stb hands its output over in pieces, so the callback has to append; ctx carries the address
    // of out.
    auto sink = [](void* ctx, void* data, int size) {
        static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
    };
    const std::vector<uint8_t> px(4 * 4 * 4, 200);
    const std::vector<float> hdr(4 * 4 * 3, 0.5f);
    if (std::string_view(format) == "bmp") stbi_write_bmp_to_func(sink, &out, 4, 4, 4, px.data());
    if (std::string_view(format) == "tga") stbi_write_tga_to_func(sink, &out, 4, 4, 4, px.data());
    if (std::string_view(format) == "hdr") stbi_write_hdr_to_func(sink, &out, 4, 4, 3, hdr.data());
    return out;
}

// Overwrites the size in the header of a valid 4x4 picture. A PNG has 8 signature bytes, then 4 of
// chunk length and 4 of chunk type, so the width starts at byte 16 and the height at 20.
std::string pngWithSize(uint32_t w, uint32_t h) {
    std::string png = pngBytes(4, 4, 9);
    // PNG stores numbers highest byte first: 65535 is written as 0, 0, 0xFF, 0xFF.
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(w >> (24 - 8 * i));
        png[20 + i] = char(h >> (24 - 8 * i));
    }
    return png;
}

// name does not own its text, so it must point at a string literal; body owns its bytes, zeros
// included.
struct Hostile {
    const char* name;
    std::string body;
};

std::string jpegBytes(int w, int h) {
    std::string jpeg;
    std::vector<uint8_t> px(size_t(w) * h * 3);
    // The product wraps at 256, so the picture varies instead of being flat: 0, 37, 74 and so on
    // to 222, then 3.
    for (size_t i = 0; i < px.size(); ++i) px[i] = uint8_t(i * 37);
    stbi_write_jpg_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append((char*)data, size); },
        &jpeg, w, h, 3, px.data(), 90);
    return jpeg;
}

// Inputs that crashed the decoder the game used before, kept with the fuzzer's seeds.
std::vector<Hostile> fuzzFindings() {
    std::vector<Hostile> out;
    // Throws if the folder is missing. The order of the entries is not defined, so no test may
    // rely on the index of a finding.
    for (const auto& entry : fs::directory_iterator(EMBERLIFT_SOURCE_DIR "/tests/fuzz/crosspromo/image-corpus")) {
        if (!entry.path().filename().string().starts_with("crash-")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        out.push_back({"fuzz finding", std::string(std::istreambuf_iterator<char>(in), {})});
    }
    return out;
}

std::vector<Hostile> hostileImages() {
    const std::string png = pngBytes(4, 4, 9);
    const std::string jpeg = jpegBytes(32, 32);
    // The cuts of the 4x4 PNG follow its layout: 8 bytes are the signature, 20 end after the
    // width, and 40 lie past the 33 bytes that signature and header chunk take together.
    std::vector<Hostile> out = {
        {"16-bit PNM header", "P6 4096 4096 65535\n"},
        {"PNM", "P5\n4 4\n255\n" + std::string(16, 'x')},
        {"BMP", written("bmp")},
        {"TGA", written("tga")},
        {"HDR", written("hdr")},
        {"GIF", "GIF89a" + bytes({4, 0, 4, 0, 0, 0, 0, 0x3B})},
        {"PSD", "8BPS" + bytes({0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 4, 0, 8, 0, 3})},
        {"PIC", bytes({0x53, 0x80, 0xF6, 0x34}) + std::string(88, 'P') + "PICT" + std::string(8, '\0')},
        {"PNG signature only", png.substr(0, 8)},
        {"PNG cut inside its header", png.substr(0, 20)},
        {"PNG cut after its header", png.substr(0, 40)},
        {"PNG of 0x0", pngWithSize(0, 0)},
        {"PNG of 65535x65535", pngWithSize(65535, 65535)},
        {"PNG of 4294967295x1", pngWithSize(0xFFFFFFFFu, 1)},
        {"JPEG of 65535x65535", bytes({0xFF, 0xD8, 0xFF, 0xC0, 0,    17, 8, 0xFF, 0xFF, 0xFF, 0xFF, 3,
                                       1,    0x22, 0,    2,    0x11, 1,  3, 0x11, 1,    0xFF, 0xD9})},
        {"JPEG without a frame", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0})},
        {"JPEG cut inside a marker", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x7F, 0xFF, 1, 2})},
        {"JPEG cut in half", jpeg.substr(0, jpeg.size() / 2)},
        {"PNG cut in its pixels", pngBytes(64, 64, 3).substr(0, 60)},
        {"text", "<html>not an image</html>"},
        {"empty", ""},
    };
    const std::vector<Hostile> found = fuzzFindings();
    // Without this, a corpus that lost its crash files would go unnoticed, as the handmade entries
    // alone would still pass.
    EXPECT_FALSE(found.empty());
    out.insert(out.end(), found.begin(), found.end());
    return out;
}

TEST(ImageDecoding, OnlyPngAndJpegWithASaneHeaderAreDecoded) {
    for (const Hostile& h : hostileImages()) {
        std::string error;
        const auto* data = reinterpret_cast<const uint8_t*>(h.body.data());
        // The length travels with the pointer, so a zero inside a body does not end it. A refusal
        // needs both a null image and a message.
        EXPECT_EQ(decodeImage({data, h.body.size()}, size_t{4096} * 4096, error), nullptr) << h.name;
        EXPECT_FALSE(error.empty()) << h.name;
    }
    // Without pictures that must be accepted, a decoder refusing everything would pass. These have
    // 15 and 12 pixels, so a limit of 100 admits both and a limit of 10 refuses the same bytes.
    for (const std::string& good : {pngBytes(5, 3, 1), jpegBytes(6, 2)}) {
        std::string error;
        ImagePtr image =
            decodeImage({reinterpret_cast<const uint8_t*>(good.data()), good.size()}, 100, error);
        ASSERT_NE(image, nullptr) << error;
        // Four bytes per pixel even for the three-channel JPEG: 6x2 gives 48.
        EXPECT_EQ(image->rgba.size(), size_t(image->width) * image->height * 4);
        EXPECT_EQ(decodeImage({reinterpret_cast<const uint8_t*>(good.data()), good.size()}, 10, error),
                  nullptr)
            << "more pixels than allowed";
    }
}

TEST_F(PromoTest, HostileBannerImagesAreRefusedAndTheGameKeepsRunning) {
    const std::vector<Hostile> hostile = hostileImages();
    // Nine main screens (listed last to first, as the catalogue is read reversed), the rest backscreen.
    std::vector<Slot> main, back;
    // The index ties package and file name to the hostile entry, so the request counts at the end
    // can be traced back to it.
    for (size_t i = 0; i < hostile.size(); ++i) {
        const std::string image = "hostile" + std::to_string(i) + ".png";
        // Served with a PNG name and content type, so the refusal has to come from the bytes.
        server.put("/img/" + image, hostile[i].body, "image/png");
        // The first entry becomes x11 and the ninth x91; inserting at the front leaves x91 first
        // in the catalogue.
        if (i < 9)
            main.insert(main.begin(),
                        {fmt::format("x{}1", i + 1), "com.quillmoor.h" + std::to_string(i), image});
        else
            back.push_back({"y11", "com.quillmoor.h" + std::to_string(i), image});
    }
    const std::string mainUrl = serve(main, "/ad/main.json");
    const std::string backUrl = serve(back, "/ad/back.json");
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = mainUrl;
        m.IAS_AdURL_Backscreen = backUrl;
        m.Backscreen_AdLimit = int(back.size());
    });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    run.frames(5);
    // A refused image leaves a null entry rather than shortening the list, so textures and
    // addresses keep the same index.
    EXPECT_EQ(m.Main_BannerTextures.size(), main.size());
    for (const ImagePtr& t : m.Main_BannerTextures) EXPECT_EQ(t, nullptr);
    EXPECT_EQ(m.Backscreen_BannerTextures.size(), back.size());
    for (const ImagePtr& t : m.Backscreen_BannerTextures) EXPECT_EQ(t, nullptr);
    EXPECT_TRUE(fs::is_empty(cache)) << "nothing refused is cached";
    for (size_t i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(server.requestCount("/img/hostile" + std::to_string(i) + ".png"), 1) << hostile[i].name;
    EXPECT_TRUE(Log::contains("not a readable image"));
}

TEST_F(PromoTest, BannerImagesTogetherStayWithinTheirMemoryBudget) {
    // Each picture alone is allowed; together they would exceed the budget.
    const int side = 2048;  // 16 MB decoded
    const std::string big = pngBytes(side, side, 7);
    for (const char* name : {"big1", "big2", "big3", "big4"})
        server.put(std::string("/img/") + name + ".png", big, "image/png");
    const std::string url = serve({{"x41", "com.quillmoor.d1", "big4.png"},
                                   {"x31", "com.quillmoor.c1", "big3.png"},
                                   {"x21", "com.quillmoor.b1", "big2.png"},
                                   {"x11", "com.quillmoor.a1", "big1.png"}});
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = url;
        m.IAS_AdURL_Backscreen = url;
        // No backscreen banners, so the main set has the budget to itself.
        m.Backscreen_AdLimit = 0;
    });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    size_t total = 0, shown = 0;
    for (const ImagePtr& t : m.Main_BannerTextures)
        if (t) total += t->rgba.size(), ++shown;
    EXPECT_LE(total, IAS_Manager::kBannerMemoryBudget);
    // The division rounds down: as many pictures of 2048 * 2048 * 4 = 16777216 bytes as fit must
    // be shown, so refusing all four would fail too.
    EXPECT_EQ(shown, IAS_Manager::kBannerMemoryBudget / (size_t(side) * side * 4));
    EXPECT_TRUE(Log::contains("larger than allowed") || Log::contains("memory budget"));
}

// The main and the backscreen fetches run at the same time and draw on the same budget.
TEST_F(PromoTest, MainAndBackscreenBannersShareOneMemoryBudget) {
    const int side = 2600;  // 27 MB decoded: one fits the budget, two do not
    const std::string big = pngBytes(side, side, 5);
    server.put("/img/big1.png", big, "image/png");
    server.put("/img/big2.png", big, "image/png");
    const std::string mainUrl = serve({{"x11", "com.quillmoor.a1", "big1.png"}}, "/ad/main.json");
    const std::string backUrl = serve({{"y11", "com.quillmoor.b1", "big2.png"}}, "/ad/back.json");
    GameRun run(data, &bridge);
    IAS_Manager& m = run.addManager([&](IAS_Manager& m) {
        m.IAS_AdURL = mainUrl;
        m.IAS_AdURL_Backscreen = backUrl;
        m.Backscreen_AdLimit = 1;
    });
    ASSERT_TRUE(run.runUntil([&] { return ready(m); }));
    // Which of the two fetches gets the budget depends on timing, so both lists are added up and
    // the test does not ask which banner was shown.
    size_t total = 0, shown = 0;
    for (const auto* list : {&m.Main_BannerTextures, &m.Backscreen_BannerTextures})
        for (const ImagePtr& t : *list)
            if (t) total += t->rgba.size(), ++shown;
    EXPECT_EQ(shown, 1u);
    EXPECT_LE(total, IAS_Manager::kBannerMemoryBudget);
}

}  // namespace
