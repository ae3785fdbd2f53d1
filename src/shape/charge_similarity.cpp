/*
 * Computes charge descriptors over a molecule's exposed atoms and measures how closely their
 * charge histogram resembles the water and the octanol reference charge sets in ChargeSetTable.
 * The main routine first gathers the exposed charges with their sums, means and maxima. It then
 * builds one shared charge range from both reference lists and the molecule's charges. Every
 * histogram is binned over that same range: each list alone, and each reference pooled with the
 * molecule. Likeness combines the entropies and filled-bin counts of these histograms into a water
 * and an octanol score, written as descriptor columns next to their ratio and a COSMO-volume term.
 */
#include "shape/charge_similarity.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/number_rules.h"
#include "common/run_state.h"
#include "shape/exposed_atoms.h"

namespace talmiro {

namespace {

// The histograms take the whole reference charge sets.
constexpr long kWaterCharges = static_cast<long>(kWaterReferenceCharges.size());
constexpr long kOctanolCharges = static_cast<long>(kOctanolReferenceCharges.size());

// Below this absolute charge an exposed atom is weakly charged.
constexpr double kWeakCharge = 0.18;
// Keeps the likeness ratio finite when the water likeness is 0.
constexpr double kLikenessOffset = 0.001;

// Reads the first count rows of the column, zeros included, unlike WidenByReference, which stops
// at the first 0.
std::vector<double> ReferenceCharges(const Run& run, long column, long count) {
    std::vector<double> charges;
    for (long r = 1; r <= count; ++r) charges.push_back(run.ChargeSetTable(r, column).Number());
    return charges;
}

// Widens the range by a reference list, up to its first 0.
void WidenByReference(ChargeRange& range, const Run& run, long column) {
    for (long r = 1; r <= kChargeSetLastRow; ++r) {
        const double q = run.ChargeSetTable(r, column).Number();
        if (q == 0.0) break;
        if (q < range.lo) range.lo = q;
        if (q > range.hi) range.hi = q;
    }
}

// H is a histogram's entropy and B its number of non-empty bins.
struct Entropies {
    double H = 0.0;
    int B = 0;
};

Entropies Describe(const ChargeHistogram& histogram, double total) {
    return {histogram.Entropy(total), histogram.FilledBins()};
}

// Folds a ratio above 1 onto its reciprocal, so 2 and 0.5 both give 0.5.
double AtMostOne(double ratio) {
    return ratio > 1.0 ? 1.0 / ratio : ratio;
}

// How much the molecule's histogram resembles the reference's, from the
// entropies and filled bins of each alone and of both together.
double Likeness(const Entropies& molecule, const Entropies& reference, const Entropies& both) {
    const double f1 = AtMostOne((1.0 + molecule.H) / (1.0 + both.H));
    const double f2 = AtMostOne((1.0 + reference.H) / (1.0 + both.H));
    // The pooled histogram holds the molecule's and the reference's charges over the same range,
    // so each g is at most 1 and shrinks as the pooled charges spread into bins the one list
    // leaves empty.
    const double g1 = static_cast<double>(molecule.B) / static_cast<double>(both.B);
    const double g2 = static_cast<double>(reference.B) / static_cast<double>(both.B);
    return f1 * f2 * g1 * g2;
}

}  // namespace

// Bins are closed intervals of width w, scanned from bin 1, so a charge on a boundary goes to the
// lower bin; if Width() gave 0.1 with lo -1, a charge of -0.85 has offset 0.15 and lands in bin 2.
// An in-range charge that rounding keeps out of every interval falls to the last bin, and one
// outside the range gives 0.
int ChargeBinOf(double charge, const ChargeRange& range) {
    const double w = range.Width();
    const double offset = charge - range.lo;
    for (int b = 1; b <= kChargeBins; ++b)
        if (offset - w * (b - 1) >= 0.0 && offset - w * b <= 0.0) return b;
    if (charge >= range.lo && charge <= range.hi) return kChargeBins;
    return 0;
}

void ChargeHistogram::Add(std::span<const double> charges, const ChargeRange& range) {
    for (double q : charges) {
        const int b = ChargeBinOf(q, range);
        // Bin 0 marks an out-of-range charge and is never filled, so such a charge adds to no bin.
        if (b > 0) ++Bins[static_cast<std::size_t>(b)];
    }
}

// The total is the caller's item count rather than the sum of the bins, so items that fell in no
// bin still dilute every p.
double ChargeHistogram::Entropy(double total) const {
    double h = 0.0;
    for (int b = 1; b <= kChargeBins; ++b) {
        const long count = Bins[static_cast<std::size_t>(b)];
        if (count <= 0) continue;
        const double p = static_cast<double>(count) / total;
        h -= p * std::log(p);
    }
    return h;
}

int ChargeHistogram::FilledBins() const {
    return static_cast<int>(
        std::count_if(Bins.begin() + 1, Bins.end(), [](long c) { return c > 0; }));
}

void ComputeChargeSimilarityDescriptors(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long n = ShapeAtomCount(run);
    const ExposedAtoms exposed = FindExposedAtoms(run);

    // Every exposed charge is held, by count: a charge of exactly 0 is a
    // charge like any other, not the end of the list.
    std::vector<double> charges;
    // A charge of exactly 0 counts as positive, adding to the count without changing the sum or
    // maximum.
    charges.reserve(static_cast<std::size_t>(n));
    long weak = 0, positives = 0, negatives = 0;
    double absoluteSum = 0.0, positiveSum = 0.0, negativeSum = 0.0;
    double positiveMax = 0.0, negativeMax = 0.0;
    for (long a = 1; a <= n; ++a) {
        if (!exposed.IsExposed[static_cast<std::size_t>(a)]) continue;
        const double q = atoms(a, kAtomCharge);
        charges.push_back(q);
        absoluteSum += std::abs(q);
        if (std::abs(q) < kWeakCharge) ++weak;
        if (q >= 0.0) {
            ++positives;
            positiveSum += q;
            if (q > positiveMax) positiveMax = q;
        } else {
            ++negatives;
            negativeSum += q;
            if (std::abs(q) > negativeMax) negativeMax = std::abs(q);
        }
    }
    // Without exposed atoms every atom stands in, with a charge of 0.
    if (charges.empty()) charges.assign(static_cast<std::size_t>(n), 0.0);
    const double l = static_cast<double>(charges.size());

    SetDescriptor(run, kExposedAtomCountColumn, l);
    // For example, four exposed atoms give 1 + 2/4 = 1.5.
    SetDescriptor(run, kExposedCountTermColumn, Round4HalfUp(1.0 + 2.0 / l));
    SetDescriptor(run, kExposedAbsoluteChargeSumColumn, absoluteSum);
    SetDescriptor(run, kExposedAbsoluteChargeMeanColumn, absoluteSum / l);
    SetDescriptor(run, kExposedWeakChargeShareColumn, static_cast<double>(weak) / l);
    const double volume = static_cast<double>(run.CosmoVolume);
    if (volume > 0.0) {
        // For a COSMO volume of 1000 the scale is 10 + 2.93 = 12.93, and the mean is multiplied by
        // 412 / 12.93².
        const double scale = std::pow(volume, 1.0 / 3.0) + 2.93;
        SetDescriptor(run, kScaledExposedAbsoluteChargeMeanColumn,
                      412.0 * (absoluteSum / l) / (scale * scale));
    } else {
        ClearDescriptor(run, kScaledExposedAbsoluteChargeMeanColumn);
    }
    SetDescriptor(run, kExposedPositiveChargeSumColumn, positiveSum);
    if (positives > 0)
        SetDescriptor(run, kExposedPositiveChargeMeanColumn,
                      positiveSum / static_cast<double>(positives));
    else
        ClearDescriptor(run, kExposedPositiveChargeMeanColumn);
    SetDescriptor(run, kExposedPositiveChargeMaxColumn, positiveMax);
    SetDescriptor(run, kExposedNegativeChargeSumColumn, negativeSum);
    if (negatives > 0)
        SetDescriptor(run, kExposedNegativeChargeMeanColumn,
                      negativeSum / static_cast<double>(negatives));
    else
        ClearDescriptor(run, kExposedNegativeChargeMeanColumn);
    SetDescriptor(run, kExposedNegativeChargeMaxColumn, negativeMax);
    SetDescriptor(run, kExposedChargeSpanColumn, positiveSum - negativeSum);

    // The range has to be final before any histogram is built, because every bin edge derives from
    // it; widening by the molecule's charges keeps each of them inside the range.
    ChargeRange range;
    WidenByReference(range, run, kWaterChargeSetColumn);
    WidenByReference(range, run, kOctanolChargeSetColumn);
    for (double q : charges) {
        if (q < range.lo) range.lo = q;
        if (q > range.hi) range.hi = q;
    }

    const std::vector<double> water = ReferenceCharges(run, kWaterChargeSetColumn, kWaterCharges);
    const std::vector<double> octanol =
        ReferenceCharges(run, kOctanolChargeSetColumn, kOctanolCharges);
    auto histogram = [&](std::span<const double> reference, double total) {
        ChargeHistogram h;
        h.Add(reference, range);
        h.Add(charges, range);
        return Describe(h, total);
    };
    auto alone = [&](std::span<const double> list) {
        ChargeHistogram h;
        h.Add(list, range);
        return Describe(h, static_cast<double>(list.size()));
    };
    const Entropies waterAlone = alone(water);
    const Entropies octanolAlone = alone(octanol);
    const Entropies moleculeAlone = alone(charges);
    // The pooled total adds l, the molecule's charge count, to the reference list's size, matching
    // the two lists Add puts into the histogram.
    const Entropies waterAndMolecule = histogram(water, l + static_cast<double>(water.size()));
    const Entropies octanolAndMolecule =
        histogram(octanol, l + static_cast<double>(octanol.size()));

    const double octanolLikeness = Likeness(moleculeAlone, octanolAlone, octanolAndMolecule);
    const double waterLikeness = Likeness(moleculeAlone, waterAlone, waterAndMolecule);
    SetDescriptor(run, kOctanolLikenessColumn, octanolLikeness);
    SetDescriptor(run, kWaterLikenessColumn, waterLikeness);
    // With a water likeness of 0 and an octanol likeness of 0.5, the ratio is 0.5 / 0.001 = 500.
    SetDescriptor(run, kLikenessRatioColumn, octanolLikeness / (waterLikeness + kLikenessOffset));
    // The log needs a positive volume; the column is cleared otherwise, just like the scaled mean
    // above.
    if (volume > 0.0)
        SetDescriptor(run, kCosmoVolumeWaterTermColumn, std::log(volume) / (0.5 + waterLikeness));
    else
        ClearDescriptor(run, kCosmoVolumeWaterTermColumn);
}

}  // namespace talmiro
