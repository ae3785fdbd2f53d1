#include "topology/free_valence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// The running extremes start here; one still at +/-100 after the atoms is
// an element without atoms and is written as 0.
constexpr double kExtremeStart = 100.0;

// One named element: its open mass window (wider than the recognition
// windows, yet holding only its own table mass) and its columns.
struct FreeValenceElement {
    Element element;
    double low, high;
    long largestColumn;
    long smallestColumn;
    long meanColumn;
};

// In the order the windows are tried; at most one holds a mass.
constexpr std::array<FreeValenceElement, 13> kElements = {{
    {Element::C, 11.5, 12.5, kCarbonMaxFreeValenceColumn, kCarbonMinFreeValenceColumn,
     kCarbonMeanFreeValenceColumn},
    {Element::H, 0.5, 1.5, kHydrogenMaxFreeValenceColumn, kHydrogenMinFreeValenceColumn,
     kHydrogenMeanFreeValenceColumn},
    {Element::N, 13.5, 14.5, kNitrogenMaxFreeValenceColumn, kNitrogenMinFreeValenceColumn,
     kNitrogenMeanFreeValenceColumn},
    {Element::O, 15.5, 16.5, kOxygenMaxFreeValenceColumn, kOxygenMinFreeValenceColumn,
     kOxygenMeanFreeValenceColumn},
    {Element::F, 18.5, 19.5, kFluorineMaxFreeValenceColumn, kFluorineMinFreeValenceColumn,
     kFluorineMeanFreeValenceColumn},
    {Element::Cl, 35.0, 36.0, kChlorineMaxFreeValenceColumn, kChlorineMinFreeValenceColumn,
     kChlorineMeanFreeValenceColumn},
    {Element::Br, 79.4, 80.4, kBromineMaxFreeValenceColumn, kBromineMinFreeValenceColumn,
     kBromineMeanFreeValenceColumn},
    {Element::I, 126.4, 127.4, kIodineMaxFreeValenceColumn, kIodineMinFreeValenceColumn,
     kIodineMeanFreeValenceColumn},
    {Element::S, 31.5, 32.5, kSulfurMaxFreeValenceColumn, kSulfurMinFreeValenceColumn,
     kSulfurMeanFreeValenceColumn},
    {Element::P, 30.5, 31.5, kPhosphorusMaxFreeValenceColumn, kPhosphorusMinFreeValenceColumn,
     kPhosphorusMeanFreeValenceColumn},
    {Element::As, 74.4, 75.4, kArsenicMaxFreeValenceColumn, kArsenicMinFreeValenceColumn,
     kArsenicMeanFreeValenceColumn},
    {Element::B, 10.3, 11.3, kBoronMaxFreeValenceColumn, kBoronMinFreeValenceColumn,
     kBoronMeanFreeValenceColumn},
    {Element::Si, 27.6, 28.6, kSiliconMaxFreeValenceColumn, kSiliconMinFreeValenceColumn,
     kSiliconMeanFreeValenceColumn},
}};

// The masses of every element other than H, B, C, N, O, F, Si, P, S, Cl,
// As, Br, I, Se and Te (the default mass 100 of an unknown element among
// them).
bool InOtherElementRanges(double m) {
    return (m > 1.02 && m < 10.8) || (m > 19.01 && m < 28.08) || (m > 35.46 && m < 74.91) ||
           (m > 79.91 && m < 126.89) || m > 127.61;
}

}  // namespace

void ComputeFreeValenceStatistics(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long last = std::min(run.AtomCount, atoms.LastRow());

    double otherValency = 0.0;
    double otherFreeValence = 0.0;
    for (long a = 1; a <= last; ++a) {
        if (!InOtherElementRanges(atoms(a, kAtomMass))) continue;
        const double valency = atoms(a, kAtomValency);
        const double free = atoms(a, kAtomHighestValence) - valency;
        if (valency > otherValency) otherValency = valency;
        if (free > otherFreeValence) otherFreeValence = free;
    }
    SetDescriptor(run, kOtherElementMaxValencyColumn, otherValency);
    SetDescriptor(run, kOtherElementMaxFreeValenceColumn, otherFreeValence);

    std::array<double, kElements.size()> largest, smallest, sum{};
    largest.fill(-kExtremeStart);
    smallest.fill(kExtremeStart);
    for (long a = 1; a <= last; ++a) {
        const double m = atoms(a, kAtomMass);
        for (std::size_t e = 0; e < kElements.size(); ++e) {
            if (!(m > kElements[e].low && m < kElements[e].high)) continue;
            const double free = atoms(a, kAtomHighestValence) - atoms(a, kAtomValency);
            if (free > largest[e]) largest[e] = free;
            if (free < smallest[e]) smallest[e] = free;
            sum[e] += free;
            break;
        }
    }

    const CompositionValues& composition = run.Molecule.Composition;
    for (std::size_t e = 0; e < kElements.size(); ++e) {
        const FreeValenceElement& element = kElements[e];
        const double high = std::fabs(largest[e]) == kExtremeStart ? 0.0 : largest[e];
        const double low = std::fabs(smallest[e]) == kExtremeStart ? 0.0 : smallest[e];
        SetDescriptor(run, element.largestColumn, high);
        SetDescriptor(run, element.smallestColumn, low);
        const long count = composition.ElementCount[static_cast<std::size_t>(element.element)];
        if (count > 0)
            SetDescriptor(run, element.meanColumn, sum[e] / static_cast<double>(count));
        else
            ClearDescriptor(run, element.meanColumn);
    }
}

}  // namespace talmiro
