/*
 * Two routines, one per set, turn a catalogue into parallel lists of addresses and pictures: read
 * it, parse it on a background task, filter it against InstalledApps, choose, then fetch the
 * pictures one after another through fetchImage. A ready flag goes up only after the last picture,
 * and the Reset methods clear the lists only while it is up, so a running fetch does not lose the
 * lists it indexes. Both routines share the in-memory pictures, the in-flight set, the memory
 * budget and the disk cache, whose clean-up waits until both sets are ready.
 */
#include "game/crosspromo/IAS_Manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "game/crosspromo/JarLoader.h"
#include "game/hub/StoredKeys.h"
#include "platform/core/application.h"
#include "platform/core/background_task.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/safe_file.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/net/web_reader.h"

using namespace engine;
using namespace crosspromo;
namespace fs = std::filesystem;

namespace {

// A function-local static is built on first use, so the override can be set before any manager
// exists.
std::string& addressOverride() {
    static std::string url;
    return url;
}

// Shown where a main banner's image is not fetched: nothing visible.
const ImagePtr& placeholderImage() {
    static const ImagePtr blank = Image::blank(100, 100, 0xFFFFFF00u);
    return blank;
}

// An address without a scheme names a file of the bundled assets, which only the asset reader can
// reach inside an APK.
bool isBundled(const std::string& address) {
    return address.find(':') == std::string::npos;
}

// maxImagePixels 0: a catalogue; otherwise an image of at most that many pixels.
WebRequestPtr startRequest(const std::string& url, size_t maxImagePixels) {
    // Returns null when no reader is installed, so callers test the request before waiting on it.
    WebReader* reader = Engine::current().services().get<WebReader>();
    if (!reader) {
        Log::error("Cross-promotion: no web reader is installed, so " + url + " cannot be read");
        return nullptr;
    }
    if (isBundled(url)) {
        // A bundled image's "?timestamp" versions the cache, as on the web; it is no part of the file name.
        std::string path = url.substr(0, url.find('?'));
        // "promo/a.png?7" is read as "promo/a.png"; without a question mark find gives npos and
        // substr keeps the whole name.
        return maxImagePixels ? reader->getAssetImage(std::move(path), maxImagePixels)
                              : reader->getAsset(std::move(path));
    }
    return maxImagePixels ? reader->getImage(url, maxImagePixels) : reader->get(url);
}

// g++ 12 destroys the captures of a lambda inside a co_await expression twice when they are not
// trivially destructible, so waits capture plain pointers; the caller keeps the request or task alive.
template <class Pending>
WaitUntil untilDone(const Pending* pending) {
    auto done = [pending] { return pending->isDone(); };
    return WaitUntil{done};
}

// Either entries is set, or it is empty and problem holds the reason that the fetch routines log.
struct ParsedCatalogue {
    std::optional<std::vector<CatalogueEntry>> entries;
    std::string problem;
};

// A large catalogue is copied and parsed off the main thread, so it cannot stall a frame; the finished
// request is not touched by the reader any more.
std::shared_ptr<BackgroundTask<ParsedCatalogue>> parseInBackground(WebRequestPtr request, std::string address) {
    // The task owns its request pointer and address, so both outlive the routine if that is
    // destroyed while parsing still runs.
    return BackgroundTask<ParsedCatalogue>::start([request = std::move(request), address = std::move(address)] {
        ParsedCatalogue out;
        out.entries = parseCatalogue(request->text(), address, out.problem);
        return out;
    });
}

// Adds up the decoded pictures that fetchImage holds against kBannerMemoryBudget. Refused pictures
// are cached as null and count nothing.
size_t bannerBytes(const std::map<std::string, ImagePtr>& images) {
    size_t total = 0;
    for (const auto& [address, image] : images)
        if (image) total += image->rgba.size();
    return total;
}

// A remote catalogue may not make the game read files of this device; a bundled or local one may.
bool isLocal(const std::string& address) {
    return isBundled(address) || hasScheme(address, "file");
}

// Both web schemes pass from any catalogue; bundled names and "file" addresses pass only when the
// catalogue itself is local, and other schemes are refused.
bool imageAddressAllowed(const std::string& imgurl, bool allowLocalImages) {
    return hasScheme(imgurl, "http") || hasScheme(imgurl, "https") || (allowLocalImages && isLocal(imgurl));
}

}  // namespace

