#pragma once
// The cross-promotion manager: downloads the banner catalogue, leaves out this game and installed
// games, picks the main banners (one per screen, rotating from fetch to fetch) and the backscreen
// banners (drawn at random), and fetches their images through a file cache in the persistent data
// folder that keeps each image version across runs.
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/crosspromo/catalogue.h"
#include "game/hub/GameId.h"
#include "platform/core/component.h"
#include "platform/core/image.h"
#include "platform/core/reflection.h"

class IAS_Manager : public engine::Component {
public:
    static inline engine::Ref<IAS_Manager> Instance;  // the live one; none once it has left the scene

    // The catalogue server this build talks to when the scene names none.
    static constexpr const char* kDefaultCatalogueUrl = "http://127.0.0.1:8642/ad/1.json";

    // Scene values.
    std::string BundleID = kGameId;  // this game: never one of its own main banners
    // Catalogue addresses. One without a scheme names a file of the bundled assets ("promo/1.json").
    std::string IAS_AdURL = kDefaultCatalogueUrl;
    std::string IAS_AdURL_Backscreen = kDefaultCatalogueUrl;
    std::vector<int> includedScreenIDs;  // main banners whose image is fetched; empty: all
    bool isAd1 = false, isAd2 = false, isAd3 = false, isAd4 = false,
         isAd5 = false;  // keep screen n's rotation
    int Backscreen_AdLimit = 3;
    bool UseCaching = true;  // read image versions already on disk from there

    // State of this run.
    std::map<std::string, int> CachedURLs;
    std::map<std::string, engine::ImagePtr> CachedTextures;
    std::optional<std::vector<crosspromo::CatalogueEntry>> MainRootNode, BackscreenRootNode;
    std::vector<std::string> Main_BannerURLs, Main_BannerImageURLs;
    std::vector<engine::ImagePtr> Main_BannerTextures;
    std::vector<std::string> Backscreen_BannerURLs, Backscreen_BannerImageURLs;
    std::vector<engine::ImagePtr> Backscreen_BannerTextures;
    bool Main_IASReady = false, Backscreen_IASReady = false;
    float MainLastUpdated = 0, BackscreenLastUpdated = 0;
    std::vector<std::string> InstalledApps;
    bool CacheCleanedThisSession = false;

    static void describe(engine::TypeInfo<IAS_Manager>& t);

    // The address given on the command line (--promo-url); it replaces both scene addresses. Empty: none.
    static void setCatalogueAddressOverride(std::string url);

    void awake() override;
    void start() override;
    void update() override;  // the key G refreshes the main banners (a debug aid)

    engine::ImagePtr GetAdTexture(int bannerIndex, bool isBackscreen);
    std::string GetAdURL(int bannerIndex, bool isBackscreen);
    void ResetMainBanners();
    void ResetBackscreenBanners();
    // An empty list stands for "none": the first run.
    engine::Routine FetchMainBanners(std::vector<bool> SkipInstalledCheck);
    engine::Routine FetchBackscreenBanners(bool SkipInstalledCheck);
    void UpdateInstalledPackages();
    bool NeedToDownload(const std::string& URL, int TimeStamp);
    void SetCachedTexture(const std::string& URL, int TimeStamp, engine::ImagePtr DLTexture);
    void OnIASComplete();
    void CleanOldCacheData();
    void DebugLog(const std::string& Message);
    engine::Routine ProcessRequest(std::string URL);

    // All banner pictures of a run together: a catalogue of huge images cannot fill the phone's memory.
    static constexpr size_t kBannerMemoryBudget = size_t{48} << 20;  // bytes of decoded RGBA

    // The banner cache's own folder in the persistent data folder: the clean-up looks nowhere else.
    static constexpr const char* kCacheFolderName = "banner-cache";
    // How old an unused cache file may get before the clean-up deletes it.
    static constexpr long long kCacheLifetimeTicks = 25'920'000'000'000LL;  // 30 days in 100 ns ticks

private:
    engine::Routine fetchImage(std::string imgurl, bool backscreen, bool allowLocalImages,
                               std::shared_ptr<engine::ImagePtr> result);
    std::string catalogueAddress(const std::string& sceneValue) const;
    // The cache folder, made when missing; empty when there is none or it is a link.
    static std::filesystem::path cacheFolder();

    // Image versions being fetched right now, so a second fetch of the same version waits for the first.
    std::set<std::string> inFlight_;
    bool budgetHeld_ = false;  // a picture is being fetched against the memory budget
    std::string mainAddress_, backscreenAddress_;
};
