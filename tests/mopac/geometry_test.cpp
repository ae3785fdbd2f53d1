#include "mopac/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

void SetRadius(Run& run, long atom, double r) {
    run.Molecule.AtomTable(atom, kAtomRadius) = r;
}

TEST(PaddedExtremes, PushesAwayFromTheOriginAndMirrorsPositiveMinima) {
    auto run = testing::MakeMoleculeRun();
    const GeometryValues& box = run->Molecule.Geometry;

    // An atom at 0 is pushed to +r on both tests; the minimum r is mirrored.
    AddAtom(*run, "C", 0, 0, 0);
    SetRadius(*run, 1, 1.5);
    ComputePaddedExtremes(*run);
    EXPECT_EQ(box.BoxXMin, -1.5);
    EXPECT_EQ(box.BoxXMax, 1.5);
    EXPECT_EQ(box.BoxZMin, -1.5);

    // Wholly at x > 0: the box spans the origin; wholly at y < 0: the
    // maximum stays negative.
    testing::NextMolecule(*run, 1);
    AddAtom(*run, "C", 2, -2, 0.5);
    AddAtom(*run, "C", 5, -5, -0.5);
    SetRadius(*run, 1, 1.0);
    SetRadius(*run, 2, 1.0);
    ComputePaddedExtremes(*run);
    EXPECT_EQ(box.BoxXMin, -3.0);
    EXPECT_EQ(box.BoxXMax, 6.0);
    EXPECT_EQ(box.BoxYMin, -6.0);
    EXPECT_EQ(box.BoxYMax, -3.0);
    EXPECT_EQ(box.BoxZMin, -1.5);
    EXPECT_EQ(box.BoxZMax, 1.5);
}

TEST(GridBox, KeepsTheWidestExtremesWithTheZMinimumInSinglePrecision) {
    auto run = testing::MakeMoleculeRun();
    GeometryValues& box = run->Molecule.Geometry;
    box = {-1.0, 2.0, -3.0, 4.0, -1.23456789012, 6.0};
    UpdateGridBox(*run);
    box = {-7.0, 1.0, -1.0, 8.0, -0.5, -120.0};
    UpdateGridBox(*run);
    EXPECT_EQ(run->GridXMin, -7.0);
    EXPECT_EQ(run->GridXMax, 2.0);
    EXPECT_EQ(run->GridYMin, -3.0);
    EXPECT_EQ(run->GridYMax, 8.0);
    EXPECT_EQ(run->GridZMax, 6.0);
    EXPECT_EQ(run->GridZMin, static_cast<float>(-1.23456789012));
}

class MassFrame : public ::testing::Test {
protected:
    void Orient() {
        double mass = 0.0;
        for (long a = 1; a <= run_->AtomCount; ++a) mass += run_->Molecule.AtomTable(a, kAtomMass);
        run_->Molecule.Composition.MolarMass = mass;
        OrientToMassFrame(*run_);
    }
    double At(long atom, long column) const { return run_->Molecule.AtomTable(atom, column); }
    const GeometryValues& Turns() const { return run_->Molecule.Geometry; }

    std::unique_ptr<talmiro::Run> run_ = testing::MakeMoleculeRun();
};

// One atom sits at its centre of mass: no atom P or Q, nothing turns.
TEST_F(MassFrame, OneAtomGoesToTheOriginAndNothingTurns) {
    AddAtom(*run_, "C", 1, 2, 3);
    Orient();
    EXPECT_EQ(At(1, kAtomX), 0.0);
    EXPECT_EQ(At(1, kAtomY), 0.0);
    EXPECT_EQ(At(1, kAtomZ), 0.0);
    EXPECT_EQ(Turns().TurnsAboutY + Turns().TurnsAboutZ + Turns().TurnsAboutX, 0);
}

TEST_F(MassFrame, WithoutMassTheCoordinatesStay) {
    AddAtom(*run_, "C", 1, 2, 3);
    AddAtom(*run_, "C", -1, 0, 2);
    run_->Molecule.AtomTable(1, kAtomMass) = 0.0;
    run_->Molecule.AtomTable(2, kAtomMass) = 0.0;
    Orient();
    EXPECT_EQ(At(1, kAtomX), 1.0);
    EXPECT_EQ(At(2, kAtomZ), 2.0);
}

// P at (-2, 1, 0): the loop about z puts it on the positive x axis in one
// turn.  Q, a hydrogen at (0, 0, 1) with z >= 0, goes first onto the
// negative y axis, then onto the positive one: two turns about x.  Of the
// two carbons with equal m r^2 the lower-numbered is P.
TEST_F(MassFrame, PlacedInOneTurn) {
    AddAtom(*run_, "C", -2, 1, 0);
    AddAtom(*run_, "C", 2, -1, 0);
    AddAtom(*run_, "H", 0, 0, 1);
    AddAtom(*run_, "H", 0, 0, -1);
    Orient();
    EXPECT_EQ(Turns().TurnsAboutY, 0);
    EXPECT_EQ(Turns().TurnsAboutZ, 1);
    EXPECT_EQ(Turns().TurnsAboutX, 2);
    EXPECT_NEAR(At(1, kAtomX), std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(At(1, kAtomY), 0.0, 1e-3);
    EXPECT_NEAR(At(1, kAtomZ), 0.0, 1e-3);
    EXPECT_NEAR(At(3, kAtomY), 1.0, 1e-6);
    EXPECT_NEAR(At(3, kAtomZ), 0.0, 1e-3);
}

// P at (2, 1, 0): the loop about z first doubles its angle (about 53, then
// 106 degrees) and reaches the positive x axis in the third turn.
TEST_F(MassFrame, PlacedInThreeTurns) {
    AddAtom(*run_, "C", 2, 1, 0);
    AddAtom(*run_, "C", -2, -1, 0);
    Orient();
    EXPECT_EQ(Turns().TurnsAboutY, 0);
    EXPECT_EQ(Turns().TurnsAboutZ, 3);
    EXPECT_NEAR(At(1, kAtomX), std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(At(1, kAtomY), 0.0, 1e-3);
    EXPECT_NEAR(At(2, kAtomX), -std::sqrt(5.0), 1e-6);
}

// P at (2, 0, 1) with x >= 0: one turn about y takes it straight into the
// xy plane, where it already lies on the positive x axis.
TEST_F(MassFrame, OneTurnAboutYIntoThePlane) {
    AddAtom(*run_, "C", 2, 0, 1);
    AddAtom(*run_, "C", -2, 0, -1);
    Orient();
    EXPECT_EQ(Turns().TurnsAboutY, 1);
    EXPECT_EQ(Turns().TurnsAboutZ, 0);
    EXPECT_NEAR(At(1, kAtomX), std::sqrt(5.0), 1e-6);
    EXPECT_NEAR(At(1, kAtomZ), 0.0, 1e-3);
}

}  // namespace
}  // namespace talmiro
