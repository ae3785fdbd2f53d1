#include "models/frg_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "models/fragment_ranking.h"
#include "models/model_quality.h"
#include "support/reference_fit.h"
#include "support/run_tables.h"
#include "support/table_checks.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ExpectRelativelyNear;
using testing::ExpectSameTable;
using testing::QrFit;
using testing::ReadCrLfLines;
using testing::ReadFile;
using testing::TempDir;

// One fragment column as the ranking leaves it: its label and, per molecule
// row 1..N+M, the percent; `found` says where the registry counted the
// fragment (elsewhere the percent is the molecule's absent percent).
struct FragmentColumn {
    std::string label;
    std::vector<double> percents;
    std::vector<bool> found = {};  // empty: found in every row
};

// A run at the start of the 'frg' model: molecule names, the properties of
// the calibration rows as the table's text tokens, and the ranked fragment
// tables with FragmentCount counting every column.
class FrgRun {
public:
    FrgRun(const std::vector<std::string>& names, const std::vector<std::string>& properties)
        : run_(testing::MakeRun(dir_.Path())) {
        Run& run = *run_;
        run.TableFileName = "alkanes17";
        run.CalibrationCount = static_cast<long>(properties.size());
        run.PredictionCount = static_cast<long>(names.size() - properties.size());
        run.MinRSquared = 0.2071;
        const long molecules = Molecules();
        run.FragmentPercents.Dimension(molecules + 6, 501);
        run.FragmentPercents.Fill(1, molecules, 1, 501, Cell(0));
        run.FragmentCounts.Dimension(molecules, 501);
        run.FragmentCounts.Fill(1, molecules, 1, 501, Cell(0));
        for (long r = 1; r <= molecules; ++r)
            testing::SetDescriptorCell(run, r, kMoleculeNameColumn,
                                       names[static_cast<std::size_t>(r - 1)]);
        for (long r = 1; r <= run.CalibrationCount; ++r)
            testing::SetDescriptorCell(run, r, kPropertyColumn,
                                       Cell(properties[static_cast<std::size_t>(r - 1)]));
    }

    void Add(const FragmentColumn& column) {
        Run& run = *run_;
        const long c = ++run.FragmentCount;
        run.FragmentColumnCount = run.FragmentCount;
        const long molecules = Molecules();
        run.FragmentPercents(0, c) = 10.0 * static_cast<double>(c) + 0.5;
        run.FragmentPercents(FragmentRSquaredRow(molecules), c) =
            static_cast<std::int32_t>(9000 - c);
        run.FragmentPercents(FragmentLabelRow(molecules), c) = column.label;
        run.FragmentPercents(FragmentRRow(molecules), c) = static_cast<std::int32_t>(9400 - c);
        run.FragmentPercents(FragmentSpecimenRow(molecules), c) = column.label + ".out";
        for (long r = 1; r <= molecules; ++r) {
            const std::size_t i = static_cast<std::size_t>(r - 1);
            run.FragmentPercents(r, c) = column.percents[i];
            const bool found = column.found.empty() || column.found[i];
            run.FragmentCounts(r, c) = static_cast<std::int32_t>(found ? 1 : 0);
        }
    }

    Run& operator*() { return *run_; }
    Run* operator->() { return run_.get(); }
    long Molecules() const { return run_->CalibrationCount + run_->PredictionCount; }
    std::vector<std::string> Report() const { return ReadCrLfLines(dir_ / kReportFileName); }
    std::string FrgFile() const { return ReadFile(dir_ / "alkanfrg.des"); }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    std::unique_ptr<Run> run_;
};

// The quality measures recomputed from PairTable (predictions in column 1,
// properties in column 2) in long double, by their definitions.
testing::QualityMeasures Recompute(const Run& run, long k) {
    std::vector<long double> x, y;
    for (long i = 1; i <= run.CalibrationCount; ++i) {
        x.push_back(run.PairTable(i, 1));
        y.push_back(run.PairTable(i, 2));
    }
    const testing::QualityMeasures m = testing::QualityByDefinition(x, y, k, run.MinRSquared);
    // Neither column is flat: the correlation's coefficient-of-variation rule
    // does not apply.
    EXPECT_GT(m.cvX, 0.03L);
    EXPECT_GT(m.cvY, 0.03L);
    return m;
}

