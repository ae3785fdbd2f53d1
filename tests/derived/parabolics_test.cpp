#include "derived/parabolics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "common/progress_surface.h"
#include "common/run_state.h"
#include "support/reference_fit.h"
#include "support/run_tables.h"

namespace talmiro {
namespace {

using testing::QrFit;
using Values = std::vector<double>;

// The property of the eight calibration molecules of the synthetic runs.
const Values kProperty = {5, 7, 9.25, 10.25, 13.75, 14.75, 17, 19};

// A run of n calibration and m prediction molecules, as PrepareRun leaves
// it for this step: names, the property, the grid column names, ParabolaData.
std::unique_ptr<Run> MakeRun(long n, long m, const Values& property) {
    auto run = std::make_unique<Run>();
    run->CalibrationCount = n;
    run->PredictionCount = m;
    run->MinRSquared = 0.2599;  // N = 8
    run->ParabolaData.Dimension(n + 2, 21);
    for (long i = 1; i <= n + m; ++i)
        testing::SetDescriptorCell(*run, i, kMoleculeNameColumn, "mol" + std::to_string(i));
    for (long i = 1; i <= n; ++i)
        testing::SetDescriptorCell(*run, i, kPropertyColumn,
                                   property[static_cast<std::size_t>(i - 1)]);
    static constexpr const char* kFamilies[] = {"M", "P", "A", "R", "F"};
    for (long c = kFirstGridColumn; c <= kLastGridColumn; ++c) {
        const long offset = c - kFirstGridColumn;
        testing::SetDescriptorCell(
            *run, kColumnNameRow, c,
            std::string(kFamilies[offset / 125]) + std::to_string(offset % 125 + 1));
    }
    return run;
}

// Puts values into rows 1.. of a column; a NaN entry leaves its cell Empty.
void SetColumn(Run& run, long column, const std::string& name, const Values& values) {
    if (!name.empty()) testing::SetDescriptorCell(run, kColumnNameRow, column, name);
    for (std::size_t i = 0; i < values.size(); ++i)
        if (!std::isnan(values[i]))
            testing::SetDescriptorCell(run, static_cast<long>(i) + 1, column, values[i]);
}

Values Squares(const Values& x) {
    Values squares;
    for (double v : x) squares.push_back(v * v);
    return squares;
}

// The parabola of the property on the first n values of x, fitted
// independently, evaluated at every value of x.
std::vector<long double> ReferenceParabola(const Values& x, const Values& y, std::size_t n) {
    const Values calibration(x.begin(), x.begin() + static_cast<long>(n));
    const std::vector<long double> b = QrFit({calibration, Squares(calibration)}, y);
    std::vector<long double> values;
    for (long double v : x) values.push_back(b[0] + b[1] * v + b[2] * v * v);
    return values;
}

// r² of two columns, independently (long double, one-pass sums).
long double ReferenceRSquared(const std::vector<long double>& x, const Values& y) {
    long double n = static_cast<long double>(y.size()), sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < y.size(); ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        syy += y[i] * y[i];
        sxy += x[i] * y[i];
    }
    const long double r =
        (n * sxy - sx * sy) / std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy));
    return r * r;
}

// ---------------------------------------------------------------- FitParabola

