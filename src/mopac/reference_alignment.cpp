#include "mopac/reference_alignment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/heavy_atoms.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

constexpr long kReferencePoints = 20;
constexpr long kMatchRow = 1;
constexpr long kDistanceSumRow = 2;
// A heavy atom this far or farther from a point is never its match.
constexpr double kNoMatchDistance = 1000.0;
// A point whose match distance, averaged over the molecules, is at most this
// (angstroms) is overlapped.
constexpr double kOverlapDistance = 0.1;

double DistanceToPoint(const Run& run, long point, long atom) {
    double d2 = 0.0;
    for (long c = kAtomX; c <= kAtomZ; ++c) {
        const double atomCoordinate = atom > 0 ? run.Molecule.AtomTable(atom, c) : 0.0;
        const double delta = run.ReferenceCoordinates(point, c) - atomCoordinate;
        d2 += delta * delta;
    }
    return std::sqrt(d2);
}

// The nearest heavy atom to the point, the lowest-numbered of equals; 0 when
// none lies closer than kNoMatchDistance.
long NearestHeavyAtom(const Run& run, long point) {
    double best = kNoMatchDistance;
    long candidate = 0;
    for (long a = 1; a <= run.AtomCount; ++a) {
        // Only heavy atoms are matched to a reference point.
        if (!IsHeavyAtomMass(run.Molecule.AtomTable(a, kAtomMass))) continue;
        const double d = DistanceToPoint(run, point, a);
        if (d < best) {
            best = d;
            candidate = a;
        }
    }
    return candidate;
}

// The atom matched to a reference point, 0 for none.
long MatchedAtom(const Run& run, long point) {
    return WholeNumber<long>(run.ReferenceMatch(kMatchRow, point).Number(), 0, kMaxAtoms)
        .value_or(0);
}

}  // namespace

void MatchReferenceAtoms(Run& run) {
    // During the molecule passes the overlap count still holds its start
    // value 20, the number of reference points; never more than the table has.
    const long points = std::clamp<long>(run.OverlappedAtomCount, 0, kReferencePoints);
    const bool pilot = run.MoleculeIndex == 1;

    // The pilot's leading atoms, whatever their element, are the reference
    // points; beyond its last atom the cleared rows give the origin.
    if (pilot)
        for (long f = 1; f <= points; ++f)
            for (long c = kAtomX; c <= kAtomZ; ++c)
                run.ReferenceCoordinates(f, c) = run.Molecule.AtomTable(f, c);

    for (long f = 1; f <= kReferencePoints; ++f) run.ReferenceMatch(kMatchRow, f) = std::int32_t{0};
    if (pilot) {
        for (long f = 1; f <= points; ++f)
            run.ReferenceMatch(kMatchRow, f) = static_cast<std::int32_t>(f);
        return;
    }

    for (long f = 1; f <= points; ++f) {
        const long candidate = NearestHeavyAtom(run, f);
        if (candidate == 0) continue;
        // An atom already held by an earlier point leaves this one unmatched:
        // no second-nearest atom is tried.
        bool taken = false;
        for (long g = 1; g < f; ++g)
            if (MatchedAtom(run, g) == candidate) taken = true;
        if (!taken) run.ReferenceMatch(kMatchRow, f) = static_cast<std::int32_t>(candidate);
    }

    // An unmatched point adds its distance from the origin.
    for (long f = 1; f <= points; ++f) {
        const long match = MatchedAtom(run, f);
        run.ReferenceMatch(kDistanceSumRow, f) =
            run.ReferenceMatch(kDistanceSumRow, f).Number() + DistanceToPoint(run, f, match);
    }
}

int OverlappedReferencePoints(const Run& run) {
    const double molecules = static_cast<double>(run.CalibrationCount + run.PredictionCount);
    // The search ends at the first point beyond the distance and, at the
    // latest, at the last of the twenty points, its end mark; it counts the
    // points before the one it ends at.  So the last point is never counted,
    // and the count is at most 19 even when all twenty overlap; the report
    // prints the count, so the end mark stays.
    const auto meanDistance = [&run, molecules](long point) {
        return run.ReferenceMatch(kDistanceSumRow, point).Number() / molecules;
    };
    long count = 0;
    while (count < kReferencePoints - 1 && !(meanDistance(count + 1) > kOverlapDistance)) ++count;
    return static_cast<int>(count);
}

}  // namespace talmiro
