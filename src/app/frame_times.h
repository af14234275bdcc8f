#pragma once
// Frame times of a run of any length in a fixed amount of memory: a histogram of logarithmic buckets
// (each 1% wide, from 1 microsecond to 100 seconds) plus the exact worst frame. One per thing measured;
// a phase of the frame can keep its own.
#include <array>
#include <cstddef>
#include <cstdint>

class FrameTimes {
public:
    void add(double seconds);
    uint64_t count() const { return count_; }
    // The fraction-th frame time by nearest rank (0.5 the median, 1 the worst), in milliseconds: within
    // 1% of the exact figure, the worst exact; 0 before any frame.
    double milliseconds(double fraction) const;
    double worstMilliseconds() const { return worstSeconds_ * 1000; }

private:
    static constexpr double kSmallest = 1e-6;  // seconds
    static constexpr double kRatio = 1.01;
    static constexpr size_t kBuckets = 1852;  // up to 100 s
    static size_t bucketOf(double seconds);
    static double bucketMiddle(size_t bucket);

    std::array<uint64_t, kBuckets> buckets_{};
    uint64_t count_ = 0;
    double bestSeconds_ = 0;
    double worstSeconds_ = 0;
};
