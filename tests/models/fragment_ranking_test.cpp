#include "models/fragment_ranking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/report_file.h"
#include "common/run_state.h"
#include "models/rank_fragments_and_report.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace talmiro {
namespace {

using testing::ReadCrLfLines;
using testing::TempDir;

// One fragment type as the registry leaves it: a signature, a label, a
// specimen and, per molecule row 1..N+M, the mass percent (0 where the
// molecule has no fragment of the type, which the registry leaves at 0).
struct FragmentType {
    std::string label;
    std::vector<double> percents;
};

// A run after the whole-molecule passes: N calibration and M prediction
// molecules with their molar masses and properties, and the fragment tables
// dimensioned and zeroed as the run set-up does.
class FragmentRun {
public:
    FragmentRun(long n, long m, const std::vector<double>& molarMasses,
                const std::vector<double>& properties)
        : run_(testing::MakeRun(dir_.Path())) {
        Run& run = *run_;
        run.CalibrationCount = n;
        run.PredictionCount = m;
        run.MinRSquared = 0.2;
        run.MaxSignificantFragments = 10;
        const long molecules = n + m;
        run.FragmentPercents.Dimension(molecules + 6, 501);
        run.FragmentPercents.Fill(1, molecules, 1, 501, Cell(0));
        run.FragmentCounts.Dimension(molecules, 501);
        run.FragmentCounts.Fill(1, molecules, 1, 501, Cell(0));
        testing::DimensionTypeTables(run);
        for (long r = 1; r <= molecules; ++r) {
            testing::SetDescriptorCell(run, r, 0, "mol" + std::to_string(r));
            testing::SetDescriptorCell(run, r, 2, molarMasses[static_cast<std::size_t>(r - 1)]);
        }
        // The property arrives as the text token of the table line.
        for (long r = 1; r <= n; ++r)
            testing::SetDescriptorCell(
                run, r, kPropertyColumn,
                Cell(std::to_string(properties[static_cast<std::size_t>(r - 1)])));
    }

    // Registers type t in the next free column, as the registry would.  Each
    // column gets distinct marks in every row the sort must carry along.
    void Register(const FragmentType& type) {
        Run& run = *run_;
        const long c = ++columns_;
        const long molecules = Molecules();
        run.FragmentPercents(0, c) = 10.0 * static_cast<double>(c) + 0.5;
        run.FragmentPercents(molecules + 2, c) = static_cast<std::int32_t>(100 + c);
        run.FragmentPercents(molecules + 3, c) = static_cast<std::int32_t>(200 + c);
        run.FragmentPercents(FragmentLabelRow(molecules), c) = type.label;
        run.FragmentPercents(FragmentSpecimenRow(molecules), c) = type.label + "_first.out";
        run.FragmentCounts(0, c) = "n" + type.label;
        for (long r = 1; r <= molecules; ++r) {
            const double p = type.percents[static_cast<std::size_t>(r - 1)];
            if (p == 0.0) continue;
            run.FragmentPercents(r, c) = p;
            run.FragmentCounts(r, c) = static_cast<std::int32_t>(c % 3 + 1);
        }
        types_.push_back(type);
    }

    Run& operator*() { return *run_; }
    Run* operator->() { return run_.get(); }
    long Molecules() const { return run_->CalibrationCount + run_->PredictionCount; }
    const std::vector<FragmentType>& Types() const { return types_; }
    std::vector<std::string> Report() const { return ReadCrLfLines(dir_ / kReportFileName); }

