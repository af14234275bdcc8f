/*
 * Checks the reader of web, file and bundled addresses against a local HTTP server and temporary
 * files. A request starts unfinished and becomes done only inside WebReader::poll, so the tests
 * start requests, poll until they finish and then look at the text, image or error. Failures take
 * the same path as successes, and limits on size, time and pixels are set low enough to be hit
 * quickly. Routes, files and global settings have to be in place before a request starts and must
 * stay until it is done.
 */
#include "platform/net/web_reader.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "catalogue_server.h"
#include "platform/core/asset_reader.h"
#include "platform/core/lockstep.h"

using namespace engine;

namespace {

// Builds a PNG of one opaque colour in memory. The same arguments give the same bytes, which lets
// a test compare the size of a downloaded body with a fresh copy.
std::string pngBytes(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    std::vector<uint8_t> px(size_t(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = r;
        px[i + 1] = g;
        px[i + 2] = b;
        px[i + 3] = 255;
    }
    std::string out;
    // stb hands over the encoded data through a callback, possibly in several pieces, so the
    // callback appends to the string behind ctx instead of assigning it. The last argument is the
    // length of a row in bytes.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, px.data(), w * 4);
    return out;
}

// Polls until the request is done or ten seconds of real time have passed. Sleeping alone would
// not do, because requests complete inside poll. The result is false on a hang, so callers assert
// it before they read the reply.
bool finish(WebReader& reader, const WebRequestPtr& req) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!req->isDone() && std::chrono::steady_clock::now() < deadline) {
        reader.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return req->isDone();
}

class WebReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.put("/ad/1.json", R"({"slots":[]})", "application/json");
        server.put("/red.png", pngBytes(3, 2, 255, 0, 0), "image/png");
        server.put("/page.html", "<html>not an image</html>", "text/html");
        // This redirect leaves the web for a local file. The failure test expects it to be
        // refused, so a server cannot make the reader open files.
        server.http().Get("/to-file", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/hostname");
        });
        server.http().Get("/to-json", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("/ad/1.json");
        });
        server.http().Get("/broken",
                          [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        server.http().Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Much longer than the 100 ms limit of the timeout test, yet short enough for the
            // lockstep test to wait for.
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
            res.set_content("late", "text/plain");
        });
        // The routes are registered before the server starts. A port of 0 or less means that it
        // did not start, and the test stops here.
        ASSERT_GT(server.start(), 0);
    }

    CatalogueServer server;
};

TEST_F(WebReaderTest, ReadsTextAndCompletesOnlyInsidePoll) {
    WebReader reader;
    auto req = reader.get(server.url("/ad/1.json"));
    // However quick the local server is, the request may not be done before the first poll.
    // Callers can rely on nothing changing under them between polls.
    EXPECT_FALSE(req->isDone());
    ASSERT_TRUE(finish(reader, req));
    EXPECT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->text(), R"({"slots":[]})");
    EXPECT_EQ(req->responseCode(), 200);
    EXPECT_EQ(req->image(), nullptr);
}

TEST_F(WebReaderTest, DecodesImages) {
    WebReader reader;
    auto req = reader.getImage(server.url("/red.png"));
    ASSERT_TRUE(finish(reader, req));
    ASSERT_TRUE(req->succeeded()) << req->error();
    ImagePtr image = req->image();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 3);
    EXPECT_EQ(image->height, 2);
    // Four bytes a pixel for 3 x 2 pixels, 24 in all, although the picture needs no alpha.
    ASSERT_EQ(image->rgba.size(), 3u * 2u * 4u);
    EXPECT_EQ(image->rgba[0], 255);
    EXPECT_EQ(image->rgba[1], 0);
    EXPECT_EQ(image->rgba[3], 255);
    // The downloaded bytes are kept beside the decoded image.
    EXPECT_EQ(req->bytes().size(), pngBytes(3, 2, 255, 0, 0).size());
}

