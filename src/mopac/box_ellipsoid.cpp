#include "mopac/box_ellipsoid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/math_constants.h"
#include "common/run_state.h"
#include "mopac/geometry.h"

namespace talmiro {

namespace {

// The angle step of the surface integral, and the cosine and sine at the
// middle of each step.  The steps are the same for every molecule: the sines
// and cosines are taken once, by the same calls on the same angles.
constexpr double kSurfaceStep = kPi / 500.0;
struct StepMiddle {
    double cosine, sine;
};

const std::vector<StepMiddle>& SurfaceStepMiddles() {
    static const std::vector<StepMiddle> middles = [] {
        std::vector<StepMiddle> m;
        // t grows by repeated addition, which gives exactly 1000 steps up to
        // 2 pi (the last at 999 delta).
        for (double t = 0.0; t <= 2.0 * kPi; t += kSurfaceStep) {
            const double u = t + kSurfaceStep / 2.0;
            m.push_back({std::cos(u), std::sin(u)});
        }
        return m;
    }();
    return middles;
}

}  // namespace

double ComputeEllipsoidSurface(double h, double i, double j) {
    if (h <= 0.0 || j <= 0.0) return std::numeric_limits<double>::quiet_NaN();
    const double k = (h * i / j) / j;
    const double rho = i / h;
    const double delta = kSurfaceStep;
    const double rootK = std::sqrt(k);

    double sum = 0.0;
    for (const StepMiddle& middle : SurfaceStepMiddles()) {
        const double cosU = middle.cosine, sinU = middle.sine;
        const double q = rho * cosU * cosU + (1.0 / rho) * sinU * sinU;
        const double excess = k - q;
        if (excess > 0.0) {
            const double rootExcess = std::sqrt(excess);
            sum += q * std::log(std::abs((rootK + rootExcess) / std::sqrt(q))) / rootExcess;
        } else {
            sum += 1.0;
        }
    }
    return ((kPi / 2.0) * k) * (j * j) + ((rootK * (j * j)) / 4.0) * (sum * delta);
}

void ComputeBoxDescriptors(Run& run) {
    ComputePaddedExtremes(run);
    const GeometryValues& box = run.Molecule.Geometry;
    std::array<double, 3> edges = {box.BoxXMax - box.BoxXMin, box.BoxYMax - box.BoxYMin,
                                   box.BoxZMax - box.BoxZMin};
    std::sort(edges.begin(), edges.end(), std::greater<>());
    const double h = edges[0], i = edges[1], j = edges[2];

    const double a = (h + i + j) / 3.0;
    const double g = std::pow(h * i * j, kCubeRootExponent);
    // Three equal edges make A = G: no ratio, the column stays Empty.
    if (a != g)
        SetDescriptor(run, kBoxMeanEdgeRatioColumn, a / (a - g));
    else
        ClearDescriptor(run, kBoxMeanEdgeRatioColumn);
    // Without COSMO records (volume 0) there is no area per volume.
    if (run.CosmoVolume != 0.0f)
        SetDescriptor(run, kCosmoShapeColumn,
                      (run.CosmoArea / static_cast<double>(run.CosmoVolume)) * g);
    else
        ClearDescriptor(run, kCosmoShapeColumn);

    SetDescriptor(run, kEllipsoidSurfaceColumn, ComputeEllipsoidSurface(h, i, j));
    const double volume = h * i * j;
    SetDescriptor(run, kBoxVolumeColumn, volume);
    SetDescriptor(run, kEllipsoidVolumeColumn, (kPi / 6.0) * volume);
    SetDescriptor(run, kSphereVolumeColumn, (kPi / 6.0) * (h * h * h));
}

}  // namespace talmiro
