#include "mopac/atomic_surfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/run_state.h"
#include "mopac/geometry_support.h"
#include "mopac/grid_volume.h"

namespace talmiro {

namespace {

// Atoms whose net charge lies within this of 0 are nearly neutral.
constexpr double kNeutralCharge = 0.05;
constexpr double kStrongCharge = 0.18;
// A sphere whose centre lies this little beyond r_i + r_j is still tested:
// the exact test decides whether it holds a rounded sample point.
constexpr double kNeighbourMargin = 1e-9;

// Mass windows (open) of the elements other than H, B, C, N, O, F, Si, P, S,
// Cl, As, Se, Br, I and Te, whose largest radius is kLargestOtherAtomRadiusColumn; beyond the
// last window every heavier mass counts.
constexpr double kRareElementWindows[][2] = {
    {1.02, 10.8}, {19.01, 28.08}, {35.46, 74.91}, {79.91, 126.89}};
constexpr double kRareElementAbove = 127.61;

bool IsRareElementMass(double mass) {
    for (const auto& window : kRareElementWindows)
        if (mass > window[0] && mass < window[1]) return true;
    return mass > kRareElementAbove;
}

}  // namespace

const std::array<UnitVector, kSpherePointCount>& SpherePoints() {
    static const std::array<UnitVector, kSpherePointCount> points = [] {
        std::array<UnitVector, kSpherePointCount> p{};
        // Point k sits in the middle of the k-th of n equal-area bands along
        // z and turns by the golden angle from the point before.
        const double goldenAngle = std::numbers::pi * (3.0 - std::sqrt(5.0));
        const double n = static_cast<double>(kSpherePointCount);
        for (std::size_t k = 0; k < kSpherePointCount; ++k) {
            const double z = 1.0 - (2.0 * static_cast<double>(k) + 1.0) / n;
            const double ring = std::sqrt(1.0 - z * z);
            const double phi = goldenAngle * static_cast<double>(k);
            p[k] = {ring * std::cos(phi), ring * std::sin(phi), z};
        }
        return p;
    }();
    return points;
}

double ExposedAtomSurface(Run& run, const AtomSpheres& spheres, long atom) {
    const auto i = static_cast<std::size_t>(atom);
    const double xi = spheres.X[i], yi = spheres.Y[i], zi = spheres.Z[i], ri = spheres.R[i];

    // Only a sphere whose centre lies within r_i + r_j can hold a point of
    // this sphere; the deepest-reaching ones are tried first, since most
    // points stop at the first sphere that holds them.
    struct Neighbour {
        double x, y, z, r, reach;
    };
    std::array<Neighbour, kMaxAtoms> neighbours;
    std::size_t count = 0;
    for (long k = 0; k < spheres.Count; ++k) {
        if (k == atom) continue;
        const auto j = static_cast<std::size_t>(k);
        const double dx = spheres.X[j] - xi, dy = spheres.Y[j] - yi, dz = spheres.Z[j] - zi;
        const double d = std::sqrt((dx * dx + dy * dy) + dz * dz);
        if (d > (ri + spheres.R[j]) * (1.0 + kNeighbourMargin) + kNeighbourMargin) continue;
        neighbours[count++] = {spheres.X[j], spheres.Y[j], spheres.Z[j], spheres.R[j],
                               d - spheres.R[j]};
    }
    std::sort(neighbours.begin(), neighbours.begin() + static_cast<std::ptrdiff_t>(count),
              [](const Neighbour& a, const Neighbour& b) { return a.reach < b.reach; });

    long inside = 0;
    long n = 0;
    for (const UnitVector& u : SpherePoints()) {
        run.DoEvents();
        ++n;
        const double px = xi + ri * u.x, py = yi + ri * u.y, pz = zi + ri * u.z;
        for (std::size_t k = 0; k < count; ++k) {
            const Neighbour& nb = neighbours[k];
            const double dx = px - nb.x, dy = py - nb.y, dz = pz - nb.z;
            if (WithinRadius((dx * dx + dy * dy) + dz * dz, nb.r)) {
                ++inside;
                break;
            }
        }
    }
    run.Molecule.SurfaceTopology.InsideCount = inside;
    const double area = (4.0 * kGeometryPi) * (ri * ri);
    return (static_cast<double>(n - inside) / static_cast<double>(n)) * area;
}

void ComputeAtomicSurfaces(Run& run) {
    const AtomSpheres spheres(run);
    const Table2<double>& atoms = run.Molecule.AtomTable;

    double total = 0.0, positive = 0.0, neutral = 0.0, negative = 0.0, strong = 0.0;
    double q = 0.0, qPositive = 0.0, qNeutral = 0.0, qNegative = 0.0;
    for (long k = 1; k <= spheres.Count; ++k) {
        const double s = ExposedAtomSurface(run, spheres, k - 1);
        const double charge = atoms(k, kAtomCharge);
        const double weighted = std::abs(charge) * s;
        total += s;
        q += weighted;
        if (charge > kNeutralCharge) {
            positive += s;
            qPositive += weighted;
        }
        if (std::abs(charge) <= kNeutralCharge) {
            neutral += s;
            qNeutral += weighted;
        }
        if (charge < -kNeutralCharge) {
            negative += s;
            qNegative += weighted;
        }
        if (std::abs(charge) > kStrongCharge) strong += s;
    }

    const double absoluteChargeSum = ColumnOrNoValue(run, kAbsoluteChargeSumColumn);
    SetDescriptor(run, kExposedSurfaceColumn, total);
    SetDescriptor(run, kSurfacePerAtomColumn, Quotient(total, static_cast<double>(run.AtomCount)));
    SetDescriptor(run, kAbsoluteChargePerSurfaceColumn, Quotient(absoluteChargeSum, total));
    SetDescriptor(run, kAbsoluteChargeTimesSurfaceColumn, (absoluteChargeSum * total) / 1000.0);
    SetDescriptor(run, kSurfacePerMassColumn, Quotient(total, run.Molecule.Composition.MolarMass));
    SetDescriptor(run, kPositiveSurfaceColumn, positive);
    SetDescriptor(run, kNeutralSurfaceColumn, neutral);
    SetDescriptor(run, kNegativeSurfaceColumn, negative);
    SetDescriptor(run, kStrongChargeSurfaceColumn, strong);
    SetDescriptor(run, kStrongChargeSurfacePercentColumn, Quotient(100.0 * strong, total));
    SetDescriptor(run, kSurfaceDifferenceColumn, positive - negative);
    SetDescriptor(run, kSurfaceDifferenceShareColumn, Quotient(positive - negative, total));
    SetDescriptor(run, kPositiveSurfaceShareColumn, Quotient(positive, total));
    SetDescriptor(run, kNeutralSurfaceShareColumn, Quotient(neutral, total));
    SetDescriptor(run, kNegativeSurfaceShareColumn, Quotient(negative, total));
    SetDescriptor(run, kPositiveChargeWeightedSurfaceColumn, qPositive);
    SetDescriptor(run, kNeutralChargeWeightedSurfaceColumn, qNeutral);
    SetDescriptor(run, kNegativeChargeWeightedSurfaceColumn, qNegative);
    SetDescriptor(run, kChargeWeightedSurfaceColumn, q);
    SetDescriptor(run, kChargeWeightedSurfaceDifferenceColumn, qPositive - qNegative);
    SetDescriptor(run, kChargeWeightedDifferenceShareColumn, Quotient(qPositive - qNegative, q));
    SetDescriptor(run, kPositiveChargeWeightedShareColumn, Quotient(qPositive, q));
    SetDescriptor(run, kNeutralChargeWeightedShareColumn, Quotient(qNeutral, q));
    SetDescriptor(run, kNegativeChargeWeightedShareColumn, Quotient(qNegative, q));
    SetDescriptor(run, kChargeWeightedSurfaceShareColumn, Quotient(q, total));

    double largestRadius = 0.0;
    for (long k = 1; k <= spheres.Count; ++k)
        if (IsRareElementMass(atoms(k, kAtomMass)) && atoms(k, kAtomRadius) > largestRadius)
            largestRadius = atoms(k, kAtomRadius);
    SetDescriptor(run, kLargestOtherAtomRadiusColumn, largestRadius);
}

}  // namespace talmiro