// The synthetic set: 12 calibration and 3 prediction molecules, four
// fragment columns with percents of four decimals and a fifth that never
// passes the 0.05 test in the calibration rows (0.05 exactly where the
// registry found it, 0.0625 as the absent percent of a light molecule).
// "furan" is built so that its prediction is 2.9e-6 (rounds to 0),
// "propan-2-ol" so that it is negative.
const std::vector<std::string> kNames = {
    "ethanol", "propanol", "cyclohexanol", "butanol", "phenol", "toluene",     "anisole", "benzene",
    "xylene",  "styrene",  "pyridine",     "aniline", "furan",  "propan-2-ol", "cumene"};
const std::vector<std::string> kProperties = {"3.595", "3.295", "1.041", "1.86",  "3.677", "7.524",
                                              "2.024", "2.081", "3.525", "4.647", "4.488", "2.499"};
const std::vector<FragmentColumn> kColumns = {
    {"C6H5",
     {15.9248, 25.0429, 3.6123, 20.2543, 28.9796, 43.979, 8.203, 9.7712, 25.553, 31.2572, 21.4869,
      12.4961, 5.9426, 2.1, 30.0}},
    {"CH2OH",
     {3.4416, 7.6309, 8.9561, 16.6236, 18.9803, 1.4084, 2.7969, 11.8412, 1.7244, 8.838, 6.3455,
      11.7013, 18.5, 19.7, 5.5}},
    {"C2H4Cl",
     {19.8771, 2.682, 3.0258, 4.5903, 17.736, 25.8956, 9.946, 19.5285, 2.7284, 10.1103, 24.037,
      16.2307, 1.2, 0.8, 12.25}},
    {"NH2",
     {1.0547, 6.1877, 1.2704, 2.8342, 4.8808, 3.6174, 9.8303, 4.5943, 2.6303, 7.1096, 8.4481,
      10.5266, 0.9, 0.3, 3.3}},
    {"OH",
     {0.05, 0.0125, 0.05, 0.0625, 0.01, 0.05, 0.008, 0.01, 0.01, 0.01, 0.01, 0.01, 3.0, 3.0, 3.0},
     {true, false, true, false, false, true, false, false, false, false, false, false, true, true,
      true}},
};

class SyntheticSet : public ::testing::Test {
protected:
    SyntheticSet() : run_(kNames, kProperties) {
        for (const FragmentColumn& column : kColumns) run_.Add(column);
    }
    FrgRun run_;
};

TEST_F(SyntheticSet, FitMatchesAnIndependentLeastSquaresFit) {
    const Table2<Cell> percentsBefore = run_->FragmentPercents;
    const Table2<Cell> propertyBefore = run_->DescriptorTable;
    ComputeFrgDescriptor(*run_);
    FinishSaving(*run_);

    const long n = 12, m = 3, k = 4;
    ASSERT_EQ(run_->FrgPredictorCount, k);

    std::vector<std::vector<double>> xs(k, std::vector<double>(n));
    std::vector<double> y(n);
    for (long i = 0; i < n; ++i) {
        for (long j = 0; j < k; ++j) xs[j][i] = kColumns[j].percents[i];
        y[i] = std::stod(kProperties[i]);
    }
    const std::vector<long double> b = QrFit(xs, y);

    const Table2<double>& data = run_->RegressionData;
    for (long j = 0; j <= k; ++j)
        ExpectRelativelyNear(data(n + m + 1, j), b[j], 1e-9, "coefficient " + std::to_string(j));

    // Every molecule's prediction, calibration and prediction rows alike,
    // rounded to four decimals; the measured properties beside them.
    for (long r = 1; r <= n + m; ++r) {
        long double prediction = b[0];
        for (long j = 0; j < k; ++j) prediction += b[j + 1] * kColumns[j].percents[r - 1];
        EXPECT_NEAR(run_->PairTable(r, 1), std::round(prediction * 10000) / 10000, 1e-12) << r;
        EXPECT_NEAR(run_->PairTable(r, 2), r <= n ? y[r - 1] : 0.0, 1e-12) << r;
    }

    const testing::QualityMeasures expected = Recompute(*run_, k);
    ExpectRelativelyNear(run_->CorrelationR, expected.r, 1e-12, "r");
    ExpectRelativelyNear(run_->CorrelationR2, expected.r2, 1e-12, "r2");
    ExpectRelativelyNear(run_->CorrelationSee, expected.see, 1e-12, "SEE");
    ExpectRelativelyNear(run_->FisherF, expected.f, 1e-9, "F");
    // Q and Quality reach only the report; the shared measures give them.
    const ModelQuality quality = ComputeModelQuality(*run_, k);
    ASSERT_TRUE(quality.q && quality.quality && quality.fisherF);
    ExpectRelativelyNear(*quality.q, expected.q, 1e-12, "Q");
    ExpectRelativelyNear(*quality.quality, expected.quality, 1e-9, "Quality");
    ExpectRelativelyNear(*quality.fisherF, expected.f, 1e-9, "F");

    // The shared work tables: the centred copies, the weights and the means.
    long double propertySum = 0;
    for (double v : y) propertySum += v;
    ExpectRelativelyNear(run_->PropertyMean, propertySum / n, 1e-15, "PropertyMean");
    EXPECT_EQ(data(n + m + 2, k + 1), run_->PropertyMean);
    for (long j = 1; j <= k; ++j) {
        long double sum = 0;
        for (long i = 0; i < n; ++i) sum += kColumns[j - 1].percents[i];
        const double mean = data(n + m + 2, j);
        ExpectRelativelyNear(mean, sum / n, 1e-15, "mean " + std::to_string(j));
        for (long r = 1; r <= n + m; ++r)
            EXPECT_NEAR(data(r, j), kColumns[j - 1].percents[r - 1] - mean, 1e-12);
        EXPECT_EQ(run_->NormalMatrix(j, k + 1), data(n + m + 1, j));
    }
    for (long r = 1; r <= n; ++r) EXPECT_NEAR(data(r, k + 1), y[r - 1] - run_->PropertyMean, 1e-12);
    for (long r = n + 1; r <= n + m + 1; ++r) EXPECT_EQ(data(r, k + 1), 0.0) << r;
    EXPECT_EQ(data(n + m + 2, 0), 0.0);
    EXPECT_EQ(data(n + m + 3, 1), 0.0);

    // The model works on copies.
    ExpectSameTable(percentsBefore, run_->FragmentPercents);
    ExpectSameTable(propertyBefore, run_->DescriptorTable);
}

