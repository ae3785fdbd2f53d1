#include "models/qsc_model.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/descriptor_files.h"
#include "common/number_rules.h"
#include "common/pair_screening.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/type_code_table.h"
#include "models/linear_model.h"
#include "models/model_quality.h"

namespace talmiro {

namespace {

// No molecule has this many atoms or bonds of one type: the smallest count
// starts above every real one.
constexpr double kSmallestCountStart = 10000.0;
// The models' columns: at most 99 predictors, so k + 1 fits the work tables.
constexpr long kMaxQscPredictors = kMaxPredictors - 1;
// A weight is listed when it rounds to 0.0002 or more in magnitude; halfway
// between the two smallest steps, the test does not depend on how 0.0002
// is held in binary.
constexpr double kShownWeight = 0.00015;

const std::string kQscRule(62, '-');

bool CountVaries(const Run& run, long type) {
    if (run.CalibrationCount < 1) return false;
    double largest = 0.0;
    double smallest = kSmallestCountStart;
    for (long i = 1; i <= run.CalibrationCount; ++i) {
        const double c = run.TypeCounts(i, type).Number();
        if (c > largest) largest = c;
        if (c < smallest) smallest = c;
    }
    return Round4HalfUp(smallest) != Round4HalfUp(largest);
}

// The note after "qsn.des", once its save has ended; one that could not be
// saved is named as not saved, in the same frame of empty lines.
std::vector<std::string> QscCountsNote(const DesWriteResult& result) {
    if (!result.Saved()) return {"", NotSavedLine(result), ""};
    return {"", "     The program saved the numbers of atoms/bonds, by type",
            "     See " + result.fileName + " file.", ""};
}

// Lines 1 to 16 of QscModelReport: the types used, the intercept and the
// weights big enough to show.
std::vector<std::string> ModelHeadLines(const Run& run, const LeastSquaresSolution& fit, long k) {
    std::vector<std::string> lines = {
        kQscRule,
        "",
        "QSPR of certain WM descriptors ('qsc' descriptor) calculation:",
        "",
        "This QSPR includes " + LocaleNumberText(k) + " descriptors",
        "whose value is not constant for the molecules in calibration set.",
        "",
        "The used D# descriptors:",
        "",
    };
    long n = 0;
    for (long t = 1; t <= kTypeCodeCount; ++t)
        if (run.TypeUsed(t) == 1)
            lines.push_back("D#" + LocaleNumberText(++n) + " " +
                            std::string(TypeCode(static_cast<int>(t))));
    lines.push_back("");
    lines.push_back("Intercept = " + ModelNumberText(RoundedValue(fit.coefficients[0], Round4)));
    lines.push_back("");
    lines.push_back("big enough weighting factors, rounded to four decimal places:");
    lines.push_back("");
    for (long j = 1; j <= k; ++j) {
        const std::optional<double> w =
            RoundedValue(fit.coefficients[static_cast<std::size_t>(j)], Round4);
        // A weight without a value is no small weight: its line says so.
        if (!w || std::fabs(*w) > kShownWeight)
            lines.push_back("D#" + LocaleNumberText(j) + "   " + ModelNumberText(w));
    }
    return lines;
}

}  // namespace

void BuildTypeCountTable(Run& run) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    for (long i = 1; i <= molecules; ++i)
        run.QscTable(i, kMoleculeNameColumn) = run.DescriptorTable(i, kMoleculeNameColumn);

    long k = 0;
    for (long t = 1; t <= kTypeCodeCount; ++t) {
        const bool selected = CountVaries(run, t);
        run.TypeUsed(t) = static_cast<std::int16_t>(selected ? 1 : 0);
        if (!selected) continue;
        ++k;
        run.QscTable(kColumnNameRow, k) = std::string(TypeCode(static_cast<int>(t)));
        for (long i = 1; i <= molecules; ++i) run.QscTable(i, k) = run.TypeCounts(i, t);
    }
    run.QscPredictorCount = k;

    const DescriptorTableFile file{"qsn.des", DesColumns::All(k), DesRounding::kNone, false};
    const DesWriteResult result = WriteDesTable(run, file, run.QscTable);
    AppendToReportOnceSaved(run, {result.save}, [result] { return QscCountsNote(result); });
}

void CombineCountDescriptors(Run& run) {
    if (run.OptWmSumsProducts == 0) return;
    const long k = run.QscPredictorCount;
    ResetCombinedTable(run, run.CombinedTable, run.QscTable);
    const PairColumns columns(run, run.QscTable, 1, k, HasCalibrationValueAboveMilli);
    const auto progress = [k](long f) { return std::to_string(f) + " / " + std::to_string(k); };
    const PairPassSpec passes[] = {
        {PairOperation::kSum, "sq", "Computation of the sums (qsc descriptors)       ",
         "The program saved the values of sums (qsc descriptors).", nullptr, progress},
        {PairOperation::kProduct, "pq", "Computation of the products (qsc descriptors)       ",
         "The program saved the values of products (qsc descriptors).", nullptr, progress},
    };
    for (const PairPassSpec& pass : passes) PairPass(run, run.CombinedTable, columns, pass);
}

QscFitCondition EvaluateQscFitCondition(long k, long calibrationCount) {
    if (k < 2) return QscFitCondition::kTooFewVariables;
    const double n = static_cast<double>(calibrationCount);
    if (k > kMaxQscPredictors || !(static_cast<double>(k) - (n - std::sqrt(n)) < 0.0))
        return QscFitCondition::kTooManyVariables;
    return QscFitCondition::kFitted;
}

std::vector<std::string> QscNotComputedBlock(QscFitCondition condition) {
    return {"", "", "The QSPR of WM descriptors cannot be calculated",
            condition == QscFitCondition::kTooFewVariables
                ? "because of the too small number of non-constant variables."
                : "because of too many non-constant variables.",
            ""};
}

void FitQscModel(Run& run) {
    run.QscDesWritten = false;
    const long k = run.QscPredictorCount;
    const QscFitCondition condition = EvaluateQscFitCondition(k, run.CalibrationCount);
    if (condition != QscFitCondition::kFitted) {
        // A failed append is kept in ReportWriteFailure and shown once.
        static_cast<void>(AppendToReport(run, QscNotComputedBlock(condition)));
        return;
    }

    FitAndReportLinearModel(
        run, run.QscTable, k, "qsc", run.QscDesWritten,
        [&run, k](const LeastSquaresSolution& fit) { return ModelHeadLines(run, fit, k); },
        {"", kQscRule});
}

void ComputeQscDescriptors(Run& run) {
    run.QscDesWritten = false;
    BuildTypeCountTable(run);
    CombineCountDescriptors(run);
    FitQscModel(run);
}

}  // namespace talmiro