void IAS_Manager::describe(TypeInfo<IAS_Manager>& t) {
    t.field("BundleID", &IAS_Manager::BundleID);
    t.field("IAS_AdURL", &IAS_Manager::IAS_AdURL);
    t.field("IAS_AdURL_Backscreen", &IAS_Manager::IAS_AdURL_Backscreen);
    t.field("includedScreenIDs", &IAS_Manager::includedScreenIDs);
    t.field("isAd1", &IAS_Manager::isAd1);
    t.field("isAd2", &IAS_Manager::isAd2);
    t.field("isAd3", &IAS_Manager::isAd3);
    t.field("isAd4", &IAS_Manager::isAd4);
    t.field("isAd5", &IAS_Manager::isAd5);
    t.field("Backscreen_AdLimit", &IAS_Manager::Backscreen_AdLimit);
    t.field("UseCaching", &IAS_Manager::UseCaching);
    t.field("Main_IASReady", &IAS_Manager::Main_IASReady);
    t.field("Backscreen_IASReady", &IAS_Manager::Backscreen_IASReady);
    t.field("MainLastUpdated", &IAS_Manager::MainLastUpdated);
    t.field("BackscreenLastUpdated", &IAS_Manager::BackscreenLastUpdated);
    t.field("Main_BannerURLs", &IAS_Manager::Main_BannerURLs);
    t.field("Backscreen_BannerURLs", &IAS_Manager::Backscreen_BannerURLs);
    t.field("InstalledApps", &IAS_Manager::InstalledApps);
    t.op("ResetMainBanners", &IAS_Manager::ResetMainBanners);
    t.op("ResetBackscreenBanners", &IAS_Manager::ResetBackscreenBanners);
    t.op("ProcessRequest", &IAS_Manager::ProcessRequest);
}

// Has to be called before start, which resolves both addresses once and keeps them. An empty
// string brings the scene's addresses back.
void IAS_Manager::setCatalogueAddressOverride(std::string url) {
    addressOverride() = std::move(url);
}

std::string IAS_Manager::catalogueAddress(const std::string& sceneValue) const {
    return addressOverride().empty() ? sceneValue : addressOverride();
}

void IAS_Manager::awake() {
    Instance = this;
}

// The order matters: the routines read the two resolved addresses and filter with InstalledApps,
// so all three are filled before either routine starts.
void IAS_Manager::start() {
    mainAddress_ = catalogueAddress(IAS_AdURL);
    backscreenAddress_ = catalogueAddress(IAS_AdURL_Backscreen);
    UpdateInstalledPackages();
    startRoutine(FetchMainBanners({}));
    startRoutine(FetchBackscreenBanners(false));
}

void IAS_Manager::update() {
    if (Input::getActionDown(actions::kGarage)) ResetMainBanners();
}

// Rebuilds the list from nothing, one query per prefix, so an uninstalled game drops out. It runs
// at start and again after each finished set, which keeps the list current for the next refresh.
void IAS_Manager::UpdateInstalledPackages() {
    InstalledApps.clear();
    for (const char* prefix : {"com.Zandolo.", "com.quillmoor."}) {
        const std::string answer = JarLoader::GetPackageList(prefix);
        if (answer.empty()) continue;
        const std::vector<std::string> ids = splitPackageAnswer(answer);
        if (ids.empty()) Log::info("Installed package array length was 0");
        InstalledApps.insert(InstalledApps.end(), ids.begin(), ids.end());
    }
}

