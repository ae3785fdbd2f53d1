#pragma once

namespace talmiro {

struct Run;

// The number of 'frg' predictors: the fragment columns 1..FragmentCount
// whose largest calibration percent, among the cells the registry wrote,
// exceeds 0.05, capped at 100 and then, when above N - sqrt(N), lowered to
// floor(N - sqrt(N) + 0.5).  The predictors are the leading ranked columns
// 1..k, whichever columns passed the test.
long CountFrgPredictors(const Run& run);

// Fits the 'frg' model on the mass percents of the ranked fragment columns,
// writes its report block and its descriptor table file.  Works on copies:
// FragmentPercents and the property column are left exactly as found.
// Leaves FrgPredictorCount, RegressionData, NormalMatrix, PropertyMean,
// PairTable, FisherF and the correlation results of this fit.  FrgDesWritten
// tells whether this run saved "frg.des" once the file's save has ended and
// its held report block is written (report_file.h); false until then.
void ComputeFrgDescriptor(Run& run);

}  // namespace talmiro
