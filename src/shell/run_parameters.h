#pragma once

#include <array>
#include <string>

namespace talmiro {

struct Run;

// Derives MaxSignificantFragments, MinRSquared, ProbeSearchThreshold, the
// probe range defaults and OverlappedAtomCount from CalibrationCount.
void SetRunParameters(Run& run);

// What the options window holds when its OK is clicked.
struct OptionsInput {
    // Check1..Check5: whole-molecule parabolics, whole-molecule sums and
    // products, 3-D descriptors, 3-D sums and products, 3-D parabolics.
    std::array<bool, 5> checks{};
    std::string lowerText;  // Text6
    std::string upperText;  // Text7
};

// Stores the five option flags and the probe atom distance range.
void StoreOptions(Run& run, const OptionsInput& input);

}  // namespace talmiro
