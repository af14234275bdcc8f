#pragma once
// The web reader: downloads http, https and file:/// addresses without blocking the main thread, and
// hands out the game's bundled files (the APK's assets on Android) the same way.
// File addresses are read only when they name a regular file. Requests advance only inside
// WebReader::poll(), which the engine calls once per frame, so a request
// always completes on the main thread and never inside the call that started it. A routine awaits one
// with `auto done = [req] { return req->isDone(); }; co_await WaitUntil{done};`.
//
// A request that nobody holds any more (its routine was stopped, its owner destroyed) is cancelled at
// the next poll. In lockstep (headless runs) a poll waits for every transfer started before it, so
// replies arrive on the same frame however loaded the machine or the server is.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/image.h"

namespace engine {

struct WebLimits {
    long connectTimeoutMs = 10000;
    long totalTimeoutMs = 30000;
    // A response larger than this fails instead of filling memory.
    size_t maxResponseBytes = 16u << 20;
    // Images whose decoded size would exceed this many pixels are refused (a small PNG can
    // decompress to gigabytes).
    size_t maxImagePixels = size_t{4096} * 4096;
};

class WebRequest {
public:
    enum class Kind { Data, Image };

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    // Done without error.
    bool succeeded() const { return done_ && error_.empty(); }
    // Empty while pending and after success; otherwise says what failed and for which address.
    const std::string& error() const { return error_; }
    // HTTP status of the last response; 0 for file addresses and when no answer came.
    long responseCode() const { return responseCode_; }

    const std::vector<uint8_t>& bytes() const { return body_; }
    std::string text() const { return std::string(body_.begin(), body_.end()); }
    // The decoded picture of a successful image request; null otherwise.
    ImagePtr image() const { return image_; }

    WebRequest(Kind kind, std::string url) : kind_(kind), url_(std::move(url)) {}

private:
    friend class WebReader;
    Kind kind_;
    std::string url_;
    bool done_ = false;
    std::string error_;
    long responseCode_ = 0;
    std::vector<uint8_t> body_;
    ImagePtr image_;
};

using WebRequestPtr = std::shared_ptr<WebRequest>;

class WebReader {
public:
    explicit WebReader(WebLimits limits = {});
    ~WebReader();
    WebReader(const WebReader&) = delete;
    WebReader& operator=(const WebReader&) = delete;

    // Starts a download of the address. Addresses other than http, https and file fail.
    WebRequestPtr get(std::string url);
    // Like get(), and on success also decodes the body as an image (PNG or JPEG only) off the main
    // thread; the request is done once the picture is ready. A body that does not decode, or whose
    // header declares more than maxPixels pixels (0: the limit of WebLimits), makes the request fail.
    WebRequestPtr getImage(std::string url, size_t maxPixels = 0);
    // A file of the bundled assets (a path for readAsset, relative to the asset root), read through the
    // asset reader instead of an address, with get()'s size limit and completion and getImage()'s decoding.
    WebRequestPtr getAsset(std::string path);
    WebRequestPtr getAssetImage(std::string path, size_t maxPixels = 0);

    // Advances every request; finished ones become done. Call once per frame on the main thread.
    void poll();
    size_t pendingCount() const;
    const WebLimits& limits() const { return limits_; }

    // "file:///" followed by the absolute path, with every byte that is not safe in an address
    // percent-encoded (spaces, "#", "?", ...).
    static std::string fileUrl(const std::filesystem::path& path);

private:
    struct Transfer;
    WebRequestPtr start(WebRequest::Kind kind, std::string url);
    WebRequestPtr startAsset(WebRequest::Kind kind, std::string path);
    void setImageLimit(size_t maxPixels);
    void finish(Transfer& t, int curlCode);
    void accept(Transfer& t);

    WebLimits limits_;
    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