    // The column that holds the type with this label after the sort.
    long ColumnOf(const std::string& label) const {
        for (long c = 1; c <= columns_; ++c)
            if (run_->FragmentPercents(FragmentLabelRow(Molecules()), c).Text() == label) return c;
        return 0;
    }
    std::vector<std::string> LabelOrder() const {
        std::vector<std::string> labels;
        for (long c = 1; c <= columns_; ++c)
            labels.push_back(run_->FragmentPercents(FragmentLabelRow(Molecules()), c).Text());
        return labels;
    }

private:
    TempDir dir_;
    std::unique_ptr<Run> run_;
    long columns_ = 0;
    std::vector<FragmentType> types_;
};

// Pearson's r by raw sums in long double, with the correlation routine's
// rule that a column whose population standard deviation is below 3 % of
// its absolute mean (or whose mean is 0) gives r = 0.
double IndependentR(const std::vector<double>& xs, const std::vector<double>& ys) {
    const long double n = static_cast<long double>(xs.size());
    long double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        sx += xs[i];
        sy += ys[i];
        sxx += static_cast<long double>(xs[i]) * xs[i];
        syy += static_cast<long double>(ys[i]) * ys[i];
        sxy += static_cast<long double>(xs[i]) * ys[i];
    }
    const long double varX = sxx / n - (sx / n) * (sx / n);
    const long double varY = syy / n - (sy / n) * (sy / n);
    auto tooFlat = [](long double variance, long double mean) {
        return mean == 0 || std::sqrt(std::fabs(variance)) / std::fabs(mean) < 0.03L;
    };
    if (tooFlat(varX, sx / n) || tooFlat(varY, sy / n)) return 0.0;
    return static_cast<double>((n * sxy - sx * sy) /
                               std::sqrt((n * sxx - sx * sx) * (n * syy - sy * sy)));
}

long TenThousandths(double value) {
    return static_cast<long>(std::floor(10000.0 * value + 0.5));
}

// Molar masses chosen so that the absent percents are known by hand:
// 1/100 = 0.01, 1/125 = 0.008, 1/80 = 0.0125, 1/200 = 0.005, 1/50 = 0.02,
// 1/160 = 0.00625 which rounds half up to 0.0063, 1/250 = 0.004.
const std::vector<double> kMasses = {100, 125, 80, 200, 50, 160, 250};
const std::vector<double> kAbsent = {0.01, 0.008, 0.0125, 0.005, 0.02, 0.0063, 0.004};
const std::vector<double> kProperties = {1.2, 2.9, 3.1, 4.8, 5.5};

TEST(FragmentRanking, CorrelatesSortsAndKeepsEveryColumnTogether) {
    FragmentRun run(5, 2, kMasses, kProperties);
    run->MinRSquared = 0.3219;
    run->MaxSignificantFragments = 2;
    // Rows 1..5 calibration, 6..7 prediction; 0 where the molecule lacks it.
    run.Register({"Tweak", {5, 0, 7, 0, 6, 0, 8}});
    run.Register({"Tup", {10, 25, 31, 45, 52, 20, 30}});
    run.Register({"TcalOnly", {12, 0, 0, 14, 0, 0, 0}});
    run.Register({"Tdown", {60, 40, 45, 20, 10, 33, 0}});
    run.Register({"TpredOnly", {0, 0, 0, 0, 0, 15, 22}});
    run.Register({"Tmid", {3, 9, 2, 8, 1, 4, 0}});

    RankSignificantFragments(*run);

    const long molecules = 7;
    EXPECT_EQ(run->FragmentColumnCount, 6);

    struct Expected {
        std::string label;
        bool present;
        long r2;
        long r;
    };
    std::vector<Expected> expected;
    for (const FragmentType& type : run.Types()) {
        std::vector<double> xs;
        for (std::size_t i = 0; i < 5; ++i)
            xs.push_back(type.percents[i] != 0.0 ? type.percents[i] : kAbsent[i]);
        const bool present = type.label != "TcalOnly" && type.label != "TpredOnly";
        const double r = IndependentR(xs, kProperties);
        expected.push_back({type.label, present, TenThousandths(r * r), TenThousandths(r)});
    }

    // Every type's cells moved together: signature, percents (absent ones
    // filled), registry rows, label, specimen and counts.
    for (std::size_t t = 0; t < run.Types().size(); ++t) {
        const FragmentType& type = run.Types()[t];
        const long c = run.ColumnOf(type.label);
        const long original = static_cast<long>(t) + 1;
        ASSERT_NE(c, 0) << type.label;
        const auto& percents = run->FragmentPercents;
        EXPECT_EQ(percents(0, c).Number(), 10.0 * static_cast<double>(original) + 0.5);
        EXPECT_EQ(percents(molecules + 2, c).Number(), 100 + original);
        EXPECT_EQ(percents(molecules + 3, c).Number(), 200 + original);
        EXPECT_EQ(percents(FragmentSpecimenRow(molecules), c).Text(), type.label + "_first.out");
        EXPECT_EQ(run->FragmentCounts(0, c).Text(), "n" + type.label);
        for (long r = 1; r <= molecules; ++r) {
            const double p = type.percents[static_cast<std::size_t>(r - 1)];
            const double filled = p != 0.0 ? p : kAbsent[static_cast<std::size_t>(r - 1)];
            EXPECT_NEAR(percents(r, c).Number(), filled, 1e-12) << type.label << " row " << r;
            EXPECT_EQ(run->FragmentCounts(r, c).Number(), p != 0.0 ? original % 3 + 1 : 0)
                << type.label << " row " << r;
        }
        const Expected& e = expected[t];
        if (e.present) {
            EXPECT_EQ(percents(molecules + 1, c).Number(), e.r2) << type.label;
            EXPECT_EQ(percents(molecules + 5, c).Number(), e.r) << type.label;
        } else {
            EXPECT_TRUE(percents(molecules + 1, c).IsEmpty()) << type.label;
            EXPECT_TRUE(percents(molecules + 5, c).IsEmpty()) << type.label;
        }
    }

    // Present types by r², highest first (their r² differ), then the two
    // types without an r².
    std::vector<Expected> present;
    for (const Expected& e : expected)
        if (e.present) present.push_back(e);
    std::sort(present.begin(), present.end(),
              [](const Expected& a, const Expected& b) { return a.r2 > b.r2; });
    for (std::size_t i = 1; i < present.size(); ++i) ASSERT_NE(present[i - 1].r2, present[i].r2);
    const std::vector<std::string> order = run.LabelOrder();
    for (std::size_t i = 0; i < present.size(); ++i) EXPECT_EQ(order[i], present[i].label);

    long significant = 0;
    for (const Expected& e : present) significant += e.r2 >= 3219 ? 1 : 0;
    EXPECT_EQ(run->FragmentCount, std::min(significant, 2L));
}

