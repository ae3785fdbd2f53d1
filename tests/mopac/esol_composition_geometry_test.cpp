#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "common/run_state.h"
#include "mopac/geometry.h"
#include "mopac_test_support.h"
#include "support/example_outputs.h"
#include "support/hand_built_molecule.h"

namespace talmiro {
namespace {

struct ParsedAtom {
    std::string symbol;
    double charge = 0.0;
    double x = 0.0, y = 0.0, z = 0.0;
};

// The atoms of an output as this test reads them: the lines after the
// titles "NET ATOMIC CHARGES" (number, symbol, charge) and "CARTESIAN
// COORDINATES" (number, symbol, x, y, z), up to the first line that does
// not begin with the next atom number.
std::vector<ParsedAtom> ParseAtoms(const std::filesystem::path& output) {
    std::ifstream in(output);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<ParsedAtom> atoms;
    const auto section = [&lines](const std::string& title) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(title) != std::string::npos) return i;
        ADD_FAILURE() << title;
        return lines.size();
    };
    // Atom k's line, found by its number at the line's start.
    const auto atomLines = [&lines](std::size_t from, auto&& take) {
        long expected = 1;
        for (std::size_t i = from + 1; i < lines.size(); ++i) {
            std::istringstream fields(lines[i]);
            long number = 0;
            if (!(fields >> number)) {
                if (expected > 1) break;
                continue;
            }
            if (number != expected) break;
            take(fields);
            ++expected;
        }
    };
    atomLines(section("NET ATOMIC CHARGES"), [&atoms](std::istringstream& fields) {
        ParsedAtom atom;
        fields >> atom.symbol >> atom.charge;
        atoms.push_back(atom);
    });
    std::size_t k = 0;
    atomLines(section("CARTESIAN COORDINATES"), [&atoms, &k](std::istringstream& fields) {
        std::string symbol;
        fields >> symbol;
        if (k < atoms.size()) {
            EXPECT_EQ(symbol, atoms[k].symbol);
            fields >> atoms[k].x >> atoms[k].y >> atoms[k].z;
        }
        ++k;
    });
    EXPECT_EQ(k, atoms.size());
    return atoms;
}

// The padded extremes of one molecule, worked out here: each coordinate
// pushed away from 0 by the radius (0 to +r), a positive minimum mirrored.
struct Extremes {
    std::array<double, 3> min{100, 100, 100}, max{-100, -100, -100};
};
Extremes PaddedExtremesOf(const std::vector<ParsedAtom>& atoms) {
    Extremes e;
    for (const ParsedAtom& atom : atoms) {
        const double r = testing::ParametersOf(atom.symbol).Radius;
        const std::array<double, 3> c = {atom.x, atom.y, atom.z};
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double p = c[axis] > 0 ? c[axis] + r : (c[axis] < 0 ? c[axis] - r : r);
            e.min[axis] = std::min(e.min[axis], p);
            e.max[axis] = std::max(e.max[axis], p);
        }
    }
    for (double& m : e.min)
        if (m > 0) m = -m;
    return e;
}

// Formula columns (As, B, Br, C, Cl, F, I, N, O, P, S, Si, H) against the
// count columns 3..15 (H, C, N, O, F, Cl, Br, I, S, P, As, B, Si).
const std::map<long, long> kCountColumnOfFormulaColumn = {
    {1, 13}, {2, 14}, {3, 9},   {4, 4},   {5, 8},   {6, 7}, {7, 10},
    {8, 5},  {9, 6},  {10, 12}, {11, 11}, {12, 15}, {13, 3}};
const std::map<long, std::string> kSymbolOfFormulaColumn = {
    {1, "As"}, {2, "B"}, {3, "Br"}, {4, "C"},  {5, "Cl"},  {6, "F"}, {7, "I"},
    {8, "N"},  {9, "O"}, {10, "P"}, {11, "S"}, {12, "Si"}, {13, "H"}};

// Every example molecule through the per-molecule procedure: the counts
// agree with its formula line, the molar mass with the element table, the
// charge extremes with the charges read here, and after the pass the grid
// box holds the widest padded extremes, worked out here.
TEST(EsolCompositionGeometry, CountsMassesChargesAndTheGridBox) {
    testing::EsolExampleRun run;
    ASSERT_EQ(run.Names().size(), 120u);
    Extremes grid;
    run.ForEachMolecule([&](const testing::EsolExampleRun::Molecule& molecule) {
        const long k = molecule.row;
        const auto column = [&run, k](long c) { return run->DescriptorTable(k, c).Number(); };

        double formulaMass = 0.0;
        for (const auto& [formulaColumn, countColumn] : kCountColumnOfFormulaColumn) {
            const double count = run->FormulaElementCounts(k, formulaColumn).Number();
            EXPECT_EQ(column(countColumn), count) << countColumn;
            formulaMass +=
                count * testing::ParametersOf(kSymbolOfFormulaColumn.at(formulaColumn)).Mass;
        }
        EXPECT_NEAR(column(2), formulaMass, 1e-9);
        EXPECT_EQ(column(53),
                  static_cast<double>(run->AtomCount) - run->FormulaElementCounts(k, 13).Number());

        const std::vector<ParsedAtom> atoms = ParseAtoms(molecule.output);
        ASSERT_EQ(static_cast<long>(atoms.size()), run->AtomCount);
        double largest = -100, smallest = 100, absolute = 0;
        for (const ParsedAtom& atom : atoms) {
            largest = std::max(largest, atom.charge);
            smallest = std::min(smallest, atom.charge);
            absolute += std::abs(atom.charge);
        }
        EXPECT_EQ(column(104), largest);
        EXPECT_EQ(column(105), smallest);
        EXPECT_NEAR(column(106), absolute, 1e-12);

        const Extremes e = PaddedExtremesOf(atoms);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            grid.min[axis] = std::min(grid.min[axis], e.min[axis]);
            grid.max[axis] = std::max(grid.max[axis], e.max[axis]);
        }
    });
    EXPECT_EQ(run->GridXMin, grid.min[0]);
    EXPECT_EQ(run->GridYMin, grid.min[1]);
    EXPECT_EQ(run->GridZMin, static_cast<float>(grid.min[2]));
    EXPECT_EQ(run->GridXMax, grid.max[0]);
    EXPECT_EQ(run->GridYMax, grid.max[1]);
    EXPECT_EQ(run->GridZMax, grid.max[2]);
}

