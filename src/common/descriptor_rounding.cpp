#include "common/descriptor_rounding.h"

#include <cmath>
#include <string>

#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// About a millisecond of rounding between two hand-overs to the window,
// whatever the number of molecules.
constexpr long kCellsPerHandOver = 1L << 16;

}  // namespace

void CorrelationBanner(Run& run) {
    ProgressSurface& window = *run.Progress;
    window.Clear();
    for (int i = 0; i < 10; ++i) window.PrintLine("");
    window.PrintLine("            THE COMPUTATION OF DESCRIPTORS / " +
                     run.TableTokens(0, 1).Text() + " CORRELATIONS ...");
    // Without this the banner would first appear with the next step's
    // output; a counted hand-over would reach the window only when the
    // count stands at a multiple of the interval.
    run.HandOverToWindow();
}

void ScreenDescriptors(Run& run) {
    CorrelationBanner(run);
    const long lastRow = run.CalibrationCount + run.PredictionCount;
    // Without the 3-D stage the grid columns hold nothing, and nothing reads
    // them after this: 625 of the 1099 columns.
    const long lastColumn = run.Run3DStage ? kLastGridColumn : kLastUnusedColumn;
    long sinceHandOver = 0;
    for (long j = 1; j <= lastColumn; ++j) {
        for (long i = 1; i <= lastRow; ++i) {
            Cell& cell = run.DescriptorTable.cells_(i, j);
            const double value = cell.Number();
            double rounded = Round4(value);
            // A value beyond about 1e304 has no decimals left to round, and
            // its product would not be finite.
            if (!std::isfinite(rounded)) rounded = value;
            cell = ZeroReplacement(rounded);
        }
        sinceHandOver += lastRow;
        if (sinceHandOver >= kCellsPerHandOver) {
            run.HandOverToWindow();
            sinceHandOver = 0;
        }
    }
}

}  // namespace talmiro
