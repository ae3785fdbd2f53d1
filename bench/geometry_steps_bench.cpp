// Times the per-molecule procedure and its costliest geometry steps on the
// outputs of the example directory.  The surfaces and the volume run on the
// molecule as the procedure leaves it, in a padded box of its own.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "common/input_items.h"
#include "common/run_state.h"
#include "mopac/atomic_surfaces.h"
#include "mopac/geometry_support.h"
#include "mopac/grid_volume.h"
#include "mopac/molecule_descriptors.h"
#include "mopac/moments_of_inertia.h"
#include "mopac/topological_indices.h"
#include "support/run_tables.h"
#include "support/test_files.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExamples = fs::path(TALMIRO_EXAMPLES_DIR) / "esol";

// A copy of the example directory: the procedure writes into its working
// directory, never into the examples.
const talmiro::testing::TempDir& Work() {
    static const std::unique_ptr<talmiro::testing::TempDir> work =
        talmiro::testing::TempDir::CopyOf(kExamples);
    return *work;
}

std::vector<std::string> MoleculeNames() {
    std::vector<std::string> lines;
    talmiro::ReadAllItems(kExamples / "esolA", lines);
    std::vector<std::string> names;
    for (std::size_t k = 1; k < lines.size(); ++k)
        names.push_back(lines[k].substr(0, lines[k].find_first_of("\t ")));
    return names;
}

std::unique_ptr<talmiro::Run> MakeRun(long molecules) {
    auto run = std::make_unique<talmiro::Run>();
    run->Directory = Work().Path();
    run->CalibrationCount = molecules;
    talmiro::testing::DimensionMoleculeTables(*run);
    run->MoleculeIndex = 1;
    return run;
}

void Describe(talmiro::Run& run, const std::string& name) {
    run.CurrentMoleculeName = name;
    talmiro::ComputeMoleculeDescriptors(run);
}

// The padded box and box volume of the molecule, as the geometry block
// sets them.
void SetPaddedBox(talmiro::Run& run) {
    const talmiro::AtomSpheres spheres(run);
    double low[3] = {100, 100, 100}, high[3] = {-100, -100, -100};
    for (long k = 0; k < spheres.Count; ++k) {
        const double c[3] = {spheres.X[k], spheres.Y[k], spheres.Z[k]};
        for (int axis = 0; axis < 3; ++axis) {
            const double p = c[axis] > 0   ? c[axis] + spheres.R[k]
                             : c[axis] < 0 ? c[axis] - spheres.R[k]
                                           : spheres.R[k];
            low[axis] = std::min(low[axis], p);
            high[axis] = std::max(high[axis], p);
        }
    }
    for (double& l : low)
        if (l > 0) l = -l;
    talmiro::GeometryValues& box = run.Molecule.Geometry;
    box.BoxXMin = low[0], box.BoxXMax = high[0];
    box.BoxYMin = low[1], box.BoxYMax = high[1];
    box.BoxZMin = low[2], box.BoxZMax = high[2];
    talmiro::testing::SetDescriptorCell(
        run, 1, 64, (high[0] - low[0]) * (high[1] - low[1]) * (high[2] - low[2]));
}

// The molecule read, with its padded box.
std::unique_ptr<talmiro::Run> ReadMolecule(const std::string& name) {
    auto run = MakeRun(1);
    Describe(*run, name);
    SetPaddedBox(*run);
    return run;
}

constexpr const char* kMolecules[] = {"1_1-Diethoxyethane",  // 22 atoms
                                      "Rotenone",            // 51 atoms
                                      "Spironolactone",      // 61 atoms
                                      "Spironolactone"};     // made up to 100 atoms below

// Case 3 of the step benchmarks: no example has 100 atoms, so Spironolactone
// gets 39 more, copies of its first atoms moved 6 A along x, y and z.
std::unique_ptr<talmiro::Run> ReadCase(long index) {
    auto run = ReadMolecule(kMolecules[index]);
    if (index == 3) {
        talmiro::Table2<double>& atoms = run->Molecule.AtomTable;
        const long first = run->AtomCount;
        for (long k = 1; first + k <= talmiro::kMaxAtoms; ++k) {
            for (long c = 1; c <= 8; ++c) atoms(first + k, c) = atoms(k, c);
            for (long c = talmiro::kAtomX; c <= talmiro::kAtomZ; ++c) atoms(first + k, c) += 6.0;
        }
        run->AtomCount = talmiro::kMaxAtoms;
        SetPaddedBox(*run);
    }
    return run;
}

void BM_AtomicSurfaces(benchmark::State& state) {
    auto run = ReadCase(state.range(0));
    for (auto _ : state) talmiro::ComputeAtomicSurfaces(*run);
    state.SetLabel(std::string(kMolecules[state.range(0)]) + ", " + std::to_string(run->AtomCount) +
                   " atoms");
}

void BM_GridVolume(benchmark::State& state) {
    auto run = ReadCase(state.range(0));
    for (auto _ : state) talmiro::ComputeGridVolume(*run);
    state.SetLabel(std::string(kMolecules[state.range(0)]) + ", " + std::to_string(run->AtomCount) +
                   " atoms");
}

void BM_TopologyAndMoments(benchmark::State& state) {
    auto run = ReadCase(state.range(0));
    for (auto _ : state) {
        run->Molecule.HeavyAtomConnections.Fill(1, talmiro::kMaxBondedAtoms, 1,
                                                talmiro::kHeavyAtomNeighbourCode, 0.0);
        run->Molecule.TopologicalDistances.Fill(1, talmiro::kMaxBondedAtoms, 1,
                                                talmiro::kHeavyAtomDistanceSum, 0.0);
        talmiro::ComputeTopologicalIndices(*run);
        talmiro::ComputeMomentsOfInertia(*run);
    }
    state.SetLabel(std::string(kMolecules[state.range(0)]) + ", " + std::to_string(run->AtomCount) +
                   " atoms");
}

// The whole per-molecule procedure: both passes over the output and every
// step that exists.
void BM_MoleculeProcedure(benchmark::State& state) {
    auto run = MakeRun(1);
    const std::string name = kMolecules[state.range(0)];
    for (auto _ : state) Describe(*run, name);
    state.SetLabel(name + ", " + std::to_string(run->AtomCount) + " atoms");
}

// The whole-molecule pass over the 120 molecules of the example table.
void BM_WholeMoleculePass(benchmark::State& state) {
    const std::vector<std::string> names = MoleculeNames();
    auto run = MakeRun(static_cast<long>(names.size()));
    for (auto _ : state)
        for (std::size_t k = 0; k < names.size(); ++k) {
            run->MoleculeIndex = static_cast<long>(k) + 1;
            Describe(*run, names[k]);
        }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(names.size()));
}

BENCHMARK(BM_AtomicSurfaces)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridVolume)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TopologyAndMoments)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MoleculeProcedure)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeMoleculePass)->Unit(benchmark::kMillisecond);

}  // namespace
