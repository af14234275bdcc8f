#pragma once
// A scriptable ad network for tests. Loads complete at the start of the next frame (filled, or
// failed for the formats in noFill) unless holdLoads is set, when they wait for completeLoad. A shown
// full-screen ad stays up until dismiss. Everything the game asked for is recorded.
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/ads/ad_sdk.h"

namespace engine {

class FakeAdSdk final : public AdSdk {
public:
    // What the script sets.
    std::set<AdFormat> noFill;
    bool holdLoads = false;

    // What the test reads back: every load with its ad (kept alive here), every full-screen show.
    struct Load {
        std::shared_ptr<Ad> ad;
        AdRequest request;
    };
    std::vector<Load> loads;
    std::vector<std::shared_ptr<Ad>> shows;

    // Loads of that format, oldest first.
    std::vector<Load> loadsOf(AdFormat format) const;
    // Answers a held load (or one not yet completed).
    void completeLoad(Ad& ad, const std::optional<AdError>& error = std::nullopt) { finishLoad(ad, error); }
    // Takes the full-screen ad down; earned: it was watched to the end.
    void dismiss(bool earned);

private:
    void startLoad(Ad& ad) override;
    void startShow(Ad& ad) override { shows.push_back(ad.shared_from_this()); }
    void tick() override;

    std::vector<std::shared_ptr<Ad>> due_;
};

}  // namespace engine
