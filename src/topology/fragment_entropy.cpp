#include "topology/fragment_entropy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

constexpr long kFragmentTypes = 500;
// kCommonFragmentTypeEntropyColumn counts only the types above this share
// of the molecule.
constexpr double kLargeTypeShare = 0.01;

}  // namespace

void ComputeFragmentEntropy(Run& run) {
    const double molarMass = run.Molecule.Composition.MolarMass;
    // Without a mass there is no share to take: both columns stay Empty.
    if (!(molarMass > 0.0)) {
        ClearDescriptor(run, kCommonFragmentTypeEntropyColumn);
        ClearDescriptor(run, kFragmentTypeEntropyColumn);
        return;
    }

    // The molecule's percents, held in single precision; a cell outside the
    // table reads as empty.
    std::array<float, kFragmentTypes + 1> percent{};
    const Table2<Cell>& percents = run.FragmentPercents;
    if (run.MoleculeIndex >= 0 && run.MoleculeIndex <= percents.LastRow()) {
        const long last = std::min(kFragmentTypes, percents.LastColumn());
        for (long k = 1; k <= last; ++k)
            percent[static_cast<std::size_t>(k)] =
                static_cast<float>(percents(run.MoleculeIndex, k).Number());
    }
    // The percent of a type that makes up the whole molecule.
    const double whole = 100.0 + 1.0 / molarMass;

    // The molecule's shares, summed in ascending order: a type's column
    // depends on the molecules registered before it, and summing in column
    // order would let that order move the last bits of the entropy.
    std::vector<double> shares;
    for (long k = 1; k <= kFragmentTypes; ++k) {
        const float w = percent[static_cast<std::size_t>(k)];
        if (w > 0.0f) shares.push_back(static_cast<double>(w) / whole);
    }
    std::sort(shares.begin(), shares.end());

    double s = 0.0;
    for (double p : shares)
        if (p > kLargeTypeShare) s += p * std::log(p);
    const double largeTypeEntropy = -s;
    SetDescriptor(run, kCommonFragmentTypeEntropyColumn, largeTypeEntropy);

    // The calibration molecules' lowest value, kept to four decimals and
    // never 0.
    if (run.MoleculeIndex <= run.CalibrationCount) {
        if (largeTypeEntropy < static_cast<double>(run.MinFragmentEntropy))
            run.MinFragmentEntropy = static_cast<float>(Round4HalfUp(largeTypeEntropy));
        if (run.MinFragmentEntropy == 0.0f)
            run.MinFragmentEntropy = static_cast<float>(ZeroReplacement(0.0));
    }

    s = 0.0;
    for (double p : shares) s += p * std::log(p);
    SetDescriptor(run, kFragmentTypeEntropyColumn, -s);
}

}  // namespace talmiro
