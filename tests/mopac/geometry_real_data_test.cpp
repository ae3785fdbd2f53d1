// The geometry steps on the real molecules of the example directory, each
// value against an independent calculation written out here.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/run_state.h"
#include "mopac/grid_volume.h"
#include "mopac/moments_of_inertia.h"
#include "mopac_test_support.h"
#include "support/example_outputs.h"

namespace talmiro {
namespace {

struct Atom {
    double x, y, z, r, m;
};

std::vector<Atom> AtomsOf(const Run& run) {
    std::vector<Atom> atoms;
    const Table2<double>& t = run.Molecule.AtomTable;
    for (long k = 1; k <= run.AtomCount; ++k)
        atoms.push_back(
            {t(k, kAtomX), t(k, kAtomY), t(k, kAtomZ), t(k, kAtomRadius), t(k, kAtomMass)});
    return atoms;
}

double Distance(const Atom& a, const Atom& b) {
    return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z);
}

// Shrake-Rupley with probe radius 0: one random point in each cell of an
// equal-area grid over every sphere (50 bands along z by 80 sectors), exposed
// when no other sphere holds it.
double ShrakeRupleySurface(const std::vector<Atom>& atoms, std::mt19937& random) {
    constexpr int kBands = 50, kSectors = 80;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    double total = 0.0;
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        std::vector<const Atom*> near;
        for (std::size_t j = 0; j < atoms.size(); ++j)
            if (j != i && Distance(atoms[i], atoms[j]) < atoms[i].r + atoms[j].r)
                near.push_back(&atoms[j]);
        int exposed = 0;
        for (int band = 0; band < kBands; ++band)
            for (int sector = 0; sector < kSectors; ++sector) {
                const double z = -1.0 + 2.0 * (band + unit(random)) / kBands;
                const double phi = 2.0 * std::numbers::pi * (sector + unit(random)) / kSectors;
                const double ring = std::sqrt(1.0 - z * z);
                const Atom p{atoms[i].x + atoms[i].r * ring * std::cos(phi),
                             atoms[i].y + atoms[i].r * ring * std::sin(phi),
                             atoms[i].z + atoms[i].r * z, 0, 0};
                bool buried = false;
                for (const Atom* a : near)
                    if (Distance(p, *a) < a->r) {
                        buried = true;
                        break;
                    }
                if (!buried) ++exposed;
            }
        total += 4.0 * std::numbers::pi * atoms[i].r * atoms[i].r * exposed / (kBands * kSectors);
    }
    return total;
}

// The volume of the union of the spheres: a grid of 0.1 A in x and y, and
// along every grid line the exact length of the union of the chords.
double UnionVolume(const std::vector<Atom>& atoms) {
    constexpr double h = 0.1;
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const Atom& a : atoms) {
        x0 = std::min(x0, a.x - a.r), x1 = std::max(x1, a.x + a.r);
        y0 = std::min(y0, a.y - a.r), y1 = std::max(y1, a.y + a.r);
    }
    double volume = 0.0;
    std::vector<std::pair<double, double>> chords;
    for (double x = x0 + h / 2; x < x1; x += h)
        for (double y = y0 + h / 2; y < y1; y += h) {
            chords.clear();
            for (const Atom& a : atoms) {
                const double c2 = a.r * a.r - (x - a.x) * (x - a.x) - (y - a.y) * (y - a.y);
                if (c2 > 0) chords.push_back({a.z - std::sqrt(c2), a.z + std::sqrt(c2)});
            }
            std::sort(chords.begin(), chords.end());
            double length = 0.0, end = -1e9;
            for (const auto& [low, high] : chords) {
                if (high <= end) continue;
                length += high - std::max(low, end);
                end = high;
            }
            volume += length * h * h;
        }
    return volume;
}

// The test's own graph: heavy atoms (mass above 10) bonded when their
// distance is at most (ri + rj) / f; distances by Floyd-Warshall.
struct GraphIndices {
    double wiener = 0, randic = 0, harary = 0, hyperWiener = 0;
    long heavy = 0;
};
GraphIndices FloydWarshallIndices(const std::vector<Atom>& atoms) {
    std::vector<const Atom*> heavy;
    for (const Atom& a : atoms)
        if (a.m > 10.0) heavy.push_back(&a);
    const std::size_t n = heavy.size();
    constexpr long kFar = std::numeric_limits<long>::max() / 4;
    std::vector<std::vector<long>> d(n, std::vector<long>(n, kFar));
    std::vector<double> degree(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        d[i][i] = 0;
        for (std::size_t j = 0; j < n; ++j) {
            if (i == j) continue;
            const double f = heavy[i]->r > 1.78 || heavy[j]->r > 1.78 ? 1.6 : 1.87;
            if (Distance(*heavy[i], *heavy[j]) <= (heavy[i]->r + heavy[j]->r) / f) {
                d[i][j] = 1;
                degree[i] += 1;
            }
        }
    }
    for (std::size_t k = 0; k < n; ++k)
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t j = 0; j < n; ++j) d[i][j] = std::min(d[i][j], d[i][k] + d[k][j]);
    GraphIndices g;
    g.heavy = static_cast<long>(n);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 1; j < n; ++j) {
            if (d[i][j] == kFar) continue;  // another piece
            const double dij = static_cast<double>(d[i][j]);
            g.wiener += dij;
            g.harary += 1.0 / dij;
            g.hyperWiener += (dij * dij + dij) / 2.0;
            if (d[i][j] == 1) g.randic += 1.0 / std::sqrt(degree[i] * degree[j]);
        }
    return g;
}