// Fills the main lists, starting itself a second time when a screen has no eligible entry left.
// The argument is taken by value because the routine lives on after its caller's temporary is
// gone. An empty list marks the first pass and a non-empty one the second.
Routine IAS_Manager::FetchMainBanners(std::vector<bool> SkipInstalledCheck) {
    const bool rerun = !SkipInstalledCheck.empty();
    // Kept for the whole run once parsed, so the second pass and later refreshes skip the
    // download.
    if (!MainRootNode) {
        DebugLog("Downloading the main catalogue " + mainAddress_);
        WebRequestPtr request = startRequest(mainAddress_, 0);
        if (!request) co_return;
        co_await untilDone(request.get());
        if (!request->succeeded()) {
            Log::warning("Cross-promotion: the main catalogue could not be read: " + request->error());
            co_return;
        }
        auto parsing = parseInBackground(request, mainAddress_);
        co_await untilDone(parsing.get());
        auto& [entries, problem] = parsing->result();
        if (!entries) {
            Log::warning(
                fmt::format("Cross-promotion: {} ({}); no main banners this run", problem, mainAddress_));
            co_return;
        }
        // Reversed before it is stored, so that each later pass works on the same order without
        // reversing it again.
        std::reverse(entries->begin(), entries->end());
        MainRootNode = std::move(entries);
    }
    const std::vector<CatalogueEntry>& entries = *MainRootNode;
    const MainGrouping grouping = groupMainEntries(entries, BundleID, InstalledApps, SkipInstalledCheck);
    if (!grouping.problem.empty()) {
        Log::warning(fmt::format("Cross-promotion: {} ({}); no main banners this run", grouping.problem,
                                 mainAddress_));
        co_return;
    }
    if (!grouping.emptyScreens.empty()) {
        for (int screen : grouping.emptyScreens)
            Log::info(fmt::format("All games in slot installed (Main) Screen ID: {}", screen));
        // A screen that is still empty on the second pass ends the fetch; starting over here would
        // repeat without end.
        if (rerun) {
            Log::warning(
                "Cross-promotion: a main screen advertises only this game; no main banners this run");
            co_return;
        }
        // One flag per screen in group order, true where nothing was left. Groups with two, zero
        // and one entries give {false, true, false}, so the installed games are allowed back on
        // the second screen only.
        std::vector<bool> skip;
        for (const IAS_Grouping& g : grouping.groups) skip.push_back(g.SlotIDs.empty());
        DebugLog("Fetching the main banners again with the installed games of empty screens");
        startRoutine(FetchMainBanners(std::move(skip)));
        co_return;
    }
    const std::array<bool, 5> keep{isAd1, isAd2, isAd3, isAd4, isAd5};
    // The selection reads and writes each screen's rotation position through these two callbacks,
    // keyed by screen number.
    const RotationStore rotation{
        [](int screen) { return StoredKeys::AdSlot(screen).read(); },
        [](int screen, int position) { StoredKeys::AdSlot(screen).write(position); }};
    // Address and image address are pushed together, so one index serves both lists.
    for (size_t index : selectMainBanners(entries, grouping, keep, rotation)) {
        Main_BannerURLs.push_back(entries[index].adurl);
        Main_BannerImageURLs.push_back(entries[index].imgurl);
    }
    const bool allowLocalImages = isLocal(mainAddress_);
    // Counts from 1 to match includedScreenIDs and the bannerID of the handlers. The placeholder
    // goes in first so that a skipped banner still takes its place: with three banners and
    // includedScreenIDs {2}, banners 1 and 3 keep the placeholder and banner 2 is still found at
    // index 1.
    for (size_t n = 1; n <= Main_BannerImageURLs.size(); ++n) {
        Main_BannerTextures.push_back(placeholderImage());
        const bool included =
            includedScreenIDs.empty() ||
            std::find(includedScreenIDs.begin(), includedScreenIDs.end(), int(n)) != includedScreenIDs.end();
        if (!included) continue;
        // The fetch hands its picture back through this shared pointer, which stays null if the
        // picture could not be had.
        auto image = std::make_shared<ImagePtr>();
        Routine fetch = fetchImage(Main_BannerImageURLs[n - 1], false, allowLocalImages, image);
        co_await std::move(fetch);
        Main_BannerTextures[n - 1] = *image;
    }
    co_await EndOfFrame{};
    // Flag and time change with no wait between them, so a handler that sees the new time also
    // finds the set ready.
    Main_IASReady = true;
    MainLastUpdated = float(Time::time());
    OnIASComplete();
}

