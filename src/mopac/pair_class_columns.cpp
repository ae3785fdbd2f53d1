#include "mopac/pair_class_columns.h"

#include <cstddef>

#include "common/descriptor_cells.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// Class k (in the order of PairTermClass) writes its minimum to column
// 109 + 2k, its maximum to 110 + 2k and its mean to 262 + k.
constexpr long kFirstExtremeColumn = 109;
constexpr long kFirstMeanColumn = 262;

}  // namespace

void WritePairClassColumns(Run& run) {
    const PairClassValues& classes = run.Molecule.PairClasses;
    for (std::size_t k = 0; k < kPairTermClasses; ++k) {
        const long minColumn = kFirstExtremeColumn + 2 * static_cast<long>(k);
        const long maxColumn = minColumn + 1;
        const long meanColumn = kFirstMeanColumn + static_cast<long>(k);
        const long count = classes.PairClassCount[k];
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
        SetDescriptor(run, meanColumn, classes.PairClassSum[k] / static_cast<double>(count));
        SetDescriptor(run, maxColumn, classes.PairClassMax[k]);
    }
}

}  // namespace talmiro
