#include "models/qsc_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "common/report_file.h"
#include "common/run_state.h"
#include "common/type_code_table.h"
#include "models/model_quality.h"
#include "mopac/molecule_descriptors.h"
#include "support/reference_fit.h"
#include "support/run_tables.h"
#include "support/table_checks.h"
#include "support/test_files.h"
#include "support/type_code_list.h"

namespace talmiro {
namespace {

using testing::ExpectRelativelyNear;
using testing::ExpectSameTable;
namespace fs = std::filesystem;
using testing::QrFit;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;

const std::string kRule(62, '-');

// A run at the start of ComputeQscDescriptors: molecule names, the
// calibration properties as the table's text tokens, TypeCounts, QscTable
// and TypeUsed as the run set-up leaves them, and the counts a test gives.
class QscRun {
public:
    QscRun(const std::vector<std::string>& names, const std::vector<std::string>& properties)
        : run_(testing::MakeRun(dir_.Path())) {
        Run& run = *run_;
        run.TableFileName = "alkanes17";
        run.Progress = &progress_;
        run.CalibrationCount = static_cast<long>(properties.size());
        run.PredictionCount = static_cast<long>(names.size() - properties.size());
        run.MinRSquared = 0.2599;
        testing::DimensionTypeTables(run);
        for (long r = 1; r <= Molecules(); ++r)
            testing::SetDescriptorCell(run, r, kMoleculeNameColumn,
                                       names[static_cast<std::size_t>(r - 1)]);
        for (long r = 1; r <= run.CalibrationCount; ++r)
            testing::SetDescriptorCell(run, r, kPropertyColumn,
                                       Cell(properties[static_cast<std::size_t>(r - 1)]));
    }

    // The counts of type t in rows 1..N+M, as the counting leaves them: a
    // count the molecule has as a number, none as the set-up's whole 0.
    void Type(long t, const std::vector<double>& counts) {
        for (long r = 1; r <= Molecules(); ++r) {
            const double c = counts[static_cast<std::size_t>(r - 1)];
            run_->TypeCounts(r, t) = c == 0 ? Cell(0) : Cell(c);
        }
    }

