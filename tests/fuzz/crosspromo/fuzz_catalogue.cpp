// Feeds arbitrary documents through the catalogue rules: reading, the main grouping and selection with
// stored rotation, the backscreen pass, image addresses and cache names. Crashes, hangs and broken
// invariants (a cache name that could leave the data folder, a main banner per screen) are findings.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "game/crosspromo/catalogue.h"

using namespace crosspromo;

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);

    // The same bytes also serve as an installed-apps answer, so both parsers see hostile text.
    const std::vector<std::string> installed = splitPackageAnswer(input.substr(0, 64));
    for (const std::string& id : installed) check(!id.empty());

    std::string error;
    auto entries = parseCatalogue(input, "http://127.0.0.1/ad/1.json", error);
    if (!entries) {
        check(!error.empty());
        return 0;
    }
    for (const CatalogueEntry& e : *entries) {
        const ImageAddress image = splitImageUrl(e.imgurl);
        const CacheName name = cacheFileName(image.address, image.timestamp);
        check(isCacheFileName(name.fileName));
        check(name.fileName.find('/') == std::string::npos && name.fileName.find('\\') == std::string::npos);
        check(name.fileName.find("..") == std::string::npos);
    }

    std::vector<CatalogueEntry> reversed(entries->rbegin(), entries->rend());
    std::map<int, int> stored;
    const RotationStore rotation{[&](int screen) { return stored[screen]; },
                                 [&](int screen, int position) { stored[screen] = position; }};
    std::vector<bool> skip;
    for (int pass = 0; pass < 2; ++pass) {
        const MainGrouping grouping = groupMainEntries(reversed, "com.Quillmoor.Pellworth", installed, skip);
        if (!grouping.problem.empty()) break;
        if (!grouping.emptyScreens.empty()) {
            for (const IAS_Grouping& g : grouping.groups) skip.push_back(g.SlotIDs.empty());
            continue;
        }
        const auto chosen = selectMainBanners(reversed, grouping, {true, true, false, true, true}, rotation);
        check(chosen.size() == grouping.groups.size());
        for (size_t n = 0; n < chosen.size(); ++n) check(grouping.screenOf[chosen[n]] == int(n + 1));
        break;
    }

    std::vector<std::string> urls, images;
    takeBackscreenEntries(*entries, installed, false, urls, images,
                          [](int screen) { check(screen >= 0 && screen <= 9); });
    check(urls.size() == images.size() && urls.size() <= entries->size());
    return 0;
}
