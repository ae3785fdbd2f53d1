#include "models/frg_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "common/least_squares.h"
#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "derived/descriptor_files.h"
#include "models/fragment_ranking.h"
#include "models/model_quality.h"
#include "models/report_text.h"

namespace talmiro {

namespace {

// A fragment column counts as a predictor candidate when some calibration
// molecule holds more than this percent of it (the ranking's presence
// threshold).
constexpr double kPredictorPercent = 0.05;
// A centred property of exactly 0 enters the normal equations as this, so
// that no calibration row drops out of the right-hand side.
constexpr double kZeroCentredProperty = 1e-06;
constexpr std::size_t kLabelField = 30;
const DescriptorTableFile kFrgFile{"frg.des", DesColumns::All(1), DesRounding::kZeroReplacement,
                                   true};

// Only cells the registry wrote can show the fragment: every other percent
// holds the molecule's absent percent, which for a very light molecule
// exceeds the threshold without the molecule having the fragment.
bool PassesPercentTest(const Run& run, long column) {
    for (long r = 1; r <= run.CalibrationCount; ++r)
        if (RegistryFoundFragment(run, r, column) &&
            run.FragmentPercents(r, column).Number() > kPredictorPercent)
            return true;
    return false;
}

// The work tables hold numbers only; a value that could not be computed
// reads as 0 there, as an Empty cell would.
double Kept(double value) {
    return std::isfinite(value) ? value : 0.0;
}

LeastSquaresSolution Fit(Run& run, long k) {
    const long n = run.CalibrationCount;
    const std::size_t width = static_cast<std::size_t>(k + 1);
    std::vector<double> values(static_cast<std::size_t>(std::max(n, 0L)) * width);
    for (long r = 1; r <= n; ++r) {
        double* row = values.data() + static_cast<std::size_t>(r - 1) * width;
        for (long j = 1; j <= k; ++j) row[j - 1] = run.FragmentPercents(r, j).Number();
        row[k] = run.DescriptorTable(r, kPropertyColumn).Number();
    }
    LeastSquaresInput input;
    input.rowCount = n;
    input.predictorCount = k;
    input.values = values;
    input.zeroCentredResponse = kZeroCentredProperty;
    input.onMatrixRow = [&run] { run.DoEvents(); };
    input.onPivot = [&run] { run.DoEvents(); };
    return SolveNormalEquations(input);
}

// RegressionData as the two models share it: the centred predictors of
// every molecule (prediction molecules centred by the calibration means),
// the centred property of the calibration rows, the intercept and weights in
// row N+M+1, the means in row N+M+2; NormalMatrix the eliminated equations.
void FillWorkTables(Run& run, const LeastSquaresSolution& fit, long k) {
    const long n = run.CalibrationCount;
    const long molecules = n + run.PredictionCount;
    Table2<double>& data = run.RegressionData;
    data.Dimension(kDescriptorTableLastRow, kMaxPredictors + 1);
    for (long r = 1; r <= n; ++r)
        for (long j = 1; j <= k + 1; ++j) data(r, j) = Kept(fit.Centred(r, j));
    for (long r = n + 1; r <= molecules; ++r)
        for (long j = 1; j <= k; ++j)
            data(r, j) =
                Kept(run.FragmentPercents(r, j).Number() - fit.means[static_cast<std::size_t>(j)]);
    for (long j = 0; j <= k; ++j) {
        data(molecules + 1, j) = Kept(fit.coefficients[static_cast<std::size_t>(j)]);
        if (j > 0) data(molecules + 2, j) = Kept(fit.means[static_cast<std::size_t>(j)]);
    }
    data(molecules + 2, k + 1) = run.PropertyMean;

    Table2<double>& matrix = run.NormalMatrix;
    matrix.Dimension(kMaxPredictors, kMaxPredictors + 1);
    for (long a = 1; a <= k; ++a)
        for (long c = 1; c <= k + 1; ++c) matrix(a, c) = Kept(fit.Matrix(a, c));
}

std::vector<std::string> ModelLines(const Run& run, const LeastSquaresSolution& fit, long k) {
    const long labelRow = FragmentLabelRow(run.CalibrationCount + run.PredictionCount);
    std::vector<std::string> lines;
    lines.push_back("QSPR of molecular fragments ('frg' descriptor) includes " +
                    LocaleNumberText(k) + " predictors.");
    lines.push_back("");
    lines.push_back("Intercept = " + ModelNumberText(RoundedValue(fit.coefficients[0], Round4)));
    lines.push_back("");
    for (long j = 1; j <= k; ++j)
        lines.push_back(
            "   " + PadToField(run.FragmentPercents(labelRow, j).Text(), kLabelField) +
            " weighting factor = " +
            ModelNumberText(RoundedValue(fit.coefficients[static_cast<std::size_t>(j)], Round4)));
    return lines;
}

// The intercept plus the weighted percents of every molecule, rounded with
// Round4 into PairTable column 1, with the measured property of the
// calibration rows rounded alike in column 2.  A prediction that cannot be
// computed has no value: PairTable keeps 0 for it.
std::vector<std::optional<double>> Predict(Run& run, const LeastSquaresSolution& fit, long k) {
    const long n = run.CalibrationCount;
    const long molecules = n + run.PredictionCount;
    run.PairTable.Fill(1, kMaxMoleculeLines, 1, 2, 0.0);
    std::vector<std::optional<double>> predictions(static_cast<std::size_t>(molecules) + 1);
    for (long r = 1; r <= molecules; ++r) {
        double weighted = 0.0;
        for (long j = 1; j <= k; ++j)
            weighted +=
                fit.coefficients[static_cast<std::size_t>(j)] * run.FragmentPercents(r, j).Number();
        const std::optional<double> prediction =
            RoundedValue(fit.coefficients[0] + weighted, Round4);
        predictions[static_cast<std::size_t>(r)] = prediction;
        run.PairTable(r, 1) = prediction.value_or(0.0);
        if (r <= n)
            run.PairTable(r, 2) =
                RoundedValue(run.DescriptorTable(r, kPropertyColumn).Number(), Round4)
                    .value_or(0.0);
    }
    return predictions;
}

bool AllCalibrationPredicted(const Run& run,
                             const std::vector<std::optional<double>>& predictions) {
    for (long r = 1; r <= run.CalibrationCount; ++r)
        if (!predictions[static_cast<std::size_t>(r)]) return false;
    return true;
}

// "frg.des": the molecule names and the rounded predictions; a prediction
// that has no value leaves its cell empty.
bool WriteFrgFile(Run& run, const std::vector<std::optional<double>>& predictions) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    Table2<Cell> table("frg.des", molecules, 1);
    table(0, 1) = "frg";
    for (long r = 1; r <= molecules; ++r) {
        table(r, 0) = run.DescriptorTable(r, kMoleculeNameColumn);
        const std::optional<double>& prediction = predictions[static_cast<std::size_t>(r)];
        table(r, 1) = prediction ? Cell(*prediction) : Cell(std::string());
    }
    const DesWriteResult result = WriteDesTable(run, kFrgFile, table);
    if (!result.written) NotSavedNote(run, result.fileName);
    return result.written;
}

}  // namespace