// The mass frame of every example, from the coordinates as read: every
// interatomic distance kept, the centre of mass at the origin, the atom
// with the largest m r^2 on the positive x axis and the atom with the
// largest m (y^2 + z^2) in the xy plane at y >= 0, each within 0.1.
TEST(EsolCompositionGeometry, MassFrameKeepsTheMoleculeAndPlacesItsReferenceAtoms) {
    const std::filesystem::path examples = testing::EsolExampleDir();
    auto run = testing::MakeMoleculeRun();
    int capped = 0;
    for (const std::string& name : testing::EsolExampleNames()) {
        SCOPED_TRACE(name);
        const std::vector<ParsedAtom> atoms = ParseAtoms(examples / (name + ".out"));
        testing::NextMolecule(*run, 1);
        double mass = 0.0;
        for (const ParsedAtom& atom : atoms) {
            testing::AddAtom(*run, atom.symbol, atom.x, atom.y, atom.z);
            mass += testing::ParametersOf(atom.symbol).Mass;
        }
        run->Molecule.Composition.MolarMass = mass;
        const long n = run->AtomCount;
        const Table2<double> before = run->Molecule.AtomTable;

        // P from the centred coordinates, as read.
        std::array<double, 3> centre{};
        for (long a = 1; a <= n; ++a)
            for (long c = 1; c <= 3; ++c)
                centre[static_cast<std::size_t>(c - 1)] +=
                    before(a, kAtomMass) * before(a, c) / mass;
        long p = 0;
        double best = 0.0;
        for (long a = 1; a <= n; ++a) {
            double r2 = 0.0;
            for (long c = 1; c <= 3; ++c)
                r2 += std::pow(before(a, c) - centre[static_cast<std::size_t>(c - 1)], 2);
            if (before(a, kAtomMass) * r2 > best) {
                best = before(a, kAtomMass) * r2;
                p = a;
            }
        }

        OrientToMassFrame(*run);
        const Table2<double>& after = run->Molecule.AtomTable;
        for (long i = 1; i <= n; ++i)
            for (long j = i + 1; j <= n; ++j) {
                const auto distance = [i, j](const Table2<double>& t) {
                    return std::hypot(t(i, kAtomX) - t(j, kAtomX), t(i, kAtomY) - t(j, kAtomY),
                                      t(i, kAtomZ) - t(j, kAtomZ));
                };
                ASSERT_NEAR(distance(after), distance(before), 1e-9) << i << " " << j;
            }
        for (long c = 1; c <= 3; ++c) {
            double moment = 0.0;
            for (long a = 1; a <= n; ++a) moment += after(a, kAtomMass) * after(a, c);
            EXPECT_NEAR(moment / mass, 0.0, 1e-9);
        }

        // Q: the turns about x keep every y^2 + z^2.
        long q = 0;
        best = 0.0;
        for (long a = 1; a <= n; ++a) {
            const double v = after(a, kAtomMass) * (after(a, kAtomY) * after(a, kAtomY) +
                                                    after(a, kAtomZ) * after(a, kAtomZ));
            if (v > best) {
                best = v;
                q = a;
            }
        }
        const GeometryValues& turns = run->Molecule.Geometry;
        if (turns.TurnsAboutY == 10 || turns.TurnsAboutZ == 10 || turns.TurnsAboutX == 10) {
            ++capped;
            continue;
        }
        ASSERT_GT(p, 0);
        ASSERT_GT(q, 0);
        EXPECT_GT(after(p, kAtomX), 0.0);
        EXPECT_LE(std::abs(after(p, kAtomY)), 0.1);
        EXPECT_LE(std::abs(after(p, kAtomZ)), 0.1);
        EXPECT_GE(after(q, kAtomY), 0.0);
        EXPECT_LE(std::abs(after(q, kAtomZ)), 0.1);
    }
    EXPECT_EQ(capped, 0);
}

}  // namespace
}  // namespace talmiro