// Significance compares whole numbers: a type whose stored r² equals
// MinRSquared in ten-thousandths counts, even where 10000 * MinRSquared is
// a hair above that whole number in double precision.
TEST(FragmentRanking, AStoredRSquaredEqualToTheThresholdIsSignificant) {
    const std::vector<FragmentType> types = {{"A", {10, 25, 31, 45, 52}},
                                             {"B", {60, 40, 45, 20, 10}}};
    long stored = 0;
    {
        FragmentRun run(5, 0, kMasses, kProperties);
        for (const FragmentType& t : types) run.Register(t);
        RankSignificantFragments(*run);
        stored = static_cast<long>(run->FragmentPercents(6, 2).Number());
    }
    for (long threshold : {stored, stored + 1}) {
        FragmentRun run(5, 0, kMasses, kProperties);
        for (const FragmentType& t : types) run.Register(t);
        run->MinRSquared = static_cast<double>(threshold) * 0.0001;
        RankSignificantFragments(*run);
        EXPECT_EQ(run->FragmentCount, threshold == stored ? 2 : 1) << threshold;
    }
}

// Presence reads only the cells the registry wrote; a filled absent percent
// never makes a type present, not even that of a 16 g/mol molecule (0.0625).
struct PresenceCase {
    const char* name;
    long m;
    std::vector<double> percents;  // rows 1..3 calibration, then prediction
    bool present;
};

void PrintTo(const PresenceCase& c, std::ostream* os) {
    *os << c.name;
}

class Presence : public ::testing::TestWithParam<PresenceCase> {};

