// Times the ring perception and ring columns of one molecule: coronene
// (36 atoms, mu = 7, 94 rings), a typical example (butylbenzene, 24 atoms,
// one ring) and two cages of atoms with four ring bonds and mu = 7 (the
// octahedron, and the same with every edge drawn out into a chain of
// two atoms, 78 atoms in all).  Each iteration restores the bonds that the previous one
// pruned, a few hundred cell writes.

#include <benchmark/benchmark.h>

#include <memory>
#include <utility>
#include <vector>

#include "common/run_state.h"
#include "topology/rings.h"

namespace {

using talmiro::Run;

constexpr double kC = 12.01, kH = 1.01;

// A hand-built molecule with the counts the bond-order reading would leave.
class Molecule {
public:
    Molecule() : run_(std::make_unique<Run>()) {
        run_->MoleculeIndex = 1;
        run_->BondIndexLimit1 = 1.0506;
    }
    long Atom(double mass) {
        const long k = ++run_->AtomCount;
        run_->Molecule.AtomTable(k, talmiro::kAtomMass) = mass;
        if (mass > 2.0) ++run_->Molecule.Composition.HeavyAtomCount;
        return k;
    }
    void Bond(long i, long j, double index) {
        run_->Molecule.BondIndexMatrix(i, j) = index;
        run_->Molecule.BondIndexMatrix(j, i) = index;
        bonds_.push_back({{i, j}, index});
        ++run_->Molecule.Bonds.BondCount;
        const double mi = run_->Molecule.AtomTable(i, talmiro::kAtomMass);
        const double mj = run_->Molecule.AtomTable(j, talmiro::kAtomMass);
        if (mi * mj > 115.0) ++run_->Molecule.Bonds.HeavyBondCount;
        if (mi * mj > 33.0 && index < run_->BondIndexLimit1) {
            const long row = ++singles_;
            run_->Molecule.SingleBondList(row, talmiro::kSingleBondFirstAtom) = i;
            run_->Molecule.SingleBondList(row, talmiro::kSingleBondSecondAtom) = j;
        }
    }
    void Hydrogens(long atom, int count) {
        for (int k = 0; k < count; ++k) Bond(atom, Atom(kH), 0.95);
    }
    // Puts back what the previous call pruned and marked.
    void Restore() {
        for (const auto& [pair, index] : bonds_) {
            run_->Molecule.BondIndexMatrix(pair.first, pair.second) = index;
            run_->Molecule.BondIndexMatrix(pair.second, pair.first) = index;
        }
        for (long s = 1; s <= singles_; ++s)
            run_->Molecule.SingleBondList(s, talmiro::kSingleBondTripleNeighbour) = 0;
    }
    Run& run() { return *run_; }

private:
    std::unique_ptr<Run> run_;
    std::vector<std::pair<std::pair<long, long>, double>> bonds_;
    long singles_ = 0;
};

// Coronene: an inner hexagon, six spoke atoms, and the outer perimeter
// of the spokes and twelve CH atoms.
void BuildCoronene(Molecule& m) {
    std::vector<long> inner, spoke, a, b;
    for (int k = 0; k < 6; ++k) inner.push_back(m.Atom(kC));
    for (int k = 0; k < 6; ++k) spoke.push_back(m.Atom(kC));
    for (int k = 0; k < 6; ++k) {
        a.push_back(m.Atom(kC));
        b.push_back(m.Atom(kC));
    }
    for (int k = 0; k < 6; ++k) {
        const int next = (k + 1) % 6;
        m.Bond(inner[k], inner[next], 1.30);
        m.Bond(inner[k], spoke[k], 1.25);
        m.Bond(spoke[k], a[k], 1.28);
        m.Bond(a[k], b[k], 1.55);
        m.Bond(b[k], spoke[next], 1.28);
    }
    for (int k = 0; k < 6; ++k) {
        m.Hydrogens(a[k], 1);
        m.Hydrogens(b[k], 1);
    }
}

void BuildButylbenzene(Molecule& m) {
    std::vector<long> ring;
    for (int k = 0; k < 6; ++k) ring.push_back(m.Atom(kC));
    for (int k = 0; k < 6; ++k) m.Bond(ring[k], ring[(k + 1) % 6], k % 2 ? 1.35 : 1.45);
    long previous = ring[0];
    for (int k = 0; k < 4; ++k) {
        const long c = m.Atom(kC);
        m.Bond(previous, c, 0.99);
        m.Hydrogens(c, k == 3 ? 3 : 2);
        previous = c;
    }
    for (int k = 1; k < 6; ++k) m.Hydrogens(ring[k], 1);
}

// The octahedron: six atoms, each bonded to every other but its opposite
// (12 bonds, mu = 7); with chain > 0 every bond becomes a chain of that
// many atoms more.
void BuildCage(Molecule& m, int chain) {
    std::vector<long> corner;
    for (int k = 0; k < 6; ++k) corner.push_back(m.Atom(kC));
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j) {
            if (j == i + 3) continue;  // opposite corners
            long previous = corner[i];
            for (int k = 0; k < chain; ++k) {
                const long c = m.Atom(kC);
                m.Bond(previous, c, 0.99);
                m.Hydrogens(c, 2);
                previous = c;
            }
            m.Bond(previous, corner[j], 0.99);
        }
}

template <typename Build>
void Time(benchmark::State& state, Build build) {
    Molecule m;
    build(m);
    for (auto _ : state) {
        m.Restore();
        talmiro::ComputeRingDescriptors(m.run());
        benchmark::DoNotOptimize(m.run().DescriptorTable(1, 183));
    }
    state.counters["rings"] = m.run().DescriptorTable(1, 183).Number();
    state.counters["atoms"] = static_cast<double>(m.run().AtomCount);
}

void BM_RingsCoronene(benchmark::State& state) {
    Time(state, BuildCoronene);
}
void BM_RingsButylbenzene(benchmark::State& state) {
    Time(state, BuildButylbenzene);
}
void BM_RingsOctahedron(benchmark::State& state) {
    Time(state, [](Molecule& m) { BuildCage(m, 0); });
}
void BM_RingsOctahedronOfChains(benchmark::State& state) {
    Time(state, [](Molecule& m) { BuildCage(m, 2); });
}

BENCHMARK(BM_RingsCoronene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingsButylbenzene)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingsOctahedron)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RingsOctahedronOfChains)->Unit(benchmark::kMicrosecond);

}  // namespace
