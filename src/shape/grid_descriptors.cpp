#include "shape/grid_descriptors.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_parameters.h"
#include "common/element_recognition.h"
#include "common/input_items.h"
#include "common/math_constants.h"
#include "common/mopac_records.h"
#include "common/number_rules.h"
#include "common/output_identity.h"
#include "common/record_fields.h"
#include "common/run_state.h"

namespace talmiro {

// What the 3-D stage keeps of each molecule's output between its calls: the
// search runs the calibration molecules once per trial distance, and the
// charges, coordinates and masses do not change between trials; only the
// grid points move.  A few kilobytes per molecule, so a run of thousands of
// molecules keeps them all.
struct GridMoleculeCache {
    struct Molecule {
        bool filled = false;
        // The output as it was read: a file whose size or time changed
        // since is read again, and must still hold what the first pass read.
        std::string moleculeName;
        std::filesystem::file_time_type writeTime{};
        std::uintmax_t fileSize = 0;

        // The run state the reading leaves, restored on every call.
        std::string fileName;
        long recNet = 0, recHybrid = 0, recMopacDone = 0, atomCount = 0, recordCounter = 0;
        std::string atomSymbol;
        // AtomTable columns kAtomX..kAtomHighestValence of atoms 1..AtomCount.
        std::vector<std::array<double, kAtomHighestValence>> atoms;

        // AtomCount less the atoms lighter than 2: the mean angle's n.
        long pairAtomCount = 0;
        // The atoms heavier than 2 (every atom but hydrogen), in atom order.
        std::vector<double> x, y, z, charge;
    };

