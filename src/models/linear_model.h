#pragma once

// What the two linear models ('frg' and 'qsc') share: the fit of the
// property on predictor columns 1..k of a table, the work tables it leaves,
// the predictions, the quality measures and the one-column model file.
// Both models work on copies: the predictor table and the property column
// are never changed.

#include <functional>
#include <string>
#include <vector>

#include "common/cell.h"
#include "common/least_squares.h"
#include "common/table.h"

namespace talmiro {

struct Run;

// A centred property of exactly 0 enters the normal equations as this, so
// that no calibration row drops out of the right-hand side.
inline constexpr double kZeroCentredProperty = 1e-06;

// Builds one linear model, the same sequence for both:
//  1. least squares of the property (DescriptorTable column 1100, rows
//     1..N) on columns 1..k of `predictors`, with the models' guard and a
//     hand-over to the event loop per row of the normal matrix and per pivot;
//  2. the work tables: RegressionData holds the centred predictors of every
//     molecule (prediction molecules centred by the calibration means), the
//     centred property of the calibration rows, the intercept and weights in
//     row N+M+1 and the means in row N+M+2; NormalMatrix the eliminated
//     equations; PropertyMean.  A value that could not be computed reads as
//     0 there;
//  3. the model's own report lines, `headLines(fit)`;
//  4. the predictions: the intercept plus the weighted predictors of every
//     molecule, rounded with Round4 into PairTable column 1, with the
//     measured property of the calibration rows rounded alike in column 2
//     (every other cell of rows 1..3000 in both columns 0);
//  5. the quality measures of those predictions (ComputeModelQuality) and
//     their lines for the model named `model`.  Measures of predictions that
//     partly do not exist would describe the zeros standing in for them:
//     then every measure is undefined and FisherF is 0;
//  6. head lines, quality lines and `tailLines` appended to the report as
//     one block;
//  7. the model's descriptor table file, `model` + ".des": "Cases" and
//     `model` in row 0, then the molecule names and the rounded predictions
//     (only an exact 0 replaced by 0.0001), every cell cut to 10
//     characters; a prediction without a value leaves its cell empty.  The
//     file is saved while the run goes on: once its save has ended, in its
//     place among the report's blocks, `fileSaved` tells whether it is on
//     disk, and a file that is not gets the not-saved note.
void FitAndReportLinearModel(
    Run& run, const Table2<Cell>& predictors, long k, const std::string& model, bool& fileSaved,
    const std::function<std::vector<std::string>(const LeastSquaresSolution& fit)>& headLines,
    const std::vector<std::string>& tailLines = {});

}  // namespace talmiro
