/*
 * Counts frame times in logarithmic buckets and reads percentiles back from those counts, with the
 * shortest and longest times kept exactly beside them.
 */
#include "app/frame_times.h"

#include <algorithm>
#include <cmath>

size_t FrameTimes::bucketOf(double seconds) {
    // Zero must not reach the logarithm; the negated test catches NaN too.
    if (!(seconds > kSmallest)) return 0;
    const double index = std::log(seconds / kSmallest) / std::log(kRatio);
    return std::min(static_cast<size_t>(index), kBuckets - 1);
}

double FrameTimes::bucketMiddle(size_t bucket) {
    return kSmallest * std::pow(kRatio, static_cast<double>(bucket) + 0.5);
}

void FrameTimes::add(double seconds) {
    seconds = std::max(seconds, 0.0);
    ++buckets_[bucketOf(seconds)];
    bestSeconds_ = count_ == 0 ? seconds : std::min(bestSeconds_, seconds);
    worstSeconds_ = std::max(worstSeconds_, seconds);
    ++count_;
}

double FrameTimes::milliseconds(double fraction) const {
    if (count_ == 0) return 0;
    // Ranks start at 1: 0.5 of 5 frames gives ceil(2.5) = 3, the third shortest.
    const auto rank = std::clamp<uint64_t>(
        static_cast<uint64_t>(std::ceil(fraction * static_cast<double>(count_))), 1, count_);
    if (rank == count_) return worstMilliseconds();
    uint64_t seen = 0;
    for (size_t b = 0; b < kBuckets; ++b) {
        seen += buckets_[b];
        // A bucket's middle can lie outside the measured times, hence the clamp.
        if (seen >= rank) return std::clamp(bucketMiddle(b), bestSeconds_, worstSeconds_) * 1000;
    }
    return worstMilliseconds();
}
