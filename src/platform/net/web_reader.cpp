#include "platform/net/web_reader.h"

#include <curl/curl.h>
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include "platform/core/asset_reader.h"
#include "platform/core/background_task.h"
#include "platform/core/lockstep.h"
#include "platform/net/image_decode.h"

namespace engine {

// curl keeps raw pointers to this object and to errorText, so it lives behind a unique_ptr: its
// address stays put while the transfers_ vector grows.
struct WebReader::Transfer {
    WebRequestPtr request;
    // Null for refused requests and bundled files, and again once a download has succeeded. While
    // set, it is attached to multi_ and must be removed from it before cleanup.
    CURL* easy = nullptr;
    char errorText[CURL_ERROR_SIZE] = {};
    std::vector<uint8_t> body;
    size_t limit = 0;
    bool tooLarge = false;
    std::string refused;    // set when the address was refused before any transfer started
    bool bodyRead = false;  // a bundled file, read whole when started; accepted at the next poll
    size_t maxImagePixels = 0;
    struct Decoded {
        ImagePtr image;
        std::string error;
    };
    std::shared_ptr<BackgroundTask<Decoded>> decoding;
};

namespace {

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool hasAllowedScheme(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://") || lower.starts_with("file://");
}

bool hasFileScheme(std::string_view url) {
    std::string lower(url.substr(0, 7));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower == "file://";
}

// The path a file address names, or empty when it names another host. Only regular files are read:
// opening a FIFO or a device would block the frame that polls the transfer.
std::string fileAddressProblem(const std::string& url) {
    std::string rest = url.substr(7);
    if (rest.rfind("localhost/", 0) == 0) rest.erase(0, 9);
    if (rest.empty() || rest[0] != '/') return fmt::format("{}: only files of this device can be read", url);
    rest = rest.substr(0, rest.find_first_of("?#"));
    int length = 0;
    char* decoded = curl_easy_unescape(nullptr, rest.c_str(), int(rest.size()), &length);
    std::string path(decoded, size_t(length));
    curl_free(decoded);
    struct stat st {};
    // A decoded %00 would end the C string early, so stat would test a shorter path than the
    // address names.
    if (path.find('\0') != std::string::npos || ::stat(path.c_str(), &st) != 0)
        return fmt::format("{}: no such file", url);
    if (!S_ISREG(st.st_mode)) return fmt::format("{}: not a regular file", url);
    return {};
}

}  // namespace

WebReader::WebReader(WebLimits limits) : limits_(limits) {
    initCurlOnce();
    multi_ = curl_multi_init();
}

WebReader::~WebReader() {
    // Easy handles leave the multi handle before either is freed, the order curl asks for. The
    // Transfer objects die after this body, so curl's pointers into them hold until then.
    for (auto& t : transfers_) {
        if (t->easy) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
        }
    }
    curl_multi_cleanup(multi_);
}

WebRequestPtr WebReader::get(std::string url) {
    return start(WebRequest::Kind::Data, std::move(url));
}

WebRequestPtr WebReader::getImage(std::string url, size_t maxPixels) {
    WebRequestPtr request = start(WebRequest::Kind::Image, std::move(url));
    // The transfer was appended just now and decoding can begin only in poll(), so the limit
    // arrives in time.
    setImageLimit(maxPixels);
    return request;
}

WebRequestPtr WebReader::getAsset(std::string path) {
    return startAsset(WebRequest::Kind::Data, std::move(path));
}

WebRequestPtr WebReader::getAssetImage(std::string path, size_t maxPixels) {
    WebRequestPtr request = startAsset(WebRequest::Kind::Image, std::move(path));
    setImageLimit(maxPixels);
    return request;
}

void WebReader::setImageLimit(size_t maxPixels) {
    // Works on the newest transfer, so call it directly after start() or startAsset(). A caller
    // may lower the configured ceiling but not raise it: with the default of 16777216 pixels,
    // 1000000 stays 1000000, while 20000000 becomes 16777216.
    transfers_.back()->maxImagePixels =
        maxPixels ? std::min(maxPixels, limits_.maxImagePixels) : limits_.maxImagePixels;
}

// Read at once on the main thread: on Android the asset reader goes through Java, which a worker
// thread would first have to be attached to, and bundled files are small.
WebRequestPtr WebReader::startAsset(WebRequest::Kind kind, std::string path) {
    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<WebRequest>(kind, std::move(path));
    t->limit = limits_.maxResponseBytes;
    const std::string& name = t->request->url();
    if (std::optional<std::string> bytes = readAsset(assetPath(name)); !bytes) {
        t->refused = fmt::format("{}: no such bundled file", name);
    } else if (bytes->size() > t->limit) {
        t->refused = fmt::format("{}: the file is larger than the limit of {} bytes", name, t->limit);
    } else {
        t->body.assign(bytes->begin(), bytes->end());
        t->bodyRead = true;
    }
    WebRequestPtr request = t->request;
    transfers_.push_back(std::move(t));
    return request;
}