TEST_P(Presence, DecidesWhetherATypeGetsAnRSquared) {
    const PresenceCase& c = GetParam();
    const std::vector<double> masses = {16.0, 100.0, 100.0, 100.0, 100.0};
    FragmentRun run(3, c.m, masses, {1.0, 2.0, 4.0});
    run.Register({"T", c.percents});
    RankSignificantFragments(*run);
    const long molecules = 3 + c.m;
    EXPECT_EQ(!run->FragmentPercents(molecules + 1, 1).IsEmpty(), c.present);
    EXPECT_EQ(!run->FragmentPercents(molecules + 5, 1).IsEmpty(), c.present);
    // Row 1 is the methane-like molecule: its absent percent is 1/16.
    if (c.percents[0] == 0.0) {
        EXPECT_NEAR(run->FragmentPercents(1, 1).Number(), 0.0625, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FragmentRanking, Presence,
    ::testing::Values(
        PresenceCase{"InBothSets", 2, {0, 3.5, 0, 0, 7.2}, true},
        PresenceCase{"CalibrationOnlyWithPredictionMolecules", 2, {0, 3.5, 4.1, 0, 0}, false},
        PresenceCase{"CalibrationOnlyWithoutPredictionMolecules", 0, {0, 3.5, 4.1}, true},
        PresenceCase{"PredictionOnly", 2, {0, 0, 0, 6.0, 7.2}, false},
        PresenceCase{"ExactlyFiveHundredthsInCalibration", 2, {0, 0.05, 0, 6.0, 7.2}, false},
        PresenceCase{"ExactlyFiveHundredthsInPrediction", 2, {0, 3.5, 4.1, 0.05, 0}, false},
        PresenceCase{"JustAboveInBoth", 2, {0, 0.0501, 0, 0, 0.0501}, true},
        PresenceCase{"NowhereButTheLightMoleculeFillsAbove", 0, {0, 0, 0}, false}),
    [](const ::testing::TestParamInfo<PresenceCase>& info) { return info.param.name; });

TEST(FragmentRanking, AMoleculeWithoutPositiveMolarMassKeepsItsCells) {
    FragmentRun run(3, 0, {100.0, 0.0, 50.0}, {1.0, 2.0, 4.0});
    run.Register({"T", {2.0, 0, 0}});
    RankSignificantFragments(*run);
    EXPECT_EQ(run->FragmentPercents(1, 1).Number(), 2.0);
    EXPECT_EQ(run->FragmentPercents(2, 1).Number(), 0.0);
    EXPECT_NEAR(run->FragmentPercents(3, 1).Number(), 0.02, 1e-12);
}

// Equal r² never exchange, and an exchange can carry a column past an equal
// one: r² 50, 50, 90 in A, B, C end as C, B, A.
TEST(FragmentRanking, TiesKeepTheExchangeOrder) {
    FragmentRun run(5, 0, kMasses, kProperties);
    run.Register({"A", {60, 40, 45, 20, 50}});
    run.Register({"B", {60, 40, 45, 20, 50}});
    run.Register({"C", {10, 25, 31, 45, 52}});
    RankSignificantFragments(*run);
    const double a = run->FragmentPercents(6, run.ColumnOf("A")).Number();
    const double c = run->FragmentPercents(6, run.ColumnOf("C")).Number();
    ASSERT_LT(a, c);
    EXPECT_EQ(run.LabelOrder(), (std::vector<std::string>{"C", "B", "A"}));
}

TEST(FragmentRanking, StoredCorrelationsRoundHalfUpAlsoBelowZero) {
    EXPECT_EQ(StoredTenThousandths(-0.49995), -4999);
    EXPECT_EQ(StoredTenThousandths(-0.5), -5000);
    EXPECT_EQ(StoredTenThousandths(0.49995), 5000);
    EXPECT_EQ(StoredTenThousandths(1.0), 10000);
    EXPECT_EQ(StoredTenThousandths(-1.0), -10000);
}

// Five types above the threshold with MaxSignificantFragments = 3: the
// summary shows three, and the models then see all six columns.
TEST(FragmentRanking, TheSummaryShowsTheCappedCountAndTheModelsSeeEveryColumn) {
    FragmentRun run(5, 0, kMasses, kProperties);
    run->MaxSignificantFragments = 3;
    run->MinRSquared = 0.5;
    run.Register({"S1", {10, 25, 31, 45, 52}});
    run.Register({"S2", {11, 20, 30, 40, 50}});
    run.Register({"S3", {60, 40, 45, 20, 10}});
    run.Register({"S4", {1, 2, 3, 5, 6}});
    run.Register({"S5", {9, 7, 6, 3, 1}});
    run.Register({"W", {5, 0, 7, 0, 6}});
    RankSignificantFragments(*run);
    long aboveThreshold = 0;
    for (long c = 1; c <= 6; ++c) aboveThreshold += run->FragmentPercents(6, c).Number() >= 5000;
    ASSERT_EQ(aboveThreshold, 5);
    EXPECT_EQ(run->FragmentCount, 3);

    FragmentRun whole(5, 0, kMasses, kProperties);
    whole->MaxSignificantFragments = 3;
    whole->MinRSquared = 0.5;
    for (const FragmentType& t : run.Types()) whole.Register(t);
    RankFragmentsAndReport(*whole);
    EXPECT_EQ(whole->FragmentColumnCount, 6);
    EXPECT_EQ(whole->FragmentCount, 6);
    const std::vector<std::string> report = whole.Report();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "       There are 3 significant molecular fragments."),
              report.end());
    long fragmentLines = 0;
    for (const std::string& line : report) fragmentLines += line.rfind("       S", 0) == 0 ? 1 : 0;
    EXPECT_EQ(fragmentLines, 3);
}

