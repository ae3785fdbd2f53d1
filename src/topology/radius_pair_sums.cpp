#include "topology/radius_pair_sums.h"

#include <array>
#include <cmath>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// A radius above this makes the bond test more generous (t = 1.6).
constexpr double kLargeRadius = 1.78;
constexpr double kLargeAtomDivisor = 1.6;
constexpr double kSmallAtomDivisor = 1.87;

// Radius class 1..5 of a van der Waals radius, 0 for a radius that sits on
// a bound (selenium's 1.9 is one): every bound is strict.
int RadiusClassOf(double r) {
    if (r < 1.3) return 1;
    if (r > 1.3 && r < 1.65) return 2;
    if (r > 1.65 && r < 1.78) return 3;
    if (r > 1.78 && r < 1.9) return 4;
    if (r > 1.9) return 5;
    return 0;
}

double SquaredDistance(const Table2<double>& atoms, long i, long j) {
    const double dx = atoms(i, kAtomX) - atoms(j, kAtomX);
    const double dy = atoms(i, kAtomY) - atoms(j, kAtomY);
    const double dz = atoms(i, kAtomZ) - atoms(j, kAtomZ);
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace

bool GeometricBondTest(const Run& run, long i, long j) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const double ri = atoms(i, kAtomRadius);
    const double rj = atoms(j, kAtomRadius);
    const double t =
        (ri > kLargeRadius || rj > kLargeRadius) ? kLargeAtomDivisor : kSmallAtomDivisor;
    return std::sqrt(SquaredDistance(atoms, i, j)) < (ri + rj) / t;
}

void ComputeRadiusEntropyAndPairSums(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = run.AtomCount;

    std::array<long, 6> classCount{};
    for (long a = 1; a <= n; ++a)
        ++classCount[static_cast<std::size_t>(RadiusClassOf(atoms(a, kAtomRadius)))];
    // Shares are taken over all atoms, also when one sits on a class bound.
    double entropy = 0.0;
    for (std::size_t c = 1; c <= 5; ++c) {
        const double p = static_cast<double>(classCount[c]) / static_cast<double>(n);
        if (p > 0.0) entropy -= p * std::log(p);
    }
    SetDescriptor(run, kRadiusEntropyColumn, entropy);
    // One atom has no spread to normalise by (ln 1 = 0).
    const double maxEntropy = std::log(static_cast<double>(n));
    if (maxEntropy > 0.0)
        SetDescriptor(run, kNormalisedRadiusEntropyColumn, entropy / maxEntropy);
    else
        ClearDescriptor(run, kNormalisedRadiusEntropyColumn);

    double allMass = 0.0, bondedMass = 0.0, allCharge = 0.0, bondedCharge = 0.0;
    for (long i = 1; i < n; ++i) {
        for (long j = i + 1; j <= n; ++j) {
            const double r2 = SquaredDistance(atoms, i, j);
            // Two atoms on one spot have no distance to weigh by.
            if (r2 == 0.0) continue;
            const double a = atoms(i, kAtomMass) * atoms(j, kAtomMass) / r2;
            const double b = std::abs(atoms(i, kAtomCharge) - atoms(j, kAtomCharge)) / r2;
            allMass += a;
            allCharge += b;
            if (GeometricBondTest(run, i, j)) {
                bondedMass += a;
                bondedCharge += b;
            }
        }
    }
    SetDescriptor(run, kAllPairMassTermColumn, allMass);
    SetDescriptor(run, kBondedPairMassTermColumn, bondedMass);
    SetDescriptor(run, kAllPairChargeTermColumn, allCharge);
    SetDescriptor(run, kBondedPairChargeTermColumn, bondedCharge);
}

}  // namespace talmiro
