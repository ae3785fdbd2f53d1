#include "mopac/element_charge_statistics.h"

#include <array>
#include <cmath>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// Columns of the largest and the smallest charge of each named element.
struct ChargeElement {
    Element element;
    long maxColumn;
    long minColumn;
};
constexpr std::array<ChargeElement, 13> kChargeElements = {{
    {Element::H, kHydrogenMaxChargeColumn, kHydrogenMinChargeColumn},
    {Element::C, kCarbonMaxChargeColumn, kCarbonMinChargeColumn},
    {Element::N, kNitrogenMaxChargeColumn, kNitrogenMinChargeColumn},
    {Element::O, kOxygenMaxChargeColumn, kOxygenMinChargeColumn},
    {Element::F, kFluorineMaxChargeColumn, kFluorineMinChargeColumn},
    {Element::Cl, kChlorineMaxChargeColumn, kChlorineMinChargeColumn},
    {Element::Br, kBromineMaxChargeColumn, kBromineMinChargeColumn},
    {Element::I, kIodineMaxChargeColumn, kIodineMinChargeColumn},
    {Element::S, kSulfurMaxChargeColumn, kSulfurMinChargeColumn},
    {Element::P, kPhosphorusMaxChargeColumn, kPhosphorusMinChargeColumn},
    {Element::B, kBoronMaxChargeColumn, kBoronMinChargeColumn},
    {Element::Si, kSiliconMaxChargeColumn, kSiliconMinChargeColumn},
    {Element::As, kArsenicMaxChargeColumn, kArsenicMinChargeColumn},
}};

// The start value of every running extreme; a charge never reaches it.
constexpr double kExtremeStart = 100.0;

// Count, sum and squared deviations of one group of charges.
struct ChargeGroup {
    long count = 0;
    double sum = 0.0;
    double squaredDeviations = 0.0;

    void Add(double q) {
        ++count;
        sum += q;
    }
    // An empty group has mean 0.
    double Mean() const { return count > 0 ? sum / static_cast<double>(count) : 0.0; }
    double Deviation(double singleValue) const {
        return count > 1 ? std::sqrt(squaredDeviations / static_cast<double>(count - 1))
                         : singleValue;
    }
};

// Columns 103 to 106, 129, 130, 392 and 407, and TotalAbsoluteCharge.
void WriteWholeMoleculeColumns(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    ElementChargeValues& values = run.Molecule.ElementCharges;
    const long n = run.AtomCount;

    double otherMax = 0.0;
    ChargeGroup positive, negative, total;
    for (long a = 1; a <= n; ++a) {
        const double q = atoms(a, kAtomCharge);
        if (ElementByMass(atoms(a, kAtomMass)) == Element::Other && q > otherMax) otherMax = q;
        if (q > 0.0) positive.Add(q);
        if (q < 0.0) negative.Add(q);
        total.Add(q);
    }
    SetDescriptor(run, kOtherElementMaxChargeColumn, otherMax);

    const double positiveMean = positive.Mean(), negativeMean = negative.Mean();
    const double totalMean = total.Mean();
    for (long a = 1; a <= n; ++a) {
        const double q = atoms(a, kAtomCharge);
        if (q > 0.0) positive.squaredDeviations += (q - positiveMean) * (q - positiveMean);
        if (q < 0.0) negative.squaredDeviations += (q - negativeMean) * (q - negativeMean);
        total.squaredDeviations += (q - totalMean) * (q - totalMean);
    }
    // Charges without spread give no ratio: the column stays Empty.
    const double totalDeviation = total.Deviation(1.0);
    if (totalDeviation != 0.0)
        SetDescriptor(run, kChargeSpreadColumn,
                      1000.0 * positive.Deviation(0.0) * negative.Deviation(0.0) / totalDeviation);
    else
        ClearDescriptor(run, kChargeSpreadColumn);

    values.TotalAbsoluteCharge = 0.0;
    for (long a = 1; a <= n; ++a) values.TotalAbsoluteCharge += std::abs(atoms(a, kAtomCharge));
    SetDescriptor(run, kAbsoluteChargeSumColumn, values.TotalAbsoluteCharge);
    SetDescriptor(run, kMeanAbsoluteChargeColumn,
                  values.TotalAbsoluteCharge / static_cast<double>(n));

    for (long a = 1; a <= n; ++a) {
        const double q = atoms(a, kAtomCharge);
        if (q > values.LargestCharge) {
            values.LargestCharge = q;
            values.LargestChargeAtom = a;
        }
        if (q < values.SmallestCharge) {
            values.SmallestCharge = q;
            values.SmallestChargeAtom = a;
        }
    }
    SetDescriptor(run, kMaxChargeColumn, values.LargestCharge);
    SetDescriptor(run, kMinChargeColumn, values.SmallestCharge);
    const double range = values.LargestCharge - values.SmallestCharge;
    SetDescriptor(run, kChargeRangeColumn, range);

    // Both extremes on one atom (all charges equal), or on two atoms at one
    // spot, leave no distance to divide by.
    double d2 = 0.0;
    if (values.LargestChargeAtom > 0 && values.SmallestChargeAtom > 0) {
        const long i = values.LargestChargeAtom, j = values.SmallestChargeAtom;
        for (long c = kAtomX; c <= kAtomZ; ++c)
            d2 += (atoms(i, c) - atoms(j, c)) * (atoms(i, c) - atoms(j, c));
    }
    if (d2 > 0.0)
        SetDescriptor(run, kChargeRangePerSquaredDistanceColumn, range / d2);
    else
        ClearDescriptor(run, kChargeRangePerSquaredDistanceColumn);
}

