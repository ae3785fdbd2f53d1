#include "topology/free_valence.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "common/element_recognition.h"
#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

class FreeValence : public ::testing::Test {
protected:
    // An atom of the element with the valency the bond orders gave it,
    // counted into ElementCount as the composition step counts it.
    long Add(const char* symbol, double valency) {
        const long a = AddAtom(*run_, symbol, 0, 0, 0, 0);
        run_->Molecule.AtomTable(a, kAtomValency) = valency;
        const double mass = run_->Molecule.AtomTable(a, kAtomMass);
        ++run_->Molecule.Composition.ElementCount[static_cast<std::size_t>(ElementByMass(mass))];
        return a;
    }
    Cell Column(long column) const { return run_->DescriptorTable(run_->MoleculeIndex, column); }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

// Ethanol with a fluorine, an unknown element and a selenium: free valence
// = highest valence - valency, worked out by hand per element.
TEST_F(FreeValence, ASmallMolecule) {
    Add("C", 3.95);  // 0.05
    Add("C", 3.90);  // 0.10
    Add("O", 1.92);  // 0.08
    for (double v : {0.97, 0.98, 0.96, 0.99, 0.95}) Add("H", v);
    Add("H", 0.90);   // the O-H hydrogen: 0.10
    Add("F", 0.93);   // 0.01 - 0.93 = -0.92
    Add("Xx", 1.25);  // other element: 3 - 1.25 = 1.75
    Add("Mg", 1.5);   // other element: 2 - 1.5 = 0.5
    Add("Se", 2.1);   // neither named nor other
    ComputeFreeValenceStatistics(*run_);

    // H: free valences 0.03, 0.02, 0.04, 0.01, 0.05, 0.10.
    EXPECT_NEAR(Column(141).Number(), 0.10, 1e-12);
    EXPECT_NEAR(Column(142).Number(), 0.01, 1e-12);
    EXPECT_NEAR(Column(270).Number(), 0.25 / 6.0, 1e-12);
    EXPECT_NEAR(Column(143).Number(), 0.10, 1e-12);
    EXPECT_NEAR(Column(144).Number(), 0.05, 1e-12);
    EXPECT_NEAR(Column(271).Number(), 0.075, 1e-12);
    EXPECT_NEAR(Column(147).Number(), 0.08, 1e-12);
    EXPECT_NEAR(Column(148).Number(), 0.08, 1e-12);
    EXPECT_NEAR(Column(273).Number(), 0.08, 1e-12);
    // Fluorine keeps its negative sign.
    EXPECT_NEAR(Column(149).Number(), -0.92, 1e-12);
    EXPECT_NEAR(Column(150).Number(), -0.92, 1e-12);
    EXPECT_NEAR(Column(274).Number(), -0.92, 1e-12);
    // Other elements: the largest valency and the largest free valence.
    EXPECT_EQ(Column(167).Number(), 1.5);
    EXPECT_EQ(Column(168).Number(), 1.75);
    // Elements without atoms: 0 extremes, no mean.
    for (long column : {145, 146, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160, 161, 162, 163,
                        164, 165, 166}) {
        EXPECT_FALSE(Column(column).IsEmpty()) << column;
        EXPECT_EQ(Column(column).Number(), 0.0) << column;
    }
    for (long column : {272, 275, 276, 277, 278, 279, 280, 281, 282})
        EXPECT_TRUE(Column(column).IsEmpty()) << column;
}

// Every named element's atoms reach its own three columns, whatever the
// other elements of the molecule: two atoms each, with valencies 1 and 1.5,
// give free valences of highest valence - 1 and - 1.5 (highest valences of
// the element parameter table).  Se and Te reach no column.
TEST_F(FreeValence, EveryNamedElementHasItsOwnColumns) {
    const struct {
        const char* symbol;
        double highestValence;
        long largestColumn, meanColumn;
    } elements[] = {
        {"H", 1, 141, 270},    {"C", 4, 143, 271},  {"N", 5, 145, 272},  {"O", 2, 147, 273},
        {"F", 0.01, 149, 274}, {"Cl", 7, 151, 275}, {"Br", 7, 153, 276}, {"I", 7, 155, 277},
        {"S", 6, 157, 278},    {"P", 5, 159, 279},  {"As", 5, 161, 280}, {"B", 3, 163, 281},
        {"Si", 4, 165, 282},
    };
    for (const auto& e : elements) {
        Add(e.symbol, 1.0);
        Add(e.symbol, 1.5);
    }
    Add("Se", 0.5);
    Add("Te", 0.5);
    ComputeFreeValenceStatistics(*run_);

    for (const auto& e : elements) {
        SCOPED_TRACE(e.symbol);
        EXPECT_NEAR(Column(e.largestColumn).Number(), e.highestValence - 1.0, 1e-12);
        EXPECT_NEAR(Column(e.largestColumn + 1).Number(), e.highestValence - 1.5, 1e-12);
        EXPECT_NEAR(Column(e.meanColumn).Number(), e.highestValence - 1.25, 1e-12);
    }
    EXPECT_EQ(Column(167).Number(), 0.0);
    EXPECT_EQ(Column(168).Number(), 0.0);
}

// The windows are open: a mass on a shared bound (31.5, between P and S)
// belongs to no element; other-element atoms whose free valences are none
// above 0 give 0 in column 168.
TEST_F(FreeValence, WindowBoundsAndOtherElementsAtOrBelowZero) {
    const long a = AddAtom(*run_, "P", 0, 0, 0, 0);
    run_->Molecule.AtomTable(a, kAtomMass) = 31.5;
    run_->Molecule.AtomTable(a, kAtomValency) = 3.0;
    Add("Li", 1.2);  // 1 - 1.2 = -0.2
    const long x = Add("Xx", 0.0);
    run_->Molecule.AtomTable(x, kAtomHighestValence) = 0.0;  // free valence 0
    ComputeFreeValenceStatistics(*run_);
    for (long column : {157, 158, 159, 160}) {
        EXPECT_FALSE(Column(column).IsEmpty()) << column;
        EXPECT_EQ(Column(column).Number(), 0.0) << column;
    }
    EXPECT_TRUE(Column(278).IsEmpty());
    EXPECT_TRUE(Column(279).IsEmpty());
    EXPECT_EQ(Column(167).Number(), 1.2);
    EXPECT_FALSE(Column(168).IsEmpty());
    EXPECT_EQ(Column(168).Number(), 0.0);
}

}  // namespace
}  // namespace talmiro