// Fills the backscreen lists: takes the eligible entries, shuffles them and fetches pictures for
// the first few. True lets installed games in, and is passed by the routine itself when the first
// pass finds too few.
Routine IAS_Manager::FetchBackscreenBanners(bool SkipInstalledCheck) {
    if (!BackscreenRootNode) {
        DebugLog("Downloading the backscreen catalogue " + backscreenAddress_);
        WebRequestPtr request = startRequest(backscreenAddress_, 0);
        if (!request) co_return;
        co_await untilDone(request.get());
        if (!request->succeeded()) {
            Log::warning("Cross-promotion: the backscreen catalogue could not be read: " + request->error());
            co_return;
        }
        auto parsing = parseInBackground(request, backscreenAddress_);
        co_await untilDone(parsing.get());
        auto& [entries, problem] = parsing->result();
        if (!entries) {
            Log::warning(fmt::format("Cross-promotion: {} ({}); no backscreen banners this run", problem,
                                     backscreenAddress_));
            co_return;
        }
        BackscreenRootNode = std::move(entries);
    }
    const std::string problem = takeBackscreenEntries(*BackscreenRootNode, InstalledApps, SkipInstalledCheck,
                                                      Backscreen_BannerURLs, Backscreen_BannerImageURLs,
                                                      [](int screen) { Log::info(std::to_string(screen)); });
    if (!problem.empty()) {
        Log::warning(fmt::format("Cross-promotion: {} ({}); no backscreen banners this run", problem,
                                 backscreenAddress_));
        co_return;
    }
    // With a limit of 3 and two entries taken, the routine starts again with installed games
    // allowed. The second pass goes on with whatever it has, so there are at most two.
    if (!SkipInstalledCheck && int(Backscreen_BannerURLs.size()) < Backscreen_AdLimit) {
        DebugLog("Too few backscreen banners; fetching again with the installed games");
        startRoutine(FetchBackscreenBanners(true));
        co_return;
    }
    const int count = int(Backscreen_BannerURLs.size());
    for (int i = 0; i < count; ++i) {
        // Swaps each place with a random one from itself onwards, so j must stay below count. Both
        // lists take the same swap, or a banner would open another game's address.
        const int j = Random::range(i, count);
        std::swap(Backscreen_BannerURLs[i], Backscreen_BannerURLs[j]);
        std::swap(Backscreen_BannerImageURLs[i], Backscreen_BannerImageURLs[j]);
    }
    // A catalogue with fewer games than the limit gives a smaller set.
    const bool allowLocalImages = isLocal(backscreenAddress_);
    // Only the first entries after the shuffle get a picture, while the address list keeps them
    // all. Seven entries with a limit of 3 give three pictures and seven addresses.
    for (int i = 0; i < std::min(Backscreen_AdLimit, count); ++i) {
        auto image = std::make_shared<ImagePtr>();
        Routine fetch = fetchImage(Backscreen_BannerImageURLs[i], true, allowLocalImages, image);
        co_await std::move(fetch);
        Backscreen_BannerTextures.push_back(*image);
        Log::info(fmt::format("test>>>>>>{}", Backscreen_BannerTextures.size()));
    }
    co_await EndOfFrame{};
    Backscreen_IASReady = true;
    BackscreenLastUpdated = float(Time::time());
    OnIASComplete();
}

