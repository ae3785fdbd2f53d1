#include "topology/pair_class_terms.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "common/element_parameters.h"
#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

class PairClassTerms : public ::testing::Test {
protected:
    // Hands the pair (i, j) over as the reader does, j in slot 2 and beside
    // the pair.
    void Pair(long i, long j) {
        MoleculeModel& m = run_->Molecule;
        m.PairPartnerList(2) = j;
        BondOrderPair pair;
        pair.PairSlot = 2;
        pair.PairAtomI = i;
        pair.PairBondIndex = 0.95;
        pair.PairMassProduct =
            static_cast<float>(m.AtomTable(j, kAtomMass) * m.AtomTable(i, kAtomMass));
        AccumulatePairClassTerm(*run_, pair, j);
    }
    const PairClassValues& Classes() const { return run_->Molecule.PairClasses; }
    long TotalCount() const {
        long n = 0;
        for (long c : Classes().PairClassCount) n += c;
        return n;
    }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

// The class by the product of the two table masses in the open windows
// (single precision), as the pair classes were once told apart.
int WindowClassOf(double massI, double massJ) {
    struct Window {
        float low, high;
    };
    const Window windows[] = {{11.6f, 12.6f},   {15.7f, 16.7f},    {13.7f, 14.7f},
                              {31.9f, 32.9f},   {227.7f, 228.7f},  {425.3f, 426.3f},
                              {959.1f, 960.1f}, {1523.6f, 1524.6f}};
    const float product = static_cast<float>(massJ * massI);
    for (int k = 0; k < kPairTermClasses; ++k)
        if (product > windows[k].low && product < windows[k].high) return k;
    return -1;
}

// Every pair of elements of the element parameter table (and an unknown
// element), in both roles: the class is the window class of the two table
// masses, except P-P, whose product falls into the C-Br window but which is
// no C-Br pair.
TEST_F(PairClassTerms, EveryElementPairFallsInItsOwnClassOnly) {
    std::vector<std::string_view> symbols;
    for (const ElementParameters& e : ElementParameterTable) symbols.push_back(e.Symbol);
    symbols.push_back("Xx");
    for (std::string_view a : symbols) {
        for (std::string_view b : symbols) {
            SCOPED_TRACE(std::string(a) + "-" + std::string(b));
            run_->Molecule.PairClasses = PairClassValues{};
            run_->AtomCount = 0;
            AddAtom(*run_, a, 0.0, 0.0, 0.0, -0.3);
            AddAtom(*run_, b, 1.0, 1.0, 0.0, 0.2);
            Pair(1, 2);
            int expected = WindowClassOf(run_->Molecule.AtomTable(1, kAtomMass),
                                         run_->Molecule.AtomTable(2, kAtomMass));
            if (a == "P" && b == "P") {
                ASSERT_EQ(expected, kTermCBr);
                expected = -1;
            }
            if (expected < 0) {
                EXPECT_EQ(TotalCount(), 0);
                continue;
            }
            const auto k = static_cast<std::size_t>(expected);
            EXPECT_EQ(TotalCount(), 1);
            EXPECT_EQ(Classes().PairClassCount[k], 1);
            // -100 (-0.3)(0.2) / 2
            EXPECT_DOUBLE_EQ(Classes().PairClassSum[k], 3.0);
        }
    }
}

TEST_F(PairClassTerms, TermsAndTheirExtremes) {
    const long c = AddAtom(*run_, "C", 0.0, 0.0, 0.0, -0.25);
    const long h1 = AddAtom(*run_, "H", 1.09, 0.0, 0.0, 0.1);
    const long h2 = AddAtom(*run_, "H", 0.0, -0.5, 1.0, -0.05);
    const long i = AddAtom(*run_, "I", 0.0, 2.1, 0.0, -0.15);
    const long o = AddAtom(*run_, "O", 3.0, 0.0, 0.0, -0.5);
    Pair(c, h1);
    // -100 (-0.25)(0.1) / 1.09^2, the first term sets both extremes.
    const double t1 = 2.5 / (1.09 * 1.09);
    EXPECT_EQ(Classes().PairClassCount[kTermCH], 1);
    EXPECT_DOUBLE_EQ(Classes().PairClassMin[kTermCH], t1);
    EXPECT_DOUBLE_EQ(Classes().PairClassMax[kTermCH], t1);
    Pair(h2, c);  // either role; -100 (-0.05)(-0.25) / 1.25
    const double t2 = -1.25 / 1.25;
    EXPECT_EQ(Classes().PairClassCount[kTermCH], 2);
    EXPECT_DOUBLE_EQ(Classes().PairClassSum[kTermCH], t1 + t2);
    EXPECT_DOUBLE_EQ(Classes().PairClassMin[kTermCH], t2);
    EXPECT_DOUBLE_EQ(Classes().PairClassMax[kTermCH], t1);
    Pair(i, c);  // -100 (-0.15)(-0.25) / 4.41
    EXPECT_EQ(Classes().PairClassCount[kTermCI], 1);
    EXPECT_DOUBLE_EQ(Classes().PairClassSum[kTermCI], -3.75 / 4.41);
    // C-C, C-O, O-H and H-H pairs of other windows or none: C-O and H-H
    // change nothing, O-H goes to its class.
    Pair(c, o);
    EXPECT_EQ(TotalCount(), 3);
    Pair(h1, h2);
    EXPECT_EQ(TotalCount(), 3);
    Pair(o, h1);
    EXPECT_EQ(Classes().PairClassCount[kTermOH], 1);
}

// Two atoms at one position have no distance: the pair adds nothing.
TEST_F(PairClassTerms, NoTermWithoutADistance) {
    const long c = AddAtom(*run_, "C", 1.0, 1.0, 1.0, -0.2);
    const long h = AddAtom(*run_, "H", 1.0, 1.0, 1.0, 0.1);
    Pair(c, h);
    EXPECT_EQ(TotalCount(), 0);
    const long o = AddAtom(*run_, "O", 0.0, 0.0, 0.0, -0.4);
    Pair(o, h);
    EXPECT_EQ(TotalCount(), 1);
    EXPECT_EQ(Classes().PairClassMin[kTermCH], kNoPairTerm);
}

}  // namespace
}  // namespace talmiro