TEST(FitParabola, LaysOutCentredDataCoefficientsAndMeans) {
    // Three points: the parabola goes through them.  Prediction rows hold
    // values that would move any fit they entered.
    auto run = MakeRun(3, 2, {2, 1, 5});
    SetColumn(*run, 40, "abc", {1, 2, 3, 1000, -7});
    testing::SetDescriptorCell(*run, 4, kPropertyColumn, 1e6);
    // What an earlier candidate may have left.
    run->ParabolaData.Fill(0, 5, 0, 21, Cell(99.0));
    run->ParabolaMatrix.Fill(0, 20, 0, 21, Cell(99.0));
    run->CandidateColumn = 40;

    FitParabola(*run);

    // Through (1, 2), (2, 1), (3, 5): the second difference 5 - (-1) = 2c
    // gives c = 2.5, then b = (1 - 2) - 3c = -8.5 and a = 2 - b - c = 8.
    const Table2<Cell>& data = run->ParabolaData;
    EXPECT_NEAR(data(4, 0).Number(), 8.0, 1e-12);
    EXPECT_NEAR(data(4, 1).Number(), -8.5, 1e-12);
    EXPECT_NEAR(data(4, 2).Number(), 2.5, 1e-12);
    EXPECT_EQ(data(5, 1).Number(), 2.0);
    EXPECT_EQ(data(5, 2).Number(), 14.0 / 3.0);  // the mean of the squares
    EXPECT_EQ(data(5, 3).Number(), 8.0 / 3.0);
    const double centred[3][3] = {{-1, 1 - 14.0 / 3, 2 - 8.0 / 3},
                                  {0, 4 - 14.0 / 3, 1 - 8.0 / 3},
                                  {1, 9 - 14.0 / 3, 5 - 8.0 / 3}};
    for (long i = 1; i <= 5; ++i)
        for (long j = 0; j <= 21; ++j) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            if (i <= 3 && j >= 1 && j <= 3) {
                EXPECT_EQ(data(i, j).Number(), centred[i - 1][j - 1]);
            } else if (!(i == 4 && j <= 2) && !(i == 5 && j >= 1 && j <= 3)) {
                EXPECT_EQ(data(i, j).Number(), 0.0);
            }
            EXPECT_FALSE(data(i, j).IsEmpty());
        }
    EXPECT_EQ(data(0, 5).Number(), 99.0);  // row 0 is not the fit's

    // The eliminated normal matrix: the unit matrix beside b1, b2.
    const Table2<Cell>& matrix = run->ParabolaMatrix;
    for (long a = 1; a <= 20; ++a)
        for (long b = 1; b <= 21; ++b) {
            double expected = 0.0;
            if (a == b && a <= 2) expected = 1.0;
            if (a <= 2 && b == 3) expected = data(4, a).Number();
            EXPECT_EQ(matrix(a, b).Number(), expected) << a << "," << b;
        }
    EXPECT_FALSE(run->ParabolaSquareDropped);
    EXPECT_FALSE(run->ParabolaFitFailed);
}