// The extremes and charge sums of the named elements and of the atoms
// heavier than 5, with columns 74 to 102 and 319.
void WriteElementColumns(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    ElementChargeValues& values = run.Molecule.ElementCharges;

    values.ElementChargeSum.fill(0.0);
    bool anyHeavyAtom = false;
    for (long a = 1; a <= run.AtomCount; ++a) {
        const double m = atoms(a, kAtomMass);
        const double q = atoms(a, kAtomCharge);
        // Columns 101 and 102 take every atom but hydrogen.
        if (!IsHydrogenMass(m)) {
            anyHeavyAtom = true;
            if (q > values.AllAtomChargeMax) values.AllAtomChargeMax = q;
            if (q < values.AllAtomChargeMin) values.AllAtomChargeMin = q;
        }
        const Element element = ElementByMass(m);
        // Se, Te and the other elements have no extremes of their own.
        if (element == Element::Other || element == Element::Se || element == Element::Te) continue;
        const std::size_t e = static_cast<std::size_t>(element);
        if (q > values.ElementChargeMax[e]) values.ElementChargeMax[e] = q;
        if (element == Element::I) {
            // The iodine minimum is held in single precision.
            if (q < values.ElementChargeMin[e])
                values.ElementChargeMin[e] = static_cast<double>(SingleOf(q));
        } else if (q < values.ElementChargeMin[e]) {
            values.ElementChargeMin[e] = q;
        }
        values.ElementChargeSum[e] += q;
    }

    // An element without atoms still holds a start value: it counts as 0.
    for (const ChargeElement& entry : kChargeElements) {
        const std::size_t e = static_cast<std::size_t>(entry.element);
        if (std::abs(values.ElementChargeMax[e]) == kExtremeStart) values.ElementChargeMax[e] = 0.0;
        if (std::abs(values.ElementChargeMin[e]) == kExtremeStart) values.ElementChargeMin[e] = 0.0;
        SetDescriptor(run, entry.maxColumn, values.ElementChargeMax[e]);
        if (entry.element == Element::I)
            SetSingleDescriptor(run, entry.minColumn, values.ElementChargeMin[e]);
        else
            SetDescriptor(run, entry.minColumn, values.ElementChargeMin[e]);
    }

    // Without any atom heavier than 5 there is no extreme to show: 0, not
    // the start values.
    SetDescriptor(run, kHeavyAtomMaxChargeColumn, anyHeavyAtom ? values.AllAtomChargeMax : 0.0);
    SetDescriptor(run, kHeavyAtomMinChargeColumn, anyHeavyAtom ? values.AllAtomChargeMin : 0.0);

    const auto minimumOf = [&values](Element element) {
        return values.ElementChargeMin[static_cast<std::size_t>(element)];
    };
    double mostNegative = minimumOf(Element::N);
    for (Element element : {Element::O, Element::S, Element::P})
        if (minimumOf(element) < mostNegative) mostNegative = minimumOf(element);
    SetDescriptor(run, kMostNegativeHeteroChargeColumn, mostNegative);
    SetDescriptor(
        run, kHeteroHydrogenChargeColumn,
        mostNegative + 2.0 * values.ElementChargeMax[static_cast<std::size_t>(Element::H)]);
}

}  // namespace

void ComputeElementChargeStatistics(Run& run) {
    WriteWholeMoleculeColumns(run);
    WriteElementColumns(run);
}

}  // namespace talmiro
