#include "mopac/atomic_surfaces.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/math_constants.h"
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

// The smallest and the largest squared distance that the burial test forms
// between centre (cx, cy, cz) and any point of the box [xLow, xHigh] x
// [yLow, yHigh] x [zLow, zHigh] (each low at most its high).  Rounding is
// monotone: every difference, square and partial sum of a point in the box
// lies between those formed from the box's bounds, so the squared distance
// of the point, summed in the same order, lies between the two.  With every
// bound and the centre finite, a sphere whose RadiusTest has Above below
// Nearest holds no point of the box, one whose Below lies above Farthest
// holds every point.
struct SquaredDistanceRange {
    double Nearest, Farthest;
};
inline SquaredDistanceRange BoxSquaredDistances(double xLow, double xHigh, double yLow,
                                                double yHigh, double zLow, double zHigh, double cx,
                                                double cy, double cz) {
    // Per axis the box's most negative and most positive difference; at most
    // one of the two maxima of the nearest is not 0.
    const double bx = xLow - cx, ax = xHigh - cx;
    const double by = yLow - cy, ay = yHigh - cy;
    const double bz = zLow - cz, az = zHigh - cz;
    const double nx = std::max(bx, 0.0) + std::max(-ax, 0.0);
    const double ny = std::max(by, 0.0) + std::max(-ay, 0.0);
    const double nz = std::max(bz, 0.0) + std::max(-az, 0.0);
    const double fx = std::max(-bx, ax), fy = std::max(-by, ay), fz = std::max(-bz, az);
    return {(nx * nx + ny * ny) + nz * nz, (fx * fx + fy * fy) + fz * fz};
}

// The sample points grouped into patches of neighbouring directions, the
// cells of a grid on each face of a cube projected onto the sphere: a patch
// is small enough that most neighbour spheres hold all of it or none of it,
// and so decide its points without testing them one by one.
constexpr int kPatchGrid = 3;  // cells along each edge of a face
constexpr std::size_t kMaxPatches = 6 * kPatchGrid * kPatchGrid;
struct SpherePatches {
    // The points of SpherePoints(), patch after patch: patch p holds
    // points Begin[p] up to, not including, Begin[p + 1].
    std::array<double, kSpherePointCount> X{}, Y{}, Z{};
    std::array<std::size_t, kMaxPatches + 1> Begin{};
    std::size_t Count = 0;  // the patches that hold points
    // The smallest and the largest x, y and z of each patch's points.
    std::array<double, kMaxPatches> LowX{}, LowY{}, LowZ{}, HighX{}, HighY{}, HighZ{};
};

std::size_t PatchOf(const UnitVector& u) {
    const double c[3] = {u.x, u.y, u.z};
    int axis = 0;  // the face: the largest component, and its sign
    for (int a = 1; a < 3; ++a)
        if (std::abs(c[a]) > std::abs(c[axis])) axis = a;
    const int face = 2 * axis + (c[axis] < 0.0 ? 1 : 0);
    // The other two components over the largest lie within [-1, 1].
    const auto cell = [&](int other) {
        const double v = c[(axis + other) % 3] / std::abs(c[axis]);
        return std::clamp(static_cast<int>((v + 1.0) * 0.5 * kPatchGrid), 0, kPatchGrid - 1);
    };
    return static_cast<std::size_t>((face * kPatchGrid + cell(1)) * kPatchGrid + cell(2));
}

