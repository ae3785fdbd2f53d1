#include "mopac/grid_volume.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/number_rules.h"
#include "common/run_state.h"
#include "mopac/geometry_support.h"

namespace talmiro {

namespace {

constexpr int kGridSteps = 40;
constexpr double kGridPointCount = 64000.0;

// The 40 coordinates of one axis, index 1..40: min + (a (max - min)) / 40.
std::array<double, kGridSteps + 1> AxisPoints(double min, double max) {
    std::array<double, kGridSteps + 1> points{};
    for (int a = 1; a <= kGridSteps; ++a)
        points[static_cast<std::size_t>(a)] = min + (static_cast<double>(a) * (max - min)) / 40.0;
    return points;
}

// Bits 1..40 of the grid line at squared distance xy2 from the axis of a
// sphere (centre z, radius r) that lie inside it.
//
// Along the line the z of the points changes monotonically with the index,
// and so the computed distance first falls and then rises (every rounding
// step of it is monotone): the points inside form one unbroken run.  The run
// is estimated from the chord, widened while its outer neighbours still test
// inside, and trimmed from both ends with the exact test.
std::uint64_t LineRun(const std::array<double, kGridSteps + 1>& zs, double zMin,
                      double stepsPerLength, double xy2, double z, const RadiusTest& test) {
    const auto inside = [&](int c) {
        const double dz = zs[static_cast<std::size_t>(c)] - z;
        return test.Holds(xy2 + dz * dz);
    };
    const double r = test.Radius;
    const double halfChord = std::sqrt(std::max(0.0, r * r - xy2));
    double low = (z - halfChord - zMin) * stepsPerLength;
    double high = (z + halfChord - zMin) * stepsPerLength;
    if (low > high) std::swap(low, high);
    // An estimate that is no number (a box of no depth) leaves the whole line
    // to the search.
    int first = 1, last = kGridSteps;
    if (std::isfinite(low) && std::isfinite(high)) {
        first = WholeNumber<int>(std::clamp(std::floor(low), 1.0, double{kGridSteps})).value_or(1);
        last = WholeNumber<int>(std::clamp(std::ceil(high), 1.0, double{kGridSteps}))
                   .value_or(kGridSteps);
    }
    while (first > 1 && inside(first - 1)) --first;
    while (last < kGridSteps && inside(last + 1)) ++last;
    while (first <= last && !inside(first)) ++first;
    if (first > last) return 0;
    while (!inside(last)) --last;
    // Bits first..last.
    const std::uint64_t upTo = (std::uint64_t{1} << (last + 1)) - 1;
    const std::uint64_t below = (std::uint64_t{1} << first) - 1;
    return upTo & ~below;
}

}  // namespace

void CountPointInsideAtoms(Run& run, double px, double py, double pz) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long last = std::min(run.AtomCount, atoms.LastRow());
    for (long k = 1; k <= last; ++k) {
        const double dx = px - atoms(k, kAtomX);
        const double dy = py - atoms(k, kAtomY);
        const double dz = pz - atoms(k, kAtomZ);
        if (WithinRadius((dx * dx + dy * dy) + dz * dz, atoms(k, kAtomRadius))) {
            ++run.Molecule.SurfaceTopology.InsideCount;
            return;
        }
    }
}

long CountGridPointsInside(Run& run, const AtomSpheres& spheres) {
    const GeometryValues& box = run.Molecule.Geometry;
    const auto xs = AxisPoints(box.BoxXMin, box.BoxXMax);
    const auto ys = AxisPoints(box.BoxYMin, box.BoxYMax);
    const auto zs = AxisPoints(box.BoxZMin, box.BoxZMax);

    // A sphere whose squared distance from a grid plane or line already
    // lies above its test's Above holds none of its points: the squares
    // still to be added never lower the sum.
    std::array<RadiusTest, kMaxAtoms> tests;
    for (long k = 0; k < spheres.Count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        tests[i] = RadiusTest(spheres.R[i]);
    }
    // The run of a line is estimated in grid steps (LineRun); the estimate
    // needs no exact arithmetic.
    const double stepsPerLength = kGridSteps / (box.BoxZMax - box.BoxZMin);

    long count = 0;
    std::array<std::size_t, kMaxAtoms> planeAtoms{};
    std::array<double, kMaxAtoms> planeDx2{};
    for (int a = 1; a <= kGridSteps; ++a) {
        const double x = xs[static_cast<std::size_t>(a)];
        // Only spheres that reach the plane x can hold a point of it.
        std::size_t planeCount = 0;
        for (long k = 0; k < spheres.Count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const double dx = x - spheres.X[i];
            const double dx2 = dx * dx;
            if (dx2 > tests[i].Above) continue;
            planeAtoms[planeCount] = i;
            planeDx2[planeCount] = dx2;
            ++planeCount;
        }
        for (int b = 1; b <= kGridSteps; ++b) {
            const double y = ys[static_cast<std::size_t>(b)];
            run.DoEvents(kGridSteps);  // one for each point of the line
            std::uint64_t line = 0;
            for (std::size_t p = 0; p < planeCount; ++p) {
                const std::size_t i = planeAtoms[p];
                const double dy = y - spheres.Y[i];
                const double xy2 = planeDx2[p] + dy * dy;
                if (xy2 > tests[i].Above) continue;
                line |= LineRun(zs, box.BoxZMin, stepsPerLength, xy2, spheres.Z[i], tests[i]);
            }
            count += std::popcount(line);
        }
    }
    return count;
}

