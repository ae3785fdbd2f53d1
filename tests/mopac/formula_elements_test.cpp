#include "mopac/formula_elements.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "mopac_test_support.h"

namespace talmiro {
namespace {

// Column of each element kind in FormulaElementCounts.
enum : long { As = 1, B, Br, C, Cl, F, I, N, O, P, S, Si, H, Other };

// The entropy in bits written the textbook way, over the positive counts,
// each share taken of the total.
double EntropyBits(const std::vector<double>& counts, double total) {
    double h = 0.0;
    for (double n : counts)
        if (n > 0) h -= n / total * std::log2(n / total);
    return h;
}

class FormulaElements : public testing::MopacRunTest {
protected:
    void CountFormula(const std::string& record, long atomCount) {
        run_->EmpiricalFormulaRecord = record;
        run_->AtomCount = atomCount;
        CountFormulaElements(*run_);
    }
    // Columns 1..14 of the row, every one not listed expected 0.
    void ExpectCounts(const std::map<long, double>& expected) {
        for (long column = 1; column <= 14; ++column) {
            const auto it = expected.find(column);
            EXPECT_EQ(Count(column).Number(), it == expected.end() ? 0.0 : it->second)
                << "column " << column;
        }
    }
};

TEST_F(FormulaElements, EthanolCountsAndEntropy) {
    CountFormula("Empirical Formula: C2 H6 O  =     9 atoms", 9);
    ExpectCounts({{C, 2}, {H, 6}, {O, 1}});
    EXPECT_NEAR(Column(434).Number(), EntropyBits({2, 6, 1}, 9), 1e-12);
    // -(2/9 log2 2/9 + 6/9 log2 6/9 + 1/9 log2 1/9) = 1.2244 bits.
    EXPECT_NEAR(Column(434).Number(), 1.2244, 5e-5);
}

// Sodium chloroacetate: Na is sodium (other), not nitrogen; Cl is chlorine,
// not carbon.
TEST_F(FormulaElements, SodiumAndChlorineAreToldApart) {
    CountFormula("Empirical Formula: C2 H2 Cl Na O2  =     8 atoms", 8);
    ExpectCounts({{C, 2}, {H, 2}, {Cl, 1}, {O, 2}, {Other, 1}});
    EXPECT_NEAR(Column(434).Number(), EntropyBits({2, 2, 1, 2, 1}, 8), 1e-12);
}

// Each symbol is matched whole: a capital with its small letter.
TEST_F(FormulaElements, SymbolsAreMatchedWhole) {
    struct Case {
        const char* formula;
        long atoms;
        std::map<long, double> counts;
    };
    const std::vector<Case> cases = {
        {"B Br C Cl S Si  =     6 atoms", 6, {{B, 1}, {Br, 1}, {C, 1}, {Cl, 1}, {S, 1}, {Si, 1}}},
        {"As F I N O P H  =     7 atoms",
         7,
         {{As, 1}, {F, 1}, {I, 1}, {N, 1}, {O, 1}, {P, 1}, {H, 1}}},
        // Aluminium, iron, osmium, calcium, selenium, sodium: all other atoms.
        {"Al Fe Os Ca Se Na  =     6 atoms", 6, {{Other, 6}}},
        {"C6 H5 Br Se  =    13 atoms", 13, {{C, 6}, {H, 5}, {Br, 1}, {Other, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CountFormula(std::string("Empirical Formula: ") + c.formula, c.atoms);
        ExpectCounts(c.counts);
    }
}

TEST_F(FormulaElements, CountsOfAnyLengthAreReadWhole) {
    struct Case {
        const char* formula;
        long atoms;
        std::map<long, double> counts;
    };
    const std::vector<Case> cases = {
        {"C10 H8  =    18 atoms", 18, {{C, 10}, {H, 8}}},
        {"C100 H202  =   302 atoms", 302, {{C, 100}, {H, 202}}},
        {"C1 Cl2  =     3 atoms", 3, {{C, 1}, {Cl, 2}}},
        // An element named twice keeps its last count.
        {"C2 H6 C3  =    11 atoms", 11, {{C, 3}, {H, 6}, {Other, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        CountFormula(std::string("Empirical Formula: ") + c.formula, c.atoms);
        ExpectCounts(c.counts);
    }
}

// The parse stops at the end of the text: a last symbol without a blank
// after it counts one, and a record too short to hold a formula counts
// nothing, leaving every atom to the other column.
TEST_F(FormulaElements, TheParseNeverReadsPastTheText) {
    CountFormula("Empirical Formula: C2 H6 O", 9);
    ExpectCounts({{C, 2}, {H, 6}, {O, 1}});

    CountFormula("Empirical Formula: C2 H6 O1", 9);
    ExpectCounts({{C, 2}, {H, 6}, {O, 1}});

    CountFormula("Empirical Formula", 4);
    ExpectCounts({{Other, 4}});
    EXPECT_EQ(Column(434).Number(), 0.0);

    // Text after the "=" is never examined.
    CountFormula("Empirical Formula: C6  =     6 atoms  N2", 6);
    ExpectCounts({{C, 6}});
}

TEST_F(FormulaElements, OneElementHasNoEntropy) {
    CountFormula("Empirical Formula: C60  =    60 atoms", 60);
    ExpectCounts({{C, 60}});
    EXPECT_EQ(Column(434).GetKind(), Cell::Kind::Double);
    EXPECT_EQ(Column(434).Number(), 0.0);
    EXPECT_FALSE(std::signbit(Column(434).Number()));
}

// A formula listing more atoms than the output: the negative other count
// is part of the total but not of the sum.
TEST_F(FormulaElements, ANegativeOtherCountTakesNoPartInTheSum) {
    CountFormula("Empirical Formula: C2 H6  =     8 atoms", 5);
    ExpectCounts({{C, 2}, {H, 6}, {Other, -3}});
    EXPECT_NEAR(Column(434).Number(), -(0.4 * std::log2(0.4) + 1.2 * std::log2(1.2)), 1e-12);
}

// Two counts each within a double whose sum is not: the other count is
// negative (more atoms listed than the output has) but finite, and the
// entropy, whose total has no value, stays Empty rather than NaN.
TEST_F(FormulaElements, CountsBeyondADoubleTogetherLeaveNoInfinityAndNoEntropy) {
    const std::string huge = "9" + std::string(307, '0');  // 9E307
    CountFormula("Empirical Formula: C" + huge + " H" + huge + "  =     2 atoms", 2);
    EXPECT_GT(Count(C).Number(), 8e307);
    EXPECT_GT(Count(H).Number(), 8e307);
    EXPECT_TRUE(std::isfinite(Count(Other).Number())) << Count(Other).Number();
    EXPECT_LT(Count(Other).Number(), 0.0);
    EXPECT_TRUE(Column(434).IsEmpty()) << Column(434).Number();
}

// The row is the molecule's own: what it held before does not survive.
TEST_F(FormulaElements, ElementsAbsentFromTheFormulaCountZero) {
    run_->FormulaElementCounts(1, N) = 5;
    run_->FormulaElementCounts(2, N) = 7;
    CountFormula("Empirical Formula: C2 H6 O  =     9 atoms", 9);
    ExpectCounts({{C, 2}, {H, 6}, {O, 1}});
    EXPECT_EQ(run_->FormulaElementCounts(2, N).Number(), 7.0);
    EXPECT_TRUE(run_->DescriptorTable(2, 434).IsEmpty());
}

}  // namespace
}  // namespace talmiro