// The expected text below was computed independently (exact rational least
// squares on the same data, then the rounding rules by hand): intercept
// 0.754966..., weights 0.115299..., -0.082686..., 0.066206..., 0.011221...,
// r = 0.993367, r² = 0.986779, SEE = 0.196863, F = 149.273, Q = 0.657853,
// Quality = (1 - 0.2071) / (1 - r²) = 59.97220.
TEST_F(SyntheticSet, ReportBlockAndFile) {
    ComputeFrgDescriptor(*run_);
    FinishSaving(*run_);
    EXPECT_EQ(run_.Report(),
              (std::vector<std::string>{
                  "QSPR of molecular fragments ('frg' descriptor) includes 4 predictors.",
                  "",
                  "Intercept = 0.755",
                  "",
                  "   C6H5                           weighting factor = 0.1153",
                  "   CH2OH                          weighting factor = -0.0827",
                  "   C2H4Cl                         weighting factor = 0.0662",
                  "   NH2                            weighting factor = 0.0112",
                  "",
                  "The quality of 'frg' as QSPR:",
                  "",
                  "r = 0.9934",
                  "r2 = 0.9868",
                  "SEE = 0.1969",
                  "F = 149.3",
                  "Q = 0.6579",
                  "",
                  "The quality of 'frg' as descriptor:",
                  "",
                  "Quality = 59.9722",
              }));
    EXPECT_EQ(run_.FrgFile(),
              "Cases\tfrg\t\r\n"
              "ethanol\t 3.6343\t\r\n"
              "propanol\t 3.2584\t\r\n"
              "cyclohexan\t 0.6455\t\r\n"
              "butanol\t 2.0514\t\r\n"
              "phenol\t 3.7559\t\r\n"
              "toluene\t 7.4643\t\r\n"
              "anisole\t 2.2383\t\r\n"
              "benzene\t 2.2469\t\r\n"
              "xylene\t 3.7688\t\r\n"
              "styrene\t 4.3773\t\r\n"
              "pyridine\t 4.3939\t\r\n"
              "aniline\t 2.4209\t\r\n"
              "furan\t 0.0001\t\r\n"
              "propan-2-o\t-0.5755\t\r\n"
              "cumene\t 4.6072\t\r\n");
    EXPECT_TRUE(run_->FrgDesWritten);
}