// Delivers one picture from memory, the disk cache or its address, in that order, and records the
// outcome with SetCachedTexture. The strings are taken by value because the routine keeps using
// them across its waits. If no request can be started, nothing is recorded and a later fetch tries
// again.
Routine IAS_Manager::fetchImage(std::string imgurl, bool backscreen, bool allowLocalImages,
                                std::shared_ptr<ImagePtr> result) {
    const ImageAddress image = splitImageUrl(imgurl);
    const std::string version = fmt::format("{}?{}", image.address, image.timestamp);
    // The main and backscreen sets may name the same picture. The later fetch waits here, and the
    // check below then finds what the first one stored.
    if (inFlight_.contains(version)) {
        const std::string* key = &version;
        auto arrived = [this, key] { return !inFlight_.contains(*key); };
        co_await WaitUntil{arrived};
    }
    // A null picture recorded for this version also counts as cached, so a refused or failed
    // address is not tried again on each refresh.
    if (!NeedToDownload(image.address, image.timestamp)) {
        *result = CachedTextures[image.address];
        co_return;
    }
    if (!imageAddressAllowed(imgurl, allowLocalImages)) {
        Log::warning("Cross-promotion: banner image address refused (only http and https): " + imgurl);
        SetCachedTexture(image.address, image.timestamp, nullptr);
        co_return;
    }
    inFlight_.insert(version);
    // Released however this routine ends, also when its object is destroyed mid-download.
    struct Release {
        std::set<std::string>& set;
        std::string key;
        ~Release() { set.erase(key); }
    } release{inFlight_, version};

    const CacheName name = cacheFileName(image.address, image.timestamp);
    const fs::path folder = cacheFolder();
    // Without a cache folder the path stays empty, which turns off both reading from and writing
    // to disk below.
    const fs::path path = folder.empty() ? fs::path() : folder / name.fileName;
    if (backscreen) {
        Log::info("Filename: " + name.base);
        Log::info("Filetype: " + name.extension);
        Log::info("FullFilename: " + name.fileName);
        Log::info("LocalName: " + path.string());
    }
    std::error_code ec;
    // symlink_status looks at the link itself, so a link under the cache name is not read as a
    // picture. UseCaching governs reading only; a downloaded picture is still written.
    bool fromFile = UseCaching && !path.empty() && fs::is_regular_file(fs::symlink_status(path, ec));
    // One budget for the main and the backscreen fetches: while a picture decodes it may use all that
    // is left, so the other fetch waits for it.
    if (budgetHeld_) {
        auto budgetFree = [this] { return !budgetHeld_; };
        co_await WaitUntil{budgetFree};
    }
    // Nothing waits between the check above and this line, so the other routine cannot take the
    // budget in between. The guard gives it back on each way out.
    budgetHeld_ = true;
    struct ReleaseBudget {
        bool& held;
        ~ReleaseBudget() { held = false; }
    } releaseBudget{budgetHeld_};
    // Runs at most twice: once for the cached file and, if that cannot be read, once for the
    // original address.
    for (;;) {
        // The older version of an updated picture is still in CachedTextures here, so the new one
        // has to fit beside it.
        const size_t used = bannerBytes(CachedTextures);
        // Room for at least one pixel of 4 bytes is needed. With less, the division below would
        // give 0, which startRequest takes to mean a catalogue. With nothing cached, 50,331,648
        // bytes allow 12,582,912 pixels.
        if (used + 4 > kBannerMemoryBudget) {
            Log::warning("Cross-promotion: the banner images already use their memory budget; not fetching " +
                         imgurl);
            SetCachedTexture(image.address, image.timestamp, nullptr);
            co_return;
        }
        WebRequestPtr request =
            startRequest(fromFile ? WebReader::fileUrl(path) : imgurl, (kBannerMemoryBudget - used) / 4);
        if (!request) co_return;
        co_await untilDone(request.get());
        if (fromFile && !request->succeeded()) {
            DebugLog("The cached file " + path.string() + " is unreadable; downloading it again");
            // Removing the unreadable file and clearing fromFile sends the next pass to the
            // original address, whose bytes then take the file's place.
            fs::remove(path, ec);
            fromFile = false;
            continue;
        }
        if (fromFile) {
            // The clean-up measures age by this time, so a picture in use stays however long ago
            // it was downloaded.
            fs::last_write_time(path, fs::file_time_type::clock::now(), ec);  // records its use; may fail
        } else if (request->succeeded() && !path.empty()) {
            std::string why;
            if (!writeFileNoFollow(folder, name.fileName, request->bytes(), why)) {
                Log::warning(fmt::format("Cross-promotion: could not write the banner cache file {}: {}",
                                         path.string(), why));
                // Clears what a failed write may have left, so a later run does not start from a
                // partial file. A link is left alone.
                if (!fs::is_symlink(path, ec)) fs::remove(path, ec);
            }
        }
        if (!request->succeeded())
            Log::warning("Cross-promotion: banner image not used: " + request->error());
        // Recorded for failed requests too, so this version is not asked for again during the run.
        SetCachedTexture(image.address, image.timestamp, request->image());
        *result = request->image();
        co_return;
    }
}

// Memory holds one version per address, and a differing timestamp in either direction counts as
// out of date: with 5 cached, both 6 and 3 fetch again.
bool IAS_Manager::NeedToDownload(const std::string& URL, int TimeStamp) {
    const auto it = CachedURLs.find(URL);
    if (it == CachedURLs.end()) {
        DebugLog("We need to download " + URL + " because we haven't cached it yet!");
        return true;
    }
    if (it->second != TimeStamp) {
        DebugLog("We need to re-download " + URL + " because it's out of date!");
        return true;
    }
    DebugLog("Don't need to re-download " + URL +
             " because we have it stored in a list and the timestamp is up to date!");
    return false;
}

// The two maps are written together, because NeedToDownload judges by the timestamp and fetchImage
// then takes the picture unchecked.
void IAS_Manager::SetCachedTexture(const std::string& URL, int TimeStamp, ImagePtr DLTexture) {
    CachedTextures[URL] = std::move(DLTexture);
    CachedURLs[URL] = TimeStamp;
}

void IAS_Manager::OnIASComplete() {
    UpdateInstalledPackages();
    // Whichever set finishes second starts the clean-up. By then the cached files read for both
    // sets have had their times renewed, so it does not delete them as unused.
    if (Main_IASReady && Backscreen_IASReady && !CacheCleanedThisSession) CleanOldCacheData();
}