    Run& operator*() { return *run_; }
    Run* operator->() { return run_.get(); }
    long Molecules() const { return run_->CalibrationCount + run_->PredictionCount; }
    const fs::path& Dir() const { return dir_.Path(); }
    fs::path Path(const std::string& suffix) const { return dir_ / ("alkan" + suffix); }
    std::string File(const std::string& suffix) const { return ReadFile(Path(suffix)); }
    std::vector<std::string> Report() const {
        const fs::path path = dir_ / kReportFileName;
        return fs::exists(path) ? ReadCrLfLines(path) : std::vector<std::string>{};
    }
    std::vector<std::string> Captions() const {
        std::vector<std::string> captions;
        for (const auto& call : progress_.Calls())
            if (call.kind == RecordingProgress::Call::Kind::Caption) captions.push_back(call.text);
        return captions;
    }

private:
    TempDir dir_;
    std::unique_ptr<Run> run_;
    RecordingProgress progress_;
};

std::vector<std::string> CountsNote() {
    return {"", "     The program saved the numbers of atoms/bonds, by type",
            "     See alkanqsn.des file.", ""};
}

// ---------------------------------------------------------------------------
// The type-count table

// Types 8, 50 and 112 vary over the three calibration molecules; types 1 and
// 103 are constant there and vary only in the prediction molecule.  sAs
// occurs in one calibration molecule only.
TEST(TypeCountTable, KeepsTheVaryingTypesInCodeOrder) {
    QscRun run({"methane", "cyclopropane", "ethanol", "chloroethane"}, {"1", "2", "3"});
    run.Type(112, {0, 0, 1, 0});
    run.Type(50, {0, 0, 1, 1});
    run.Type(8, {4, 6, 6, 5});
    run.Type(1, {2, 2, 2, 7});
    run.Type(103, {0, 0, 0, 3});
    testing::WriteFile(run.Path("qsn.des"), "an earlier run's table\r\n");
    BuildTypeCountTable(*run);
    FinishSaving(*run);

    EXPECT_EQ(run->QscPredictorCount, 3);
    for (long t = 1; t <= kTypeCodeCount; ++t)
        EXPECT_EQ(run->TypeUsed(t), (t == 8 || t == 50 || t == 112) ? 1 : 0) << t;
    EXPECT_EQ(run->QscTable(0, 1).Text(), "sHs");
    EXPECT_EQ(run->QscTable(0, 2).Text(), "CsL");
    EXPECT_EQ(run->QscTable(0, 3).Text(), "sAs");
    EXPECT_EQ(run->QscTable(0, 4).Text(), " ");
    EXPECT_EQ(run->QscTable(4, 1).Number(), 5);
    EXPECT_EQ(run->QscTable(4, 0).Text(), "chloroethane");
    // Counts as held: 0 is " 0", the names whole.
    EXPECT_EQ(run.File("qsn.des"),
              "Cases\tsHs\tCsL\tsAs\t\r\n"
              "methane\t 4\t 0\t 0\t\r\n"
              "cyclopropane\t 6\t 0\t 0\t\r\n"
              "ethanol\t 6\t 1\t 1\t\r\n"
              "chloroethane\t 5\t 1\t 0\t\r\n");
    EXPECT_EQ(run.Report(), CountsNote());
}

TEST(TypeCountTable, NoVaryingTypeWritesTheNamesOnly) {
    QscRun run({"a", "b", "c"}, {"1", "2"});
    run.Type(8, {4, 4, 9});
    run->TypeUsed(5) = 1;  // nothing is carried over
    BuildTypeCountTable(*run);
    FinishSaving(*run);
    EXPECT_EQ(run->QscPredictorCount, 0);
    for (long t = 1; t <= kTypeCodeCount; ++t) EXPECT_EQ(run->TypeUsed(t), 0) << t;
    EXPECT_EQ(run.File("qsn.des"), "Cases\t\r\na\t\r\nb\t\r\nc\t\r\n");
    EXPECT_EQ(run.Report(), CountsNote());
}

TEST(TypeCountTable, OneCalibrationMoleculeSelectsNothing) {
    QscRun run({"a", "b"}, {"1"});
    run.Type(30, {3, 5});
    BuildTypeCountTable(*run);
    FinishSaving(*run);
    EXPECT_EQ(run->QscPredictorCount, 0);
}

TEST(TypeCountTable, AllTypesVarying) {
    QscRun run({"a", "b"}, {"1", "2"});
    for (long t = 1; t <= kTypeCodeCount; ++t) run.Type(t, {0, static_cast<double>(t % 3 + 1)});
    BuildTypeCountTable(*run);
    FinishSaving(*run);
    ASSERT_EQ(run->QscPredictorCount, 112);
    EXPECT_EQ(run->QscTable(0, 103).Text(), "NaN");
    EXPECT_TRUE(run->QscTable(0, 103).IsText());
    EXPECT_EQ(run->QscTable(0, 112).Text(), "sAs");
    std::string header = "Cases\t";
    for (const std::string& code : testing::TypeCodeList()) header += code + "\t";
    const std::string file = run.File("qsn.des");
    EXPECT_EQ(file.substr(0, file.find("\r\n")), header);
    EXPECT_NE(file.find("\r\nb\t 2\t 3\t 1\t 2\t"), std::string::npos);
}

TEST(TypeCountTable, AFileThatCannotBeWrittenIsNamedAsNotSaved) {
    QscRun run({"a", "b"}, {"1", "2"});
    run.Type(8, {4, 6});
    fs::create_directory(run.Path("qsn.des"));
    BuildTypeCountTable(*run);
    FinishSaving(*run);
    EXPECT_EQ(run.Report(),
              (std::vector<std::string>{
                  "", "     The program could not save alkanqsn.des: Is a directory.", ""}));
    EXPECT_TRUE(fs::is_directory(run.Path("qsn.des")));
}

// ---------------------------------------------------------------------------
// The fitting condition

TEST(QscFitCondition, FitsOnlyAFewPredictorsForManyMolecules) {
    struct Case {
        long k, n;
        QscFitCondition expected;
    };
    const Case cases[] = {
        {0, 10, QscFitCondition::kTooFewVariables},
        {1, 10, QscFitCondition::kTooFewVariables},
        {100, 500, QscFitCondition::kTooManyVariables},
        {112, 3000, QscFitCondition::kTooManyVariables},
        {6, 9, QscFitCondition::kTooManyVariables},  // 6 = 9 - 3 is not below it
        {2, 4, QscFitCondition::kTooManyVariables},  // 4 - 2 = 2
        {5, 9, QscFitCondition::kFitted},
        {11, 16, QscFitCondition::kFitted},  // 11 < 12
        {12, 16, QscFitCondition::kTooManyVariables},
        {6, 10, QscFitCondition::kFitted},    // 6 < 6.84
        {99, 110, QscFitCondition::kFitted},  // 99 < 99.51
        {98, 109, QscFitCondition::kFitted},  // 98 < 98.56
        {99, 109, QscFitCondition::kTooManyVariables},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EvaluateQscFitCondition(c.k, c.n), c.expected)
            << "k = " << c.k << ", N = " << c.n;
}

TEST(QscFitCondition, RefusalBlocksAndNothingElse) {
    const std::vector<std::string> tooFew = {"", "",
                                             "The QSPR of WM descriptors cannot be calculated",
                                             "because of the too small number of non-constant "
                                             "variables.",
                                             ""};
    const std::vector<std::string> tooMany = {"", "",
                                              "The QSPR of WM descriptors cannot be calculated",
                                              "because of too many non-constant variables.", ""};
    struct Case {
        long k, n;
        std::vector<std::string> block;
    };
    for (const Case& c : {Case{1, 10, tooFew}, Case{6, 9, tooMany}}) {
        std::vector<std::string> names, properties;
        for (long i = 1; i <= c.n; ++i) {
            names.push_back("m" + std::to_string(i));
            properties.push_back(std::to_string(i));
        }
        QscRun run(names, properties);
        run->QscPredictorCount = c.k;
        run->PairTable(1, 1) = 7.5;
        run->FisherF = 12.5;
        run->QscDesWritten = true;
        FitQscModel(*run);
        FinishSaving(*run);
        EXPECT_EQ(run.Report(), c.block);
        EXPECT_FALSE(fs::exists(run.Path("qsc.des")));
        EXPECT_FALSE(run->QscDesWritten);
        EXPECT_EQ(run->PairTable(1, 1), 7.5);
        EXPECT_EQ(run->FisherF, 12.5);
    }
}

// ---------------------------------------------------------------------------
// The model

// Eight calibration molecules on a two-level design of five count columns
// (types 1 sCs, 14 sOs, 54 HsO, 103 NaN, 112 sAs), built from three
// switches A, B, C: sCs = 4 + A, sOs = B, HsO = C, NaN = 1 where A = B,
// sAs = 2 where A = C.  Centred, the five columns and the two unused
// contrasts (B = C, and the sign of (2A-1)(2B-1)(2C-1)) are orthogonal, so
// with
//   property = 1.75 + 0.00012 sCs - 0.00009 sOs + 0.00021 HsO
//              - 0.00019 NaN - 0.875 sAs + 0.05 (B = C) + 0.03 (ABC sign)
// the fit returns exactly these weights and intercept, and the fitted
// values are the property without the two contrast terms.  Two prediction
// molecules: (0, 0, 0, 0, 2) predicts exactly 0, (5, 1, 1, 1, 4) -1.74947.
// Type 8 is 6 in every calibration molecule and is not used.
class OrthogonalCounts : public ::testing::Test {
protected:
    OrthogonalCounts()
        : run_({"ethanol", "propanol", "butanol", "pentanol", "hexanol", "heptanol", "octanol",
                "nonanol", "cyclopropane", "decanol"},
               kProperties) {
        for (std::size_t j = 0; j < kTypes.size(); ++j) run_.Type(kTypes[j], Column(j));
        run_.Type(8, {6, 6, 6, 6, 6, 6, 6, 6, 7, 9});
    }