TEST_F(WebReaderTest, FailuresAreDoneWithAnErrorTextAndNoBody) {
    // errorPart is a piece of the expected message, so a case that fails for the wrong reason does
    // not pass.
    struct Case {
        const char* name;
        std::string url;
        bool image;
        const char* errorPart;
    };
    // Opening a FIFO or a folder for reading would block the frame or fail oddly.
    const auto fifo =
        std::filesystem::temp_directory_path() / ("emberlift-fifo-" + std::to_string(::getpid()));
    // A file left by an earlier process with the same id would make mkfifo fail.
    std::filesystem::remove(fifo);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const Case cases[] = {
        {"FIFO", WebReader::fileUrl(fifo), false, "not a regular file"},
        {"folder", WebReader::fileUrl(std::filesystem::temp_directory_path()), false, "not a regular file"},
        {"another host", "file://example.com/etc/hostname", false, "only files of this device"},
        {"not found", server.url("/nothing.png"), true, "404"},
        {"server error", server.url("/broken"), false, "500"},
        {"not an image", server.url("/page.html"), true, "not a readable image"},
        {"closed port", "http://127.0.0.1:1/ad/1.json", false, "127.0.0.1"},
        {"script address", "javascript:alert(1)", false, "only http, https and file"},
        {"other scheme", "ftp://127.0.0.1/x", false, "only http, https and file"},
        {"missing file", "file:///nonexistent/emberlift/x.png", true, "nonexistent"},
        {"redirect to a local file", server.url("/to-file"), false, "\"file\" not supported"},
    };
    WebReader reader;
    for (const Case& c : cases) {
        auto req = c.image ? reader.getImage(c.url) : reader.get(c.url);
        // Even an address that is refused for its scheme alone reports this in a poll, so callers
        // need one way of handling failures and not two.
        EXPECT_FALSE(req->isDone()) << c.name;
        ASSERT_TRUE(finish(reader, req)) << c.name;
        EXPECT_FALSE(req->succeeded()) << c.name;
        EXPECT_NE(req->error().find(c.errorPart), std::string::npos) << c.name << ": " << req->error();
        // The 404, the 500 and the HTML page may all come with a body. None of it may be left in a
        // failed request, where it could be taken for a result.
        EXPECT_TRUE(req->bytes().empty()) << c.name;
        EXPECT_EQ(req->image(), nullptr) << c.name;
    }
    std::filesystem::remove(fifo);
}

TEST_F(WebReaderTest, FollowsRedirectsBetweenWebAddresses) {
    WebReader reader;
    auto req = reader.get(server.url("/to-json"));
    ASSERT_TRUE(finish(reader, req));
    EXPECT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->text(), R"({"slots":[]})");
}

TEST_F(WebReaderTest, ReadsFileAddressesWithAwkwardCharacters) {
    auto dir = std::filesystem::temp_directory_path() / "emberlift net test #1";
    // The spaces and the # test the escaping. A raw # in an address starts the fragment, so the
    // path would end there and the file would not be found.
    std::filesystem::create_directories(dir);
    const std::string png = pngBytes(4, 4, 0, 128, 255);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // reader opens it.
    std::ofstream(dir / "banner 1.png", std::ios::binary) << png;
    WebReader reader;
    const std::string url = WebReader::fileUrl(dir / "banner 1.png");
    EXPECT_TRUE(url.starts_with("file:///"));
    EXPECT_EQ(url.find(' '), std::string::npos);
    auto req = reader.getImage(url);
    ASSERT_TRUE(finish(reader, req));
    ASSERT_TRUE(req->succeeded()) << req->error();
    EXPECT_EQ(req->image()->width, 4);
    EXPECT_EQ(req->image()->rgba[2], 255);
    std::filesystem::remove_all(dir);
}

