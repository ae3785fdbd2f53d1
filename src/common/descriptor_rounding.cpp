#include "common/descriptor_rounding.h"

#include <cmath>
#include <string>

#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

void CorrelationBanner(Run& run) {
    ProgressSurface& window = *run.Progress;
    window.Clear();
    for (int i = 0; i < 10; ++i) window.PrintLine("");
    window.PrintLine("            THE COMPUTATION OF DESCRIPTORS / " +
                     run.TableTokens(0, 1).Text() + " CORRELATIONS ...");
    // The screening itself never hands over; without this the banner would
    // first appear with the next step's output.
    run.DoEvents();
}

void ScreenDescriptors(Run& run) {
    CorrelationBanner(run);
    const long lastRow = run.CalibrationCount + run.PredictionCount;
    for (long j = 1; j <= kLastGridColumn; ++j) {
        for (long i = 1; i <= lastRow; ++i) {
            Cell& cell = run.DescriptorTable(i, j);
            const double value = cell.Number();
            double rounded = Round4(value);
            // A value beyond about 1e304 has no decimals left to round, and
            // its product would not be finite.
            if (!std::isfinite(rounded)) rounded = value;
            cell = ZeroReplacement(rounded);
        }
    }
}

}  // namespace talmiro
