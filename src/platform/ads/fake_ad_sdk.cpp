/*
 * Records what the game asks for and answers through finishLoad and finishShow, with due_ carrying
 * loads that are not held from startLoad to the next tick.
 */
#include "platform/ads/fake_ad_sdk.h"

namespace engine {

std::vector<FakeAdSdk::Load> FakeAdSdk::loadsOf(AdFormat format) const {
    std::vector<Load> out;
    for (const Load& l : loads)
        if (l.ad->format() == format) out.push_back(l);
    return out;
}

void FakeAdSdk::dismiss(bool earned) {
    if (Ad* ad = showing()) finishShow(*ad, earned);
}

void FakeAdSdk::startLoad(Ad& ad) {
    loads.push_back(Load{ad.shared_from_this(), *ad.request()});
    if (!holdLoads) due_.push_back(ad.shared_from_this());
}

void FakeAdSdk::tick() {
    // Moved out first, so a load started during finishLoad waits for the next tick.
    auto due = std::move(due_);
    due_.clear();
    for (auto& ad : due) {
        if (noFill.count(ad->format()))
            finishLoad(*ad, AdError{AdError::NoFill, "No fill."});
        else
            finishLoad(*ad, std::nullopt);
    }
}

}  // namespace engine
