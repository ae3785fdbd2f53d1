/*
 * Builds one linear model by passing a single least-squares result through five steps: copy it
 * into the Run's work tables, predict every molecule, measure the fit over the calibration rows,
 * append the report block, and save the model file. The Run is the shared state. RegressionData,
 * NormalMatrix, PropertyMean, PairTable and FisherF are overwritten on each call. The predictions
 * must be in PairTable before the quality step, because that step correlates PairTable columns.
 * The report block is appended before the model file's save is started.
 */
#include "models/linear_model.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>

#include "common/descriptor_files.h"
#include "common/number_rules.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "models/model_quality.h"

namespace talmiro {

namespace {

// The work tables hold numbers only; a value that could not be computed
// reads as 0 there, as an Empty cell would.
double Kept(double value) {
    // NaN and both infinities become 0, so a failed division never reaches a table.
    return std::isfinite(value) ? value : 0.0;
}

// Step 1 of FitAndReportLinearModel: the least squares.
LeastSquaresSolution FitLinearModel(Run& run, const Table2<Cell>& predictors, long k) {
    const long n = run.CalibrationCount;
    // Each row holds the k predictor values followed by the property, so with k = 3 a row is 4
    // doubles and the property sits at index 3.
    const std::size_t width = static_cast<std::size_t>(k + 1);
    // Clamping at 0 keeps a negative count from wrapping into a huge unsigned size.
    std::vector<double> values(static_cast<std::size_t>(std::max(n, 0L)) * width);
    for (long r = 1; r <= n; ++r) {
        double* row = values.data() + static_cast<std::size_t>(r - 1) * width;
        for (long j = 1; j <= k; ++j) row[j - 1] = predictors(r, j).Number();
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

// Step 2: RegressionData, NormalMatrix and PropertyMean.
void FillModelWorkTables(Run& run, const LeastSquaresSolution& fit, const Table2<Cell>& predictors,
                         long k) {
    const long n = run.CalibrationCount;
    const long molecules = n + run.PredictionCount;
    // fit.means is indexed like the columns: 1..k for the predictors and k + 1 for the property.
    run.PropertyMean = Kept(fit.means[static_cast<std::size_t>(k + 1)]);
    Table2<double>& data = run.RegressionData;
    data.Dimension(kDescriptorTableLastRow, kMaxPredictors + 1);
    for (long r = 1; r <= n; ++r)
        for (long j = 1; j <= k + 1; ++j) data(r, j) = Kept(fit.Centred(r, j));
    // Prediction rows get no column k + 1, since they have no measured property to centre.
    for (long r = n + 1; r <= molecules; ++r)
        for (long j = 1; j <= k; ++j)
            data(r, j) = Kept(predictors(r, j).Number() - fit.means[static_cast<std::size_t>(j)]);
    // With N = 10 and M = 2, row 13 gets the intercept in column 0 and the weights in columns
    // 1..k, and row 14 gets the means in columns 1..k plus the property mean in column k + 1.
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

// Step 4: element r (1..N+M) of the result is the rounded prediction, none
// where it cannot be computed (PairTable keeps 0 for it).
std::vector<std::optional<double>> PredictLinearModel(Run& run, const LeastSquaresSolution& fit,
                                                      const Table2<Cell>& predictors, long k) {
    const long n = run.CalibrationCount;
    const long molecules = n + run.PredictionCount;
    // The whole span of molecule lines is cleared first, so values left by an earlier fit cannot
    // be read as this fit's predictions.
    run.PairTable.Fill(1, kMaxMoleculeLines, kPairX, kPairY, 0.0);
    // One extra element lets index r match molecule row r; index 0 is never set.
    std::vector<std::optional<double>> predictions(static_cast<std::size_t>(molecules) + 1);
    for (long r = 1; r <= molecules; ++r) {
        double weighted = 0.0;
        for (long j = 1; j <= k; ++j)
            weighted += fit.coefficients[static_cast<std::size_t>(j)] * predictors(r, j).Number();
        // For example, intercept 1.5 plus weight 2 times predictor 0.25 gives 2.0; a non-finite
        // sum yields no value.
        const std::optional<double> prediction =
            RoundedValue(fit.coefficients[0] + weighted, Round4);
        predictions[static_cast<std::size_t>(r)] = prediction;
        run.PairTable(r, kPairX) = prediction.value_or(0.0);
        // Only calibration rows have a measured property to pair with the prediction.
        if (r <= n)
            run.PairTable(r, kPairY) =
                RoundedValue(run.DescriptorTable(r, kPropertyColumn).Number(), Round4)
                    .value_or(0.0);
    }
    return predictions;
}

// Step 5: the measures, all undefined when a calibration prediction is
// missing.
ModelQuality LinearModelQuality(Run& run, long k,
                                const std::vector<std::optional<double>>& predictions) {
    // This runs before the check because it sets the correlation results and FisherF. A missing
    // prediction then overwrites its FisherF with 0.
    ModelQuality quality = ComputeModelQuality(run, k);
    for (long r = 1; r <= run.CalibrationCount; ++r)
        if (!predictions[static_cast<std::size_t>(r)]) {
            run.FisherF = 0.0;
            return ModelQuality{};
        }
    return quality;
}

// Step 7: "<model>.des"; `fileSaved` is set once its save has ended.
void WriteModelFile(Run& run, const std::string& model,
                    const std::vector<std::optional<double>>& predictions, bool& fileSaved) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    Table2<Cell> table("ModelFile", molecules, 1);
    table(kColumnNameRow, 1) = model;
    for (long r = 1; r <= molecules; ++r) {
        table(r, kMoleculeNameColumn) = run.DescriptorTable(r, kMoleculeNameColumn);
        const std::optional<double>& prediction = predictions[static_cast<std::size_t>(r)];
        table(r, 1) = prediction ? Cell(*prediction) : Cell(std::string());
    }
    const DescriptorTableFile file{model + ".des", DesColumns::All(1),
                                   DesRounding::kZeroReplacement, true};
    const DesWriteResult result = WriteDesTable(run, file, table);
    // The callback may run after this function returns, so `result` is copied in. `fileSaved` is
    // held by reference and must outlive the save, as a Run member such as QscDesWritten does.
    AppendToReportOnceSaved(run, {result.save}, [result, &fileSaved] {
        fileSaved = result.Saved();
        return fileSaved ? std::vector<std::string>{} : NotSavedNoteLines(result);
    });
}

}  // namespace

void FitAndReportLinearModel(
    Run& run, const Table2<Cell>& predictors, long k, const std::string& model, bool& fileSaved,
    const std::function<std::vector<std::string>(const LeastSquaresSolution& fit)>& headLines,
    const std::vector<std::string>& tailLines) {
    const LeastSquaresSolution fit = FitLinearModel(run, predictors, k);
    FillModelWorkTables(run, fit, predictors, k);
    // headLines sees only the fit; it runs after the work tables are filled and before PairTable
    // is rewritten.
    std::vector<std::string> lines = headLines(fit);
    const std::vector<std::optional<double>> predictions =
        PredictLinearModel(run, fit, predictors, k);
    const ModelQuality quality = LinearModelQuality(run, k, predictions);
    const std::vector<std::string> qualityLines = ModelQualityLines(quality, model);
    lines.insert(lines.end(), qualityLines.begin(), qualityLines.end());
    lines.insert(lines.end(), tailLines.begin(), tailLines.end());
    // A failed append is kept in ReportWriteFailure and shown once.
    static_cast<void>(AppendToReport(run, lines));
    // Started after the report block is appended, so the file's held note comes after the model's
    // block.
    WriteModelFile(run, model, predictions, fileSaved);
}

}  // namespace talmiro