TEST_F(SyntheticSet, FileThatCannotBeWrittenEndsTheBlockWithANote) {
    std::filesystem::create_directory(run_.Dir() / "alkanfrg.des");
    ComputeFrgDescriptor(*run_);
    FinishSaving(*run_);
    const std::vector<std::string> report = run_.Report();
    ASSERT_EQ(report.size(), 22u);
    EXPECT_EQ(report[19], "Quality = 59.9722");
    EXPECT_EQ(report[20], "");
    EXPECT_EQ(report[21], "     The program could not save alkanfrg.des: Is a directory.");
    EXPECT_FALSE(run_->FrgDesWritten);
    EXPECT_TRUE(std::filesystem::is_directory(run_.Dir() / "alkanfrg.des"));
}

// The predictors, counted here from the set: the columns that some
// calibration molecule was found to hold more than 0.05 percent of, far
// fewer than N - sqrt(N).  The fit hands over once per row of the normal
// matrix and once per pivot, a row and a pivot per predictor, and the
// correlation of its predictions once more.
TEST_F(SyntheticSet, HandsControlToTheEventLoopPerRowPerPivotAndAfterTheCorrelation) {
    const std::size_t n = kProperties.size();
    long predictors = 0;
    for (const FragmentColumn& column : kColumns) {
        bool held = false;
        for (std::size_t i = 0; i < n; ++i)
            held = held || ((column.found.empty() || column.found[i]) && column.percents[i] > 0.05);
        if (held) ++predictors;
    }
    ASSERT_GE(predictors, 2);
    ASSERT_LT(static_cast<double>(predictors),
              static_cast<double>(n) - std::sqrt(static_cast<double>(n)));

    const auto before = run_->EventHandOvers();
    ComputeFrgDescriptor(*run_);
    FinishSaving(*run_);
    EXPECT_EQ(run_->FrgPredictorCount, predictors);
    EXPECT_EQ(run_->EventHandOvers() - before, static_cast<std::uint64_t>(2 * predictors + 1));
}

// Calibration rows of `n` molecules with `passing` columns whose percent is
// 1 in every row and, after them, `failing` columns whose largest registered
// percent is exactly 0.05.
long PredictorCount(long n, long passing, long failing = 0) {
    std::vector<std::string> names, properties;
    for (long i = 1; i <= n; ++i) {
        names.push_back("m" + std::to_string(i));
        properties.push_back(std::to_string(i));
    }
    FrgRun run(names, properties);
    for (long c = 0; c < passing; ++c)
        run.Add({"P" + std::to_string(c), std::vector<double>(static_cast<std::size_t>(n), 1.0)});
    for (long c = 0; c < failing; ++c)
        run.Add({"F" + std::to_string(c), std::vector<double>(static_cast<std::size_t>(n), 0.05)});
    return CountFrgPredictors(*run);
}

TEST(FrgPredictorCount, IsTheCountCappedAt100AndAtNMinusRootN) {
    struct Case {
        long n, passing, failing, k;
    };
    const Case cases[] = {
        {10, 8, 0, 7},       // 8 > 10 - sqrt(10) = 6.84; floor(7.34) = 7
        {9, 8, 0, 6},        // 9 - 3 = 6; floor(6.5) = 6
        {9, 6, 0, 6},        // 6 does not exceed 6
        {2, 3, 0, 1},        // 2 - 1.41 = 0.59; floor(1.09) = 1
        {1, 2, 0, 0},        // 1 - 1 = 0
        {200, 120, 0, 100},  // the cap of 100 predictors
        {20, 3, 4, 3},       // a largest percent of exactly 0.05 does not count
        {20, 0, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PredictorCount(c.n, c.passing, c.failing), c.k)
            << "N = " << c.n << ", " << c.passing << " passing, " << c.failing << " failing";
}

TEST(FrgPredictorCount, ReadsOnlyCellsTheRegistryWrote) {
    // An absent percent of a light molecule (0.0625 for a molar mass of 16)
    // exceeds 0.05 without the fragment being there.
    FrgRun run({"methane", "ethane", "propane"}, {"1", "2", "4"});
    run.Add({"A", {0.0625, 0.01, 0.01}, {false, false, false}});
    run.Add({"B", {0.0625, 0.01, 0.0501}, {false, false, true}});
    EXPECT_EQ(CountFrgPredictors(*run), 1);
}

// The count decides how many leading columns are predictors; which of them
// passed does not matter.
TEST(FrgPredictorCount, TakesTheLeadingColumnsWhicheverPassed) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"};
    const std::vector<std::string> properties = {"1.2", "2.5", "2.9", "4.1", "5.3",
                                                 "5.8", "7.4", "8.1", "8.8", "10.2"};
    FrgRun run(names, properties);
    const std::vector<double> first = {1, 2, 3, 4, 5, 6, 7, 8, 9, 11};
    const std::vector<double> second = {0.03, 0.01, 0.04, 0.02, 0.05, 0.01, 0.03, 0.02, 0.04, 0.01};
    const std::vector<double> third = {5, 3, 8, 1, 9, 2, 7, 4, 6, 5};
    run.Add({"First", first});
    run.Add({"Second", second});
    run.Add({"Third", third});
    ComputeFrgDescriptor(*run);
    FinishSaving(*run);
    ASSERT_EQ(run->FrgPredictorCount, 2);

    const std::vector<long double> b =
        QrFit({first, second}, {1.2, 2.5, 2.9, 4.1, 5.3, 5.8, 7.4, 8.1, 8.8, 10.2});
    for (long j = 0; j <= 2; ++j)
        ExpectRelativelyNear(run->RegressionData(11, j), b[j], 1e-9, std::to_string(j));
    const std::vector<std::string> report = run.Report();
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[4].substr(0, 9), "   First ");
    EXPECT_EQ(report[5].substr(0, 10), "   Second ");
    EXPECT_EQ(report[6], "");
}

