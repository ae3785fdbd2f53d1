// Times the fragment builder over every bond-order pair of a 100-atom molecule, in the order the
// bond-order block hands them over (row atom i ascending, partners j < i ascending), and the
// fragment description that follows.
//
// The molecule: five six-membered carbon rings (ring bonds 1.44, joined), linked by four C-C
// single bonds (0.99, cut), with sixteen methyl groups (C-C 0.98, cut) and fifty-four hydrogens
// (C-H 0.95, joined): 46 carbons and 54 hydrogens, 104 pairs, 21 fragments.  The ring atoms are
// numbered across the rings (atom 1 + r + 5 n for position n of ring r, positions in the order
// 0, 1, 4, 2, 3, 5 around the ring), so the rows of different rings interleave and every ring
// closes with a merge of two rows and a compaction.

#include <benchmark/benchmark.h>

#include <memory>
#include <tuple>
#include <vector>

#include "common/run_state.h"
#include "topology/fragment_builder.h"
#include "topology/fragment_description.h"

namespace {

using talmiro::kAtomCharge;
using talmiro::kAtomMass;

struct Pair {
    long i, j;
    double b;
};

std::unique_ptr<talmiro::Run> MakeMolecule(std::vector<Pair>& pairs) {
    auto run = std::make_unique<talmiro::Run>();
    run->BondIndexLimit1 = 1.0506;
    run->CosmoVolume = 900.0f;
    run->MoleculeIndex = 1;
    auto& atoms = run->Molecule.AtomTable;
    std::vector<std::tuple<long, long, double>> bonds;
    const long ringOrder[6] = {0, 1, 4, 2, 3, 5};
    const auto ringAtom = [&](long r, long position) { return 1 + r + 5 * ringOrder[position]; };
    for (long r = 0; r < 5; ++r)
        for (long p = 0; p < 6; ++p)
            bonds.emplace_back(ringAtom(r, p), ringAtom(r, (p + 1) % 6), 1.44);
    for (long r = 0; r < 4; ++r) bonds.emplace_back(ringAtom(r, 0), ringAtom(r + 1, 3), 0.99);
    // Ring positions without a link bond carry a methyl (the first 16) or a hydrogen (the rest).
    std::vector<long> free;
    for (long r = 0; r < 5; ++r)
        for (long p = 0; p < 6; ++p)
            if (!((p == 0 && r < 4) || (p == 3 && r > 0))) free.push_back(ringAtom(r, p));
    long next = 31;
    std::vector<long> methyls;
    for (std::size_t k = 0; k < 16; ++k) {
        methyls.push_back(next);
        bonds.emplace_back(free[k], next++, 0.98);
    }
    next = 47;
    for (long methyl : methyls)
        for (int h = 0; h < 3; ++h) bonds.emplace_back(methyl, next++, 0.95);
    for (std::size_t k = 16; k < free.size(); ++k) bonds.emplace_back(free[k], next++, 0.95);
    run->AtomCount = next - 1;  // 100
    for (long a = 1; a <= run->AtomCount; ++a) {
        atoms(a, kAtomMass) = a <= 46 ? 12.01 : 1.01;
        atoms(a, kAtomCharge) = a <= 30 ? -0.1 : (a <= 46 ? -0.2 : 0.1);
    }
    for (long i = 1; i <= run->AtomCount; ++i)
        for (long j = 1; j < i; ++j)
            for (const auto& [a, b, index] : bonds)
                if ((a == i && b == j) || (a == j && b == i)) pairs.push_back({i, j, index});
    return run;
}

void Build(talmiro::Run& run, const std::vector<Pair>& pairs) {
    auto& m = run.Molecule;
    talmiro::BondOrderPair pair;
    pair.PairSlot = 1;
    for (const Pair& p : pairs) {
        pair.PairAtomI = p.i;
        m.PairPartnerList(1) = p.j;
        pair.PairBondIndex = p.b;
        talmiro::AddBondToFragments(run, pair, p.j);
    }
}

void Clear(talmiro::Run& run) {
    run.Molecule.MoleculeFragments.Fill(1, talmiro::kMaxFragments, 1, talmiro::kFragmentFileName,
                                        talmiro::Cell());
    run.Molecule.Fragments = talmiro::FragmentValues{};
}

void BM_AddBondToFragments(benchmark::State& state) {
    std::vector<Pair> pairs;
    auto run = MakeMolecule(pairs);
    for (auto _ : state) {
        state.PauseTiming();
        Clear(*run);
        state.ResumeTiming();
        Build(*run, pairs);
    }
    state.counters["pairs"] = static_cast<double>(pairs.size());
    state.counters["fragments"] = static_cast<double>(run->Molecule.Fragments.FilledFragmentRows);
}
BENCHMARK(BM_AddBondToFragments)->Unit(benchmark::kMicrosecond);

void BM_DescribeFragments(benchmark::State& state) {
    std::vector<Pair> pairs;
    auto run = MakeMolecule(pairs);
    Build(*run, pairs);
    for (auto _ : state) talmiro::DescribeFragments(*run);
}
BENCHMARK(BM_DescribeFragments)->Unit(benchmark::kMicrosecond);

}  // namespace