    static std::vector<double> Column(std::size_t j) {
        std::vector<double> values;
        for (int i = 0; i < 8; ++i) {
            const int a = i & 1, b = (i >> 1) & 1, c = (i >> 2) & 1;
            const double row[] = {4.0 + a, double(b), double(c), a == b ? 1.0 : 0.0,
                                  a == c ? 2.0 : 0.0};
            values.push_back(row[j]);
        }
        const double predicted[2][5] = {{0, 0, 0, 0, 2}, {5, 1, 1, 1, 4}};
        values.push_back(predicted[0][j]);
        values.push_back(predicted[1][j]);
        return values;
    }

    static inline const std::vector<long> kTypes = {1, 14, 54, 103, 112};
    // The formula above, worked out in exact decimals.
    static inline const std::vector<std::string> kProperties = {
        "0.02029", "1.8306", "-0.01961", "1.67032", "1.7305", "-0.07919", "1.7706", "0.08053"};
    QscRun run_;
};

TEST_F(OrthogonalCounts, FitMatchesAnIndependentLeastSquaresFit) {
    BuildTypeCountTable(*run_);
    FinishSaving(*run_);
    ASSERT_EQ(run_->QscPredictorCount, 5);
    const Table2<Cell> countsBefore = run_->QscTable;
    const Table2<Cell> propertyBefore = run_->DescriptorTable;
    const auto handOvers = run_->EventHandOvers();
    FitQscModel(*run_);
    FinishSaving(*run_);
    // One hand-over per row of the normal equations, one per pivot, one at
    // the end of the correlation.
    EXPECT_EQ(run_->EventHandOvers() - handOvers, 5u + 5u + 1u);

    const long n = 8, m = 2, k = 5;
    std::vector<std::vector<double>> xs;
    for (std::size_t j = 0; j < kTypes.size(); ++j) {
        std::vector<double> column = Column(j);
        column.resize(n);
        xs.push_back(column);
    }
    std::vector<double> y;
    for (const std::string& p : kProperties) y.push_back(std::stod(p));
    const std::vector<long double> b = QrFit(xs, y);
    const long double designed[] = {1.75L, 0.00012L, -0.00009L, 0.00021L, -0.00019L, -0.875L};
    const Table2<double>& data = run_->RegressionData;
    for (long j = 0; j <= k; ++j) {
        ExpectRelativelyNear(data(n + m + 1, j), b[static_cast<std::size_t>(j)], 1e-12,
                             "coefficient " + std::to_string(j));
        ExpectRelativelyNear(data(n + m + 1, j), designed[j], 1e-12,
                             "designed " + std::to_string(j));
    }
    for (long r = 1; r <= n + m; ++r) {
        long double prediction = b[0];
        for (long j = 1; j <= k; ++j)
            prediction +=
                b[static_cast<std::size_t>(j)] * Column(static_cast<std::size_t>(j - 1))[r - 1];
        EXPECT_NEAR(run_->PairTable(r, 1), std::round(prediction * 10000) / 10000, 1e-12) << r;
        EXPECT_NEAR(run_->PairTable(r, 2), r <= n ? std::round(y[r - 1] * 10000) / 10000 : 0.0,
                    1e-12)
            << r;
    }

    // The measures by their definitions, from the rounded values.
    std::vector<long double> px, py;
    for (long i = 1; i <= n; ++i) {
        px.push_back(run_->PairTable(i, 1));
        py.push_back(run_->PairTable(i, 2));
    }
    const testing::QualityMeasures expected = testing::QualityByDefinition(px, py, k, 0.2599L);
    ExpectRelativelyNear(run_->CorrelationR, expected.r, 1e-12, "r");
    ExpectRelativelyNear(run_->CorrelationSee, expected.see, 1e-12, "SEE");
    ExpectRelativelyNear(run_->FisherF, expected.f, 1e-9, "F");
    const ModelQuality quality = ComputeModelQuality(*run_, k);
    ASSERT_TRUE(quality.q && quality.quality);
    ExpectRelativelyNear(*quality.q, expected.q, 1e-12, "Q");
    ExpectRelativelyNear(*quality.quality, expected.quality, 1e-9, "Quality");

    // The shared work tables: means, centred counts, the centred property.
    for (long j = 1; j <= k; ++j) {
        long double sum = 0;
        for (long i = 0; i < n; ++i)
            sum += xs[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i)];
        ExpectRelativelyNear(data(n + m + 2, j), sum / n, 1e-15, "mean " + std::to_string(j));
        for (long row = 1; row <= n + m; ++row)
            EXPECT_NEAR(data(row, j), Column(static_cast<std::size_t>(j - 1))[row - 1] - sum / n,
                        1e-12);
    }
    for (long row = 1; row <= n; ++row)
        EXPECT_NEAR(data(row, k + 1), y[row - 1] - run_->PropertyMean, 1e-12);

