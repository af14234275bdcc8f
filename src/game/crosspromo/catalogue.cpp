/*
 * Turns a catalogue document into the banners to show. parseCatalogue yields the entries; for the
 * main banners, groupMainEntries decides which are eligible and selectMainBanners then looks them
 * up by index, so both need the same entries in the same order. takeBackscreenEntries appends to
 * the caller's lists instead, and its check for duplicates covers what those lists already hold.
 * Rotation positions and screen notices pass through the caller's callbacks; nothing is remembered
 * here between calls. For image files, splitImageUrl parts the address from its version number,
 * cacheFileName builds a name from the two, and isCacheFileName recognises such names.
 */
#include "game/crosspromo/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "platform/core/json_limits.h"

namespace crosspromo {

namespace {

// The result is a view into the caller's text, which must outlive it. The casts are needed because
// isspace is undefined for negative char values.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Length of the "scheme:" prefix, or 0 when the address has none.
size_t schemeLength(std::string_view address) {
    if (address.empty() || !std::isalpha(static_cast<unsigned char>(address[0]))) return 0;
    for (size_t i = 1; i < address.size(); ++i) {
        const unsigned char c = address[i];
        if (c == ':') return i + 1;
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return 0;
    }
    return 0;
}

// The dot is refused too, so the only dot in a cache name is the one before its extension.
bool safeNameChar(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_';
}

// Lower case with the dot, since cacheFileName lowers an extension before it looks here.
constexpr std::array<std::string_view, 6> kImageExtensions = {".png", ".jpg", ".jpeg",
                                                              ".gif", ".bmp", ".tga"};
constexpr std::string_view kOtherExtension = ".img";
// cacheFileName cuts the base to this length and isCacheFileName refuses a longer one, so both
// must use the same limit.
constexpr size_t kMaxBaseLength = 64;
// A catalogue is a list of flat records; anything deeper is not one.
constexpr int kMaxCatalogueDepth = 16;

}  // namespace

std::optional<std::vector<CatalogueEntry>> parseCatalogue(std::string_view document,
                                                          std::string_view catalogueUrl, std::string& error) {
    // The depth is measured on the raw text, before the parser builds a tree from it.
    if (engine::jsonNestsDeeperThan(document, kMaxCatalogueDepth)) {
        error = fmt::format("the catalogue nests deeper than {} levels", kMaxCatalogueDepth);
        return std::nullopt;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // tested next.
    const nlohmann::json root = nlohmann::json::parse(document, nullptr, false);
    if (root.is_discarded()) {
        error = "the catalogue is not JSON";
        return std::nullopt;
    }
    const auto slots = root.is_object() ? root.find("slots") : root.end();
    if (!root.is_object() || slots == root.end() || !slots->is_array()) {
        error = "the catalogue has no \"slots\" array";
        return std::nullopt;
    }
    std::vector<CatalogueEntry> entries;
    // Slots past the limit are not even checked, so a malformed one there does not fail the
    // document.
    const size_t count = std::min(slots->size(), kMaxCatalogueEntries);
    entries.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        const nlohmann::json& slot = (*slots)[i];
        CatalogueEntry entry;
        // Each member name is paired with the string it fills. One missing or non-text member
        // rejects the whole document, so callers never get a partial list.
        for (auto [member, target] : {std::pair{"slotid", &entry.slotid}, std::pair{"adurl", &entry.adurl},
                                      std::pair{"imgurl", &entry.imgurl}}) {
            const auto it = slot.is_object() ? slot.find(member) : slot.end();
            if (!slot.is_object() || it == slot.end() || !it->is_string()) {
                error = fmt::format("catalogue entry {} has no text \"{}\"", i, member);
                return std::nullopt;
            }
            *target = it->get<std::string>();
        }
        entry.imgurl = resolveAddress(catalogueUrl, entry.imgurl);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Only one digit is read: "1a" gives 1 and "12a" gives 2, while "a" and "xa" give -1.
int screenDigit(std::string_view slotid) {
    if (slotid.size() < 2) return -1;
    const char c = slotid[slotid.size() - 2];
    return c >= '0' && c <= '9' ? c - '0' : -1;
}

bool hasScheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size() || address[scheme.size()] != ':') return false;
    return std::equal(scheme.begin(), scheme.end(), address.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

std::string resolveAddress(std::string_view base, std::string_view reference) {
    if (reference.empty() || schemeLength(reference) > 0) return std::string(reference);
    // The query and fragment go first; a "/" inside them would otherwise be taken for the end of
    // the folder.
    base = base.substr(0, base.find_first_of("?#"));
    const size_t scheme = schemeLength(base);
    if (reference.starts_with("//")) return std::string(base.substr(0, scheme)) + std::string(reference);
    if (reference.starts_with("/")) {
        size_t authorityEnd = scheme;
        if (base.substr(scheme).starts_with("//")) authorityEnd = base.find('/', scheme + 2);
        return std::string(base.substr(0, std::min(authorityEnd, base.size()))) + std::string(reference);
    }
    const size_t slash = base.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view{} : base.substr(0, slash + 1);
    return std::string(folder) + std::string(reference);
}

ImageAddress splitImageUrl(std::string_view imgurl) {
    ImageAddress out;
    const size_t q = imgurl.find('?');
    out.address = std::string(imgurl.substr(0, q));
    if (q == std::string_view::npos) return out;
    std::string_view stamp = imgurl.substr(q + 1);
    // The number ends at a second "?", so "a.png?12?x" still reads as 12.
    stamp = trim(stamp.substr(0, stamp.find('?')));
    bool negative = false;
    if (!stamp.empty() && (stamp[0] == '-' || stamp[0] == '+')) {
        negative = stamp[0] == '-';
        stamp.remove_prefix(1);
    }
    // The sign is already off, so this counts digits. Ten are enough for any int, and they keep
    // the sum below far from overflowing a long long.
    if (stamp.empty() || stamp.size() > 10) return out;
    long long value = 0;
    for (char c : stamp) {
        // One stray character drops the whole number: "12x" leaves the timestamp at 0, not 12.
        if (c < '0' || c > '9') return out;
        value = value * 10 + (c - '0');
    }
    if (negative) value = -value;
    // Ten digits can still exceed an int, as 9999999999 does; the timestamp then stays 0.
    if (value >= INT32_MIN && value <= INT32_MAX) out.timestamp = int(value);
    return out;
}

CacheName cacheFileName(std::string_view imageAddress, int timestamp) {
    const size_t separator = imageAddress.find_last_of("/\\");
    const std::string_view name =
        separator == std::string_view::npos ? imageAddress : imageAddress.substr(separator + 1);
    const size_t dot = name.rfind('.');
    std::string_view rawBase = name;
    std::string extension;
    // A leading dot starts no extension, so ".png" is all base and ends up as "_png" with ".img".
    if (dot != std::string_view::npos && dot > 0) {
        rawBase = name.substr(0, dot);
        for (char c : name.substr(dot)) extension += char(std::tolower(static_cast<unsigned char>(c)));
    }
    if (std::find(kImageExtensions.begin(), kImageExtensions.end(), extension) == kImageExtensions.end())
        extension = kOtherExtension;
    CacheName out;
    for (unsigned char c : rawBase.substr(0, kMaxBaseLength)) out.base += safeNameChar(c) ? char(c) : '_';
    // Happens when the address is empty or ends in a slash, leaving no file name. The base must
    // not be empty, or isCacheFileName would refuse the result.
    if (out.base.empty()) out.base = "banner";
    out.extension = extension;
    out.fileName = fmt::format("{}_{}{}", out.base, timestamp, out.extension);
    return out;
}

bool isCacheFileName(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return false;
    const std::string_view extension = fileName.substr(dot);
    // The comparison is case-sensitive on purpose of the rule above: cacheFileName writes lower
    // case alone, so "a_7.PNG" is not one of its names.
    if (extension != kOtherExtension &&
        std::find(kImageExtensions.begin(), kImageExtensions.end(), extension) == kImageExtensions.end())
        return false;
    std::string_view stem = fileName.substr(0, dot);
    // The last underscore counts, since the base may hold others: "My_Pic_7" splits into "My_Pic"
    // and "7".
    const size_t underscore = stem.rfind('_');
    if (underscore == std::string_view::npos || underscore == 0 || underscore > kMaxBaseLength) return false;
    std::string_view stamp = stem.substr(underscore + 1);
    // Timestamps may be negative, so one minus sign is allowed; a plus is not, as formatting an
    // int never writes it.
    if (stamp.starts_with('-')) stamp.remove_prefix(1);
    if (stamp.empty() || stamp.size() > 10) return false;
    if (!std::all_of(stamp.begin(), stamp.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const std::string_view base = stem.substr(0, underscore);
    return std::all_of(base.begin(), base.end(), [](unsigned char c) { return safeNameChar(c); });
}

std::vector<std::string> splitPackageAnswer(std::string_view answer) {
    std::vector<std::string> out;
    // Trimming must come before the last character is removed, or a trailing line break would be
    // dropped in place of the comma. "a.b, c.d," gives "a.b" and "c.d".
    answer = trim(answer);
    if (answer.empty()) return out;
    answer.remove_suffix(1);  // the "," after the last identifier
    size_t start = 0;
    // After the last piece comma equals the size, so start moves one past it and the loop ends.
    // Equality is still a valid start for substr and gives an empty piece.
    while (start <= answer.size()) {
        const size_t comma = std::min(answer.find(',', start), answer.size());
        // A piece of blanks alone would be contained in every address, so it is no identifier.
        const std::string_view piece = trim(answer.substr(start, comma - start));
        if (!piece.empty()) out.emplace_back(piece);
        start = comma + 1;
    }
    return out;
}

bool isInstalled(std::string_view adurl, const std::vector<std::string>& installedApps) {
    return std::any_of(installedApps.begin(), installedApps.end(), [&](const std::string& id) {
        // The empty identifier is ruled out because find would report it in every address.
        return !id.empty() && adurl.find(id) != std::string_view::npos;
    });
}

// The caller must look at problem before using the rest: both early returns leave the grouping
// half filled.
MainGrouping groupMainEntries(const std::vector<CatalogueEntry>& entries, std::string_view bundleId,
                              const std::vector<std::string>& installedApps,
                              const std::vector<bool>& skipInstalledCheck) {
    MainGrouping g;
    g.screenOf.resize(entries.size());
    g.eligible.resize(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const CatalogueEntry& e = entries[i];
        const int screen = screenDigit(e.slotid);
        if (screen < 1) {
            g.problem = fmt::format("catalogue slot \"{}\" names no screen 1-9", e.slotid);
            return g;
        }
        // The group is opened before eligibility is known, so a screen whose entries all drop out
        // still holds its place and is reported in emptyScreens.
        if (g.groups.empty() || g.groups.back().ScreenID != screen) g.groups.push_back({screen, {}});
        const size_t index = size_t(screen - 1);
        const bool skip = index < skipInstalledCheck.size() && skipInstalledCheck[index];
        // An empty bundle id would be found in every address and rule out every entry.
        const bool ownGame = !bundleId.empty() && e.adurl.find(bundleId) != std::string::npos;
        g.screenOf[i] = screen;
        // The skip flag lifts the installed check alone; the game's own entry stays out
        // regardless.
        g.eligible[i] = !ownGame && (skip || !isInstalled(e.adurl, installedApps));
        if (g.eligible[i]) g.groups.back().SlotIDs.push_back(e.slotid.substr(e.slotid.size() - 1));
    }
    // A screen split into two blocks has made two groups by now. Entries for screens 1, 1, 2, 1
    // give groups 1, 2, 1, and place 3 holding screen 1 is refused. Passing this check is what
    // lets selectMainBanners use screen - 1 as a group index.
    for (size_t k = 0; k < g.groups.size(); ++k) {
        if (g.groups[k].ScreenID != int(k + 1)) {
            g.problem = fmt::format(
                "catalogue screens must run 1, 2, 3, ... each in one block; place {} holds screen {}", k + 1,
                g.groups[k].ScreenID);
            return g;
        }
        if (g.groups[k].SlotIDs.empty()) g.emptyScreens.push_back(g.groups[k].ScreenID);
    }
    return g;
}

// Needs a grouping whose problem is empty. A screen without eligible entries adds nothing, so the
// result can be shorter than the list of groups.
std::vector<size_t> selectMainBanners(const std::vector<CatalogueEntry>& entries,
                                      const MainGrouping& grouping, const std::array<bool, 5>& keepRotation,
                                      const RotationStore& rotation) {
    const size_t screens = grouping.groups.size();
    std::vector<size_t> chosen;
    std::vector<int> seen(screens, 0);
    std::vector<long long> target(screens, 0);
    for (size_t i = 0; i < entries.size(); ++i) {
        if (!grouping.eligible[i]) continue;
        const int screen = grouping.screenOf[i];
        const size_t k = size_t(screen - 1);
        // The target is fixed at the screen's first eligible entry, so the store is read once per
        // screen. With three eligible entries, a stored 1 picks the third (position 2), and a
        // stored 2 gives 3, which is out of range and starts over at 0.
        if (seen[k] == 0) {
            // Widened before adding, so a stored INT_MAX cannot overflow.
            const long long next = static_cast<long long>(rotation.read(screen)) + 1;
            const long long count = static_cast<long long>(grouping.groups[k].SlotIDs.size());
            // A stored position outside the screen's entries (another catalogue, a damaged store) starts
            // over.
            target[k] = next >= 0 && next < count ? next : 0;
            // The screen test must stand first: keepRotation has five elements, while screens go
            // up to 9.
            if (screen <= 5 && keepRotation[k]) rotation.write(screen, int(target[k]));
        }
        if (seen[k] == target[k]) chosen.push_back(i);
        ++seen[k];
    }
    return chosen;
}

std::string equalsValue(std::string_view url) {
    const size_t first = url.find('=');
    if (first == std::string_view::npos) return {};
    const size_t second = url.find('=', first + 1);
    return std::string(url.substr(first + 1, second == std::string_view::npos ? second : second - first - 1));
}

std::string takeBackscreenEntries(const std::vector<CatalogueEntry>& entries,
                                  const std::vector<std::string>& installedApps, bool skipInstalledCheck,
                                  std::vector<std::string>& bannerUrls, std::vector<std::string>& imageUrls,
                                  const std::function<void(int screen)>& onEntry) {
    // The "=" values of the games taken, each worked out once. An empty one would be found in every
    // address; it names no game.
    std::vector<std::string> takenValues;
    for (const std::string& url : bannerUrls)
        if (std::string value = equalsValue(url); !value.empty()) takenValues.push_back(std::move(value));
    for (const CatalogueEntry& e : entries) {
        const int screen = screenDigit(e.slotid);
        // Screen 0 is accepted here, unlike in groupMainEntries. Entries appended before the bad
        // one stay in the caller's lists.
        if (screen < 0) return fmt::format("catalogue slot \"{}\" names no screen", e.slotid);
        // Comes before the checks below, so the caller also hears of entries that are not taken.
        onEntry(screen);
        // The loop goes on when the lists are full, so the remaining entries are still reported
        // and their slot ids checked.
        if (bannerUrls.size() >= kMaxBackscreenGames) continue;
        if (!skipInstalledCheck && isInstalled(e.adurl, installedApps)) continue;
        const bool taken = std::any_of(takenValues.begin(), takenValues.end(), [&](const std::string& value) {
            return e.adurl.find(value) != std::string::npos;
        });
        if (taken) continue;
        // Both lists grow together, so an address and its image share an index.
        bannerUrls.push_back(e.adurl);
        imageUrls.push_back(e.imgurl);
        // Recorded at once, so a later entry for the same game in this catalogue is left out too.
        if (std::string value = equalsValue(e.adurl); !value.empty()) takenValues.push_back(std::move(value));
    }
    return {};
}

}  // namespace crosspromo