    std::vector<Molecule> rows;
    // The molecule of the current call: d * d for the distance d of heavy
    // atoms a < b, at a * heavy + b.
    std::vector<double> pairSquare;
    // One grid point's distances to the heavy atoms, and one atom row's
    // cosines and tangent arguments.
    std::vector<double> distance, distanceSquare, cosine, tangentArgument;
};

namespace {

namespace fs = std::filesystem;

enum class ReadFailure {
    None,
    CannotOpen,
    NoEndMarker,
    NoAtoms,
    AtomCountChanged,
    UnusableCoordinates,
    ContentChanged
};

// Reads the net charges and coordinates of CurrentMoleculeName's output into
// a cleared AtomTable.  The pre-check and the first pass accepted this
// output, so a failure means it changed since; every way it can fail is
// caught before a value of it that is not a charge or a coordinate could be
// written into AtomTable.  A coordinate record that holds a coordinate no
// molecule can have ends the reading there, with RecordCounter at it.  An
// output that reads well but not as the first pass read it (other charges,
// another molecule of the same atom count) fails last: its values are
// never used.
ReadFailure ReadOutputAgain(Run& run) {
    ScanChargeTablePositions(run);
    run.Molecule.AtomTable.Fill(1, kMaxAtoms, 1, kAtomValency, 0.0);

    ItemReader reader;
    if (!reader.Open(run.PathOf(run.CurrentFileName), run.Files())) return ReadFailure::CannotOpen;
    if (run.RecMopacDone == 0) return ReadFailure::NoEndMarker;
    if (run.AtomCount == 0) return ReadFailure::NoAtoms;
    const double firstPassCount = run.DescriptorTable(run.MoleculeIndex, kAtomCountColumn).Number();
    if (static_cast<double>(run.AtomCount) != firstPassCount) return ReadFailure::AtomCountChanged;

    const long lastCharge = run.RecNet + kNetChargeRecordOffset + run.AtomCount;
    const long firstCoordinate = run.RecHybrid + kCoordinateRecordOffset + 1;
    const long lastCoordinate = run.RecHybrid + kCoordinateRecordOffset + run.AtomCount;
    for (long c = 1;; ++c) {
        if (reader.AtEnd()) return ReadFailure::NoEndMarker;
        const std::string_view record = reader.Next();
        run.RecordCounter = c;
        if (c > run.RecNet + kNetChargeRecordOffset && c <= lastCharge) ReadNetCharge(run, record);
        if (c >= firstCoordinate && c <= lastCoordinate) {
            if (!CoordinatesUsable(record)) return ReadFailure::UnusableCoordinates;
            ReadCoordinates(run, record);
            AssignElementParameters(run);
        }
        if (c == run.RecMopacDone) break;
    }
    run.RecordCounter = run.RecMopacDone + 1;
    if (!SameAsFirstReadOutput(run, reader.Text())) return ReadFailure::ContentChanged;
    return ReadFailure::None;
}

// Keeps what the reading left in the run.
void Keep(const Run& run, GridMoleculeCache::Molecule& m) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    m.fileName = run.CurrentFileName;
    m.recNet = run.RecNet;
    m.recHybrid = run.RecHybrid;
    m.recMopacDone = run.RecMopacDone;
    m.atomCount = run.AtomCount;
    m.recordCounter = run.RecordCounter;
    m.atomSymbol = run.AtomSymbol;
    m.atoms.assign(static_cast<std::size_t>(run.AtomCount), {});
    m.x.clear();
    m.y.clear();
    m.z.clear();
    m.charge.clear();
    long light = 0;
    for (long k = 1; k <= run.AtomCount; ++k) {
        for (long column = kAtomX; column <= kAtomHighestValence; ++column)
            m.atoms[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(column - 1)] =
                atoms(k, column);
        const double mass = atoms(k, kAtomMass);
        if (IsHydrogenMass(mass)) {
            ++light;
        } else {
            m.x.push_back(atoms(k, kAtomX));
            m.y.push_back(atoms(k, kAtomY));
            m.z.push_back(atoms(k, kAtomZ));
            m.charge.push_back(atoms(k, kAtomCharge));
        }
    }
    m.pairAtomCount = run.AtomCount - light;
}

// The squared distances of the heavy-atom pairs, once per molecule and call
// rather than at each of the 125 points.
void PairSquares(const GridMoleculeCache::Molecule& m, std::vector<double>& pairSquare) {
    const std::size_t heavy = m.x.size();
    if (pairSquare.size() < heavy * heavy) pairSquare.resize(heavy * heavy);
    for (std::size_t a = 0; a < heavy; ++a)
        for (std::size_t b = a + 1; b < heavy; ++b) {
            const double dx = m.x[a] - m.x[b];
            const double dy = m.y[a] - m.y[b];
            const double dz = m.z[a] - m.z[b];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            pairSquare[a * heavy + b] = d * d;
        }
}

// Puts the kept reading back into the run, as reading the output again
// would leave it.
void Restore(Run& run, const GridMoleculeCache::Molecule& m) {
    run.CurrentFileName = m.fileName;
    run.RecNet = m.recNet;
    run.RecHybrid = m.recHybrid;
    run.RecMopacDone = m.recMopacDone;
    run.AtomCount = m.atomCount;
    run.RecordCounter = m.recordCounter;
    run.AtomSymbol = m.atomSymbol;
    Table2<double>& atoms = run.Molecule.AtomTable;
    atoms.Fill(1, kMaxAtoms, 1, kAtomValency, 0.0);
    for (long k = 1; k <= m.atomCount; ++k)
        for (long column = kAtomX; column <= kAtomHighestValence; ++column)
            atoms(k, column) =
                m.atoms[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(column - 1)];
}

bool SameFile(const GridMoleculeCache::Molecule& m, const std::string& name,
              const fs::file_time_type& writeTime, std::uintmax_t size) {
    return m.filled && m.moleculeName == name && m.writeTime == writeTime && m.fileSize == size;
}

std::string FailureLine(const Run& run, ReadFailure failure, double firstPassCount) {
    switch (failure) {
        case ReadFailure::CannotOpen:
            return "     The file " + run.CurrentFileName + " cannot be opened.";
        case ReadFailure::NoEndMarker:
            return "     The file " + run.CurrentFileName + " ends before its " +
                   std::string(kMopacDoneMarker) + " line.";
        case ReadFailure::NoAtoms:
            return "     The file " + run.CurrentFileName +
                   " has no net atomic charges and coordinates to read.";
        case ReadFailure::AtomCountChanged:
            return "     The file " + run.CurrentFileName + " now holds " +
                   std::to_string(run.AtomCount) + " atoms where the run read " +
                   LocaleNumberText(firstPassCount) + " before.";
        case ReadFailure::UnusableCoordinates:
            return "     The file " + run.CurrentFileName + " now holds coordinates of atom " +
                   std::to_string(CoordinateRecordAtom(run)) + " that cannot be used.";
        case ReadFailure::ContentChanged:
            return OutputChangedLine(run);
        case ReadFailure::None:
            break;
    }
    return {};
}

// The output changed after the first pass read it: the grid columns of this
// molecule cannot be computed, and a run with some of them missing would
// correlate and model a wrong table, so the run stops.
void StopForOutput(Run& run, ReadFailure failure) {
    const double firstPassCount = run.DescriptorTable(run.MoleculeIndex, kAtomCountColumn).Number();
    AppendOutputChangedBlock(run, "the 3D descriptors", FailureLine(run, failure, firstPassCount));
    run.StopFlag = 1;
    for (long column = kFirstGridColumn; column <= kLastGridColumn; ++column)
        ClearDescriptor(run, column);
    run.AtomCount = 0;
}

// The output's molecule for this call: kept from an earlier call while the
// file is unchanged, else read now.  nullptr when it cannot be read.
const GridMoleculeCache::Molecule* MoleculeOfCall(Run& run, GridMoleculeCache& cache) {
    const std::size_t row = static_cast<std::size_t>(run.MoleculeIndex);
    if (cache.rows.size() <= row) cache.rows.resize(row + 1);
    GridMoleculeCache::Molecule& m = cache.rows[row];

    std::error_code sizeError, timeError;
    const fs::path path = run.PathOf(MopacOutputFileName(run.CurrentMoleculeName));
    const std::uintmax_t size = fs::file_size(path, sizeError);
    const fs::file_time_type writeTime = fs::last_write_time(path, timeError);
    const bool known = !sizeError && !timeError;

    if (known && SameFile(m, run.CurrentMoleculeName, writeTime, size)) {
        Restore(run, m);
        const double firstPassCount =
            run.DescriptorTable(run.MoleculeIndex, kAtomCountColumn).Number();
        if (static_cast<double>(run.AtomCount) == firstPassCount) return &m;
        StopForOutput(run, ReadFailure::AtomCountChanged);
        return nullptr;
    }

    m.filled = false;
    const ReadFailure failure = ReadOutputAgain(run);
    if (failure != ReadFailure::None) {
        StopForOutput(run, failure);
        return nullptr;
    }
    Keep(run, m);
    m.moleculeName = run.CurrentMoleculeName;
    m.writeTime = writeTime;
    m.fileSize = size;
    m.filled = known;
    return &m;
}

// The centres of the five cells along one axis: the mean of each cell's two
// edges.
std::array<double, kGridPointsPerAxis + 1> CellCentres(double lower, double cell) {
    std::array<double, kGridPointsPerAxis + 1> centre{};
    for (int i = 1; i <= kGridPointsPerAxis; ++i) {
        const double low = lower + static_cast<double>(i - 1) * cell;
        const double high = lower + static_cast<double>(i) * cell;
        centre[static_cast<std::size_t>(i)] = (low + high) / 2.0;
    }
    return centre;
}

// The cosines of one atom row are the costliest part of the grid after the
// arc tangents: four divisions and a square root per pair, independent of
// each other, so they are computed in vector registers where the processor
// has wide ones.  Division and square root are correctly rounded in every
// width and nothing is contracted, so the values are the same bit for bit.
// ThreadSanitizer's runtime is not set up yet when the loader calls the
// clones' resolver, so a build under it keeps the one default version.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && !defined(__SANITIZE_THREAD__)
#define TALMIRO_WIDE_VECTORS __attribute__((target_clones("avx2", "default")))
#else
#define TALMIRO_WIDE_VECTORS
#endif

// For atoms b = first..count-1 seen from the point: the cosine of the angle
// between atom a (at distance ra) and atom b, by the law of cosines, and the
// argument sqrt(1 / c^2 - 1) of its arc tangent.  A cosine that rounding
// took beyond +-1 gets no usable argument here; the caller clamps it.
// Atoms within 1 angstrom of the point get values that are never used.
TALMIRO_WIDE_VECTORS
void PairCosines(double raSquare, double ra, const double* rSquare, const double* r,
                 const double* pairSquare, double* cosine, double* tangent, std::size_t first,
                 std::size_t count) {
    for (std::size_t b = first; b < count; ++b) {
        const double c = (raSquare + rSquare[b] - pairSquare[b]) / 2.0 / ra / r[b];
        cosine[b] = c;
        tangent[b] = std::sqrt((1.0 / c) / c - 1.0);
    }
}

// The arc tangent argument of a cosine clamped to +-1: sqrt((1 / 1) / 1 - 1).
constexpr double kClampedTangent = 0.0;

struct PointValues {
    double meanAngle = 0.0, maxAngle = 0.0;
    double negativeField = 0.0, positiveField = 0.0, chargeField = 0.0;
};

// The five values at one grid point.  Sums run in atom order, pairs (a, b)
// with a < b in the order a, then b: the order of the terms decides the
// sums' last digits.
PointValues ValuesAtPoint(const GridMoleculeCache::Molecule& m, GridMoleculeCache& scratch,
                          double x, double y, double z) {
    PointValues v;
    const std::size_t heavy = m.x.size();
    double* r = scratch.distance.data();
    double* rSquare = scratch.distanceSquare.data();
    for (std::size_t a = 0; a < heavy; ++a) {
        const double dx = m.x[a] - x;
        const double dy = m.y[a] - y;
        const double dz = m.z[a] - z;
        const double square = dx * dx + dy * dy + dz * dz;
        const double q = m.charge[a];
        // An atom within 1 angstrom of the point would dominate the field.
        if (square > 1.0) {
            const double t = q / square;
            if (q < 0.0) v.negativeField += t;
            if (q > 0.0) v.positiveField += t;
            v.chargeField += t;
        }
        r[a] = std::sqrt(square);
        rSquare[a] = r[a] * r[a];
    }

    // The angle that atoms a and b subtend at the point, from the cosine by
    // the law of cosines; a pair with an atom within 1 angstrom adds 0.
    double* cosine = scratch.cosine.data();
    double* tangent = scratch.tangentArgument.data();
    double sum = 0.0, largest = 0.0;
    for (std::size_t a = 0; a + 1 < heavy; ++a) {
        const double ra = r[a];
        if (!(ra > 1.0)) continue;
        PairCosines(rSquare[a], ra, rSquare, r, scratch.pairSquare.data() + a * heavy, cosine,
                    tangent, a + 1, heavy);
        for (std::size_t b = a + 1; b < heavy; ++b) {
            if (!(r[b] > 1.0)) continue;
            const double c = cosine[b];
            // A rounding excess of the cosine beyond +-1 is clamped, never an
            // error.
            double theta;
            if (c > 0.0)
                theta = std::atan(c > 1.0 ? kClampedTangent : tangent[b]);
            else if (c == 0.0)
                theta = kPi / 2.0;
            else
                theta = kPi - std::atan(c < -1.0 ? kClampedTangent : tangent[b]);
            sum += theta;
            if (theta - largest > 0.0) largest = theta;
        }
    }
    // The mean over all n (n - 1) / 2 heavy-atom pairs; a molecule with fewer
    // than two heavy atoms has no pair and gets 0.
    const long n = m.pairAtomCount;
    if (n >= 2) v.meanAngle = ((2.0 * sum) / static_cast<double>(n)) / static_cast<double>(n - 1);
    v.maxAngle = largest;
    return v;
}

}  // namespace

