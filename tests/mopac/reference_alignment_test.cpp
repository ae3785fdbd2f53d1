#include "mopac/reference_alignment.h"

#include <gtest/gtest.h>

#include <cmath>

#include "common/run_state.h"
#include "shell/pipeline.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

double Match(const Run& run, long f) {
    return run.ReferenceMatch(1, f).Number();
}

// The pilot's atoms 1..20 are the reference points; it matches itself and
// adds nothing.  A copy of the pilot whose first 20 atoms are heavy adds 0
// at every point.
TEST(ReferenceAlignment, PilotMatchesItselfAndAnIdenticalMoleculeAddsZero) {
    auto run = testing::MakeMoleculeRun();
    const auto addChain = [&run] {
        for (int k = 0; k < 22; ++k)
            AddAtom(*run, k % 3 == 0 ? "N" : "C", 1.5 * k, 0.3 * (k % 2), 0);
    };
    addChain();
    MatchReferenceAtoms(*run);
    for (long f = 1; f <= 20; ++f) {
        EXPECT_EQ(Match(*run, f), f);
        EXPECT_TRUE(run->ReferenceMatch(2, f).IsEmpty());
        EXPECT_EQ(run->ReferenceCoordinates(f, kAtomX), 1.5 * static_cast<double>(f - 1));
    }

    testing::NextMolecule(*run, 2);
    addChain();
    MatchReferenceAtoms(*run);
    for (long f = 1; f <= 20; ++f) {
        EXPECT_EQ(Match(*run, f), f);
        EXPECT_FALSE(run->ReferenceMatch(2, f).IsEmpty());
        EXPECT_EQ(run->ReferenceMatch(2, f).Number(), 0.0);
    }
}

// A pilot whose third atom is a hydrogen on atom 1 (at the origin): point
// 3's nearest heavy atom is atom 1, already held by point 1, so point 3
// stays unmatched and adds the hydrogen's distance from the origin; the
// overlap count then ends at 2.  Points 4..20 are the origin (a three-atom
// pilot), find atom 1 taken and add 0.
TEST(ReferenceAlignment, AHydrogenAsThirdPilotAtomEndsTheOverlapAtTwo) {
    auto run = testing::MakeMoleculeRun();
    run->PredictionCount = 0;
    run->CalibrationCount = 2;
    const auto addPilot = [&run] {
        AddAtom(*run, "C", 0, 0, 0);
        AddAtom(*run, "C", 1.52, 0, 0);
        AddAtom(*run, "H", -0.36, 1.03, 0.2);
    };
    addPilot();
    MatchReferenceAtoms(*run);
    testing::NextMolecule(*run, 2);
    addPilot();
    MatchReferenceAtoms(*run);

    const double ch = std::sqrt(0.36 * 0.36 + 1.03 * 1.03 + 0.2 * 0.2);
    EXPECT_EQ(Match(*run, 1), 1);
    EXPECT_EQ(Match(*run, 2), 2);
    EXPECT_EQ(Match(*run, 3), 0);
    EXPECT_EQ(run->ReferenceMatch(2, 1).Number(), 0.0);
    EXPECT_EQ(run->ReferenceMatch(2, 2).Number(), 0.0);
    EXPECT_DOUBLE_EQ(run->ReferenceMatch(2, 3).Number(), ch);
    for (long f = 4; f <= 20; ++f) {
        EXPECT_EQ(Match(*run, f), 0) << f;
        EXPECT_EQ(run->ReferenceMatch(2, f).Number(), 0.0) << f;
    }

    // Point 3's mean over the two molecules, ch / 2, exceeds 0.1; the sum
    // itself stays.
    run->Opt3D = 1;
    CountOverlappedAtoms(*run);
    EXPECT_EQ(run->OverlappedAtomCount, 2);
    EXPECT_DOUBLE_EQ(run->ReferenceMatch(2, 3).Number(), ch);
}

// Ties: of two heavy atoms at equal distance the lower-numbered is the
// candidate; of two points whose nearest atom is the same, the lower point
// gets it and the other adds its distance from the origin.  Hydrogens are
// never matched.
TEST(ReferenceAlignment, TiesGoToTheLowerNumbers) {
    auto run = testing::MakeMoleculeRun();
    AddAtom(*run, "C", 0, 0, 0);
    AddAtom(*run, "C", 1.5, 0, 0);
    MatchReferenceAtoms(*run);

    testing::NextMolecule(*run, 2);
    AddAtom(*run, "H", 0.1, 0, 0);
    AddAtom(*run, "O", 0, 1, 0);
    AddAtom(*run, "O", 0, -1, 0);
    MatchReferenceAtoms(*run);
    EXPECT_EQ(Match(*run, 1), 2);
    EXPECT_EQ(Match(*run, 2), 0);
    EXPECT_DOUBLE_EQ(run->ReferenceMatch(2, 1).Number(), 1.0);
    EXPECT_DOUBLE_EQ(run->ReferenceMatch(2, 2).Number(), 1.5);

    // A molecule without heavy atoms: every point unmatched.
    testing::NextMolecule(*run, 3);
    AddAtom(*run, "H", 0, 0, 0);
    MatchReferenceAtoms(*run);
    EXPECT_EQ(Match(*run, 1), 0);
    EXPECT_DOUBLE_EQ(run->ReferenceMatch(2, 2).Number(), 3.0);
}

}  // namespace
}  // namespace talmiro