const SpherePatches& Patches() {
    static const SpherePatches patches = [] {
        SpherePatches p;
        std::array<std::vector<UnitVector>, kMaxPatches> members;
        for (const UnitVector& u : SpherePoints()) members[PatchOf(u)].push_back(u);
        std::size_t next = 0;
        for (const std::vector<UnitVector>& points : members) {
            if (points.empty()) continue;
            const std::size_t q = p.Count++;
            p.Begin[q] = next;
            p.LowX[q] = p.LowY[q] = p.LowZ[q] = 1.0;
            p.HighX[q] = p.HighY[q] = p.HighZ[q] = -1.0;
            for (const UnitVector& u : points) {
                p.X[next] = u.x, p.Y[next] = u.y, p.Z[next] = u.z;
                ++next;
                p.LowX[q] = std::min(p.LowX[q], u.x), p.HighX[q] = std::max(p.HighX[q], u.x);
                p.LowY[q] = std::min(p.LowY[q], u.y), p.HighY[q] = std::max(p.HighY[q], u.y);
                p.LowZ[q] = std::min(p.LowZ[q], u.z), p.HighZ[q] = std::max(p.HighZ[q], u.z);
            }
        }
        p.Begin[p.Count] = next;
        return p;
    }();
    return patches;
}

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
    run.DoEvents(kSpherePointCount);  // one for each sample point

    // Only a sphere whose centre lies within r_i + r_j can hold a point of
    // this sphere.
    std::size_t count = 0;
    std::array<double, kMaxAtoms> nx, ny, nz;
    std::array<RadiusTest, kMaxAtoms> tests;
    // Whether every centre and radius is a finite number, as the bounds of
    // the patches need.
    bool finite = std::isfinite(xi) && std::isfinite(yi) && std::isfinite(zi) && std::isfinite(ri);
    for (long k = 0; k < spheres.Count; ++k) {
        if (k == atom) continue;
        const auto j = static_cast<std::size_t>(k);
        const double dx = spheres.X[j] - xi, dy = spheres.Y[j] - yi, dz = spheres.Z[j] - zi;
        const double d = std::sqrt((dx * dx + dy * dy) + dz * dz);
        if (d > (ri + spheres.R[j]) * (1.0 + kNeighbourMargin) + kNeighbourMargin) continue;
        nx[count] = spheres.X[j], ny[count] = spheres.Y[j], nz[count] = spheres.Z[j];
        tests[count] = RadiusTest(spheres.R[j]);
        ++count;
        finite = finite && std::isfinite(spheres.X[j]) && std::isfinite(spheres.Y[j]) &&
                 std::isfinite(spheres.Z[j]) && std::isfinite(spheres.R[j]);
    }

    const SpherePatches& patches = Patches();
    // Which neighbours hold every point of a patch (the patch is buried) and
    // which may hold some (they test its points one by one); the others hold
    // none.  With ri >= 0 each coordinate of a point grows with the unit
    // vector's, rounding and all, so the points of a patch lie in the box of
    // its extreme components taken the same way (BoxSquaredDistances).
    // Without finite numbers, or with ri < 0, every neighbour tests every
    // point.
    //
    // The loops below decide without branching, which the decisions are too
    // random for, and count in doubles (exact for such small counts), which
    // lets the compiler form two of them at a time.
    const std::size_t patchCount = patches.Count;
    std::array<double, kMaxPatches> holdingAll{};  // neighbours that hold the whole patch
    std::array<std::array<double, kMaxPatches>, kMaxAtoms> reaches;  // 1: may hold some
    if (finite && ri >= 0.0) {
        std::array<double, kMaxPatches> lowX, lowY, lowZ, highX, highY, highZ;
        for (std::size_t p = 0; p < patchCount; ++p) {
            lowX[p] = xi + ri * patches.LowX[p], highX[p] = xi + ri * patches.HighX[p];
            lowY[p] = yi + ri * patches.LowY[p], highY[p] = yi + ri * patches.HighY[p];
            lowZ[p] = zi + ri * patches.LowZ[p], highZ[p] = zi + ri * patches.HighZ[p];
        }
        for (std::size_t k = 0; k < count; ++k) {
            const double x = nx[k], y = ny[k], z = nz[k];
            const double below = tests[k].Below, above = tests[k].Above;
            for (std::size_t p = 0; p < patchCount; ++p) {
                const SquaredDistanceRange range = BoxSquaredDistances(
                    lowX[p], highX[p], lowY[p], highY[p], lowZ[p], highZ[p], x, y, z);
                holdingAll[p] += range.Farthest < below ? 1.0 : 0.0;
                reaches[k][p] = range.Nearest <= above ? 1.0 : 0.0;
            }
        }
    } else {
        for (std::size_t k = 0; k < count; ++k) reaches[k].fill(1.0);
    }

    long inside = 0;
    // Per point of a patch that some neighbours may hold: its coordinates,
    // the neighbours that hold it for certain (squared distance below their
    // Below) and those within their Above.  A point that none holds for
    // certain but some may hold takes the full test.
    std::array<double, kSpherePointCount> px, py, pz, certain, near;
    std::array<std::size_t, kMaxAtoms> reaching;
    for (std::size_t p = 0; p < patchCount; ++p) {
        const std::size_t begin = patches.Begin[p], end = patches.Begin[p + 1];
        if (holdingAll[p] > 0.0) {
            inside += static_cast<long>(end - begin);
            continue;
        }
        std::size_t reachingCount = 0;
        for (std::size_t k = 0; k < count; ++k) {
            reaching[reachingCount] = k;
            reachingCount += reaches[k][p] != 0.0;
        }
        if (reachingCount == 0) continue;
        for (std::size_t s = begin; s < end; ++s) {
            px[s] = xi + ri * patches.X[s];
            py[s] = yi + ri * patches.Y[s];
            pz[s] = zi + ri * patches.Z[s];
            certain[s] = near[s] = 0.0;
        }
        for (std::size_t n = 0; n < reachingCount; ++n) {
            const std::size_t k = reaching[n];
            const double x = nx[k], y = ny[k], z = nz[k];
            const double below = tests[k].Below, above = tests[k].Above;
            for (std::size_t s = begin; s < end; ++s) {
                const double dx = px[s] - x, dy = py[s] - y, dz = pz[s] - z;
                const double d2 = (dx * dx + dy * dy) + dz * dz;
                certain[s] += d2 < below ? 1.0 : 0.0;
                near[s] += d2 <= above ? 1.0 : 0.0;
            }
        }
        // The counts are whole numbers, so min(count, 1) is 1 exactly for
        // the points counted at all; every point held for certain lies
        // within the Above of its neighbour too.  (Summed in integers, which
        // the compiler can form two at a time, unlike a sum of doubles.)
        int held = 0, nearSome = 0;
        for (std::size_t s = begin; s < end; ++s) {
            held += static_cast<int>(std::min(certain[s], 1.0));
            nearSome += static_cast<int>(std::min(near[s], 1.0));
        }
        inside += held;
        if (nearSome == held) continue;
        for (std::size_t s = begin; s < end; ++s) {
            if (certain[s] > 0.0 || near[s] == 0.0) continue;
            for (std::size_t n = 0; n < reachingCount; ++n) {
                const std::size_t k = reaching[n];
                const double dx = px[s] - nx[k], dy = py[s] - ny[k], dz = pz[s] - nz[k];
                if (tests[k].Holds((dx * dx + dy * dy) + dz * dz)) {
                    ++inside;
                    break;
                }
            }
        }
    }
    run.Molecule.SurfaceTopology.InsideCount = inside;
    const double area = (4.0 * kPi) * (ri * ri);
    const auto n = static_cast<long>(kSpherePointCount);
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