void ComputeGridDescriptors(Run& run) {
    if (!run.GridMolecules) run.GridMolecules = std::make_shared<GridMoleculeCache>();
    GridMoleculeCache& cache = *run.GridMolecules;
    const GridMoleculeCache::Molecule* m = MoleculeOfCall(run, cache);
    if (m == nullptr) return;

    const std::size_t heavy = m->x.size();
    for (std::vector<double>* scratch :
         {&cache.distance, &cache.distanceSquare, &cache.cosine, &cache.tangentArgument})
        if (scratch->size() < heavy) scratch->resize(heavy);
    PairSquares(*m, cache.pairSquare);

    const auto xs = CellCentres(run.GridXMin, run.GridCellSizeX);
    const auto ys = CellCentres(run.GridYMin, run.GridCellSizeY);
    const auto zs = CellCentres(static_cast<double>(run.GridZMin), run.GridCellSizeZ);
    long g = 1;
    for (std::size_t ix = 1; ix <= kGridPointsPerAxis; ++ix) {
        run.DoEvents();
        for (std::size_t iy = 1; iy <= kGridPointsPerAxis; ++iy) {
            run.DoEvents();
            for (std::size_t iz = 1; iz <= kGridPointsPerAxis; ++iz) {
                run.DoEvents();
                const PointValues v = ValuesAtPoint(*m, cache, xs[ix], ys[iy], zs[iz]);
                SetDescriptor(run, kMeanAngleOffset + g, v.meanAngle);
                SetDescriptor(run, kMaxAngleOffset + g, v.maxAngle);
                SetDescriptor(run, kNegativeFieldOffset + g, v.negativeField);
                SetDescriptor(run, kPositiveFieldOffset + g, v.positiveField);
                SetDescriptor(run, kChargeFieldOffset + g, v.chargeField);
                ++g;
            }
        }
    }
}

}  // namespace talmiro