    // Copies: neither the counts nor the property are centred in place.
    ExpectSameTable(countsBefore, run_->QscTable);
    ExpectSameTable(propertyBefore, run_->DescriptorTable);
}

// The expected text was worked out independently with exact fractions:
// fitted values 0.0003, 1.7506, 0.0004, 1.7503, 1.7505, 0.0008, 1.7506,
// 0.0005 against the rounded properties 0.0203, 1.8306, -0.0196, 1.6703,
// 1.7305, -0.0792, 1.7706, 0.0805: r = 0.99778696, r² = 0.99557882,
// SEE = 0.06233550, F = 135.11030, Q = 0.37334206, Quality = 167.39865.
// The weights 0.00012 and -0.00009 round to +-0.0001 and have no line;
// 0.00021 and -0.00019 round to +-0.0002 and have one.
TEST_F(OrthogonalCounts, ReportBlockAndFile) {
    ComputeQscDescriptors(*run_);
    FinishSaving(*run_);
    std::vector<std::string> expected = CountsNote();
    const std::vector<std::string> block = {
        kRule,
        "",
        "QSPR of certain WM descriptors ('qsc' descriptor) calculation:",
        "",
        "This QSPR includes 5 descriptors",
        "whose value is not constant for the molecules in calibration set.",
        "",
        "The used D# descriptors:",
        "",
        "D#1 sCs",
        "D#2 sOs",
        "D#3 HsO",
        "D#4 NaN",
        "D#5 sAs",
        "",
        "Intercept = 1.75",
        "",
        "big enough weighting factors, rounded to four decimal places:",
        "",
        "D#3   0.0002",
        "D#4   -0.0002",
        "D#5   -0.875",
        "",
        "The quality of 'qsc' as QSPR:",
        "",
        "r = 0.9978",
        "r2 = 0.9956",
        "SEE = 0.0623",
        "F = 135.1",
        "Q = 0.3733",
        "",
        "The quality of 'qsc' as descriptor:",
        "",
        "Quality = 167.3987",
        "",
        kRule,
    };
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(run_.Report(), expected);
    EXPECT_EQ(run_.File("qsc.des"),
              "Cases\tqsc\t\r\n"
              "ethanol\t 0.0003\t\r\n"
              "propanol\t 1.7506\t\r\n"
              "butanol\t 0.0004\t\r\n"
              "pentanol\t 1.7503\t\r\n"
              "hexanol\t 1.7505\t\r\n"
              "heptanol\t 0.0008\t\r\n"
              "octanol\t 1.7506\t\r\n"
              "nonanol\t 0.0005\t\r\n"
              "cyclopropa\t 0.0001\t\r\n"
              "decanol\t-1.7495\t\r\n");
    EXPECT_TRUE(run_->QscDesWritten);
    // Sums and products were not chosen.
    EXPECT_FALSE(fs::exists(run_.Path("sq1.des")));
    EXPECT_FALSE(fs::exists(run_.Path("pq1.des")));
    EXPECT_TRUE(run_.Captions().empty());
}

TEST_F(OrthogonalCounts, AFileThatCannotBeWrittenEndsTheBlockWithANote) {
    fs::create_directory(run_.Path("qsc.des"));
    ComputeQscDescriptors(*run_);
    FinishSaving(*run_);
    const std::vector<std::string> report = run_.Report();
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[report.size() - 3], kRule);
    EXPECT_EQ(report[report.size() - 2], "");
    EXPECT_EQ(report.back(), "     The program could not save alkanqsc.des: Is a directory.");
    EXPECT_FALSE(run_->QscDesWritten);
    EXPECT_TRUE(fs::is_directory(run_.Path("qsc.des")));
}