long CountFrgPredictors(const Run& run) {
    long count = 0;
    for (long c = 1; c <= run.FragmentCount; ++c)
        if (PassesPercentTest(run, c)) ++count;
    long k = std::min(count, kMaxPredictors);
    const double n = static_cast<double>(run.CalibrationCount);
    const double limit = n - std::sqrt(n);
    if (static_cast<double>(k) > limit) k = static_cast<long>(std::floor(limit + 0.5));
    return std::max(k, 0L);
}

void ComputeFrgDescriptor(Run& run) {
    run.FrgDesWritten = false;
    const long k = CountFrgPredictors(run);
    run.FrgPredictorCount = k;

    const LeastSquaresSolution fit = Fit(run, k);
    run.PropertyMean = Kept(fit.means[static_cast<std::size_t>(k + 1)]);
    FillWorkTables(run, fit, k);

    std::vector<std::string> lines = ModelLines(run, fit, k);
    const std::vector<std::optional<double>> predictions = Predict(run, fit, k);
    ModelQuality quality = ComputeModelQuality(run, k);
    // Measures of predictions that partly do not exist would describe the
    // zeros standing in for them.
    if (!AllCalibrationPredicted(run, predictions)) {
        quality = ModelQuality{};
        run.FisherF = 0.0;
    }
    const std::vector<std::string> qualityLines = ModelQualityLines(quality, "frg");
    lines.insert(lines.end(), qualityLines.begin(), qualityLines.end());
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(run, lines));

    run.FrgDesWritten = WriteFrgFile(run, predictions);
}

}  // namespace talmiro
