#include "topology/fragment_builder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/internal_error.h"
#include "common/run_state.h"

namespace talmiro {
namespace {

constexpr double kC = 12.01, kH = 1.01, kN = 14.01, kO = 16.00, kCl = 35.45, kBr = 79.90,
                 kB = 10.81, kUnknown = 100.0;
constexpr double kPm3Limit1 = 1.024, kPm6Limit1 = 1.0506;

struct Atom {
    double mass;
    double charge = 0.0;
};

using Rows = std::vector<std::vector<long>>;

class FragmentBuilder : public ::testing::Test {
protected:
    void SetUp() override { run_->BondIndexLimit1 = kPm6Limit1; }

    void SetAtoms(const std::vector<Atom>& atoms) {
        run_->Molecule = MoleculeModel{};
        run_->AtomCount = static_cast<long>(atoms.size());
        for (long k = 1; k <= run_->AtomCount; ++k) {
            run_->Molecule.AtomTable(k, kAtomMass) = atoms[static_cast<std::size_t>(k - 1)].mass;
            run_->Molecule.AtomTable(k, kAtomCharge) =
                atoms[static_cast<std::size_t>(k - 1)].charge;
        }
    }

    // Hands the pair (i, j) with bond index b to the builder as the reader
    // does: j in slot 3 of the partner list, and beside the pair.
    void Pair(long i, long j, double b) {
        run_->Molecule.PairPartnerList(3) = j;
        BondOrderPair pair;
        pair.PairSlot = 3;
        pair.PairAtomI = i;
        pair.PairBondIndex = b;
        AddBondToFragments(*run_, pair, j);
    }

    // The filled rows in order, each up to its first empty cell; every cell
    // after them and below them must be empty.
    Rows FragmentRows() const {
        const Table2<Cell>& table = run_->Molecule.MoleculeFragments;
        Rows rows;
        long r = 1;
        for (; r <= 150 && !table(r, 1).IsEmpty(); ++r) {
            std::vector<long> atoms;
            long c = 1;
            for (; c <= 110 && !table(r, c).IsEmpty(); ++c)
                atoms.push_back(static_cast<long>(table(r, c).Number()));
            for (; c <= 116; ++c) EXPECT_TRUE(table(r, c).IsEmpty()) << r << ", " << c;
            rows.push_back(atoms);
        }
        for (; r <= 150; ++r)
            for (long c = 1; c <= 116; ++c) EXPECT_TRUE(table(r, c).IsEmpty()) << r << ", " << c;
        return rows;
    }

    std::unique_ptr<talmiro::Run> run_ = std::make_unique<talmiro::Run>();
};

// The worked example: C1 (-0.20), C2 (0.05), O3, H4 on C1, H5 on O3, with
// the PM3 limit 1.024.
TEST_F(FragmentBuilder, TheWorkedPairSequence) {
    run_->BondIndexLimit1 = kPm3Limit1;
    SetAtoms({{kC, -0.20}, {kC, 0.05}, {kO, -0.4}, {kH, 0.1}, {kH, 0.3}});
    Pair(2, 1, 0.99);  // C-C below the limit: two rows, i's first
    EXPECT_EQ(FragmentRows(), (Rows{{2}, {1}}));
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 1);
    Pair(3, 2, 0.98);  // O-C below the limit, carbon at 0.05: O alone
    EXPECT_EQ(FragmentRows(), (Rows{{2}, {1}, {3}}));
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 3);
    Pair(4, 1, 0.97);  // H-C joins
    EXPECT_EQ(FragmentRows(), (Rows{{2}, {1, 4}, {3}}));
    Pair(5, 3, 0.95);  // H-O joins
    EXPECT_EQ(FragmentRows(), (Rows{{2}, {1, 4}, {3, 5}}));
    // No free-row search since the second pair.
    EXPECT_EQ(run_->Molecule.Fragments.FragmentRowCursor, 3);
}

// Row 5 holds atom i, row 2 atom j: row 2 is emptied, rows 3..5 move up, and
// the merged fragment, atoms of old row 5 first, ends in row 4.  The other
// way round the earlier row survives in place.
TEST_F(FragmentBuilder, AMergeKeepsTheRowOfAtomI) {
    const auto build = [&] {
        SetAtoms({{kC}, {kC}, {kC}, {kC}, {kC}, {kC}, {kH}});
        Pair(1, 2, 0.9);
        Pair(7, 2, 0.95);
        Pair(3, 4, 0.9);
        Pair(5, 4, 0.9);
        ASSERT_EQ(FragmentRows(), (Rows{{1}, {2, 7}, {3}, {4}, {5}}));
    };
    build();
    Pair(5, 2, 1.5);
    EXPECT_EQ(FragmentRows(), (Rows{{1}, {3}, {4}, {5, 2, 7}}));
    // The moved rows are found again by later pairs.
    Pair(6, 7, 0.5);
    EXPECT_EQ(FragmentRows(), (Rows{{1}, {3}, {4}, {5, 2, 7, 6}}));
    Pair(3, 1, 1.2);
    EXPECT_EQ(FragmentRows(), (Rows{{3, 1}, {4}, {5, 2, 7, 6}}));

    build();
    Pair(2, 5, 1.5);
    EXPECT_EQ(FragmentRows(), (Rows{{1}, {2, 7, 5}, {3}, {4}}));
}