// Every weight rounds to 0.0001, 0 or -0.0001: the heading of the weights
// is followed directly by the two empty lines.  The fitted values then lie
// within 0.0012 of 1.75, far below the 0.03 coefficient of variation, so r
// is 0 as the correlation defines it.
TEST_F(OrthogonalCounts, AllWeightsHidden) {
    const double weights[] = {0.00012, -0.00009, 0.00008, -0.00011, 0.00005};
    for (long i = 1; i <= 8; ++i) {
        const int a = static_cast<int>(i - 1) & 1, b = (static_cast<int>(i - 1) >> 1) & 1,
                  c = (static_cast<int>(i - 1) >> 2) & 1;
        double y = 1.75 + 0.05 * (b == c ? 1 : -1) + 0.03 * (2 * a - 1) * (2 * b - 1) * (2 * c - 1);
        for (std::size_t j = 0; j < 5; ++j)
            y += weights[j] * Column(j)[static_cast<std::size_t>(i - 1)];
        char text[32];
        std::snprintf(text, sizeof text, "%.5f", y);
        testing::SetDescriptorCell(*run_, i, kPropertyColumn, Cell(std::string(text)));
    }
    ComputeQscDescriptors(*run_);
    FinishSaving(*run_);
    const std::vector<std::string> report = run_.Report();
    ASSERT_EQ(report.size(), 4u + 33u);
    EXPECT_EQ(std::vector<std::string>(report.begin() + 4 + 15, report.begin() + 4 + 27),
              (std::vector<std::string>{
                  "Intercept = 1.75", "",
                  "big enough weighting factors, rounded to four decimal places:", "", "",
                  "The quality of 'qsc' as QSPR:", "", "r = 0", "r2 = 0", report[4 + 24], "F = 0",
                  "Q = 0"}));
}