TEST_F(WebReaderTest, HugeResponsesFailEarlyWhetherOrNotTheyAnnounceTheirSize) {
    constexpr size_t hundredMb = 100u << 20;
    // The server's threads add to these while the test thread waits, so they are atomic. The
    // handlers hold references to them.
    std::atomic<size_t> sentKnown{0}, sentChunked{0};
    const std::string chunk(64 * 1024, 'x');
    server.http().Get("/huge-known", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content_provider(hundredMb, "application/octet-stream",
                                 [&](size_t offset, size_t length, httplib::DataSink& sink) {
                                     // The server calls this again and again with what is still to
                                     // be sent, and each call writes at most one chunk of 64 KB.
                                     // The count therefore stops growing when the client hangs up.
                                     const size_t n = std::min(length, chunk.size());
                                     sentKnown += n;
                                     return sink.write(chunk.data(), n);
                                 });
    });
    server.http().Get("/huge-chunked", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
            // A chunked reply has no announced length, so the reader can notice the size only by
            // counting what arrives. This ends the body after 100 MB if the reader never cuts it
            // off.
            if (sentChunked >= hundredMb) {
                sink.done();
                return true;
            }
            sentChunked += chunk.size();
            return sink.write(chunk.data(), chunk.size());
        });
    });
    WebLimits limits;
    // 1 MB, a hundredth of the body, so a reader that checked the size only at the end would let
    // the counters run far past the bound below.
    limits.maxResponseBytes = 1u << 20;
    WebReader reader(limits);
    for (const char* path : {"/huge-known", "/huge-chunked"}) {
        auto req = reader.get(server.url(path));
        ASSERT_TRUE(finish(reader, req)) << path;
        EXPECT_NE(req->error().find("larger than the limit"), std::string::npos)
            << path << ": " << req->error();
        EXPECT_TRUE(req->bytes().empty()) << path;
    }
    server.stop();  // no handler may still be writing when the counters go out of scope
    // Cut off well before the end. What the server gets written before the abort is what loopback's
    // socket buffers take (tens of megabytes here, more under load), so the bound is half the size; the
    // bodies are binary so that the server does not compress them and its counts are bytes on the wire.
    EXPECT_LT(sentKnown.load(), hundredMb / 2);
    EXPECT_LT(sentChunked.load(), hundredMb / 2);
}

TEST_F(WebReaderTest, TimesOutAndCancelsRequestsNobodyHolds) {
    WebLimits limits;
    // The server answers after 800 ms, so the limit of 100 ms always runs out first.
    limits.totalTimeoutMs = 100;
    WebReader reader(limits);
    auto req = reader.get(server.url("/slow"));
    ASSERT_TRUE(finish(reader, req));
    EXPECT_NE(req->error().find("/slow"), std::string::npos);
    EXPECT_NE(req->error().find("timed out"), std::string::npos) << req->error();

    // The returned pointer is dropped at once, so nobody can read the reply any more. One poll is
    // enough to remove the request, without waiting for the slow server.
    reader.get(server.url("/slow"));
    reader.poll();
    EXPECT_EQ(reader.pendingCount(), 0u);
}

// A headless run advances in lockstep with game time: a slow reply and an image's decoding are both
// finished by the first poll after the start, never one frame later because the machine was busy.
TEST_F(WebReaderTest, InLockstepEveryRequestIsDoneAtTheFirstPoll) {
    // Lockstep is a global switch. The destructor turns it off even when an ASSERT leaves the test
    // early, so later tests in this process do not run with it.
    struct LockstepOn {
        LockstepOn() { setLockstep(true); }
        ~LockstepOn() { setLockstep(false); }
    } on;
    server.http().Get("/slow-image", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(pngBytes(2, 2, 0, 255, 0), "image/png");
    });
    WebReader reader;
    auto text = reader.get(server.url("/slow"));
    auto image = reader.getImage(server.url("/slow-image"));
    EXPECT_FALSE(text->isDone());
    // A single poll on purpose: finish() would poll again and hide a request that was done too
    // late. This one call has to wait for the 800 ms reply and for the 300 ms image with its
    // decoding.
    reader.poll();
    ASSERT_TRUE(text->isDone());
    EXPECT_EQ(text->text(), "late");
    ASSERT_TRUE(image->isDone());
    ASSERT_NE(image->image(), nullptr) << image->error();
    EXPECT_EQ(image->image()->rgba[1], 255);
}