WebRequestPtr WebReader::start(WebRequest::Kind kind, std::string url) {
    auto t = std::make_unique<Transfer>();
    t->request = std::make_shared<WebRequest>(kind, std::move(url));
    t->limit = limits_.maxResponseBytes;
    const std::string& address = t->request->url();
    if (!hasAllowedScheme(address))
        t->refused = fmt::format("{}: only http, https and file addresses can be read", address);
    else if (hasFileScheme(address))
        t->refused = fileAddressProblem(address);
    // A refused transfer gets no easy handle; poll() recognises it by having no handle, body or
    // decode.
    if (t->refused.empty()) {
        CURL* e = curl_easy_init();
        t->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, address.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A server must not be able to redirect us to a file on this device.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);  // without it a 404 page counts as success
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connectTimeoutMs);
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.totalTimeoutMs);
        // Stops early when the server announces too large a size; the write callback catches
        // bodies whose size was not announced.
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits_.maxResponseBytes));
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_USERAGENT, "Emberlift");
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
        curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        using WriteFn = size_t (*)(char*, size_t, size_t, void*);
        // The explicit function pointer type matters: curl_easy_setopt is variadic and would be
        // passed the lambda object itself, not a pointer.
        WriteFn onBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
            auto* tr = static_cast<Transfer*>(user);
            const size_t n = size * count;
            // With a limit of 100 and 90 bytes stored, a chunk of 10 is kept and one of 11 aborts
            // the transfer.
            if (tr->body.size() + n > tr->limit) {
                tr->tooLarge = true;
                return 0;  // anything but n aborts the transfer
            }
            tr->body.insert(tr->body.end(), data, data + n);
            return n;
        };
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
        curl_multi_add_handle(multi_, e);
    }
    WebRequestPtr request = t->request;
    transfers_.push_back(std::move(t));
    return request;
}

void WebReader::poll() {
    int running = 0;
    curl_multi_perform(multi_, &running);
    // In lockstep every transfer started before this frame ends here (its reply, an error or its
    // timeout), so a reply never lands one frame earlier or later with the machine's load.
    while (lockstep() && running > 0) {
        curl_multi_wait(multi_, nullptr, 0, 100, nullptr);
        curl_multi_perform(multi_, &running);
    }
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        finish(*t, msg->data.result);
    }
    for (auto& t : transfers_) {
        WebRequest& r = *t->request;
        if (r.done_) continue;
        if (t->bodyRead && !t->decoding) {
            accept(*t);
        } else if (!t->easy && !t->decoding) {
            r.error_ = t->refused;
            r.done_ = true;
        } else if (t->decoding && t->decoding->isDone()) {
            Transfer::Decoded& decoded = t->decoding->result();
            r.image_ = std::move(decoded.image);
            if (!r.image_) {
                r.error_ = fmt::format("{}: not a readable image ({})", r.url_, decoded.error);
                // A body that failed to decode is not handed out: nothing may cache or show it.
                r.body_.clear();
            }
            r.done_ = true;
        }
    }
    // Drop finished transfers and those whose request nobody holds any more.
    std::erase_if(transfers_, [this](const std::unique_ptr<Transfer>& t) {
        if (!t->request->done_ && t->request.use_count() > 1) return false;
        if (t->easy) {
            curl_multi_remove_handle(multi_, t->easy);
            curl_easy_cleanup(t->easy);
        }
        return true;
    });
}

void WebReader::finish(Transfer& t, int curlCode) {
    WebRequest& r = *t.request;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &r.responseCode_);
    // The write callback's abort arrives as a plain write error, so tooLarge is tested before the
    // general failure.
    if (t.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        r.error_ = fmt::format("{}: the response is larger than the limit of {} bytes", r.url_, t.limit);
    } else if (curlCode != CURLE_OK) {
        const char* detail = t.errorText[0] ? t.errorText : curl_easy_strerror(CURLcode(curlCode));
        r.error_ = fmt::format("{}: {}", r.url_, detail);
    } else {
        curl_multi_remove_handle(multi_, t.easy);
        curl_easy_cleanup(t.easy);
        t.easy = nullptr;
        accept(t);
        return;
    }
    r.done_ = true;
}

// The whole body has arrived: a data request is done, an image one starts decoding.
void WebReader::accept(Transfer& t) {
    WebRequest& r = *t.request;
    r.body_ = std::move(t.body);
    if (r.kind_ != WebRequest::Kind::Image) {
        r.done_ = true;
        return;
    }
    // Decoded off the main thread; poll() hands the picture over once it is ready.
    auto body = std::make_shared<const std::vector<uint8_t>>(r.body_);
    // The worker captures its own copies, so poll() may drop the transfer and request while the
    // decode is running.
    const size_t maxPixels = t.maxImagePixels;
    t.decoding = BackgroundTask<Transfer::Decoded>::start([body, maxPixels] {
        Transfer::Decoded out;
        out.image = decodeImage(*body, maxPixels, out.error);
        return out;
    });
}

size_t WebReader::pendingCount() const {
    return size_t(std::count_if(transfers_.begin(), transfers_.end(),
                                [](const std::unique_ptr<Transfer>& t) { return !t->request->done_; }));
}

std::string WebReader::fileUrl(const std::filesystem::path& path) {
    std::string out = "file://";
    for (unsigned char c : std::filesystem::absolute(path).string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

}  // namespace engine