// The property is an exact linear function of two counts: the rounded
// predictions equal the rounded properties, r² = 1, and F and Quality have
// no value.
TEST(QscModel, AnExactFitPrintsUndefined) {
    QscRun run({"a", "b", "c", "d", "e", "f"}, {"2.25", "3", "2.5", "4.25", "3.5", "4"});
    // property = 1 + 0.5 x - 0.25 z
    run.Type(30, {3, 4, 3, 7, 5, 6});
    run.Type(34, {1, 0, 0, 1, 0, 0});
    run->FisherF = 42.0;
    ComputeQscDescriptors(*run);
    FinishSaving(*run);
    const std::vector<std::string> report = run.Report();
    ASSERT_EQ(report.size(), 4u + 32u);
    EXPECT_EQ(
        std::vector<std::string>(report.begin() + 4 + 11, report.end()),
        (std::vector<std::string>{"",
                                  "Intercept = 1",
                                  "",
                                  "big enough weighting factors, rounded to four decimal places:",
                                  "",
                                  "D#1   0.5",
                                  "D#2   -0.25",
                                  "",
                                  "The quality of 'qsc' as QSPR:",
                                  "",
                                  "r = 1",
                                  "r2 = 1",
                                  "SEE = 0",
                                  "F = undefined",
                                  "Q = 0.6667",
                                  "",
                                  "The quality of 'qsc' as descriptor:",
                                  "",
                                  "Quality = undefined",
                                  "",
                                  kRule}));
    EXPECT_EQ(run->FisherF, 0.0);
    EXPECT_TRUE(run->QscDesWritten);
}

