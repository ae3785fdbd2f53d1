#pragma once

#include <functional>

namespace talmiro {

struct Run;

// Searches the probe atom distance that makes the grid columns correlate best with the property,
// and turns the grid box extremes into the probe grid box.
void ChooseProbeAtomDistance(Run& run);

// The score of one trial distance, whose grid box is set: the calibration
// pass fills the grid columns of rows 1..N, and every grid column whose r^2
// with the property (PairTable column 2) is above twice ProbeSearchThreshold
// adds its r^2.
double ScoreProbeTrial(Run& run);
// The scoring alone, on the grid columns of rows 1..N as they stand.
double ScoreGridColumns(Run& run);

// ChooseProbeAtomDistance with each trial scored by score, which may stop
// the run (StopFlag 1): the search then ends at once.  Only the 3-D stage
// calls for the search, so 3-D descriptors are on.
void ChooseProbeAtomDistance(Run& run, const std::function<double(Run&)>& score);

// The grid box for probe atom distance d from the signs the grid extremes
// had when the search began (each edge sign x 2.5 d), with the cell sizes.
struct GridBoxSigns {
    double xMax = 0.0, xMin = 0.0, yMax = 0.0, yMin = 0.0, zMax = 0.0, zMin = 0.0;
};
GridBoxSigns SignsOfGridExtremes(const Run& run);
void BuildGridBox(Run& run, const GridBoxSigns& signs, double d);

// A distance as the window shows it: (d 100 + 0.5, rounded down) x 0.01.
double ShownProbeDistance(double d);

}  // namespace talmiro