void ComputeGridVolume(Run& run) {
    const AtomSpheres spheres(run);
    SurfaceTopologyValues& values = run.Molecule.SurfaceTopology;
    values.InsideCount = 0;
    values.InsideCount = CountGridPointsInside(run, spheres);

    const double boxVolume = ColumnOrNoValue(run, kBoxVolumeColumn);
    const double v = (static_cast<double>(values.InsideCount) / kGridPointCount) * boxVolume;
    const double s = ColumnOrNoValue(run, kExposedSurfaceColumn);
    const double mu = ColumnOrNoValue(run, kDipoleColumn);
    const double muX = ColumnOrNoValue(run, kDipoleXColumn);
    const double muY = ColumnOrNoValue(run, kDipoleYColumn);
    const double muZ = ColumnOrNoValue(run, kDipoleZColumn);
    const double m = run.Molecule.Composition.MolarMass;

    SetDescriptor(run, kGridVolumeColumn, v);
    SetDescriptor(run, kVolumePerSurfaceColumn, Quotient(v, s));
    SetDescriptor(run, kVolumePerOneMinusHomoColumn,
                  Quotient(v, ColumnOrNoValue(run, kOneMinusHomoEnergyColumn)));
    SetDescriptor(run, kVolumePerHomoLumoGapColumn,
                  Quotient(v, ColumnOrNoValue(run, kHomoLumoGapColumn)));
    SetDescriptor(run, kDipoleXPerVolumeColumn, Quotient(muX, v));
    SetDescriptor(run, kDipoleYPerVolumeColumn, Quotient(muY, v));
    SetDescriptor(run, kDipoleZPerVolumeColumn, Quotient(muZ, v));
    SetDescriptor(run, kDipolePerVolumeColumn, Quotient(mu, v));
    SetDescriptor(run, kSquaredDipoleXPerVolumeColumn, Quotient(muX * muX, v));
    SetDescriptor(run, kSquaredDipoleYPerVolumeColumn, Quotient(muY * muY, v));
    SetDescriptor(run, kSquaredDipoleZPerVolumeColumn, Quotient(muZ * muZ, v));
    SetDescriptor(run, kSquaredDipolePerVolumeColumn, Quotient(mu * mu, v));
    SetDescriptor(run, kVolumePerAtomColumn, Quotient(v, static_cast<double>(run.AtomCount)));
    SetDescriptor(run, kDensityColumn, Quotient(m, v));
    SetDescriptor(run, kVolumePerMassColumn, Quotient(v, m));

    const double ellipsoidSurface = ColumnOrNoValue(run, kEllipsoidSurfaceColumn);
    const double ellipsoidVolume = ColumnOrNoValue(run, kEllipsoidVolumeColumn);
    SetDescriptor(
        run, kBoxSphereRatioColumn,
        Quotient((kGeometryPi / 6.0) * boxVolume, ColumnOrNoValue(run, kSphereVolumeColumn)));
    const double r1 =
        s < ellipsoidSurface ? Quotient(s, ellipsoidSurface) : Quotient(ellipsoidSurface, s);
    const double r2 =
        ellipsoidVolume < v ? Quotient(ellipsoidVolume, v) : Quotient(v, ellipsoidVolume);
    SetDescriptor(run, kEllipsoidMismatchColumn, 1.0 - r1 * r2);
}

}  // namespace talmiro