// Real alkanes and alcohols, counted by the per-molecule procedure from
// their outputs.  Seven types vary: sCs, sHs, sOs, CsC, HsC, CsO and HsO.
// With C carbons, O oxygens and R rings, sCs = C, sHs = 2C + 2 - 2R,
// sOs = CsO = HsO = O, CsC = C - 1 + R and HsC = sHs - O: only sCs, sHs
// and sOs are independent, and the solver drops CsC, HsC, CsO and HsO.
TEST(QscModel, CollinearCountsOfRealMolecules) {
    struct Molecule {
        const char* name;
        const char* logS;
    };
    const Molecule molecules[] = {
        {"1-Butanol", "0.0"},
        {"1-Pentanol", "-0.6"},
        {"2-Methyl-2-pentanol", "-0.49"},
        {"2-Methylbutane", "-3.18"},
        {"2-Methylheptane", "-5.08"},
        {"2_2-Dimethylbutane", "-3.55"},
        {"2_4-Dimethylpentane", "-4.26"},
        {"3-Pentanol", "-0.24"},
        {"Cyclooctane", "-4.15"},
        {"Erythritol", "0.7"},
        {"1-Propanol", "0.62"},
        {"2_3-Dimethylbutane", "-3.65"},
    };
    std::vector<std::string> names, properties;
    for (const Molecule& m : molecules) {
        names.push_back(m.name);
        properties.push_back(m.logS);
    }
    QscRun run(names, properties);
    testing::DimensionMoleculeTables(*run);
    for (long i = 1; i <= 12; ++i) {
        const std::string name = names[static_cast<std::size_t>(i - 1)];
        fs::copy_file(fs::path(TALMIRO_EXAMPLES_DIR) / "esol" / (name + ".out"),
                      run.Dir() / (name + ".out"));
        run->MoleculeIndex = i;
        run->CurrentMoleculeName = name;
        ComputeMoleculeDescriptors(*run);
        ASSERT_EQ(run->StopFlag, 0) << name;
    }

    BuildTypeCountTable(*run);

    FinishSaving(*run);
    const long n = 12, k = 7;
    ASSERT_EQ(run->QscPredictorCount, k);
    const char* used[] = {"sCs", "sHs", "sOs", "CsC", "HsC", "CsO", "HsO"};
    for (long j = 1; j <= k; ++j) EXPECT_EQ(run->QscTable(0, j).Text(), used[j - 1]);
    FitQscModel(*run);
    FinishSaving(*run);

    // Which columns depend on those before them, found independently: the
    // part of a column that the intercept and the kept columns before it
    // do not explain (by least squares) is nothing.
    std::vector<std::vector<double>> columns(k, std::vector<double>(n));
    std::vector<double> y(n);
    for (long i = 1; i <= n; ++i) {
        for (long j = 1; j <= k; ++j)
            columns[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(i - 1)] =
                run->QscTable(i, j).Number();
        y[static_cast<std::size_t>(i - 1)] = run->DescriptorTable(i, kPropertyColumn).Number();
    }
    std::vector<std::vector<double>> kept;
    std::vector<bool> dependent;
    for (const std::vector<double>& column : columns) {
        const std::vector<long double> b = QrFit(kept, column);
        long double residual = 0, spread = 0, mean = 0;
        for (double v : column) mean += v / n;
        for (long i = 0; i < n; ++i) {
            long double fitted = b[0];
            for (std::size_t j = 0; j < kept.size(); ++j)
                fitted += b[j + 1] * kept[j][static_cast<std::size_t>(i)];
            residual += (column[static_cast<std::size_t>(i)] - fitted) *
                        (column[static_cast<std::size_t>(i)] - fitted);
            spread += (column[static_cast<std::size_t>(i)] - mean) *
                      (column[static_cast<std::size_t>(i)] - mean);
        }
        dependent.push_back(residual <= 1e-18L * spread);
        if (!dependent.back()) kept.push_back(column);
    }
    EXPECT_EQ(dependent, (std::vector<bool>{false, false, false, true, true, true, true}));

    const std::vector<long double> b = QrFit(kept, y);
    const Table2<double>& data = run->RegressionData;
    const long weights = n + 1;
    for (long j = 0; j <= k; ++j) EXPECT_TRUE(std::isfinite(data(weights, j))) << j;
    for (long j = 4; j <= k; ++j) EXPECT_EQ(data(weights, j), 0.0) << j;
    for (long i = 1; i <= n; ++i) {
        double prediction = data(weights, 0);
        for (long j = 1; j <= k; ++j) prediction += data(weights, j) * run->QscTable(i, j).Number();
        long double reference = b[0];
        for (std::size_t j = 0; j < kept.size(); ++j)
            reference += b[j + 1] * kept[j][static_cast<std::size_t>(i - 1)];
        ExpectRelativelyNear(prediction, reference, 1e-9, "row " + std::to_string(i));
    }

    // Every used type is listed; the dropped ones have weight 0 and no
    // weight line.
    const std::vector<std::string> report = run.Report();
    std::vector<std::string> listed, weighted;
    for (const std::string& line : report) {
        if (line.rfind("D#", 0) != 0) continue;
        (line.find("   ") == std::string::npos ? listed : weighted).push_back(line);
    }
    EXPECT_EQ(listed, (std::vector<std::string>{"D#1 sCs", "D#2 sHs", "D#3 sOs", "D#4 CsC",
                                                "D#5 HsC", "D#6 CsO", "D#7 HsO"}));
    ASSERT_EQ(weighted.size(), 3u);
    EXPECT_EQ(weighted[0].substr(0, 6), "D#1   ");
    EXPECT_EQ(weighted[1].substr(0, 6), "D#2   ");
    EXPECT_EQ(weighted[2].substr(0, 6), "D#3   ");
}

// ---------------------------------------------------------------------------
// Sums and products of the type counts

// Four calibration molecules, one prediction molecule, three varying types
// (8 sHs, 50 CsL, 103 NaN).  Against the property 1, 2, 3, 4, by exact
// calculation: sums sHs+CsL r² = 0.9529, sHs+NaN 0.9836, CsL+NaN 0.8909;
// products sHs*CsL 0, sHs*NaN 0.8077, CsL*NaN 0.0667.  With MinRSquared
// 0.5 every sum and one product are kept.  Three counts and four
// molecules refuse the model (3 is not below 4 - 2).
class CountPairs : public ::testing::Test {
protected:
    CountPairs()
        : run_({"methane", "cyclopropane", "ethanol", "butane", "chloroethane"},
               {"1", "2", "3", "4"}) {
        run_->MinRSquared = 0.5;
        run_.Type(8, {2, 4, 6, 8, 5});
        run_.Type(50, {1, 0, 1, 0, 2});
        run_.Type(103, {0, 1, 1, 3, 0});
    }
    QscRun run_;
};