// 500 registered types fill every column; column 501, even with a
// signature in it, is never read, filled or moved.
TEST(FragmentRanking, FiveHundredTypesAndColumn501NeverRead) {
    FragmentRun run(4, 1, {100, 100, 100, 100, 100}, {1.0, 2.0, 4.0, 3.0});
    for (int t = 0; t < 500; ++t) {
        const double p = 1.0 + 0.37 * t;
        run.Register(
            {"F" + std::to_string(t), {p, 2 * p + (t % 7), 0, p + (t % 5), 0.5 + (t % 3)}});
    }
    run->FragmentPercents(0, 501) = 9999.5;
    run->FragmentPercents(6, 501) = static_cast<std::int32_t>(10000);
    RankFragmentsAndReport(*run);
    EXPECT_EQ(run->FragmentColumnCount, 500);
    EXPECT_EQ(run->FragmentCount, 500);
    EXPECT_EQ(run->FragmentPercents(0, 501).Number(), 9999.5);
    EXPECT_EQ(run->FragmentPercents(3, 501).Number(), 0.0);
    EXPECT_EQ(run->FragmentPercents(6, 501).Number(), 10000);
    for (long c = 1; c < 500; ++c)
        ASSERT_GE(run->FragmentPercents(6, c).Number(), run->FragmentPercents(6, c + 1).Number());
    const std::vector<std::string> report = run.Report();
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "       The molecules in analyzed database include over 500 molecular "
                        "fragments."),
              report.end());
}

TEST(FragmentRanking, NoTypeAtAllFillsNothingAndCountsZeroForSummaryAndModels) {
    FragmentRun run(3, 1, {16, 100, 100, 100}, {1.0, 2.0, 4.0});
    RankFragmentsAndReport(*run);
    EXPECT_EQ(run->FragmentColumnCount, 0);
    EXPECT_EQ(run->FragmentCount, 0);
    EXPECT_EQ(run->FragmentPercents(1, 1).Number(), 0.0);
    EXPECT_TRUE(run->FragmentPercents(5, 1).IsEmpty());
    // The summary ends at its closing rule; the 'frg' block follows it.
    const std::vector<std::string> report = run.Report();
    const auto rule = std::find(report.rbegin(), report.rend(), std::string(99, '-'));
    ASSERT_NE(rule, report.rend());
    const auto end = rule.base();
    ASSERT_GE(end - report.begin(), 4);
    EXPECT_EQ(std::vector<std::string>(end - 4, end),
              (std::vector<std::string>{
                  "", "       The molecules in analyzed database include 0 molecular fragments.",
                  "       There are 0 significant molecular fragments.", std::string(99, '-')}));
    ASSERT_NE(end, report.end());
    EXPECT_EQ(*end, "QSPR of molecular fragments ('frg' descriptor) includes 0 predictors.");
}

}  // namespace
}  // namespace talmiro