// Padded extremes: each coordinate pushed away from the origin by the
// radius (0 counts as positive); a minimum above 0 is negated.
void SetPaddedBox(Run& run, const std::vector<Atom>& atoms) {
    std::array<double, 3> low{100, 100, 100}, high{-100, -100, -100};
    for (const Atom& a : atoms) {
        const double c[3] = {a.x, a.y, a.z};
        for (int axis = 0; axis < 3; ++axis) {
            const double p = c[axis] > 0 ? c[axis] + a.r : c[axis] < 0 ? c[axis] - a.r : a.r;
            low[axis] = std::min(low[axis], p);
            high[axis] = std::max(high[axis], p);
        }
    }
    for (double& l : low)
        if (l > 0) l = -l;
    GeometryValues& box = run.Molecule.Geometry;
    box.BoxXMin = low[0], box.BoxXMax = high[0];
    box.BoxYMin = low[1], box.BoxYMax = high[1];
    box.BoxZMin = low[2], box.BoxZMax = high[2];
    SetDescriptor(run, 64, (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]));
}

// Moves the atoms so that their centre of mass is at the origin and turns
// them about a slanted axis: a frame like the one the molecule is given
// before the geometry steps.
std::vector<Atom> CentredAndTurned(const std::vector<Atom>& atoms) {
    double mass = 0, cx = 0, cy = 0, cz = 0;
    for (const Atom& a : atoms) mass += a.m, cx += a.m * a.x, cy += a.m * a.y, cz += a.m * a.z;
    cx /= mass, cy /= mass, cz /= mass;
    const double c = std::cos(0.7), s = std::sin(0.7);
    std::vector<Atom> moved;
    for (Atom a : atoms) {
        const double x = a.x - cx, y = a.y - cy, z = a.z - cz;
        // About z, then about x.
        const double x1 = c * x - s * y, y1 = s * x + c * y;
        a.x = x1, a.y = c * y1 - s * z, a.z = s * y1 + c * z;
        moved.push_back(a);
    }
    return moved;
}

void PutAtoms(Run& run, const std::vector<Atom>& atoms) {
    for (std::size_t i = 0; i < atoms.size(); ++i) {
        const long k = static_cast<long>(i) + 1;
        run.Molecule.AtomTable(k, kAtomX) = atoms[i].x;
        run.Molecule.AtomTable(k, kAtomY) = atoms[i].y;
        run.Molecule.AtomTable(k, kAtomZ) = atoms[i].z;
    }
}

TEST(GeometryOnRealMolecules, EveryExampleAgreesWithIndependentCalculations) {
    testing::EsolExampleRun run;
    ASSERT_EQ(run.Names().size(), 120u);
    std::mt19937 random(11u);
    bool benzeneSeen = false;
    run.ForEachMolecule([&](const testing::EsolExampleRun::Molecule& molecule) {
        const long k = molecule.row;
        const std::string& name = molecule.name;
        const auto column = [&](long c) { return run->DescriptorTable(k, c).Number(); };
        const std::vector<Atom> atoms = AtomsOf(*run);

        // Column 62 against Shrake-Rupley.
        const double surface = ShrakeRupleySurface(atoms, random);
        EXPECT_NEAR(column(62), surface, 0.02 * surface);

        // Wiener, Randic, Harary and hyper-Wiener against Floyd-Warshall.
        const GraphIndices g = FloydWarshallIndices(atoms);
        EXPECT_EQ(column(384), g.wiener);
        EXPECT_EQ(column(390), g.hyperWiener);
        EXPECT_NEAR(column(374), g.randic, 1e-9);
        EXPECT_NEAR(column(386), g.harary, 1e-9);
        EXPECT_NEAR(column(385), g.wiener / static_cast<double>(g.heavy), 1e-9);
        if (name == "Benzene") {
            benzeneSeen = true;
            EXPECT_EQ(column(384), 27.0);
            EXPECT_NEAR(column(374), 3.0, 1e-12);
        }

        // The moments in a centred frame: their sum is twice the mass-weighted
        // sum of squared distances from the centre of mass, whatever the frame.
        const std::vector<Atom> moved = CentredAndTurned(atoms);
        PutAtoms(*run, moved);
        double squares = 0;
        {
            double mass = 0, cx = 0, cy = 0, cz = 0;
            for (const Atom& a : atoms)
                mass += a.m, cx += a.m * a.x, cy += a.m * a.y, cz += a.m * a.z;
            const Atom centre{cx / mass, cy / mass, cz / mass, 0, 0};
            for (const Atom& a : atoms) squares += a.m * std::pow(Distance(a, centre), 2);
        }
        ComputeMomentsOfInertia(*run);
        EXPECT_NEAR(column(71) + column(72) + column(73), 2.0 * squares, 1e-9 * squares);

        // Column 61 against the union of the spheres on a finer grid.
        SetPaddedBox(*run, moved);
        ComputeGridVolume(*run);
        const double volume = UnionVolume(moved);
        EXPECT_NEAR(column(61), volume, 0.03 * volume);
    });
    EXPECT_TRUE(benzeneSeen);
}

}  // namespace
}  // namespace talmiro