TEST_F(CountPairs, KeptPairsChunksNotesAndCaptions) {
    run_->OptWmSumsProducts = 1;
    ComputeQscDescriptors(*run_);
    FinishSaving(*run_);
    EXPECT_EQ(run_.File("sq1.des"),
              "Cases\tsHs+CsL\tsHs+NaN\tCsL+NaN\t\r\n"
              "methane\t 3\t 2\t 1\t\r\n"
              "cyclopropa\t 4\t 5\t 1\t\r\n"
              "ethanol\t 7\t 7\t 2\t\r\n"
              "butane\t 8\t 11\t 3\t\r\n"
              "chloroetha\t 7\t 5\t 2\t\r\n");
    EXPECT_EQ(run_.File("pq1.des"),
              "Cases\tsHs*NaN\t\r\n"
              "methane\t 0.0001\t\r\n"
              "cyclopropa\t 4\t\r\n"
              "ethanol\t 6\t\r\n"
              "butane\t 24\t\r\n"
              "chloroetha\t 0.0001\t\r\n");
    std::vector<std::string> expected = CountsNote();
    const std::vector<std::string> rest = {
        "",
        "     The program saved the values of sums (qsc descriptors).",
        "     See alkansq1.des file.",
        "",
        "     The program saved the values of products (qsc descriptors).",
        "     See alkanpq1.des file.",
        "",
        "",
        "The QSPR of WM descriptors cannot be calculated",
        "because of too many non-constant variables.",
        "",
    };
    expected.insert(expected.end(), rest.begin(), rest.end());
    EXPECT_EQ(run_.Report(), expected);
    EXPECT_EQ(run_.Captions(), (std::vector<std::string>{
                                   "Computation of the sums (qsc descriptors)       1 / 3",
                                   "Computation of the sums (qsc descriptors)       2 / 3",
                                   "Computation of the products (qsc descriptors)       1 / 3",
                                   "Computation of the products (qsc descriptors)       2 / 3",
                               }));
    // The raw counts stay for the model; the refused model writes no file.
    EXPECT_EQ(run_->QscTable(4, 1).Number(), 8);
    EXPECT_FALSE(fs::exists(run_.Path("qsc.des")));
    EXPECT_FALSE(run_->QscDesWritten);
}

TEST_F(CountPairs, OptionOffWritesNothing) {
    run_->OptWmSumsProducts = 0;
    ComputeQscDescriptors(*run_);
    FinishSaving(*run_);
    EXPECT_FALSE(fs::exists(run_.Path("sq1.des")));
    EXPECT_FALSE(fs::exists(run_.Path("pq1.des")));
    EXPECT_TRUE(run_.Captions().empty());
    std::vector<std::string> expected = CountsNote();
    expected.insert(expected.end(), {"", "", "The QSPR of WM descriptors cannot be calculated",
                                     "because of too many non-constant variables.", ""});
    EXPECT_EQ(run_.Report(), expected);
}

// One varying type forms no pair: one names-only file of each kind with its
// note, no caption, and the model refused as having too few variables.
TEST_F(CountPairs, OneVaryingTypeWritesNamesOnlyFiles) {
    run_.Type(50, {1, 1, 1, 1, 2});
    run_.Type(103, {0, 0, 0, 0, 0});
    run_->OptWmSumsProducts = 1;
    ComputeQscDescriptors(*run_);
    FinishSaving(*run_);
    const std::string namesOnly =
        "Cases\t\r\nmethane\t\r\ncyclopropa\t\r\nethanol\t\r\nbutane\t\r\nchloroetha\t\r\n";
    EXPECT_EQ(run_.File("sq1.des"), namesOnly);
    EXPECT_EQ(run_.File("pq1.des"), namesOnly);
    EXPECT_FALSE(fs::exists(run_.Path("sq2.des")));
    EXPECT_TRUE(run_.Captions().empty());
    const std::vector<std::string> report = run_.Report();
    ASSERT_EQ(report.size(), 4u + 6u + 5u);
    EXPECT_EQ(report[5], "     The program saved the values of sums (qsc descriptors).");
    EXPECT_EQ(report[8], "     The program saved the values of products (qsc descriptors).");
    EXPECT_EQ(report[13], "because of the too small number of non-constant variables.");
}

}  // namespace
}  // namespace talmiro
