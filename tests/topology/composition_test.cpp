#include "topology/composition.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/element_recognition.h"
#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

// Ethanol, CH3-CH2-OH, in a plausible geometry: atoms 1, 2 the carbons,
// 3 the oxygen, 4..8 the carbons' hydrogens, 9 the hydroxyl hydrogen.
void AddEthanol(Run& run) {
    AddAtom(run, "C", 0.0, 0.0, 0.0, -0.20);
    AddAtom(run, "C", 1.52, 0.0, 0.0, 0.05);
    AddAtom(run, "O", 2.02, 1.35, 0.0, -0.55);
    AddAtom(run, "H", -0.36, 1.03, 0.0, 0.07);
    AddAtom(run, "H", -0.36, -0.51, 0.89, 0.08);
    AddAtom(run, "H", -0.36, -0.51, -0.89, 0.09);
    AddAtom(run, "H", 1.88, -0.51, 0.89, 0.06);
    AddAtom(run, "H", 1.88, -0.51, -0.89, 0.10);
    AddAtom(run, "H", 2.98, 1.30, 0.0, 0.30);
}

class Composition : public ::testing::Test {
protected:
    Cell Column(long column) const { return run_->DescriptorTable(1, column); }
    double Value(long column) const { return Column(column).Number(); }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

TEST_F(Composition, EthanolCountsMassesSharesAndMeans) {
    AddEthanol(*run_);
    // The per-element charge sums and frontier sums the steps before leave.
    auto& sums = run_->Molecule.ElementCharges.ElementChargeSum;
    sums[static_cast<std::size_t>(Element::C)] = -0.15;
    sums[static_cast<std::size_t>(Element::H)] = 0.70;
    sums[static_cast<std::size_t>(Element::O)] = -0.55;
    run_->Molecule.Energy.FrontierIndexSum[0] = {0.2, 0.4, 0.6};  // C
    run_->Molecule.Energy.FrontierIndexSum[2] = {0.3, 0.5, 0.7};  // O
    run_->Molecule.Energy.MinHeatOfFormation = -56.2;
    ComputeCompositionDescriptors(*run_);

    const double molarMass = 2 * 12.01 + 6 * 1.01 + 16.00;
    EXPECT_NEAR(Value(2), 46.08, 1e-12);
    EXPECT_DOUBLE_EQ(run_->Molecule.Composition.MolarMass, Value(2));
    // Counts H, C, N, O, F, Cl, Br, I, S, P, As, B, Si in columns 3..15.
    const std::vector<double> counts = {6, 2, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (long c = 3; c <= 15; ++c) {
        EXPECT_FALSE(Column(c).IsEmpty()) << c;
        EXPECT_EQ(Value(c), counts[static_cast<std::size_t>(c - 3)]) << c;
    }
    EXPECT_EQ(Value(16), 0.0);
    EXPECT_EQ(Value(53), 3.0);
    EXPECT_EQ(run_->Molecule.Composition.HeavyAtomCount, 3);
    EXPECT_EQ(Value(60), 1.0);
    EXPECT_EQ(run_->Molecule.Composition.HeteroAtomCount, 1);
    EXPECT_DOUBLE_EQ(Value(217), 606 / molarMass);
    EXPECT_DOUBLE_EQ(Value(218), 2402 / molarMass);
    EXPECT_DOUBLE_EQ(Value(220), 1600 / molarMass);
    EXPECT_DOUBLE_EQ(Value(237), molarMass / 9);
    EXPECT_DOUBLE_EQ(Value(249), 0.70 / 6);
    EXPECT_DOUBLE_EQ(Value(250), -0.15 / 2);
    EXPECT_DOUBLE_EQ(Value(252), -0.55);  // one oxygen: its own charge
    for (long c : {219L, 221L, 222L, 223L, 224L, 225L, 226L, 227L, 228L, 229L, 251L, 253L,
                   254L, 255L, 256L, 257L, 258L, 259L, 260L, 261L, 286L, 287L, 288L})
        EXPECT_TRUE(Column(c).IsEmpty()) << c;
    EXPECT_DOUBLE_EQ(Value(283), 100 * 0.2 / 2);
    EXPECT_DOUBLE_EQ(Value(285), 100 * 0.6 / 2);
    EXPECT_DOUBLE_EQ(Value(289), 100 * 0.3);
    EXPECT_DOUBLE_EQ(Value(291), 100 * 0.7);
    EXPECT_DOUBLE_EQ(Value(415), -56.2 / molarMass);
    EXPECT_DOUBLE_EQ(Value(416), -56.2 / 9);

    // Shares of the single-precision slot masses; the rest slot is about 0.
    double entropy = 0.0;
    for (double slot : {24.02, 6.06, 16.0}) {
        const double w = static_cast<float>(slot) / molarMass;
        entropy -= w * std::log(w);
    }
    EXPECT_NEAR(Value(466), entropy, 1e-6);
    EXPECT_EQ(run_->StopFlag, 0);
}

TEST_F(Composition, WithoutAHeatOfFormationItsTwoColumnsStayEmpty) {
    AddEthanol(*run_);
    ComputeCompositionDescriptors(*run_);
    EXPECT_TRUE(Column(415).IsEmpty());
    EXPECT_TRUE(Column(416).IsEmpty());
    EXPECT_FALSE(Column(237).IsEmpty());
}

// Fluorine adds 19.01 to its slot while its atoms weigh 19.00: the rest
// slot turns slightly negative and adds nothing to the entropy.
TEST_F(Composition, FluorineSlotWeighsMoreThanItsAtoms) {
    AddAtom(*run_, "C", 0, 0, 0);
    AddAtom(*run_, "F", 1.35, 0, 0);
    AddAtom(*run_, "H", -0.36, 1.03, 0);
    AddAtom(*run_, "H", -0.36, -0.51, 0.89);
    AddAtom(*run_, "H", -0.36, -0.51, -0.89);
    ComputeCompositionDescriptors(*run_);
    const double molarMass = 12.01 + 19.00 + 3 * 1.01;
    EXPECT_DOUBLE_EQ(Value(2), molarMass);
    double entropy = 0.0;
    for (double slot : {12.01, 3.03, 19.01}) {
        const double w = static_cast<float>(slot) / molarMass;
        entropy -= w * std::log(w);
    }
    EXPECT_NEAR(Value(466), entropy, 1e-6);
    EXPECT_DOUBLE_EQ(Value(221), 1900 / molarMass);
    EXPECT_EQ(Value(7), 1.0);
    EXPECT_EQ(Value(60), 1.0);
}

// Se and Te weigh in the molar mass only; an element the table lacks (mass
// 100) is the heaviest other-element atom unless a heavier one is present;
// P, B, Si and As count but are no heteroatoms.
TEST_F(Composition, NamedUnnamedAndOtherElements) {
    const char* symbols[] = {"C",  "Se", "Te", "Xx", "Na", "P", "B",
                             "Si", "As", "S",  "Cl", "Br", "I", "N"};
    double x = 0.0;
    double molarMass = 0.0;
    for (const char* symbol : symbols) {
        AddAtom(*run_, symbol, x, 0, 0);
        molarMass += testing::ParametersOf(symbol).Mass;
        x += 3.0;
    }
    ComputeCompositionDescriptors(*run_);
    EXPECT_DOUBLE_EQ(Value(2), molarMass);
    // H, C, N, O, F, Cl, Br, I, S, P, As, B, Si.
    const std::vector<double> counts = {0, 1, 1, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1};
    for (long c = 3; c <= 15; ++c)
        EXPECT_EQ(Value(c), counts[static_cast<std::size_t>(c - 3)]) << c;
    EXPECT_EQ(Value(16), 100.0);
    EXPECT_EQ(Value(60), 5.0);  // N, S, Cl, Br, I
    EXPECT_EQ(Value(53), 14.0);
    EXPECT_DOUBLE_EQ(Value(225), 3206 / molarMass);  // sulfur's own percent factor
    EXPECT_DOUBLE_EQ(Value(229), 7492 / molarMass);  // As in the last percent column
    EXPECT_DOUBLE_EQ(Value(228), 2809 / molarMass);  // Si before it

    // Without the mass-100 atom, sodium is the heaviest other element.
    testing::NextMolecule(*run_, 2);
    AddAtom(*run_, "C", 0, 0, 0);
    AddAtom(*run_, "Na", 3, 0, 0);
    AddAtom(*run_, "Se", 6, 0, 0);
    ComputeCompositionDescriptors(*run_);
    EXPECT_EQ(run_->DescriptorTable(2, 16).Number(), 22.99);
}

}  // namespace
}  // namespace talmiro
