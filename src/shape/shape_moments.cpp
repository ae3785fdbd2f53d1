#include "shape/shape_moments.h"

#include <array>
#include <cmath>
#include <vector>

#include "common/heavy_atoms.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

struct Point {
    double x = 0.0, y = 0.0, z = 0.0;
};

double Distance(const Point& a, const Point& b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    const double dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The reference point's coordinates: the heavy atom whose distance to from
// is the smallest below 100 (nearest) or the largest above 0 (farthest),
// the lower atom number on a tie; the origin when none qualifies.
Point NearestTo(const std::vector<Point>& heavy, const Point& from) {
    Point found;
    double best = 100.0;
    for (const Point& p : heavy) {
        const double d = Distance(p, from);
        if (d < best) {
            best = d;
            found = p;
        }
    }
    return found;
}

Point FarthestFrom(const std::vector<Point>& heavy, const Point& from) {
    Point found;
    double best = 0.0;
    for (const Point& p : heavy) {
        const double d = Distance(p, from);
        if (d > best) {
            best = d;
            found = p;
        }
    }
    return found;
}

}  // namespace

void ComputeShapeMoments(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    std::vector<Point> heavy;
    std::vector<double> charges;
    for (long a = 1; a <= run.AtomCount; ++a) {
        if (!IsHeavyAtomMass(atoms(a, kAtomMass))) continue;
        heavy.push_back({atoms(a, kAtomX), atoms(a, kAtomY), atoms(a, kAtomZ)});
        charges.push_back(atoms(a, kAtomCharge));
    }
    // Without heavy atoms there is no centroid: the row keeps its zeros.
    if (heavy.empty()) return;
    const double n = static_cast<double>(heavy.size());

    Point centroid;
    for (const Point& p : heavy) {
        centroid.x += p.x;
        centroid.y += p.y;
        centroid.z += p.z;
    }
    centroid = {centroid.x / n, centroid.y / n, centroid.z / n};
    std::array<Point, 4> references;
    references[0] = centroid;
    references[1] = NearestTo(heavy, centroid);
    references[2] = FarthestFrom(heavy, centroid);
    references[3] = FarthestFrom(heavy, references[2]);

    long column = 0;
    for (std::size_t r = 0; r < references.size(); ++r) {
        std::vector<double> d(heavy.size());
        double sum = 0.0;
        for (std::size_t a = 0; a < heavy.size(); ++a) {
            d[a] = Distance(heavy[a], references[r]);
            sum += d[a];
        }
        const double mean = sum / n;
        double squares = 0.0;
        for (double v : d) squares += (v - mean) * (v - mean);
        const double deviation = n > 1.0 ? std::sqrt(squares / (n - 1.0)) : 0.0;
        double skewness = 0.0;
        if (n > 2.0) {
            double cubes = 0.0;
            for (std::size_t a = 0; a < heavy.size(); ++a) {
                // Only the farthest atom's distances are weighted by the
                // atoms' net charges, and only here.
                const double weighted = r == 2 ? (1.0 + charges[a]) * d[a] : d[a];
                const double u = (weighted - mean) / (deviation + 0.0001);
                cubes += u * u * u;
            }
            skewness = n * cubes / ((n - 1.0) * (n - 2.0));
        }
        for (double value : {mean, deviation * deviation, skewness}) {
            const float stored = static_cast<float>(Round4HalfUp(value));
            // A value beyond single precision (absurd coordinates) keeps the
            // row's 0 rather than an infinity.
            run.ShapeMomentTable(run.MoleculeIndex, ++column) =
                std::isfinite(stored) ? stored : 0.0f;
        }
    }
}

}  // namespace talmiro
