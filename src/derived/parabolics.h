#pragma once

namespace talmiro {

struct Run;

// Fits the property of the calibration molecules as b0 + b1*x + b2*x*x of
// DescriptorTable column CandidateColumn, by SolveNormalEquations with the
// predictors x and x*x.  Rewrites ParabolaData rows 1..N+2 (rows 1..N the
// centred x, x*x and property; row N+1 b0, b1, b2 in columns 0..2; row N+2
// the means of x, of x*x and of the property; every other cell 0) and
// ParabolaMatrix rows 1..20 (the eliminated 2 by 3 normal matrix, all else
// 0), and sets ParabolaSquareDropped and ParabolaFitFailed.  A value that
// cannot be computed is not stored: its cell keeps 0.
void FitParabola(Run& run);

// Parabolic descriptors of the whole-molecule columns (when chosen).
void ComputeWmParabolics(Run& run);

// Parabolic descriptors of the grid columns (when chosen).
void Compute3DParabolics(Run& run);

}  // namespace talmiro
