/*
 * Turns each pair-term class's accumulators in run.Molecule.PairClasses (count, sum, minimum,
 * maximum) into that class's minimum, maximum and mean descriptor columns, class by class, in the
 * order of kPairClassColumns.
 */
#include "mopac/pair_class_columns.h"

#include <array>
#include <cstddef>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// The minimum, maximum and mean column of each class, in the order of
// PairTermClass.
struct PairClassColumns {
    long min, max, mean;
};
// Row k must belong to the same class as index k of the PairClassCount, Min, Max and Sum
// accumulators, so a class added elsewhere needs its row here at the same position.
constexpr std::array<PairClassColumns, kPairTermClasses> kPairClassColumns = {{
    {kChPairTermMinColumn, kChPairTermMaxColumn, kChPairTermMeanColumn},
    {kOhPairTermMinColumn, kOhPairTermMaxColumn, kOhPairTermMeanColumn},
    {kNhPairTermMinColumn, kNhPairTermMaxColumn, kNhPairTermMeanColumn},
    {kShPairTermMinColumn, kShPairTermMaxColumn, kShPairTermMeanColumn},
    {kCfPairTermMinColumn, kCfPairTermMaxColumn, kCfPairTermMeanColumn},
    {kCclPairTermMinColumn, kCclPairTermMaxColumn, kCclPairTermMeanColumn},
    {kCbrPairTermMinColumn, kCbrPairTermMaxColumn, kCbrPairTermMeanColumn},
    {kCiPairTermMinColumn, kCiPairTermMaxColumn, kCiPairTermMeanColumn},
}};

}  // namespace

void WritePairClassColumns(Run& run) {
    const PairClassValues& classes = run.Molecule.PairClasses;
    for (std::size_t k = 0; k < kPairTermClasses; ++k) {
        const long minColumn = kPairClassColumns[k].min;
        const long maxColumn = kPairClassColumns[k].max;
        const long meanColumn = kPairClassColumns[k].mean;
        const long count = classes.PairClassCount[k];
        // Guards the division below: a count of 0 would make the mean 0/0.
        if (count <= 0) {
            // A class without terms: 0 for both extremes, no mean.
            SetDescriptor(run, minColumn, 0.0);
            SetDescriptor(run, maxColumn, 0.0);
            ClearDescriptor(run, meanColumn);
            continue;
        }
        // The C-I minimum is held in single precision.
        if (k == kTermCI)
            SetSingleDescriptor(run, minColumn, classes.PairClassMin[k]);
        else
            SetDescriptor(run, minColumn, classes.PairClassMin[k]);
        // The mean is the sum over the count, for example a sum of 3.0 over 4 terms gives 0.75.
        SetDescriptor(run, meanColumn, classes.PairClassSum[k] / static_cast<double>(count));
        SetDescriptor(run, maxColumn, classes.PairClassMax[k]);
    }
}

}  // namespace talmiro
