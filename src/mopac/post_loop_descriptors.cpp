#include "mopac/post_loop_descriptors.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

#include "common/bond_index_classes.h"
#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/heavy_atoms.h"
#include "common/number_rules.h"
#include "common/record_fields.h"
#include "common/run_state.h"
#include "mopac/output_sections.h"

namespace talmiro {

namespace {

// The water probe's four sums, and their size-scaled forms: 100 x W1 and
// 100 x W2 over the four sizes, W1 times each size / 100.
constexpr long kWaterSumColumns[] = {kDonorHBondSumColumn, kDonorWaterHBondSumColumn,
                                     kAllHydrogenHBondSumColumn, kAllHydrogenWaterHBondSumColumn};
constexpr long kDonorPerSizeColumns[] = {kDonorHBondPerAtomColumn, kDonorHBondPerMassColumn,
                                         kDonorHBondPerVolumeColumn, kDonorHBondPerSurfaceColumn};
constexpr long kDonorTimesSizeColumns[] = {kDonorHBondTimesAtomsColumn, kDonorHBondTimesMassColumn,
                                           kDonorHBondTimesVolumeColumn,
                                           kDonorHBondTimesSurfaceColumn};
constexpr long kDonorWaterPerSizeColumns[] = {
    kDonorWaterHBondPerAtomColumn, kDonorWaterHBondPerMassColumn, kDonorWaterHBondPerVolumeColumn,
    kDonorWaterHBondPerSurfaceColumn};


// Open windows of the mass product (single precision) of a C-H and a C-C
// pair.  A pair is told by its product, as the bond counts tell theirs, not
// its atoms by element: the C-C window also holds Be-O (144.16), which an
// element test would drop.
constexpr float kCarbonHydrogenLow = 12.0f, kCarbonHydrogenHigh = 12.2f;
constexpr float kCarbonCarbonLow = 144.0f, kCarbonCarbonHigh = 144.5f;

// Nitrogen, oxygen, phosphorus or sulfur: an atom of mass 13.96 .. 14.06,
// 15.95 .. 16.05, 30.91 .. 31.03 or 32.01 .. 32.12.  Of the masses the
// element table writes, ElementByMass gives these four elements to exactly
// these (the element window test checks every table mass).
bool IsHeteroBondMass(double mass) {
    const Element element = ElementByMass(mass);
    return element == Element::N || element == Element::O || element == Element::P ||
           element == Element::S;
}

// The water molecule that the probe adds, by method: the charge of each
// hydrogen, of the oxygen, and the constant taken off the sums that hold it.
struct WaterProbe {
    double bondIndexLimit1;
    double hydrogenCharge;
    double oxygenCharge;
    double constant;
};
constexpr WaterProbe kWaterProbes[] = {
    {1.017, 0.1914, -0.3827, 1.1481},  // AM1
    {1.024, 0.1793, -0.3586, 1.0758},  // PM3
    {1.0506, 0.3095, -0.619, 1.8571},  // PM6
};

constexpr long kListGrowth = 50;

// The row of the list, which grows by need (every cell kept, the new ones 0)
// as it does while the bond orders are read, so that no value is dropped.
double& ListCell(Table2<double>& list, long row, long column) {
    if (row > list.LastRow()) list.AddRows(std::max(row - list.LastRow(), kListGrowth));
    return list(row, column);
}

// The number of filled rows of a column: rows from 1 up to its first 0.
long FilledRows(Table2<double>& list, long column) {
    long row = 1;
    while (ListCell(list, row, column) != 0.0) ++row;
    return row - 1;
}

const WaterProbe* WaterProbeOf(double bondIndexLimit1) {
    for (const WaterProbe& probe : kWaterProbes)
        if (probe.bondIndexLimit1 == bondIndexLimit1) return &probe;
    return nullptr;
}

void ClearWaterColumns(Run& run) {
    for (const long* columns : {kWaterSumColumns, kDonorPerSizeColumns, kDonorTimesSizeColumns,
                                kDonorWaterPerSizeColumns})
        for (std::size_t k = 0; k < 4; ++k) ClearDescriptor(run, columns[k]);
}

// The atoms the statistics may read: the reader keeps at most the rows of
// AtomTable, and the bond-index matrix is larger.
long ModelAtomCount(const Run& run) {
    return std::clamp(run.AtomCount, 0L, run.Molecule.AtomTable.LastRow());
}

}  // namespace

// The pKa block of an output, after the leading blanks (characters 5 to 14
// of the rows hold the pKa):
//   Atom      pKa       Atom      pKa
//   15     12.399        9     14.618
//   9     14.618       18     13.725
// GRADIENT NORM stands three records below its last row (two blank records
// between), so record RecGradientNorm - 3 is that row when it lies after the
// block's header.
void ReadPkaValue(Run& run, std::string_view record) {
    if (run.RecPka <= 0) return;
    PostLoopValues& values = run.Molecule.PostLoop;
    const long r = run.RecordCounter;
    if (r == run.RecPka + kFirstPkaRowOffset) values.FirstPka = RecordNumber(record, 5, 14);
    // A GRADIENT NORM record before the block (or right after its header)
    // names no pKa row: the second value keeps its start value.
    if (r == run.RecGradientNorm - kLastPkaRowBeforeGradientNorm && r > run.RecPka)
        values.SecondPka = RecordNumber(record, 5, 14);
}

void ComputePkaDimensionColumns(Run& run) {
    const PostLoopValues& values = run.Molecule.PostLoop;
    const double p1 = values.FirstPka, p2 = values.SecondPka;
    SetDescriptor(run, kSecondPkaColumn, p2);
    SetDescriptor(run, kFirstPkaColumn, p1);
    SetDescriptor(run, kPkaDifferenceColumn, p2 - p1);
    SetDescriptor(run, kPkaProductColumn, p2 * p1);

    const EnergyOrbitalValues& energy = run.Molecule.Energy;
    const double d1 = energy.MolecularDimension1, d2 = energy.MolecularDimension2,
                 d3 = energy.MolecularDimension3;
    const double mean = (d1 + d2 + d3) / 3.0;
    SetDescriptor(run, kMeanDimensionColumn, Round4HalfUp(mean));
    const double spread = std::sqrt(
        ((d1 - mean) * (d1 - mean) + (d2 - mean) * (d2 - mean) + (d3 - mean) * (d3 - mean)) / 2.0);
    // Without dimensions there is no spread in percent of their mean.
    if (mean == 0.0)
        ClearDescriptor(run, kDimensionSpreadColumn);
    else
        SetDescriptor(run, kDimensionSpreadColumn, Round4HalfUp(100.0 * spread / mean));
}

// One pass over the pairs i < j in the order of the five statistics' own
// passes, so every sum adds its terms in the same order.
void ComputeBondIndexStatistics(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& matrix = run.Molecule.BondIndexMatrix;
    const long n = std::min(ModelAtomCount(run), matrix.LastRow());

    double heteroSum = 0.0, carbonSum = 0.0, heavySum = 0.0;
    long heteroCount = 0, carbonCount = 0, heavyCount = 0;
    double carbonHydrogenCharge = 0.0, otherHydrogenCharge = 0.0;
    double maxCarbonBond = 0.0, maxHeavyBond = 0.0;

    for (long i = 1; i < n; ++i) {
        const double mi = atoms(i, kAtomMass);
        for (long j = i + 1; j <= n; ++j) {
            const double b = matrix(i, j);
            // A pair stored at exactly the floor is no bond of these statistics.
            if (!(b > kStoredBondIndex)) continue;
            const double mj = atoms(j, kAtomMass);

            if (IsHeteroBondMass(mi) || IsHeteroBondMass(mj)) {
                heteroSum += b;
                ++heteroCount;
            }

            const float product = static_cast<float>(mi * mj);
            const bool carbonHydrogen =
                product > kCarbonHydrogenLow && product < kCarbonHydrogenHigh;
            const bool otherPair = product < kCarbonHydrogenLow || product > kCarbonHydrogenHigh;
            for (const long atom : {i, j}) {
                if (!IsHydrogenMass(atoms(atom, kAtomMass))) continue;
                const double q = atoms(atom, kAtomCharge);
                if (carbonHydrogen && q > carbonHydrogenCharge) carbonHydrogenCharge = q;
                if (otherPair && q > otherHydrogenCharge) otherHydrogenCharge = q;
            }

            if (product > kCarbonCarbonLow && product < kCarbonCarbonHigh) {
                if (b > maxCarbonBond) maxCarbonBond = b;
                carbonSum += b;
                ++carbonCount;
            }

            // Carbon is the mass 12.01 itself; IsElement tells it, since
            // carbon's window holds no other table mass.
            const bool carbonPair = IsElement(mi, Element::C) && IsElement(mj, Element::C);
            if (!IsHydrogenMass(mi) && !IsHydrogenMass(mj) && !carbonPair) {
                if (b > maxHeavyBond) maxHeavyBond = b;
                heavySum += b;
                ++heavyCount;
            }
        }
    }

    auto mean = [](double sum, long count) {
        return count > 0 ? sum / static_cast<double>(count) : 0.0;
    };
    SetDescriptor(run, kMeanHeteroBondIndexColumn, mean(heteroSum, heteroCount));
    SetDescriptor(run, kMaxCarbonBoundHydrogenChargeColumn, carbonHydrogenCharge);
    SetDescriptor(run, kMaxOtherBoundHydrogenChargeColumn, otherHydrogenCharge);
    SetDescriptor(run, kMaxCcBondIndexColumn, maxCarbonBond);
    SetDescriptor(run, kMeanCcBondIndexColumn, mean(carbonSum, carbonCount));
    SetDescriptor(run, kMaxOtherHeavyBondIndexColumn, maxHeavyBond);
    SetDescriptor(run, kMeanOtherHeavyBondIndexColumn, mean(heavySum, heavyCount));
}

void ComputeWaterProbeDescriptors(Run& run) {
    const WaterProbe* water = WaterProbeOf(run.BondIndexLimit1);
    // Every method the reader accepts has its water; a model built for
    // another leaves the probe's columns Empty.
    if (water == nullptr) {
        ClearWaterColumns(run);
        return;
    }
    const Table2<double>& atoms = run.Molecule.AtomTable;
    Table2<double>& list = run.Molecule.HBondHydrogenList;

    // Acceptors: the negatively charged atoms heavier than carbon, and boron
    // (an atom of mass 10.5 .. 11.5, a range that holds only boron's table
    // mass, so IsElement tells it).
    long a = 1;
    for (long i = 1; i <= ModelAtomCount(run); ++i) {
        const double m = atoms(i, kAtomMass), q = atoms(i, kAtomCharge);
        if (!(q < 0.0)) continue;
        if (m > kHeavierThanCarbonMass || IsElement(m, Element::B))
            ListCell(list, a++, kHBondAcceptorCharge) = q;
    }

    const long nH = FilledRows(list, kHBondHydrogenCharge);
    ListCell(list, nH + 1, kHBondHydrogenCharge) = water->hydrogenCharge;
    ListCell(list, nH + 2, kHBondHydrogenCharge) = water->hydrogenCharge;
    const long nA = FilledRows(list, kHBondAcceptorCharge);
    ListCell(list, nA + 1, kHBondAcceptorCharge) = water->oxygenCharge;

    // The four hydrogen-bond sums: donors (O-H, N-H, S-H hydrogens) or every
    // hydrogen, with the molecule's acceptors or with the water too.
    double w1 = 0.0, w2 = 0.0, w3 = 0.0, w4 = 0.0;
    for (long i = 1; i <= nH + 2; ++i) {
        const double h = list(i, kHBondHydrogenCharge);
        const bool donor = list(i, kHBondDonorFlag) == 1.0;
        for (long j = 1; j <= nA + 1; ++j) {
            const double t = h - list(j, kHBondAcceptorCharge);
            const bool molecule = i <= nH && j <= nA;
            if (donor && molecule) w1 += t;
            if (donor) w2 += t;
            if (molecule) w3 += t;
            w4 += t;
        }
    }
    w2 -= water->constant;
    w4 -= water->constant;

    const double sums[4] = {w1, w2, w3, w4};
    for (std::size_t k = 0; k < 4; ++k) SetDescriptor(run, kWaterSumColumns[k], sums[k]);

    // Scaled by size: atoms, molar mass, volume and surface.  A size of 0
    // leaves the column that divides by it Empty.
    const double sizes[4] = {
        static_cast<double>(run.AtomCount), run.Molecule.Composition.MolarMass,
        run.DescriptorTable(run.MoleculeIndex, kGridVolumeColumn).Number(),
        run.DescriptorTable(run.MoleculeIndex, kExposedSurfaceColumn).Number()};
    for (std::size_t k = 0; k < 4; ++k) {
        const double size = sizes[k];
        if (size == 0.0) {
            ClearDescriptor(run, kDonorPerSizeColumns[k]);
            ClearDescriptor(run, kDonorWaterPerSizeColumns[k]);
        } else {
            SetDescriptor(run, kDonorPerSizeColumns[k], 100.0 * w1 / size);
            SetDescriptor(run, kDonorWaterPerSizeColumns[k], 100.0 * w2 / size);
        }
        SetDescriptor(run, kDonorTimesSizeColumns[k], w1 * size / 100.0);
    }
}

}  // namespace talmiro
