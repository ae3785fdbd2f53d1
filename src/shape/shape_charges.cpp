#include "shape/shape_charges.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/heavy_atoms.h"
#include "common/number_rules.h"
#include "common/run_state.h"
#include "shape/charge_similarity.h"
#include "shape/exposed_atoms.h"

namespace talmiro {

namespace {

constexpr int kChargeClasses = 13;
// Lower bounds of classes 2..13; class 1 has none.
constexpr std::array<double, kChargeClasses - 1> kChargeClassBounds = {
    -0.525, -0.25, -0.1, 0.0, 0.085, 0.11, 0.135, 0.16, 0.185, 0.21, 0.235, 0.285};

// The box-face spread when it has no sample to describe: at most one exposed
// atom, or every atom exposed.
constexpr double kNoBoxFaceSpread = 0.0001;
// Keeps the skewness finite when the exposed distances do not spread.
constexpr double kSkewnessSpreadOffset = 0.0001;

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
};

Point AtomPoint(const Table2<double>& atoms, long a) {
    return {atoms(a, kAtomX), atoms(a, kAtomY), atoms(a, kAtomZ)};
}

double Distance(const Point& a, const Point& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

struct Box {
    Point max{-1000.0, -1000.0, -1000.0};
    Point min{1000.0, 1000.0, 1000.0};
};

// Per axis the distance to the nearer face, 1 when the box is 1 A thin or
// less on that axis; the smallest of the three.
double NearestBoxFaceDistance(const Box& box, const Point& p) {
    auto axis = [](double c, double lo, double hi) {
        if (!(hi - lo > 1.0)) return 1.0;
        return std::min(std::abs(c - hi), std::abs(c - lo));
    };
    return std::min({axis(p.x, box.min.x, box.max.x), axis(p.y, box.min.y, box.max.y),
                     axis(p.z, box.min.z, box.max.z)});
}

void Widen(Box& box, const Point& p) {
    if (p.x > box.max.x) box.max.x = p.x;
    if (p.y > box.max.y) box.max.y = p.y;
    if (p.z > box.max.z) box.max.z = p.z;
    if (p.x < box.min.x) box.min.x = p.x;
    if (p.y < box.min.y) box.min.y = p.y;
    if (p.z < box.min.z) box.min.z = p.z;
}

void SetRounded(Run& run, long column, double value) {
    SetDescriptor(run, column, Round4HalfUp(value));
}

// One group of distances, in atom order, with the count their mean and
// spread divide by; every sum adds the distances in atom order.
class DistanceMoments {
public:
    DistanceMoments(std::vector<double> distances, double count)
        : distances_(std::move(distances)), count_(count) {
        double sum = 0.0;
        for (const double x : distances_) sum += x;
        mean_ = sum / count_;
        for (const double x : distances_) squares_ += (x - mean_) * (x - mean_);
    }

    double Mean() const { return mean_; }
    // The sample standard deviation, for a count above 1.
    double Spread() const { return std::sqrt(squares_ / (count_ - 1.0)); }
    // The adjusted sample skewness, each deviation taken over the given
    // spread plus an offset that keeps it finite; for a count above 2.
    double Skewness(double spread) const {
        double cubes = 0.0;
        for (const double x : distances_) {
            const double z = (x - mean_) / (spread + kSkewnessSpreadOffset);
            cubes += z * z * z;
        }
        return count_ / ((count_ - 1.0) * (count_ - 2.0)) * cubes;
    }

private:
    std::vector<double> distances_;
    double count_;
    double mean_ = 0.0;
    double squares_ = 0.0;
};

// The spread of the exposed atoms' distances to the nearest face of the box
// around all n atoms.  It counts the exposed atoms as they are, without the
// all-atoms substitution of the centroid statistics.
void WriteBoxFaceSpread(Run& run, const Box& box, const ExposedAtoms& exposed, long n) {
    const long k = exposed.Count;
    if (!(k > 1 && k < n)) {
        SetDescriptor(run, kBoxFaceSpreadColumn, kNoBoxFaceSpread);
        return;
    }
    const Table2<double>& atoms = run.Molecule.AtomTable;
    std::vector<double> faceDistances;
    for (long a = 1; a <= n; ++a)
        if (exposed.IsExposed[static_cast<std::size_t>(a)])
            faceDistances.push_back(NearestBoxFaceDistance(box, AtomPoint(atoms, a)));
    const DistanceMoments faces(std::move(faceDistances), static_cast<double>(k));
    SetRounded(run, kBoxFaceSpreadColumn, faces.Spread());
}

}  // namespace

int ChargeClassOf(double charge) {
    int charged = 1;
    for (double bound : kChargeClassBounds)
        if (charge >= bound) ++charged;
    return charged;
}

void ComputeCentroidDistanceStatistics(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = ShapeAtomCount(run);
    const ExposedAtoms exposed = FindExposedAtoms(run);
    auto isExposed = [&](long a) { return exposed.IsExposed[static_cast<std::size_t>(a)]; };

    Box box;
    Point sum, exposedSum;
    for (long a = 1; a <= n; ++a) {
        const Point p = AtomPoint(atoms, a);
        Widen(box, p);
        sum.x += p.x;
        sum.y += p.y;
        sum.z += p.z;
        if (isExposed(a)) {
            exposedSum.x += p.x;
            exposedSum.y += p.y;
            exposedSum.z += p.z;
        }
    }
    // Without exposed atoms the count becomes the atom count while the
    // exposed sums stay 0: the exposed centroid is the origin and the
    // exposed columns come out 0.
    const double count = static_cast<double>(n);
    const double exposedCount = static_cast<double>(exposed.Count > 0 ? exposed.Count : n);
    const Point centroid{sum.x / count, sum.y / count, sum.z / count};
    const Point exposedCentroid{exposedSum.x / exposedCount, exposedSum.y / exposedCount,
                                exposedSum.z / exposedCount};

    std::vector<double> toCentroid, toExposedCentroid;
    double dMax = 0.0;
    for (long a = 1; a <= n; ++a) {
        const Point p = AtomPoint(atoms, a);
        const double d = Distance(p, centroid);
        toCentroid.push_back(d);
        if (d > dMax) dMax = d;
        if (isExposed(a)) toExposedCentroid.push_back(Distance(p, exposedCentroid));
    }
    const DistanceMoments all(std::move(toCentroid), count);
    const DistanceMoments outer(std::move(toExposedCentroid), exposedCount);
    const double m = all.Mean();
    const double me = outer.Mean();
    const double se = exposedCount > 1.0 ? outer.Spread() : 0.0;

    SetRounded(run, kMaxCentroidDistanceColumn, dMax);
    SetRounded(run, kMeanCentroidDistanceColumn, m);
    SetRounded(run, kExposedDistanceSpreadColumn, se);
    SetRounded(run, kExposedDistanceVariationColumn, me > 0.0 ? 100.0 * se / me : 0.0);
    SetRounded(run, kRelativeCentroidDistanceColumn,
               dMax / run.Molecule.Energy.MolecularDimension1);
    // One atom has no spread of distances: both columns stay Empty.
    if (n >= 2) {
        const double s = all.Spread();
        SetRounded(run, kCentroidDistanceSpreadColumn, s);
        SetRounded(run, kCentroidDistanceVariationColumn, m > 0.0 ? 100.0 * s / m : 0.0);
    } else {
        ClearDescriptor(run, kCentroidDistanceSpreadColumn);
        ClearDescriptor(run, kCentroidDistanceVariationColumn);
    }

    WriteBoxFaceSpread(run, box, exposed, n);
    SetDescriptor(run, kExposedDistanceSkewnessColumn,
                  exposedCount > 2.0 ? outer.Skewness(se) : 0.0);
}

void ComputeChargeClassEntropy(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = ShapeAtomCount(run);
    const ExposedAtoms exposed = FindExposedAtoms(run);

    std::array<long, kChargeClasses + 1> counts{};
    for (long a = 1; a <= n; ++a)
        if (exposed.IsExposed[static_cast<std::size_t>(a)])
            ++counts[static_cast<std::size_t>(ChargeClassOf(atoms(a, kAtomCharge)))];
    // The row is this molecule's alone: it holds the counts, whatever it held.
    for (int c = 1; c <= kChargeClasses; ++c)
        run.ChargeClassCounts(run.MoleculeIndex, c) =
            Cell(static_cast<std::int32_t>(counts[static_cast<std::size_t>(c)]));

    const double total = static_cast<double>(exposed.Count > 0 ? exposed.Count : n);
    const double inverseLn2 = 1.0 / std::log(2.0);
    double entropy = 0.0;
    for (int c = 1; c <= kChargeClasses; ++c) {
        const long count = counts[static_cast<std::size_t>(c)];
        if (count <= 0) continue;
        const double p = static_cast<double>(count) / total;
        entropy -= p * (std::log(p) * inverseLn2);
    }
    SetDescriptor(run, kChargeClassEntropyColumn, entropy);
}

void ComputeEccentricityRatioSpread(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = ShapeAtomCount(run);

    struct Row {
        Point p;
        double eccentricity = 0.0;
        std::size_t partner = 0;
    };
    std::vector<Row> heavy;
    heavy.reserve(static_cast<std::size_t>(n));
    for (long a = 1; a <= n; ++a)
        if (IsHeavyAtomMass(atoms(a, kAtomMass))) heavy.push_back({AtomPoint(atoms, a)});

    // Fewer than two heavy atoms, or all of them at one point, give no ratio.
    const std::size_t u = heavy.size();
    if (u < 2) {
        ClearDescriptor(run, kEccentricitySpreadColumn);
        return;
    }
    for (std::size_t k = 0; k < u; ++k) {
        for (std::size_t j = 0; j < u; ++j) {
            if (j == k) continue;
            const double distance = Distance(heavy[k].p, heavy[j].p);
            if (distance > heavy[k].eccentricity) {
                heavy[k].eccentricity = distance;
                heavy[k].partner = j;
            }
        }
    }
    std::vector<double> ratios(u);
    double ratioSum = 0.0;
    for (std::size_t k = 0; k < u; ++k) {
        const double partnerEccentricity = heavy[heavy[k].partner].eccentricity;
        if (!(heavy[k].eccentricity > 0.0) || !(partnerEccentricity > 0.0)) {
            ClearDescriptor(run, kEccentricitySpreadColumn);
            return;
        }
        double ratio = heavy[k].eccentricity / partnerEccentricity;
        if (ratio > 1.0) ratio = 1.0 / ratio;
        ratios[k] = ratio;
        ratioSum += ratio;
    }
    const double mean = ratioSum / static_cast<double>(u);
    if (!(mean > 0.0)) {
        ClearDescriptor(run, kEccentricitySpreadColumn);
        return;
    }
    double squares = 0.0;
    for (double r : ratios) squares += (r - mean) * (r - mean);
    const double spread = std::sqrt(squares / static_cast<double>(u - 1));
    SetDescriptor(run, kEccentricitySpreadColumn, Round4HalfUp(spread / mean));
}

void ComputeShapeChargeDescriptors(Run& run) {
    // A molecule without atoms has nothing to describe: its cells stay Empty.
    if (ShapeAtomCount(run) < 1) return;
    ComputeCentroidDistanceStatistics(run);
    ComputeChargeClassEntropy(run);
    ComputeEccentricityRatioSpread(run);
    ComputeChargeSimilarityDescriptors(run);
}

}  // namespace talmiro
