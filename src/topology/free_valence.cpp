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

// One named element and its columns.  Its atoms are those of mass within
// its wide range (0.5 .. 1.5 for H, 11.5 .. 12.5 for C, ...); of the masses
// the element table writes, ElementByMass gives the element to exactly
// these (the element window test checks every table mass), so the
// statistics ask for the element.
struct FreeValenceElement {
    Element element;
    long largestColumn;
    long smallestColumn;
    long meanColumn;
};

constexpr std::array<FreeValenceElement, 13> kElements = {{
    {Element::C, kCarbonMaxFreeValenceColumn, kCarbonMinFreeValenceColumn,
     kCarbonMeanFreeValenceColumn},
    {Element::H, kHydrogenMaxFreeValenceColumn, kHydrogenMinFreeValenceColumn,
     kHydrogenMeanFreeValenceColumn},
    {Element::N, kNitrogenMaxFreeValenceColumn, kNitrogenMinFreeValenceColumn,
     kNitrogenMeanFreeValenceColumn},
    {Element::O, kOxygenMaxFreeValenceColumn, kOxygenMinFreeValenceColumn,
     kOxygenMeanFreeValenceColumn},
    {Element::F, kFluorineMaxFreeValenceColumn, kFluorineMinFreeValenceColumn,
     kFluorineMeanFreeValenceColumn},
    {Element::Cl, kChlorineMaxFreeValenceColumn, kChlorineMinFreeValenceColumn,
     kChlorineMeanFreeValenceColumn},
    {Element::Br, kBromineMaxFreeValenceColumn, kBromineMinFreeValenceColumn,
     kBromineMeanFreeValenceColumn},
    {Element::I, kIodineMaxFreeValenceColumn, kIodineMinFreeValenceColumn,
     kIodineMeanFreeValenceColumn},
    {Element::S, kSulfurMaxFreeValenceColumn, kSulfurMinFreeValenceColumn,
     kSulfurMeanFreeValenceColumn},
    {Element::P, kPhosphorusMaxFreeValenceColumn, kPhosphorusMinFreeValenceColumn,
     kPhosphorusMeanFreeValenceColumn},
    {Element::As, kArsenicMaxFreeValenceColumn, kArsenicMinFreeValenceColumn,
     kArsenicMeanFreeValenceColumn},
    {Element::B, kBoronMaxFreeValenceColumn, kBoronMinFreeValenceColumn,
     kBoronMeanFreeValenceColumn},
    {Element::Si, kSiliconMaxFreeValenceColumn, kSiliconMinFreeValenceColumn,
     kSiliconMeanFreeValenceColumn},
}};

// The entry of a named element; kElements.size() for Se, Te and the others.
std::size_t EntryOf(Element element) {
    std::size_t e = 0;
    while (e < kElements.size() && kElements[e].element != element) ++e;
    return e;
}

// The masses of every element other than H, B, C, N, O, F, Si, P, S, Cl,
// As, Br, I, Se and Te (the default mass 100 of an unknown element among
// them).  For every mass the element table writes this is ElementByMass(m)
// == Other (the element window test shows it); the ranges decide all the
// same, so that a mass outside every range and every window, such as 31.5
// on the bound between the P and S windows, counts nowhere in these
// statistics rather than as another element.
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
        const std::size_t e = EntryOf(ElementByMass(atoms(a, kAtomMass)));
        if (e == kElements.size()) continue;
        const double free = atoms(a, kAtomHighestValence) - atoms(a, kAtomValency);
        if (free > largest[e]) largest[e] = free;
        if (free < smallest[e]) smallest[e] = free;
        sum[e] += free;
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