TEST_F(WebReaderTest, RefusesImagesTooLargeToDecode) {
    server.put("/big.png", pngBytes(64, 64, 1, 2, 3), "image/png");
    WebLimits limits;
    // 64 x 64 is 4096 pixels, over the 1000 allowed. The file itself is small, so the byte limit
    // would not catch it.
    limits.maxImagePixels = 1000;
    WebReader reader(limits);
    auto req = reader.getImage(server.url("/big.png"));
    ASSERT_TRUE(finish(reader, req));
    EXPECT_NE(req->error().find("64x64"), std::string::npos) << req->error();
    EXPECT_EQ(req->image(), nullptr);
}

}  // namespace

// Bundled files come through the asset reader under whatever folder the asset root is, with the same
// completion, size limit and decoding as downloads.
TEST(WebReaderAssets, ReadsBundledFilesThroughTheAssetReader) {
    namespace fs = std::filesystem;
    // The # and ? would end the path if the folder were put into an address unescaped. The process
    // id keeps test runs side by side out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("emberlift assets #?" + std::to_string(::getpid()));
    fs::create_directories(folder / "promo");
    std::ofstream(folder / "promo" / "1.json") << R"({"slots":[]})";
    std::ofstream(folder / "promo" / "red.png", std::ios::binary) << pngBytes(3, 2, 255, 0, 0);
    std::ofstream(folder / "big.json") << std::string(2000, ' ');
    // The asset root is shared by the whole process, so the old one is kept and put back below.
    const std::string before = assetRoot();
    setAssetRoot(folder.string());

    WebLimits limits;
    limits.maxResponseBytes = 1000;
    WebReader reader(limits);
    auto text = reader.getAsset("promo/1.json");
    auto image = reader.getAssetImage("promo/red.png");
    // The same file as above with a limit of its own: 3 x 2 = 6 pixels are more than 5. The
    // reader's general limit lets the first request through.
    auto tooMany = reader.getAssetImage("promo/red.png", 5);
    auto big = reader.getAsset("big.json");
    auto missing = reader.getAsset("promo/none.json");
    for (const auto& req : {text, image, tooMany, big, missing}) EXPECT_FALSE(req->isDone()) << req->url();
    // All five have to finish before the root is restored and the folder deleted, because a read
    // still under way would lose its file. The results are held by the requests and can be checked
    // afterwards.
    for (const auto& req : {text, image, tooMany, big, missing})
        ASSERT_TRUE(finish(reader, req)) << req->url();
    setAssetRoot(before);
    fs::remove_all(folder);

    EXPECT_TRUE(text->succeeded()) << text->error();
    EXPECT_EQ(text->text(), R"({"slots":[]})");
    ASSERT_TRUE(image->succeeded()) << image->error();
    ASSERT_NE(image->image(), nullptr);
    EXPECT_EQ(image->image()->width, 3);
    EXPECT_EQ(image->image()->rgba[0], 255);
    const std::pair<WebRequestPtr, const char*> failures[] = {
        {tooMany, "not a readable image"}, {big, "larger than the limit"}, {missing, "no such bundled file"}};
    for (const auto& [req, part] : failures) {
        EXPECT_FALSE(req->succeeded()) << req->url();
        EXPECT_NE(req->error().find(part), std::string::npos) << req->error();
        EXPECT_TRUE(req->bytes().empty()) << req->url();
        EXPECT_EQ(req->image(), nullptr);
    }
}
