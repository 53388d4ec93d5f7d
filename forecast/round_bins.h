#pragma once

#include <cstddef>
#include <vector>

namespace kampf {

// A run of rounds in the distribution of "the fight ends in round n", counted from 1.
struct RoundBin {
    std::size_t first = 1;  // the bin's first round
    std::size_t last = 1;   // its last round, inclusive; ignored for the open last bin
    bool openEnded = false; // every round from `first` on

    friend bool operator==(const RoundBin&, const RoundBin&) = default;
};

// The share of the fights that end within `bin`, where round n's share is shares[n - 1] and
// `rest` lies beyond the list.
double binShare(const std::vector<double>& shares, double rest, const RoundBin& bin);

// Up to `maxBins` bins of equal width over the rounds that make up 99.9 % of the fights, and
// one open bin for the rest if anything is left. Both the command-line histogram and the
// window's chart show these bins.
std::vector<RoundBin> roundBins(const std::vector<double>& shares, double rest,
                                std::size_t maxBins);

} // namespace kampf
