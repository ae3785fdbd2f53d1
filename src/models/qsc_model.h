#pragma once

#include <string>
#include <vector>

namespace talmiro {

struct Run;

// The 'qsc' descriptor from the atom and bond type counts, in this order:
// the type-count table with "qsn.des" and its note, the sums and products of
// the count columns (when OptWmSumsProducts is set), then the 'qsc' model or
// the block that says why it was not fitted.  QscDesWritten tells whether
// this run saved "qsc.des" once the file's save has ended and its held
// report block is written (report_file.h); false until then.
void ComputeQscDescriptors(Run& run);

// QscTable from TypeCounts: the molecule names in column 0 and, in type
// number order, one column per type whose count differs between calibration
// molecules (Round4HalfUp of the smallest and largest calibration count
// differ), headed by the type's code string and holding the counts of every
// molecule, prediction molecules included.  Sets TypeUsed (1 for a selected
// type, 0 for every other) and QscPredictorCount, writes "qsn.des" (columns
// 0..k, counts as held, names and headers whole) and its note.
void BuildTypeCountTable(Run& run);

// The type-count member of the screened sums and products: every pair of
// QscTable columns 1..k, files "sq" and "pq".  Does nothing at all when
// OptWmSumsProducts is 0.
void CombineCountDescriptors(Run& run);

enum class QscFitCondition { kFitted, kTooFewVariables, kTooManyVariables };

// The model is fitted when k > 1, k < 100 and k < N - sqrt(N) (in double):
// few molecules are never fitted against many predictors.
QscFitCondition EvaluateQscFitCondition(long k, long calibrationCount);

// Fits the property on QscTable columns 1..k and writes QscModelReport and
// "qsc.des", or writes QscNotComputedBlock when the fitting condition fails.
// Works on copies: QscTable and the property column are left as found.
void FitQscModel(Run& run);

// The report lines of a refused model.
std::vector<std::string> QscNotComputedBlock(QscFitCondition condition);

}  // namespace talmiro