TEST(FitParabola, LinesConstantsAndOverflow) {
    struct Case {
        const char* name;
        Values x;
        Values y;
        bool squareDropped;
        bool failed;
    };
    const Case cases[] = {
        {"exact line", {0.3, 1.7, 2.2, 4.9, 5.5, 8.1}, {}, false, false},
        {"constant",
         {2.75, 2.75, 2.75, 2.75, 2.75, 2.75},
         {1.1, 2.3, 0.7, 5.9, 3.3, 4.0},
         true,
         false},
        {"overflowing squares",
         {1e160, 2e160, 3e160, 4e160, 5e160, 6e160},
         {1, 2, 4, 3, 6, 5},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Values y = c.y;
        if (y.empty())
            for (double v : c.x) y.push_back(-2.5 + 1.25 * v);
        auto run = MakeRun(6, 0, y);
        SetColumn(*run, 7, "", c.x);
        run->CandidateColumn = 7;
        FitParabola(*run);
        EXPECT_EQ(run->ParabolaSquareDropped, c.squareDropped);
        EXPECT_EQ(run->ParabolaFitFailed, c.failed);
        for (long i = 0; i <= 8; ++i)
            for (long j = 0; j <= 21; ++j)
                ASSERT_TRUE(std::isfinite(run->ParabolaData(i, j).Number()));
        const double b0 = run->ParabolaData(7, 0).Number();
        const double b1 = run->ParabolaData(7, 1).Number();
        const double b2 = run->ParabolaData(7, 2).Number();
        if (std::string(c.name) == "exact line") {
            EXPECT_NEAR(b2, 0.0, 1e-12);
            EXPECT_NEAR(b1, 1.25, 1e-12);
            EXPECT_NEAR(b0, -2.5, 1e-12);
        } else if (std::string(c.name) == "constant") {
            // A constant parabola at the mean, exactly.
            EXPECT_EQ(b1, 0.0);
            EXPECT_EQ(b2, 0.0);
            EXPECT_EQ(b0, (((((1.1 + 2.3) + 0.7) + 5.9) + 3.3) + 4.0) / 6.0);
        }
    }
}

// --------------------------------------------------------- the two members

// Candidate values of the eight calibration and two prediction molecules;
// kEmpty leaves a cell Empty.
constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();
struct Candidate {
    long column;
    const char* name;  // "" keeps the grid name
    Values x;
    const char* parabolicName;  // nullptr: no parabolic
};

Values Scaled(const Values& x, double factor) {
    Values scaled;
    for (double v : x) scaled.push_back(v * factor);
    return scaled;
}

// x with one value replaced.
Values With(Values x, std::size_t index, double value) {
    x[index] = value;
    return x;
}

// Close to y = 4 + x² and to y² = 10x: a parabola fits both far better
// than a line.
const Values kRoot = {1.0, 1.7, 2.3, 2.5, 3.1, 3.3, 3.6, 3.9, 2.0, 4.2};
const Values kSquare = {2.5, 4.9, 8.6, 10.5, 18.9, 21.8, 28.9, 36.1, 12.0, 30.0};

const std::vector<Candidate> kWmCandidates = {
    {3, "abc", kRoot, "ABC"},
    // y = 3 + 2x + e with e orthogonal to x and x²: the parabola is the line
    // exactly, and equal r² is no gain.
    {5, "lin", {1, 2, 3, 4, 5, 6, 7, 8, 4.5, 10}, nullptr},
    // Spread 0.02 % of the mean: r² 0 by the coefficient-of-variation rule.
    {7,
     "cvr",
     {1000.1, 1000.2, 1000.3, 1000.4, 1000.5, 1000.6, 1000.7, 1000.8, 1000, 1000},
     nullptr},
    {9, "two", {1, 2, 1, 2, 1, 2, 2, 1, 3, 4}, nullptr},  // two distinct calibration values
    {11, "a1b", kSquare, "A1B"},
    {13, "zer", With(kRoot, 9, 0.0), nullptr},     // 0 in a prediction row only
    {14, "emp", With(kRoot, 8, kEmpty), nullptr},  // an Empty prediction cell
    {15, "neg", {-1.0, -1.7, -2.3, -2.5, -3.1, -3.3, -3.6, -3.9, -2.0, -4.2}, "NEG"},
    // "abé": three characters in four bytes, all taken; only a..z move.
    {17, "ab\xC3\xA9", kRoot, "AB\xC3\xA9"},
    {199, "q-z", kRoot, "Q-Z"},
    {200, "x", kSquare, "X"},  // a short name is used whole
    // The squares are finite, their sum is not: r² comes out, the fit does not.
    // Last, so that what it leaves in the pair table can be seen.
    {201, "big", Scaled({1, 2, 3, 4, 5, 6, 7, 8, 1, 1}, 1.5e153), nullptr},
};

const std::vector<Candidate> k3DCandidates = {
    {477, "", With(Scaled(kRoot, 0.1), 2, -0.001), nullptr},  // M3: a negative value
    // M5: the smallest value that counts, in a prediction row.
    {479, "", With(Scaled(kRoot, 0.01), 8, 0.0001), "M5p"},
    {616, "", Scaled(kSquare, 0.01), "P17p"},
    {850, "", With(Scaled(kRoot, 0.1), 9, 0.00009), nullptr},  // R1
    {1099, "", Scaled(kRoot, 2.0), "F125p"},
};

std::unique_ptr<Run> MakeMemberRun(RecordingProgress& progress) {
    auto run = MakeRun(8, 2, kProperty);
    run->Progress = &progress;
    run->OptWmParabolics = 1;
    run->Opt3DParabolics = 1;
    for (const std::vector<Candidate>* list : {&kWmCandidates, &k3DCandidates})
        for (const Candidate& c : *list) SetColumn(*run, c.column, c.name, c.x);
    return run;
}

// Accepted candidates fill columns 1.. in candidate order with the values
// of the independently fitted parabola; every other column is unused.
void ExpectTable(const Run& run, const Table2<Cell>& table, long lastColumn,
                 const std::vector<Candidate>& candidates) {
    ASSERT_EQ(table.LastRow(), 10);
    ASSERT_EQ(table.LastColumn(), lastColumn);
    EXPECT_TRUE(table(0, 0).IsEmpty());
    for (long i = 1; i <= 10; ++i) EXPECT_EQ(table(i, 0).Text(), "mol" + std::to_string(i));
    long k = 0;
    for (const Candidate& c : candidates) {
        if (c.parabolicName == nullptr) continue;
        ++k;
        SCOPED_TRACE(c.parabolicName);
        EXPECT_EQ(table(0, k).Text(), c.parabolicName);
        const std::vector<long double> expected = ReferenceParabola(c.x, kProperty, 8);
        // The parabola must really beat the line, or the case proves nothing.
        const std::vector<long double> x(c.x.begin(), c.x.begin() + 8);
        EXPECT_GT(ReferenceRSquared(expected, kProperty) - ReferenceRSquared(x, kProperty), 1e-3);
        for (long i = 1; i <= 10; ++i) {
            const double scale = std::fabs(static_cast<double>(expected[i - 1])) + 1.0;
            EXPECT_NEAR(table(i, k).Number(), static_cast<double>(expected[i - 1]), 1e-9 * scale)
                << "row " << i;
        }
    }
    EXPECT_EQ(run.ParabolicCount, k);
    for (long j = k + 1; j <= lastColumn; ++j) {
        EXPECT_EQ(table(0, j).Text(), kUnusedColumnMarker) << j;
        for (long i = 1; i <= 10; ++i) ASSERT_EQ(table(i, j).Number(), 0.0) << i << "," << j;
    }
}

TEST(ComputeWmParabolics, KeepsTheParabolasThatBeatTheirDescriptor) {
    RecordingProgress progress;
    auto run = MakeMemberRun(progress);
    ComputeWmParabolics(*run);
    EXPECT_EQ(progress.Caption(), "Computation of the parabolics (WM descriptors)");
    ExpectTable(*run, run->WmParabolicTable, 201, kWmCandidates);
    EXPECT_EQ(run->ParabolicCount, 6);
    // The property stays in the pair table, for calibration rows only.
    EXPECT_EQ(run->PairTable(8, 2), 19.0);
    EXPECT_EQ(run->PairTable(9, 2), 0.0);
    // No value of a failed fit reaches a table.
    for (long i = 1; i <= 8; ++i) EXPECT_TRUE(std::isfinite(run->PairTable(i, 1))) << i;
}

TEST(Compute3DParabolics, KeepsTheParabolasThatBeatTheirGridColumn) {
    RecordingProgress progress;
    auto run = MakeMemberRun(progress);
    Compute3DParabolics(*run);
    EXPECT_EQ(progress.Caption(), "Computation of the parabolics (3D descriptors)");
    ExpectTable(*run, run->ThreeDParabolicTable, 626, k3DCandidates);
    EXPECT_EQ(run->ParabolicCount, 3);
    EXPECT_EQ(run->WmParabolicTable.LastRow(), -1);
}

TEST(ParabolicMembers, EachRunsUnderItsOwnOption) {
    // Both on, in pipeline order: the whole-molecule count is what remains.
    {
        RecordingProgress progress;
        auto run = MakeMemberRun(progress);
        Compute3DParabolics(*run);
        ComputeWmParabolics(*run);
        ASSERT_EQ(progress.Calls().size(), 2u);
        EXPECT_EQ(progress.Calls()[0].text, "Computation of the parabolics (3D descriptors)");
        EXPECT_EQ(progress.Calls()[1].text, "Computation of the parabolics (WM descriptors)");
        EXPECT_EQ(run->ParabolicCount, 6);
        EXPECT_EQ(run->ThreeDParabolicTable(0, 3).Text(), "F125p");
    }
    // Both off: nothing of either member happens.
    {
        RecordingProgress progress;
        auto run = MakeMemberRun(progress);
        run->OptWmParabolics = 0;
        run->Opt3DParabolics = 0;
        run->ParabolicCount = 7;
        run->PairTable(1, 1) = 42.0;
        Compute3DParabolics(*run);
        ComputeWmParabolics(*run);
        EXPECT_TRUE(progress.Calls().empty());
        EXPECT_EQ(run->ParabolicCount, 7);
        EXPECT_EQ(run->WmParabolicTable.LastRow(), -1);
        EXPECT_EQ(run->ThreeDParabolicTable.LastRow(), -1);
        EXPECT_EQ(run->PairTable(1, 1), 42.0);
        EXPECT_EQ(run->PairTable(1, 2), 0.0);
    }
    // On, with nothing to fit: an empty table of unused columns.
    {
        RecordingProgress progress;
        auto run = MakeRun(8, 2, kProperty);
        run->Progress = &progress;
        run->OptWmParabolics = 1;
        run->ParabolicCount = 7;
        ComputeWmParabolics(*run);
        ExpectTable(*run, run->WmParabolicTable, 201, {});
        EXPECT_EQ(run->ParabolicCount, 0);
    }
}

}  // namespace
}  // namespace talmiro
