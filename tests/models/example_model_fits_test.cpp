// The two models of the example working directories against a fit made
// independently on the same data: Householder QR in long double on the
// predictor values themselves.  The printed intercept, weights, quality lines
// and model file must show exactly the digits of that fit.
//
// On the aligned example the 26 fragment percent columns nearly sum to a
// constant over the 32 calibration molecules and three of them depend
// exactly on columns before them: the weights reach 1e4 and the normal
// equations in double lost digits that the report and frg.des print.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/fragment_tables.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "shell/run_parameters.h"
#include "support/reference_fit.h"
#include "support/test_files.h"
#include "support/whole_run.h"

namespace talmiro {
namespace {

namespace fs = std::filesystem;
using testing::ReadCrLfLines;
using testing::ReferenceFit;
using testing::TempDir;

// The method's rule for a dependent predictor: one whose part independent of
// the predictors before it has at most this share of its centred sum of
// squares gets weight 0 and the others are the fit without it.
constexpr long double kDependentShare = 1e-10L;

// An example working directory after a whole run with every option off
// (neither model depends on the options).
struct ExampleRun {
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<Run> run;
    std::vector<std::string> report;
};

const ExampleRun& Example(const std::string& folder, const std::string& table) {
    static std::map<std::string, ExampleRun> runs;
    auto found = runs.find(folder);
    if (found != runs.end()) return found->second;
    ExampleRun example;
    example.dir = TempDir::CopyOf(fs::path(TALMIRO_EXAMPLES_DIR) / folder);
    example.run = testing::MakeRun(example.dir->Path());
    Run& run = *example.run;
    EXPECT_TRUE(testing::RunWhole(
        run, table, OptionsInput{{false, false, false, false, false}, " 1.8", " 6.2"}));
    EXPECT_NE(run.StopFlag, 1);
    example.report = ReadCrLfLines(example.dir->Path() / kReportFileName);
    return runs.emplace(folder, std::move(example)).first->second;
}

// A number as printed, in whole units of 10^-decimals: "-54.337" with
// decimals 4 is -543370.  None when the text is not a plain decimal number
// or shows more decimals.
std::optional<long long> PrintedUnits(std::string text, int decimals, int* shown = nullptr) {
    if (!text.empty() && text[0] == ' ') text.erase(0, 1);
    const std::size_t point = text.find('.');
    const int places = point == std::string::npos ? 0 : static_cast<int>(text.size() - point - 1);
    if (places > decimals) return std::nullopt;
    if (point != std::string::npos) text.erase(point, 1);
    char* end = nullptr;
    const long long digits = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0') return std::nullopt;
    if (shown) *shown = places;
    long long units = digits;
    for (int p = places; p < decimals; ++p) units *= 10;
    return units;
}

long long Power10(int e) {
    long long p = 1;
    while (e-- > 0) p *= 10;
    return p;
}

// The reference value rounded to `decimals` places, halves away from zero,
// in units of 10^-decimals; fails when the value lies so near a half that
// the reference's own round-off could decide the rounding.
long long RoundedUnits(long double value, int decimals, const std::string& what) {
    const long double scaled = value * static_cast<long double>(Power10(decimals));
    const long double fraction = std::fabs(scaled) - std::floor(std::fabs(scaled));
    EXPECT_GT(std::fabs(fraction - 0.5L), 1e-4L) << what << ": too near a rounding half";
    return std::llround(scaled);
}

// A printed number shows the reference value rounded to `decimals` places
// (Round4 or Round1), every digit.  In a file cell an exact 0 is written as
// 0.0001, and a cell of ten characters may be one cut to its first ten,
// which drops the last digits.
void ExpectShows(const std::string& text, long double value, int decimals, const std::string& what,
                 bool fileCell = false) {
    int shown = 0;
    const std::optional<long long> printed = PrintedUnits(text, decimals, &shown);
    ASSERT_TRUE(printed) << what << ": '" << text << "'";
    long long expected = RoundedUnits(value, decimals, what);
    if (fileCell && expected == 0) expected = 1;
    if (fileCell && text.size() == 10) {
        const long long dropped = Power10(decimals - shown);
        expected = expected / dropped * dropped;
    }
    EXPECT_EQ(*printed, expected) << what << ": printed '" << text << "', reference "
                                  << static_cast<double>(value);
}

// The value after "<name> = " on the first line of the report from `from` on
// that starts so.
std::string ReportValue(const std::vector<std::string>& report, std::size_t from,
                        const std::string& name) {
    const std::string start = name + " = ";
    for (std::size_t i = from; i < report.size(); ++i)
        if (report[i].rfind(start, 0) == 0) return report[i].substr(start.size());
    ADD_FAILURE() << "no line '" << start << "'";
    return "";
}

std::size_t FindLine(const std::vector<std::string>& report, const std::string& line) {
    for (std::size_t i = 0; i < report.size(); ++i)
        if (report[i] == line) return i;
    ADD_FAILURE() << "no line '" << line << "'";
    return report.size();
}

// One model's data: predictors x(i, j) of every molecule and the property of
// the calibration molecules.
struct ModelData {
    long n = 0;
    long molecules = 0;
    std::vector<std::vector<double>> columns;  // each of N+M values
    std::vector<double> property;              // N values
};

// The reference fit of the calibration rows and, for every molecule, its
// prediction b0 + sum b_j x_j.
struct ReferenceModel {
    ReferenceFit fit;
    std::vector<long double> predictions;  // [r - 1] for molecule row r
};

ReferenceModel FitReference(const ModelData& data) {
    std::vector<std::vector<double>> calibration;
    for (const std::vector<double>& column : data.columns)
        calibration.emplace_back(column.begin(), column.begin() + data.n);
    ReferenceModel model;
    model.fit = testing::QrFitLeavingOut(calibration, data.property, kDependentShare);
    for (long r = 0; r < data.molecules; ++r) {
        long double prediction = model.fit.b[0];
        for (std::size_t j = 0; j < data.columns.size(); ++j)
            prediction += model.fit.b[j + 1] * data.columns[j][static_cast<std::size_t>(r)];
        model.predictions.push_back(prediction);
    }
    // Every predictor depends exactly on the ones before it or clearly not:
    // no share lies near the rule's threshold, where the decision would rest
    // on round-off.
    for (std::size_t j = 1; j < model.fit.independentShare.size(); ++j) {
        const long double share = model.fit.independentShare[j];
        EXPECT_TRUE(share < kDependentShare / 1.5L || share > kDependentShare * 1.5L)
            << "predictor " << j << " share " << static_cast<double>(share);
    }
    return model;
}

// The quality lines from the reference predictions and the measured
// properties, each rounded with Round4 as the model rounds them: Pearson's r,
// r², SEE = sqrt(sum (y - x)² / (N - 1)), F = r²(N - k)/(k(1 - r²)),
// Q = r²(1 - k/N), Quality = (1 - MinRSquared)/(1 - r²), where MinRSquared =
// floor(10000 ln N / N + 0.5) * 0.0001 within 0.005..0.4.
void ExpectQualityLines(const std::vector<std::string>& report, std::size_t from,
                        const ModelData& data, const ReferenceModel& model, long k) {
    const long n = data.n;
    const auto round4 = [](long double v) { return std::round(v * 10000.0L) / 10000.0L; };
    std::vector<long double> x, y;
    for (long i = 0; i < n; ++i) {
        x.push_back(round4(model.predictions[static_cast<std::size_t>(i)]));
        y.push_back(round4(data.property[static_cast<std::size_t>(i)]));
    }
    const long double nn = static_cast<long double>(n);
    long double minR2 = std::floor(10000.0L * std::log(nn) / nn + 0.5L) * 0.0001L;
    minR2 = std::fmin(std::fmax(minR2, 0.005L), 0.4L);
    const testing::QualityMeasures m = testing::QualityByDefinition(x, y, k, minR2);
    // Neither column is flat, so the correlation's coefficient-of-variation
    // rule does not set r to 0.
    EXPECT_GT(m.cvX, 0.03L);
    EXPECT_GT(m.cvY, 0.03L);
    ExpectShows(ReportValue(report, from, "r"), m.r, 4, "r");
    ExpectShows(ReportValue(report, from, "r2"), m.r2, 4, "r2");
    ExpectShows(ReportValue(report, from, "SEE"), m.see, 4, "SEE");
    ExpectShows(ReportValue(report, from, "F"), m.f, 1, "F");
    ExpectShows(ReportValue(report, from, "Q"), m.q, 4, "Q");
    ExpectShows(ReportValue(report, from, "Quality"), m.quality, 4, "Quality");
}

// The model file: "Cases" and the column name, then every molecule's name
// and its prediction rounded with Round4, cut to ten characters.
void ExpectModelFile(const fs::path& file, const std::string& column, const Run& run,
                     const ReferenceModel& model) {
    const std::vector<std::string> lines = ReadCrLfLines(file);
    ASSERT_EQ(static_cast<long>(lines.size()), run.CalibrationCount + run.PredictionCount + 1);
    EXPECT_EQ(lines[0], "Cases\t" + column + "\t");
    for (std::size_t r = 1; r < lines.size(); ++r) {
        const std::string& line = lines[r];
        const std::size_t tab = line.find('\t');
        ASSERT_NE(tab, std::string::npos) << line;
        ASSERT_EQ(line.back(), '\t') << line;
        const std::string name =
            run.DescriptorTable(static_cast<long>(r), kMoleculeNameColumn).Text();
        EXPECT_EQ(line.substr(0, tab), name.substr(0, 10));
        ExpectShows(line.substr(tab + 1, line.size() - tab - 2), model.predictions[r - 1], 4, name,
                    true);
    }
}

// Rows 1..N+M of the given columns of a table; the property of rows 1..N.
ModelData DataOf(const Run& run, const Table2<Cell>& table, const std::vector<long>& columns) {
    ModelData data;
    data.n = run.CalibrationCount;
    data.molecules = run.CalibrationCount + run.PredictionCount;
    for (long c : columns) {
        std::vector<double> column;
        for (long r = 1; r <= data.molecules; ++r) column.push_back(table(r, c).Number());
        data.columns.push_back(column);
    }
    for (long r = 1; r <= data.n; ++r)
        data.property.push_back(run.DescriptorTable(r, kPropertyColumn).Number());
    return data;
}

// The 'frg' predictors: the leading ranked fragment percent columns.
ModelData FrgData(const Run& run) {
    std::vector<long> columns;
    for (long j = 1; j <= run.FrgPredictorCount; ++j) columns.push_back(j);
    return DataOf(run, run.FragmentPercents, columns);
}

// The 'qsc' predictors: the counts of the types in use, in type order.
ModelData QscData(const Run& run) {
    std::vector<long> columns;
    for (long t = 1; t <= kTypeCodeCount; ++t)
        if (run.TypeUsed(t) == 1) columns.push_back(t);
    return DataOf(run, run.TypeCounts, columns);
}

// The 'frg' block: intercept, one weight line per predictor in ranked order
// (0 for a dependent one), the quality lines; and frg.des.
void ExpectFrgModel(const ExampleRun& example, const std::string& prefix, long n, long k) {
    const Run& run = *example.run;
    ASSERT_EQ(run.CalibrationCount, n);
    ASSERT_EQ(run.FrgPredictorCount, k);
    const ModelData data = FrgData(run);
    const ReferenceModel model = FitReference(data);
    const std::vector<std::string>& report = example.report;
    const std::size_t start =
        FindLine(report, "QSPR of molecular fragments ('frg' descriptor) includes " +
                             std::to_string(k) + " predictors.");
    ASSERT_LT(start + 4 + static_cast<std::size_t>(k), report.size());
    ExpectShows(ReportValue(report, start, "Intercept"), model.fit.b[0], 4, "intercept");
    const long labelRow = FragmentLabelRow(data.molecules);
    for (long j = 1; j <= k; ++j) {
        const std::string& line = report[start + 3 + static_cast<std::size_t>(j)];
        const std::string label = run.FragmentPercents(labelRow, j).Text();
        const std::size_t weight = line.find(" weighting factor = ");
        ASSERT_NE(weight, std::string::npos) << line;
        EXPECT_EQ(line.substr(0, 3 + label.size()), "   " + label) << line;
        const std::size_t at = static_cast<std::size_t>(j);
        if (model.fit.leftOut[at]) {
            EXPECT_EQ(line.substr(weight), " weighting factor = 0");
        }
        ExpectShows(line.substr(weight + 20), model.fit.b[at], 4, label);
    }
    ExpectQualityLines(report, start, data, model, k);
    ExpectModelFile(example.dir->Path() / (prefix + "frg.des"), "frg", run, model);
}

TEST(ExampleModelFits, AlignedExampleFrgModelShowsTheDigitsOfTheExactFit) {
    const ExampleRun& example = Example("esol-aligned", "esolR");
    ExpectFrgModel(example, "esolR", 32, 26);
    // Normal equations in double give -54.3459, 12246.3007 and 15.4883 here.
    const std::vector<std::string>& report = example.report;
    const std::size_t start =
        FindLine(report, "QSPR of molecular fragments ('frg' descriptor) includes 26 predictors.");
    EXPECT_EQ(ReportValue(report, start, "Intercept"), "-54.337");
    EXPECT_EQ(ReportValue(report, start, "Quality"), "15.4887");
    ASSERT_LT(start + 4, report.size());
    EXPECT_EQ(report[start + 4], "   HO                             weighting factor = 12254.295");
}

TEST(ExampleModelFits, EsolFrgModel) {
    ExpectFrgModel(Example("esol", "esolA"), "esolA", 100, 70);
}

// The 'qsc' block: intercept, the weights whose Round4 value is at least
// 0.0002 in magnitude ("D#j   w"), the quality lines; and qsc.des.
TEST(ExampleModelFits, EsolQscModel) {
    const ExampleRun& example = Example("esol", "esolA");
    const ModelData data = QscData(*example.run);
    const long k = static_cast<long>(data.columns.size());
    ASSERT_EQ(k, example.run->QscPredictorCount);
    const ReferenceModel model = FitReference(data);

    const std::vector<std::string>& report = example.report;
    const std::size_t start =
        FindLine(report, "QSPR of certain WM descriptors ('qsc' descriptor) calculation:");
    EXPECT_EQ(report[start + 2], "This QSPR includes " + std::to_string(k) + " descriptors");
    ExpectShows(ReportValue(report, start, "Intercept"), model.fit.b[0], 4, "intercept");
    std::size_t line =
        FindLine(report, "big enough weighting factors, rounded to four decimal places:") + 2;
    for (long j = 1; j <= k; ++j) {
        const std::string id = "D#" + std::to_string(j);
        const long long units = RoundedUnits(model.fit.b[static_cast<std::size_t>(j)], 4, id);
        if (std::llabs(units) < 2) continue;
        ASSERT_LT(line, report.size());
        ASSERT_EQ(report[line].substr(0, id.size() + 3), id + "   ") << report[line];
        ExpectShows(report[line].substr(id.size() + 3), model.fit.b[static_cast<std::size_t>(j)], 4,
                    id);
        ++line;
    }
    EXPECT_EQ(report[line], "");
    ExpectQualityLines(report, start, data, model, k);
    ExpectModelFile(example.dir->Path() / "esolAqsc.des", "qsc", *example.run, model);
}

}  // namespace
}  // namespace talmiro