// Columns that depend linearly on earlier ones: a duplicate of column 1 and
// the sum of columns 1 and 2.  The solver drops them (weight 0) and the
// others are the fit without them.
TEST(FrgModel, DependentColumnsGetWeightZeroAndTheFitOfTheRest) {
    const std::vector<std::string> names = {"a", "b", "c", "d", "e", "f", "g",
                                            "h", "i", "j", "k", "l", "p"};
    const std::vector<std::string> properties = {"1.31", "2.72", "2.05", "4.48", "3.9",  "5.87",
                                                 "6.02", "7.75", "6.66", "9.13", "8.41", "10.8"};
    const std::vector<double> x1 = {1.5, 2.25,  3.125, 4.75, 5.5,   6.125, 7.25,
                                    8.5, 9.125, 10.75, 11.5, 12.25, 6.0};
    const std::vector<double> x2 = {4.5,  1.75, 3.25, 2.5,  6.75, 0.5, 5.25,
                                    3.75, 1.25, 4.25, 2.75, 6.5,  3.0};
    std::vector<double> sum;
    for (std::size_t i = 0; i < x1.size(); ++i) sum.push_back(x1[i] + x2[i]);
    FrgRun run(names, properties);
    run.Add({"X1", x1});
    run.Add({"X2", x2});
    run.Add({"Dup", x1});
    run.Add({"Sum", sum});
    ComputeFrgDescriptor(*run);
    FinishSaving(*run);
    ASSERT_EQ(run->FrgPredictorCount, 4);

    std::vector<double> y;
    for (const std::string& p : properties) y.push_back(std::stod(p));
    const std::vector<double> x1c(x1.begin(), x1.begin() + 12), x2c(x2.begin(), x2.begin() + 12);
    const std::vector<long double> b = QrFit({x1c, x2c}, y);
    const Table2<double>& data = run->RegressionData;
    const long weights = 14;
    for (long j = 0; j <= 4; ++j) EXPECT_TRUE(std::isfinite(data(weights, j))) << j;
    EXPECT_EQ(data(weights, 3), 0.0);
    EXPECT_EQ(data(weights, 4), 0.0);
    for (long r = 1; r <= 13; ++r) {
        double prediction = data(weights, 0);
        for (long j = 1; j <= 4; ++j)
            prediction += data(weights, j) * run->FragmentPercents(r, j).Number();
        const long double reference = b[0] + b[1] * x1[r - 1] + b[2] * x2[r - 1];
        ExpectRelativelyNear(prediction, reference, 1e-9, "row " + std::to_string(r));
    }
    const std::vector<std::string> report = run.Report();
    ASSERT_GE(report.size(), 8u);
    EXPECT_EQ(report[6], "   Dup                            weighting factor = 0");
    EXPECT_EQ(report[7], "   Sum                            weighting factor = 0");
}