// The error from creating the folder is ignored on purpose: the status read afterwards decides,
// and it covers a folder that already existed. Only the last level is created, so the data folder
// itself must exist.
fs::path IAS_Manager::cacheFolder() {
    const std::string& data = Application::persistentDataPath();
    if (data.empty()) return {};
    const fs::path folder = fs::path(data) / kCacheFolderName;
    std::error_code ec;
    fs::create_directory(folder, ec);
    const fs::file_status status = fs::symlink_status(folder, ec);
    if (fs::is_directory(status)) return folder;
    // A link in its place (or a file) could send the cache's writes and deletions elsewhere; a folder
    // that cannot be made (a read-only data folder) just means no cache.
    if (fs::exists(status))
        Log::warning("Cross-promotion: " + folder.string() + " is not a folder of its own; banners are not cached");
    return {};
}

void IAS_Manager::CleanOldCacheData() {
    // Set before the folder is checked, so a missing folder also counts as done for this run.
    CacheCleanedThisSession = true;
    const fs::path folder = cacheFolder();
    if (folder.empty()) return;
    using Clock = fs::file_time_type::clock;
    // The file clock's tick differs between platforms, so the 100 ns ticks are converted to its
    // own unit before ages are compared.
    const auto lifetime = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<long long, std::ratio<1, 10'000'000>>(kCacheLifetimeTicks));
    const auto now = Clock::now();
    std::error_code ec;
    fs::directory_iterator it(folder, ec), end;
    // The body reuses ec, but increment overwrites it before the condition looks at it. A file
    // that fails is therefore skipped, while a failure of the listing itself ends the loop.
    for (; !ec && it != end; it.increment(ec)) {
        // Only plain files of the cache's own folder with names the cache makes: never links or files of
        // anything else, and nothing outside it.
        if (!it->is_regular_file(ec) || it->is_symlink(ec)) continue;
        if (!isCacheFileName(it->path().filename().string())) continue;
        const auto written = fs::last_write_time(it->path(), ec);
        if (ec) continue;
        if (now - written >= lifetime) {
            DebugLog("Deleting the unused banner cache file " + it->path().string());
            fs::remove(it->path(), ec);
        }
    }
}

void IAS_Manager::DebugLog(const std::string&) {}

// Banner numbers start at 1: number 1 is element 0, while 0 and size + 1 give null. The test for
// less than 1 comes before the cast, so a negative number cannot wrap into a large index.
ImagePtr IAS_Manager::GetAdTexture(int bannerIndex, bool isBackscreen) {
    Log::info(fmt::format("GetAdTexture requested! bannerIndex:{}, isBackscreen:{}", bannerIndex,
                          isBackscreen ? "True" : "False"));
    Log::info(fmt::format("COUNT IS>>>>>>>>>>>>>>{}", Backscreen_BannerTextures.size()));
    const auto& list = isBackscreen ? Backscreen_BannerTextures : Main_BannerTextures;
    if (bannerIndex < 1 || size_t(bannerIndex) > list.size()) return nullptr;
    return list[size_t(bannerIndex) - 1];
}

std::string IAS_Manager::GetAdURL(int bannerIndex, bool isBackscreen) {
    Log::info(fmt::format("BannerIndex>>>>>>>>>>>{}", bannerIndex));
    const auto& list = isBackscreen ? Backscreen_BannerURLs : Main_BannerURLs;
    if (bannerIndex < 1 || size_t(bannerIndex) > list.size()) return "";
    return list[size_t(bannerIndex) - 1];
}

// Does nothing until a fetch has finished, which keeps two main fetches from filling the same
// lists. The parsed catalogue and cached pictures stay, so a refresh chooses again without
// downloading the catalogue.
void IAS_Manager::ResetMainBanners() {
    if (!Main_IASReady) return;
    Main_IASReady = false;
    Main_BannerURLs.clear();
    Main_BannerImageURLs.clear();
    Main_BannerTextures.clear();
    startRoutine(FetchMainBanners({}));
}

void IAS_Manager::ResetBackscreenBanners() {
    if (!Backscreen_IASReady) return;
    Backscreen_IASReady = false;
    Backscreen_BannerURLs.clear();
    Backscreen_BannerImageURLs.clear();
    Backscreen_BannerTextures.clear();
    startRoutine(FetchBackscreenBanners(false));
}

// Holds the request until it is done and ignores the answer.
Routine IAS_Manager::ProcessRequest(std::string URL) {
    WebRequestPtr request = startRequest(URL, 0);
    if (!request) co_return;
    co_await untilDone(request.get());
}
