#include "shape/ellipsoid_shape.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/heavy_atoms.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// Closer than this to the yz plane, an atom's line through the origin is
// not followed to the ellipsoid.
constexpr double kNearPlane = 0.01;

double Sign(double v) {
    return v > 0.0 ? 1.0 : (v < 0.0 ? -1.0 : 0.0);
}

double Distance(double ax, double ay, double az, double bx, double by, double bz) {
    const double dx = ax - bx;
    const double dy = ay - by;
    const double dz = az - bz;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// Every atom that is not heavy; a heavy atom with fewer than three
// connections; a heavy atom with three or more only when it bears no
// hydrogen and every heavy neighbour has three or more connections.
bool IsSurfaceAtom(const Table2<double>& heavy, long k) {
    const double connections = heavy(k, kHeavyAtomNeighbours) + heavy(k, kHeavyAtomHydrogens);
    return connections < 3.0 || (connections > 2.0 && heavy(k, kHeavyAtomNeighbourCode) > 2.0);
}

}  // namespace

void FitEllipsoidShape(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& heavy = run.Molecule.HeavyAtomConnections;
    Table1<double>& shape = run.Molecule.Shape.SurfaceAtomShape;
    const double radius = run.Molecule.Shape.MaxAtomRadius;
    const long n = run.AtomCount;

    // The box of the radius-padded coordinates; it always reaches past the
    // origin on both sides of each axis.
    std::array<double, 3> low = {100.0, 100.0, 100.0};
    std::array<double, 3> high = {-100.0, -100.0, -100.0};
    for (long a = 1; a <= n; ++a) {
        const double r = atoms(a, kAtomRadius);
        for (std::size_t axis = 0; axis < 3; ++axis) {
            const double v = atoms(a, kAtomX + static_cast<long>(axis));
            const double padded = v + Sign(v) * r;
            if (padded < low[axis]) low[axis] = padded;
            if (padded > high[axis]) high[axis] = padded;
        }
    }
    std::array<double, 3> extent{};
    for (std::size_t axis = 0; axis < 3; ++axis) {
        if (low[axis] > 0.0) low[axis] = -low[axis];
        extent[axis] = high[axis] - low[axis];
    }
    std::sort(extent.begin(), extent.end(), std::greater<>());
    for (double& e : extent) e = std::max(e, 2.0 * radius);
    const double h = extent[0];
    const double i = extent[1];
    const double j = extent[2];

    const double dimension1 = run.Molecule.Energy.MolecularDimension1;
    const double dimension3 = run.Molecule.Energy.MolecularDimension3;
    const double g = std::pow((dimension3 + 0.01) / (dimension1 + 0.01), 0.25);

    long surfaceCount = 0;
    long k = 0;
    bool computable = true;
    double sum = 0.0;
    for (long a = 1; a <= n; ++a) {
        if (IsHeavyAtomMass(atoms(a, kAtomMass))) {
            ++k;
            if (!IsSurfaceAtom(heavy, k)) continue;
        }
        ++surfaceCount;
        const double x = atoms(a, kAtomX);
        const double y = atoms(a, kAtomY);
        const double z = atoms(a, kAtomZ);
        // The point where the line from the origin through the atom meets
        // the ellipsoid of semi-axes h/2, i/2, j/2, on the side x > 0.
        double px, py, pz;
        if (std::abs(x) > kNearPlane) {
            const double yx = y * y / (x * x);
            const double zx = z * z / (x * x);
            px = std::sqrt(0.25 / (1.0 / (h * h) + yx / (i * i) + zx / (j * j)));
            py = px * y / x;
            pz = px * z / x;
        } else {
            px = x + Sign(x) * radius;
            py = y + Sign(y) * radius;
            pz = z + Sign(z) * radius;
        }
        const double d1 = Distance(x, y, z, px, py, pz);
        const double d2 = Distance(x, y, z, -px, -py, -pz);
        const double d = d1 <= d2 ? d1 : d2;
        const double s = std::pow(d, g) * std::pow(radius, 1.0 - g);
        // A zero box or dimension gives no number: both columns stay Empty.
        if (!std::isfinite(s)) {
            computable = false;
            continue;
        }
        shape(a) = s;
        sum += s;
    }
    if (!computable) {
        ClearDescriptor(run, kMeanEllipsoidShapeColumn);
        ClearDescriptor(run, kEllipsoidShapeVariationColumn);
        return;
    }

    const double mean = surfaceCount > 0 ? sum / static_cast<double>(surfaceCount) : 0.0;
    // A surface atom whose value is exactly 0 counts in the mean but not in
    // the spread.
    double spread = 0.0;
    for (long a = 1; a <= n; ++a) {
        const double s = shape(a);
        if (s > 0.0) spread += (s - mean) * (s - mean);
    }
    const double deviation =
        surfaceCount > 1 ? std::sqrt(spread / static_cast<double>(surfaceCount - 1)) : 0.0;
    const double variation = mean > 0.0 ? 100.0 * deviation / mean : 0.0;
    SetDescriptor(run, kMeanEllipsoidShapeColumn, Round4(mean));
    SetDescriptor(run, kEllipsoidShapeVariationColumn, Round4(variation));
}

}  // namespace talmiro
