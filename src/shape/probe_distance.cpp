#include "shape/probe_distance.h"

#include <cmath>
#include <string>

#include "common/correlation.h"
#include "common/number_rules.h"
#include "common/progress_surface.h"
#include "common/run_state.h"
#include "shape/grid_passes.h"

namespace talmiro {

namespace {

// The search's step: 0.1999, not 0.2, so that the default range 1.8..6.2
// gets its 23rd trial at 6.1978 despite the accumulated rounding.
constexpr double kProbeDistanceStep = 0.1999;
// The grid box reaches 2.5 cells from the origin on each side.
constexpr double kHalfBoxInCells = 2.5;
constexpr double kCellsPerAxis = 5.0;

double SignOf(double value) {
    if (value > 0.0) return 1.0;
    if (value < 0.0) return -1.0;
    return 0.0;
}

std::string ShownText(double d) {
    return LocaleNumberText(ShownProbeDistance(d));
}

}  // namespace

double ShownProbeDistance(double d) {
    return std::floor(d * 100.0 + 0.5) * 0.01;
}

GridBoxSigns SignsOfGridExtremes(const Run& run) {
    return {SignOf(run.GridXMax), SignOf(run.GridXMin), SignOf(run.GridYMax),
            SignOf(run.GridYMin), SignOf(run.GridZMax), SignOf(static_cast<double>(run.GridZMin))};
}

void BuildGridBox(Run& run, const GridBoxSigns& signs, double d) {
    const double h = kHalfBoxInCells * d;
    run.GridXMax = signs.xMax * h;
    run.GridXMin = signs.xMin * h;
    run.GridYMax = signs.yMax * h;
    run.GridYMin = signs.yMin * h;
    run.GridZMax = signs.zMax * h;
    run.GridZMin = static_cast<float>(signs.zMin * h);
    run.GridCellSizeX = (run.GridXMax - run.GridXMin) / kCellsPerAxis;
    run.GridCellSizeY = (run.GridYMax - run.GridYMin) / kCellsPerAxis;
    run.GridCellSizeZ = (run.GridZMax - static_cast<double>(run.GridZMin)) / kCellsPerAxis;
}

double ScoreProbeTrial(Run& run) {
    RunCalibration3DPass(run);
    if (run.StopFlag == 1) return 0.0;
    return ScoreGridColumns(run);
}

double ScoreGridColumns(Run& run) {
    const long n = run.CalibrationCount;
    const double threshold = 2.0 * run.ProbeSearchThreshold;
    double score = 0.0;
    for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column) {
        for (long row = 1; row <= n; ++row)
            run.PairTable(row, kPairX) = run.DescriptorTable(row, column).Number();
        ComputeCorrelation(run);
        if (run.CorrelationR2 > threshold) score += run.CorrelationR2;
    }
    return score;
}

void ChooseProbeAtomDistance(Run& run) {
    ChooseProbeAtomDistance(run, ScoreProbeTrial);
}

void ChooseProbeAtomDistance(Run& run, const std::function<double(Run&)>& score) {
    // Every box, the trials' and the final one, rests on the signs the
    // whole-molecule passes left, never on the box of the trial before.
    const GridBoxSigns signs = SignsOfGridExtremes(run);

    double chosen = run.ProbeDistanceMin;
    if (run.ProbeDistanceMax != run.ProbeDistanceMin) {
        const long n = run.CalibrationCount;
        for (long row = 1; row <= n; ++row)
            run.PairTable(row, kPairY) = run.DescriptorTable(row, kPropertyColumn).Number();

        ProgressSurface& window = *run.Progress;
        run.ProbeSearchActive = 1;
        double best = 0.0;
        const double last = run.ProbeDistanceMax;
        for (double d = run.ProbeDistanceMin; d <= last; d += kProbeDistanceStep) {
            window.PrintLine("         Program is trying " + ShownText(d) +
                             " value for probe atom distance ...");
            window.PrintLine("");
            BuildGridBox(run, signs, d);
            const double trialScore = score(run);
            if (run.StopFlag == 1) {
                run.ProbeSearchActive = 0;
                return;
            }
            // A tie goes to the later, larger distance; the first trial is
            // always taken, since no score is negative.
            if (trialScore - best >= 0.0) {
                best = trialScore;
                chosen = d;
            }
            window.PrintLine("");
            window.PrintLine("         Corrected probe atom distance = " + ShownText(chosen));
            window.PrintLine("");
        }
        run.ProbeSearchActive = 0;
    }
    run.ProbeAtomDistance = chosen;
    BuildGridBox(run, signs, chosen);
}

}  // namespace talmiro
