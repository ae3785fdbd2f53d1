#pragma once

#include <array>
#include <span>

namespace talmiro {

struct Run;

// Charge sums, means and extremes of the exposed atoms and the likeness of
// their charge histogram to those of water and of an octanol (columns 449 to
// 460, 468, 440 to 442 and 215).  Step 4 of ComputeShapeChargeDescriptors.
void ComputeChargeSimilarityDescriptors(Run& run);

// The ten bins of the charge range lo..hi, each (hi - lo)/10 wide.
inline constexpr int kChargeBins = 10;
struct ChargeRange {
    double lo = 2.0;
    double hi = -2.0;
    double Width() const { return (hi - lo) / kChargeBins; }
};

// The bin 1..10 of a charge: the first whose ends enclose it, so a charge on
// the boundary of two bins goes into the lower one.  A charge within the
// range that rounding keeps out of every bin (the top end, where ten widths
// may fall short of hi - lo) goes into bin 10; one outside the range into
// none (0).
int ChargeBinOf(double charge, const ChargeRange& range);

// A histogram of charge lists and its natural-log Shannon entropy over the
// total count given (which need not be the number of charges binned).
struct ChargeHistogram {
    std::array<long, kChargeBins + 1> Bins{};  // entry 0 unused

    void Add(std::span<const double> charges, const ChargeRange& range);
    double Entropy(double total) const;
    int FilledBins() const;
};

}  // namespace talmiro