// The join rule, pair by pair on two fresh atoms: joined gives one row
// [i, j], cut gives [i] and [j].
TEST_F(FragmentBuilder, TheJoinRule) {
    struct Case {
        const char* name;
        Atom i, j;
        double b;
        bool joined;
    };
    const double limit = kPm6Limit1;
    const Case cases[] = {
        {"C-H far below the limit", {kC}, {kH}, 0.24, true},
        {"H-C", {kH}, {kC}, 0.30, true},
        {"C-H below 0.24", {kC}, {kH}, 0.2399, false},
        {"C-C just below the limit", {kC}, {kC}, limit - 1e-9, false},
        {"C-C at the limit", {kC}, {kC}, limit, true},
        {"C-O, carbon at 0.30", {kC, 0.30}, {kO}, 0.9, false},
        {"C-O, carbon at 0.501", {kC, 0.501}, {kO}, 0.9, false},
        {"C-O, carbon at 0.502", {kC, 0.502}, {kO}, 0.9, true},
        {"O-C, carbon at 0.502", {kO}, {kC, 0.502}, 0.9, true},
        {"O-C, oxygen at 0.6", {kO, 0.6}, {kC, 0.3}, 0.9, false},
        {"C-O at the limit", {kC, 0.30}, {kO}, limit, true},
        {"C-Cl", {kC, -0.1}, {kCl}, 0.95, false},
        {"C-unknown element", {kC}, {kUnknown}, 0.95, false},
        {"N-O", {kN}, {kO}, 0.24, true},
        {"O-O", {kO}, {kO}, 0.3, true},
        {"Cl-Br", {kCl}, {kBr}, 0.3, true},
        {"B-H", {kB}, {kH}, 0.3, true},
        // Carbon only by its exact mass: 12.0 is no carbon.
        {"12.0-O", {12.0}, {kO}, 0.9, true},
        {"12.0-12.0", {12.0}, {12.0}, 0.9, true},
        // Hydrogen only by its exact mass.
        {"C-1.008", {kC}, {1.008}, 0.9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetAtoms({c.i, c.j});
        Pair(1, 2, c.b);
        EXPECT_EQ(FragmentRows(), c.joined ? (Rows{{1, 2}}) : (Rows{{1}, {2}}));
    }
}

TEST_F(FragmentBuilder, RepeatsAndAtomsWithoutPairs) {
    // Atom 4 is in no pair; a repeated pair changes nothing; a pair within
    // one row changes nothing; a cut pair of two placed atoms changes nothing.
    SetAtoms({{kC}, {kH}, {kC}, {kC}, {kO}});
    Pair(1, 2, 0.95);
    Pair(1, 2, 0.95);
    Pair(2, 1, 0.95);
    EXPECT_EQ(FragmentRows(), (Rows{{1, 2}}));
    Pair(3, 1, 0.99);
    Pair(1, 3, 0.99);
    EXPECT_EQ(FragmentRows(), (Rows{{1, 2}, {3}}));
    // A weak value below 0.24 still gives its absent atom a row.
    Pair(5, 3, 0.1);
    EXPECT_EQ(FragmentRows(), (Rows{{1, 2}, {3}, {5}}));
}

// A table too small for the fragments is an internal error, never a write
// past its last row.
TEST_F(FragmentBuilder, NoRowBeyondTheTable) {
    SetAtoms({{kC}, {kC}, {kC}, {kC}});
    run_->Molecule.MoleculeFragments.Dimension(3, kFragmentFileName);
    Pair(1, 2, 0.9);
    Pair(3, 2, 0.9);
    EXPECT_THROW(Pair(4, 3, 0.9), InternalError);
    SetAtoms({{kC}, {kC}, {kC}, {kC}});
    run_->Molecule.MoleculeFragments.Dimension(2, kFragmentFileName);
    Pair(1, 2, 0.9);
    EXPECT_THROW(Pair(3, 4, 0.9), InternalError);
}

// The rule as the fragment table itself states it, with no index: rows
// located by scanning rows 1..150 and columns 1..110, the first free row by
// stepping a cursor, and one compaction pass over rows 1..149 after each
// pair.  The builder's index must give the very same table.
class ScanningBuilder {
public:
    explicit ScanningBuilder(const Table2<double>& atoms, double limit1)
        : atoms_(atoms), limit1_(limit1) {}

    void Add(long i, long j, double b) {
        const double mi = atoms_(i, kAtomMass), mj = atoms_(j, kAtomMass);
        const double qi = atoms_(i, kAtomCharge), qj = atoms_(j, kAtomCharge);
        bool joined = false;
        if (b >= 0.24) {
            if (mi == 12.01 && mj == 12.01)
                joined = b >= limit1_;
            else if (mi == 1.01 || mj == 1.01)
                joined = true;
            else if (b >= limit1_)
                joined = true;
            else if (mi == 12.01 && qi >= 0.502)
                joined = true;
            else if (mj == 12.01 && qj >= 0.502)
                joined = true;
            else
                joined = mi != 12.01 && mj != 12.01;
        }
        const long ri = Locate(i), rj = Locate(j);
        if (joined) {
            if (ri == 0 && rj == 0) {
                const long r = FreeRow();
                cells[r][1] = i;
                cells[r][2] = j;
            } else if (ri != 0 && rj == 0) {
                cells[ri][FirstEmpty(ri)] = j;
            } else if (ri == 0 && rj != 0) {
                cells[rj][FirstEmpty(rj)] = i;
            } else if (ri != rj) {
                long to = FirstEmpty(ri);
                for (long c = 1; c <= 110 && cells[rj][c] > 0; ++c) cells[ri][to++] = cells[rj][c];
                for (long c = 1; c <= 110; ++c) cells[rj][c] = 0;
            }
        } else {
            if (ri == 0 && rj == 0) {
                const long r = FreeRow();
                cells[r][1] = i;
                cells[r + 1][1] = j;
            } else if (ri != 0 && rj == 0) {
                cells[FreeRow()][1] = j;
            } else if (ri == 0 && rj != 0) {
                cells[FreeRow()][1] = i;
            }
        }
        for (long r = 1; r <= 149; ++r) {
            if (cells[r][1] == 0 && cells[r + 1][1] != 0) {
                cells[r] = cells[r + 1];
                cells[r + 1].assign(117, 0);
            }
        }
    }

    std::vector<std::vector<long>> cells =
        std::vector<std::vector<long>>(152, std::vector<long>(117, 0));
    long cursor = 0;

private:
    long Locate(long atom) const {
        for (long r = 1; r <= 150; ++r)
            for (long c = 1; c <= 110; ++c)
                if (cells[r][c] == atom) return r;
        return 0;
    }
    long FreeRow() {
        cursor = 0;
        do ++cursor;
        while (cells[cursor][1] != 0);
        return cursor;
    }
    long FirstEmpty(long r) const {
        long c = 1;
        while (cells[r][c] != 0) ++c;
        return c;
    }

    const Table2<double>& atoms_;
    double limit1_;
};

// Random molecules of up to 100 atoms and random pair sequences (repeats,
// weak values and both roles included): the table, cell by cell, and the
// cursor agree with the scanning rule after every seventh and the last pair.
TEST_F(FragmentBuilder, TheIndexGivesTheTableOfTheScanningRule) {
    std::mt19937 random(14);
    const double masses[] = {kC, kC, kC, kH, kH, kH, kO, kN, kCl, kB, kUnknown};
    for (int molecule = 0; molecule < 120; ++molecule) {
        SCOPED_TRACE(molecule);
        const long atomCount = 2 + static_cast<long>(random() % 99);
        std::vector<Atom> atoms;
        for (long a = 0; a < atomCount; ++a)
            atoms.push_back({masses[random() % std::size(masses)],
                             (static_cast<double>(random() % 1200) - 600.0) / 1000.0});
        SetAtoms(atoms);
        ScanningBuilder reference(run_->Molecule.AtomTable, kPm6Limit1);
        const long pairs = static_cast<long>(random() % 300);
        for (long p = 0; p < pairs; ++p) {
            const long i = 1 + static_cast<long>(random() % atomCount);
            long j = 1 + static_cast<long>(random() % atomCount);
            if (j == i) j = j % atomCount + 1;
            const double b = static_cast<double>(random() % 2600) / 1000.0;
            Pair(i, j, b);
            reference.Add(i, j, b);
            if (p % 7 != 0 && p != pairs - 1) continue;
            const Table2<Cell>& table = run_->Molecule.MoleculeFragments;
            long differences = 0;
            for (long r = 1; r <= 150; ++r)
                for (long c = 1; c <= 116; ++c)
                    if (table(r, c).Number() !=
                            static_cast<double>(reference.cells[static_cast<std::size_t>(r)]
                                                               [static_cast<std::size_t>(c)]) ||
                        (reference.cells[static_cast<std::size_t>(r)]
                                        [static_cast<std::size_t>(c)] == 0 &&
                         !table(r, c).IsEmpty()))
                        ++differences;
            ASSERT_EQ(differences, 0) << "after pair " << p;
            ASSERT_EQ(run_->Molecule.Fragments.FragmentRowCursor, reference.cursor);
        }
    }
}

}  // namespace
}  // namespace talmiro
