#include "topology/group_pair_distances.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/run_state.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

using testing::AddAtom;

struct PairStatistics {
    int a, b;  // group codes, a <= b
    double count, sum, minimum, maximum;
};

// The five cells of every group pair: the listed pairs as given (mean =
// sum / count), every other pair 0.
void ExpectRow(const Run& run, long row, const std::vector<PairStatistics>& pairs) {
    std::vector<double> expected(kPairClassLastColumn + 1, 0.0);
    for (const PairStatistics& p : pairs) {
        const long j = PairClassNumber(p.a, p.b);
        expected[static_cast<std::size_t>(5 * j - 4)] = p.count;
        expected[static_cast<std::size_t>(5 * j - 3)] = p.sum;
        expected[static_cast<std::size_t>(5 * j - 2)] = p.sum / p.count;
        expected[static_cast<std::size_t>(5 * j - 1)] = p.minimum;
        expected[static_cast<std::size_t>(5 * j)] = p.maximum;
    }
    for (long c = 1; c <= kPairClassLastColumn; ++c)
        EXPECT_NEAR(run.PairClassDistanceTable(row, c).Number(),
                    expected[static_cast<std::size_t>(c)], 1e-12)
            << "column " << c << " " << run.PairClassDistanceTable(0, c).Text();
}

// Ethanol: both carbons have four neighbours (group C), the oxygen a
// hydrogen neighbour (group OH).
TEST(ClassPairDistances, EthanolHasOneCarbonPairAndTwoCarbonHydroxylPairs) {
    auto run = testing::MakeMoleculeRun();
    AddAtom(*run, "C", 0.0, 0.0, 0.0);
    AddAtom(*run, "C", 1.52, 0.0, 0.0);
    AddAtom(*run, "O", 2.02, 1.35, 0.0);
    AddAtom(*run, "H", -0.36, 1.03, 0.0);
    AddAtom(*run, "H", -0.36, -0.51, 0.89);
    AddAtom(*run, "H", -0.36, -0.51, -0.89);
    AddAtom(*run, "H", 1.88, -0.51, 0.89);
    AddAtom(*run, "H", 1.88, -0.51, -0.89);
    AddAtom(*run, "H", 2.98, 1.30, 0.0);
    EXPECT_EQ(AtomGroupOf(*run, 1), 1);
    EXPECT_EQ(AtomGroupOf(*run, 2), 1);
    EXPECT_EQ(AtomGroupOf(*run, 3), 7);
    EXPECT_EQ(AtomGroupOf(*run, 9), 0);

    BuildClassPairDistances(*run);
    const double c1o = std::sqrt(2.02 * 2.02 + 1.35 * 1.35);
    const double c2o = std::sqrt(0.5 * 0.5 + 1.35 * 1.35);
    ExpectRow(*run, 1, {{1, 1, 1, 1.52, 1.52, 1.52}, {1, 7, 2, c1o + c2o, c2o, c1o}});
    EXPECT_EQ(PairClassNumber(1, 7), 7);
}

// A carbonyl: the carbon has three neighbours (no group), the oxygen none
// bearing hydrogen (group O); two halogens of different elements share the
// halogen group; a carbon with F, Cl and two hydrogens has four neighbours.
TEST(ClassPairDistances, CarbonylOxygenAndMixedHalogens) {
    auto run = testing::MakeMoleculeRun();
    // Formyl fluoride-like fragment far from a CH2FCl: H-C(=O)-F.
    AddAtom(*run, "C", 10.0, 0.0, 0.0);    // 1: three neighbours
    AddAtom(*run, "O", 11.2, 0.0, 0.0);    // 2: group O
    AddAtom(*run, "H", 9.45, 0.95, 0.0);   // 3
    AddAtom(*run, "F", 9.45, -1.10, 0.0);  // 4: group X
    AddAtom(*run, "C", 0.0, 0.0, 0.0);     // 5: four neighbours
    AddAtom(*run, "F", 1.35, 0.0, 0.0);    // 6: group X
    AddAtom(*run, "Cl", -0.6, 1.6, 0.0);   // 7: group X
    AddAtom(*run, "H", -0.36, -0.51, 0.89);
    AddAtom(*run, "H", -0.36, -0.51, -0.89);
    EXPECT_EQ(AtomGroupOf(*run, 1), 0);
    EXPECT_EQ(AtomGroupOf(*run, 2), 3);
    EXPECT_EQ(AtomGroupOf(*run, 4), 2);
    EXPECT_EQ(AtomGroupOf(*run, 5), 1);
    EXPECT_EQ(AtomGroupOf(*run, 6), 2);
    EXPECT_EQ(AtomGroupOf(*run, 7), 2);

    BuildClassPairDistances(*run);
    const auto d = [&run](long i, long j) {
        const auto& t = run->Molecule.AtomTable;
        return std::hypot(t(i, kAtomX) - t(j, kAtomX), t(i, kAtomY) - t(j, kAtomY),
                          t(i, kAtomZ) - t(j, kAtomZ));
    };
    // C-X: atom 5 with 4, 6, 7; X-X: 4-6, 4-7, 6-7; C-O: 5-2; X-O: 2 with 4, 6, 7.
    const double c4 = d(5, 4), c6 = d(5, 6), c7 = d(5, 7);
    const double x46 = d(4, 6), x47 = d(4, 7), x67 = d(6, 7);
    const double o4 = d(2, 4), o6 = d(2, 6), o7 = d(2, 7);
    ExpectRow(*run, 1,
              {{1, 2, 3, c4 + c6 + c7, std::min({c4, c6, c7}), std::max({c4, c6, c7})},
               {1, 3, 1, d(5, 2), d(5, 2), d(5, 2)},
               {2, 2, 3, x46 + x47 + x67, std::min({x46, x47, x67}), std::max({x46, x47, x67})},
               {2, 3, 3, o4 + o6 + o7, std::min({o4, o6, o7}), std::max({o4, o6, o7})}});
    EXPECT_EQ(PairClassNumber(2, 2), 11);
}

// N, S and P with and without a hydrogen neighbour; a hydrogen is never in
// a group.
TEST(ClassPairDistances, HydrogenNeighboursDecideTheHeteroGroups) {
    auto run = testing::MakeMoleculeRun();
    AddAtom(*run, "N", 0, 0, 0);     // 1: NH
    AddAtom(*run, "H", 1.0, 0, 0);   // 2
    AddAtom(*run, "N", 0, 10, 0);    // 3: N
    AddAtom(*run, "S", 0, 20, 0);    // 4: SH
    AddAtom(*run, "H", 1.3, 20, 0);  // 5
    AddAtom(*run, "S", 0, 30, 0);    // 6: S
    AddAtom(*run, "P", 0, 40, 0);    // 7: PH
    AddAtom(*run, "H", 1.4, 40, 0);  // 8
    AddAtom(*run, "P", 0, 50, 0);    // 9: P
    const int expected[] = {0, 8, 0, 4, 9, 0, 5, 10, 0, 6};
    for (long a = 1; a <= 9; ++a) EXPECT_EQ(AtomGroupOf(*run, a), expected[a]) << a;
}

}  // namespace
}  // namespace talmiro
