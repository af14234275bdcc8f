#pragma once
// The catalogue rules of the cross-promotion banners, free of the engine so they can be tested and
// fuzzed on their own: reading the document, grouping and picking the main banners, taking the
// backscreen banners, image addresses and cache file names, and the installed-apps answer.
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/crosspromo/IAS_Grouping.h"

namespace crosspromo {

struct CatalogueEntry {
    std::string slotid;
    std::string adurl;
    std::string imgurl;
};

// A catalogue names a few dozen games; a document of more is cut to its first kMaxCatalogueEntries
// slots, and the backscreen takes at most kMaxBackscreenGames of them, so the checks over the entries
// stay short whatever a server sends.
constexpr size_t kMaxCatalogueEntries = 1000;
constexpr size_t kMaxBackscreenGames = 100;

// Reads the "slots" of a catalogue (the first kMaxCatalogueEntries). Relative "imgurl" values are
// resolved against the catalogue's own address, so a bundled catalogue can name its images next to it.
// On failure, nullopt and `error`.
std::optional<std::vector<CatalogueEntry>> parseCatalogue(std::string_view document,
                                                          std::string_view catalogueUrl, std::string& error);

// The decimal digit before the last character of a slot id, or -1.
int screenDigit(std::string_view slotid);

// "reference" resolved against the address of the document that names it; absolute ones unchanged.
std::string resolveAddress(std::string_view base, std::string_view reference);
bool hasScheme(std::string_view address, std::string_view scheme);

struct ImageAddress {
    std::string address;  // "imgurl" up to its first "?"
    int timestamp = 0;    // the decimal number after it, 0 when absent or not a number
};
ImageAddress splitImageUrl(std::string_view imgurl);

// The cache file of an image version: base "_" timestamp extension. The base keeps only letters,
// digits, "-" and "_" of the address's file name, so it can never leave the data folder or name
// another file there; extensions other than the usual image ones become ".img".
struct CacheName {
    std::string base;
    std::string extension;
    std::string fileName;
};
CacheName cacheFileName(std::string_view imageAddress, int timestamp);
// True only for names that cacheFileName can produce: the clean-up deletes nothing else.
bool isCacheFileName(std::string_view fileName);

// One answer of the installed-apps query: identifiers each followed by ",", blanks tolerated.
std::vector<std::string> splitPackageAnswer(std::string_view answer);
// The entry advertises an installed game: its address contains one of the identifiers.
bool isInstalled(std::string_view adurl, const std::vector<std::string>& installedApps);

struct MainGrouping {
    std::string problem;  // non-empty: the catalogue cannot give a main set
    std::vector<IAS_Grouping> groups;
    std::vector<int> screenOf;      // per entry
    std::vector<bool> eligible;     // per entry
    std::vector<int> emptyScreens;  // screens without any eligible entry
};

// The grouping pass over the entries (already reversed): a screen whose skip flag is true counts its
// installed games as eligible. The screens must run 1, 2, 3, ... with each screen's entries together.
MainGrouping groupMainEntries(const std::vector<CatalogueEntry>& entries, std::string_view bundleId,
                              const std::vector<std::string>& installedApps,
                              const std::vector<bool>& skipInstalledCheck);

// Where each screen's rotation position is kept between fetches.
struct RotationStore {
    std::function<int(int screen)> read;
    std::function<void(int screen, int position)> write;
};

// The selection pass: moves each screen's rotation on by one, stores it for screens 1-5 whose flag is
// set, and returns the chosen entry of each screen in screen order.
std::vector<size_t> selectMainBanners(const std::vector<CatalogueEntry>& entries,
                                      const MainGrouping& grouping, const std::array<bool, 5>& keepRotation,
                                      const RotationStore& rotation);

// The "=" value of a store address: the text between its first and second "=".
std::string equalsValue(std::string_view url);

// The backscreen pass: appends the entries to take (at most kMaxBackscreenGames), leaving out
// installed games (unless skipped) and games already taken. `onEntry` hears each entry's screen
// number. Returns a problem text or "".
std::string takeBackscreenEntries(const std::vector<CatalogueEntry>& entries,
                                  const std::vector<std::string>& installedApps, bool skipInstalledCheck,
                                  std::vector<std::string>& bannerUrls, std::vector<std::string>& imageUrls,
                                  const std::function<void(int screen)>& onEntry);

}  // namespace crosspromo