// No counting column: the intercept is the mean property and every
// prediction that mean.  The predictions are constant, so r = 0, Q = 0,
// Quality = 1 - MinRSquared, and F (a division by k = 0) has no value.
// The third molecule's property equals the mean (3) exactly.
TEST(FrgModel, NoPredictorBlockAndAPropertyEqualToTheMean) {
    FrgRun run({"a", "b", "c", "d", "e"}, {"1.5", "2", "3", "5.5"});
    run->MinRSquared = 0.3466;
    run.Add({"Rare", {0.01, 0.02, 0.01, 0.03, 4.0}});
    const Table2<Cell> before = run->DescriptorTable;
    ComputeFrgDescriptor(*run);
    FinishSaving(*run);

    EXPECT_EQ(run.Report(),
              (std::vector<std::string>{
                  "QSPR of molecular fragments ('frg' descriptor) includes 0 predictors.",
                  "",
                  "Intercept = 3",
                  "",
                  "",
                  "The quality of 'frg' as QSPR:",
                  "",
                  "r = 0",
                  "r2 = 0",
                  "SEE = 1.7795",  // sqrt((2.25 + 1 + 0 + 6.25) / 3) = 1.779513
                  "F = undefined",
                  "Q = 0",
                  "",
                  "The quality of 'frg' as descriptor:",
                  "",
                  "Quality = 0.6534",
              }));
    EXPECT_EQ(run.FrgFile(),
              "Cases\tfrg\t\r\na\t 3\t\r\nb\t 3\t\r\nc\t 3\t\r\nd\t 3\t\r\ne\t 3\t\r\n");
    EXPECT_EQ(run->FisherF, 0.0);
    EXPECT_EQ(run->RegressionData(3, 1), 1e-06);
    EXPECT_EQ(run->RegressionData(1, 1), -1.5);
    EXPECT_EQ(run->PropertyMean, 3.0);
    ExpectSameTable(before, run->DescriptorTable);
    EXPECT_EQ(run->DescriptorTable(3, kPropertyColumn).Text(), "3");
}

// N = 2 allows one predictor and fits both molecules exactly: r² = 1, so F
// and Quality have no value; Q = 1 * (1 - 1/2).
TEST(FrgModel, TwoMoleculesFitExactly) {
    FrgRun run({"a", "b"}, {"1", "3"});
    run.Add({"Only", {10, 20}});
    ComputeFrgDescriptor(*run);
    FinishSaving(*run);
    EXPECT_EQ(run.Report(),
              (std::vector<std::string>{
                  "QSPR of molecular fragments ('frg' descriptor) includes 1 predictors.",
                  "",
                  "Intercept = -1",
                  "",
                  "   Only                           weighting factor = 0.2",
                  "",
                  "The quality of 'frg' as QSPR:",
                  "",
                  "r = 1",
                  "r2 = 1",
                  "SEE = 0",
                  "F = undefined",
                  "Q = 0.5",
                  "",
                  "The quality of 'frg' as descriptor:",
                  "",
                  "Quality = undefined",
              }));
    EXPECT_EQ(run->FisherF, 0.0);
}

// An F of an earlier fit never stands for one that has no value.
TEST(FrgModel, UndefinedFIsNotTakenFromAnEarlierFit) {
    FrgRun run({"a", "b"}, {"1", "3"});
    run.Add({"Only", {10, 20}});
    run->FisherF = 42.0;
    ComputeFrgDescriptor(*run);
    FinishSaving(*run);
    EXPECT_EQ(run->FisherF, 0.0);
}

// Properties so large that their sum overflows: nothing that is not finite
// reaches the report, the file or the work tables.
TEST(FrgModel, PropertiesBeyondTheRangeOfSumsGiveUndefinedValues) {
    FrgRun run({"a", "b", "c", "d"}, {"1.7e308", "1.6e308", "-1e308", "1.5e308"});
    run.Add({"X", {1, 2, 3, 4}});
    ComputeFrgDescriptor(*run);
    FinishSaving(*run);
    const std::vector<std::string> report = run.Report();
    ASSERT_EQ(report.size(), 17u);
    EXPECT_EQ(report[2], "Intercept = undefined");
    EXPECT_EQ(report[8], "r = undefined");
    EXPECT_EQ(report[16], "Quality = undefined");
    EXPECT_EQ(run.FrgFile(), "Cases\tfrg\t\r\na\t\t\r\nb\t\t\r\nc\t\t\r\nd\t\t\r\n");
    for (long r = 1; r <= 6; ++r)
        for (long c = 0; c <= 2; ++c) EXPECT_TRUE(std::isfinite(run->RegressionData(r, c)));
}

}  // namespace
}  // namespace talmiro
