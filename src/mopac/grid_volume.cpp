#include "mopac/grid_volume.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/math_constants.h"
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

// The points of the grid lines that one sphere holds.
//
// Along a line the z of the points changes monotonically with the index,
// and so the computed distance first falls and then rises (every rounding
// step of it is monotone): the points inside form one unbroken run.  The
// point whose squared z difference from the centre is the smallest (Nearest)
// has the smallest squared distance on every line, so it lies in every run
// that is not empty.  The run of the line before, which mostly differs by a
// step or so, is widened while its outer neighbours still test inside and
// trimmed from both ends with the exact test; trimmed, it stops at Nearest.
// The squared differences in y and z are the same on every plane: they are
// formed once.
class SphereLineRuns {
public:
    SphereLineRuns(const std::array<double, kGridSteps + 1>& ys,
                   const std::array<double, kGridSteps + 1>& zs, double y, double z,
                   const RadiusTest& test)
        : test_(test) {
        for (std::size_t c = 1; c <= kGridSteps; ++c) {
            const double dy = ys[c] - y, dz = zs[c] - z;
            squaredDy_[c] = dy * dy;
            squaredDz_[c] = dz * dz;
        }
        for (int c = 2; c <= kGridSteps; ++c)
            if (squaredDz_[Slot(c)] < squaredDz_[Slot(nearest_)]) nearest_ = c;
        first_ = last_ = nearest_;
        // A line whose squared y difference alone lies above the test's
        // Above is out of reach on every plane.
        for (int b = 1; b <= kGridSteps; ++b) {
            if (squaredDy_[Slot(b)] > test_.Above) continue;
            if (firstLine_ > lastLine_) firstLine_ = b;
            lastLine_ = b;
        }
    }

    // The lines that may hold points of the sphere lie within these.
    int FirstLine() const { return firstLine_; }
    int LastLine() const { return lastLine_; }

    // Whether the sphere reaches a plane at squared distance dx2 from its
    // centre.
    bool Reaches(double dx2) const { return dx2 <= test_.Above; }

    // Bits 1..40 of the points of line b of a plane at squared distance dx2
    // from the centre that lie inside.
    std::uint64_t Run(double dx2, int b) {
        const double xy2 = dx2 + squaredDy_[Slot(b)];
        // A sum already above the test's Above stays above it: the square
        // still to come never lowers it.
        if (xy2 > test_.Above) return 0;
        const auto inside = [&](int c) { return test_.Holds(xy2 + squaredDz_[Slot(c)]); };
        if (!inside(nearest_)) {
            first_ = last_ = nearest_;
            return 0;
        }
        while (first_ > 1 && inside(first_ - 1)) --first_;
        while (last_ < kGridSteps && inside(last_ + 1)) ++last_;
        while (!inside(first_)) ++first_;
        while (!inside(last_)) --last_;
        // Bits first..last.
        const std::uint64_t upTo = (std::uint64_t{1} << (last_ + 1)) - 1;
        const std::uint64_t below = (std::uint64_t{1} << first_) - 1;
        return upTo & ~below;
    }

private:
    static std::size_t Slot(int c) { return static_cast<std::size_t>(c); }

    RadiusTest test_;
    std::array<double, kGridSteps + 1> squaredDy_{}, squaredDz_{};
    int nearest_ = 1;
    // The run of the line before, or Nearest alone: always around Nearest.
    int first_ = 1, last_ = 1;
    int firstLine_ = 1, lastLine_ = 0;
};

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

    std::vector<SphereLineRuns> runs;
    runs.reserve(static_cast<std::size_t>(std::max(spheres.Count, 0L)));
    for (long k = 0; k < spheres.Count; ++k) {
        const auto i = static_cast<std::size_t>(k);
        runs.emplace_back(ys, zs, spheres.Y[i], spheres.Z[i], RadiusTest(spheres.R[i]));
    }

    // Plane by plane, the points of each line that some sphere holds, sphere
    // by sphere.
    long count = 0;
    for (int a = 1; a <= kGridSteps; ++a) {
        const double x = xs[static_cast<std::size_t>(a)];
        run.DoEvents(kGridSteps * kGridSteps);  // one for each point of the plane
        std::array<std::uint64_t, kGridSteps + 1> lines{};
        for (long k = 0; k < spheres.Count; ++k) {
            const auto i = static_cast<std::size_t>(k);
            const double dx = x - spheres.X[i];
            const double dx2 = dx * dx;
            if (!runs[i].Reaches(dx2)) continue;
            for (int b = runs[i].FirstLine(); b <= runs[i].LastLine(); ++b)
                lines[static_cast<std::size_t>(b)] |= runs[i].Run(dx2, b);
        }
        for (const std::uint64_t line : lines) count += std::popcount(line);
    }
    return count;
}

void ComputeGridVolume(Run& run) {
    const AtomSpheres spheres(run);
    SurfaceTopologyValues& values = run.Molecule.SurfaceTopology;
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
    SetDescriptor(run, kBoxSphereRatioColumn,
                  Quotient((kPi / 6.0) * boxVolume, ColumnOrNoValue(run, kSphereVolumeColumn)));
    const double r1 =
        s < ellipsoidSurface ? Quotient(s, ellipsoidSurface) : Quotient(ellipsoidSurface, s);
    const double r2 =
        ellipsoidVolume < v ? Quotient(ellipsoidVolume, v) : Quotient(v, ellipsoidVolume);
    SetDescriptor(run, kEllipsoidMismatchColumn, 1.0 - r1 * r2);
}

}  // namespace talmiro
