/*
 * Groups the chances that a fight ends in round n into equal-width bins for display. roundBins
 * derives the width from the rounds that carry nearly all of the chance, then uses binShare to
 * decide whether a final open bin is needed.
 */
#include "forecast/round_bins.h"

#include <algorithm>

namespace kampf {

namespace {
constexpr double kShownShare = 0.999;
}

double binShare(const std::vector<double>& shares, double rest, const RoundBin& bin) {
    double sum = 0.0;
    // The last closed bin can reach past the list, so its end is clamped before shares is indexed.
    const std::size_t end = bin.openEnded ? shares.size() : std::min(bin.last, shares.size());
    for (std::size_t n = bin.first; n <= end; ++n)
        sum += shares[n - 1];
    return bin.openEnded ? sum + rest : sum;
}

std::vector<RoundBin> roundBins(const std::vector<double>& shares, double rest,
                                std::size_t maxBins) {
    std::size_t shown = 0; // the rounds up to the last with any share, or up to 99.9 %
    double cumulative = 0.0;
    for (std::size_t n = 0; n < shares.size() && cumulative < kShownShare; ++n) {
        cumulative += shares[n];
        if (shares[n] > 0.0)
            shown = n + 1;
    }
    if (shown == 0) // everything lies beyond the list
        return {RoundBin{shares.size() + 1, shares.size() + 1, true}};
    // Rounded up so that maxBins, which must be at least 1, is enough: 45 rounds in 20 bins give
    // 64 / 20 = 3 rounds each, so 15 bins.
    const std::size_t width = std::max<std::size_t>(1, (shown + maxBins - 1) / maxBins);
    std::vector<RoundBin> bins;
    for (std::size_t first = 1; first <= shown; first += width)
        bins.push_back({first, first + width - 1, false});
    const std::size_t next = bins.back().last + 1;
    const RoundBin open{next, next, true};
    if (binShare(shares, rest, open) > 0.0)
        bins.push_back(open);
    return bins;
}

} // namespace kampf
