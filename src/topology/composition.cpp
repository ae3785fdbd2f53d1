#include "topology/composition.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/run_state.h"
#include "topology/group_pair_distances.h"
#include "topology/radius_pair_sums.h"

namespace talmiro {

namespace {

// A mass share at or below this adds nothing to the composition entropy.
constexpr double kMinEntropyShare = 0.001;

// One named element of the composition.  The mass added is what its
// ElementMass slot and the known-element mass grow by per atom, the percent
// factor 100 times the mass its mass percent uses; both are the composition
// descriptors' own masses, not the element table's (fluorine adds 19.01
// while its atoms weigh 19.00, sulfur's percent uses 32.06 while its slot
// adds 32.07), and the descriptors' values depend on them.
struct CompositionElement {
    Element element;
    double massAdded;
    long countColumn;
    long percentColumn;
    double percentFactor;
    long meanChargeColumn;
};

// In ElementMass slot order (slot k + 1 is entry k); slot 14 is the rest.
constexpr std::array<CompositionElement, 13> kCompositionElements = {{
    {Element::C, 12.01, kCarbonCountColumn, kCarbonMassPercentColumn, 1201,
     kCarbonMeanChargeColumn},
    {Element::H, 1.01, kHydrogenCountColumn, kHydrogenMassPercentColumn, 101,
     kHydrogenMeanChargeColumn},
    {Element::N, 14.01, kNitrogenCountColumn, kNitrogenMassPercentColumn, 1401,
     kNitrogenMeanChargeColumn},
    {Element::O, 16.0, kOxygenCountColumn, kOxygenMassPercentColumn, 1600, kOxygenMeanChargeColumn},
    {Element::F, 19.01, kFluorineCountColumn, kFluorineMassPercentColumn, 1900,
     kFluorineMeanChargeColumn},
    {Element::Cl, 35.45, kChlorineCountColumn, kChlorineMassPercentColumn, 3545,
     kChlorineMeanChargeColumn},
    {Element::Br, 79.9, kBromineCountColumn, kBromineMassPercentColumn, 7990,
     kBromineMeanChargeColumn},
    {Element::I, 126.9, kIodineCountColumn, kIodineMassPercentColumn, 12690,
     kIodineMeanChargeColumn},
    {Element::S, 32.07, kSulfurCountColumn, kSulfurMassPercentColumn, 3206,
     kSulfurMeanChargeColumn},
    {Element::P, 30.97, kPhosphorusCountColumn, kPhosphorusMassPercentColumn, 3097,
     kPhosphorusMeanChargeColumn},
    {Element::B, 10.81, kBoronCountColumn, kBoronMassPercentColumn, 1081, kBoronMeanChargeColumn},
    {Element::As, 74.92, kArsenicCountColumn, kArsenicMassPercentColumn, 7492,
     kArsenicMeanChargeColumn},
    {Element::Si, 28.09, kSiliconCountColumn, kSiliconMassPercentColumn, 2809,
     kSiliconMeanChargeColumn},
}};
constexpr std::size_t kOtherSlot = 13;  // 0-based: slot 14

// The means of the three frontier indices s1, s2, s3 of C, N and O.
struct FrontierElement {
    Element element;
    std::size_t sumIndex;  // first index of FrontierIndexSum
    std::array<long, 3> columns;
};
constexpr std::array<FrontierElement, 3> kFrontierElements = {{
    {Element::C,
     0,
     {kCarbonMeanLumoIndexColumn, kCarbonMeanHomoIndexColumn, kCarbonMeanHomoLumoIndexColumn}},
    {Element::N,
     1,
     {kNitrogenMeanLumoIndexColumn, kNitrogenMeanHomoIndexColumn,
      kNitrogenMeanHomoLumoIndexColumn}},
    {Element::O,
     2,
     {kOxygenMeanLumoIndexColumn, kOxygenMeanHomoIndexColumn, kOxygenMeanHomoLumoIndexColumn}},
}};

const CompositionElement* CompositionEntryOf(Element element) {
    for (const CompositionElement& entry : kCompositionElements)
        if (entry.element == element) return &entry;
    return nullptr;
}

// The count columns and, for C, N and O, the frontier-index columns; an
// element without atoms leaves its three frontier columns Empty.
void WriteCountColumns(Run& run) {
    const CompositionValues& composition = run.Molecule.Composition;
    for (const CompositionElement& entry : kCompositionElements) {
        const long count = composition.ElementCount[static_cast<std::size_t>(entry.element)];
        SetDescriptor(run, entry.countColumn, static_cast<double>(count));
        for (const FrontierElement& frontier : kFrontierElements) {
            if (frontier.element != entry.element) continue;
            for (std::size_t k = 0; k < 3; ++k) {
                const long column = frontier.columns[k];
                if (count > 0)
                    SetDescriptor(run, column,
                                  100.0 *
                                      run.Molecule.Energy.FrontierIndexSum[frontier.sumIndex][k] /
                                      static_cast<double>(count));
                else
                    ClearDescriptor(run, column);
            }
        }
    }
}

// Mass percent and mean net charge of every element present; the columns of
// an absent element stay Empty.
void WritePercentAndChargeColumns(Run& run) {
    const CompositionValues& composition = run.Molecule.Composition;
    for (const CompositionElement& entry : kCompositionElements) {
        const std::size_t e = static_cast<std::size_t>(entry.element);
        const long count = composition.ElementCount[e];
        if (count <= 0) {
            ClearDescriptor(run, entry.percentColumn);
            ClearDescriptor(run, entry.meanChargeColumn);
            continue;
        }
        const double n = static_cast<double>(count);
        SetDescriptor(run, entry.percentColumn, n * entry.percentFactor / composition.MolarMass);
        SetDescriptor(run, entry.meanChargeColumn,
                      run.Molecule.ElementCharges.ElementChargeSum[e] / n);
    }
}

}  // namespace

void CountElements(Run& run) {
    CompositionValues& composition = run.Molecule.Composition;
    composition.MolarMass = 0.0;
    composition.ElementCount.fill(0);
    // Slot masses are single precision, rounded after every addition.
    std::array<float, 14> elementMass{};
    double knownMass = 0.0;
    double heaviestOtherMass = 0.0;

    const Table2<double>& atoms = run.Molecule.AtomTable;
    for (long a = 1; a <= run.AtomCount; ++a) {
        const double m = atoms(a, kAtomMass);
        composition.MolarMass += m;
        const Element element = ElementByMass(m);
        if (element == Element::Other) {
            if (m > heaviestOtherMass) heaviestOtherMass = m;
            continue;
        }
        // Se and Te are named elements without a slot: they weigh in the
        // molar mass and the rest slot only.
        const CompositionElement* entry = CompositionEntryOf(element);
        if (entry == nullptr) continue;
        const std::size_t slot = static_cast<std::size_t>(entry - kCompositionElements.data());
        ++composition.ElementCount[static_cast<std::size_t>(element)];
        elementMass[slot] =
            static_cast<float>(static_cast<double>(elementMass[slot]) + entry->massAdded);
        knownMass += entry->massAdded;
    }

    SetDescriptor(run, kMolarMassColumn, composition.MolarMass);
    // With fluorine present the rest is slightly negative (19.01 added per
    // atom of 19.00) and drops out of the entropy below.
    elementMass[kOtherSlot] = static_cast<float>(composition.MolarMass - knownMass);

    double entropy = 0.0;
    for (const float slotMass : elementMass) {
        const double w = static_cast<double>(slotMass) / composition.MolarMass;
        if (w > kMinEntropyShare) entropy -= w * std::log(w);
    }
    // A molecule without mass has no shares: the column stays Empty.
    if (composition.MolarMass > 0.0)
        SetDescriptor(run, kMassShareEntropyColumn, entropy);
    else
        ClearDescriptor(run, kMassShareEntropyColumn);
    SetDescriptor(run, kHeaviestOtherAtomMassColumn, heaviestOtherMass);
}

void ComputeCompositionDescriptors(Run& run) {
    CountElements(run);
    BuildClassPairDistances(run);
    WriteCountColumns(run);

    CompositionValues& composition = run.Molecule.Composition;
    const auto countOf = [&composition](Element element) {
        return composition.ElementCount[static_cast<std::size_t>(element)];
    };
    // P, B, Si and As are no heteroatoms here.
    composition.HeteroAtomCount = static_cast<std::int16_t>(
        countOf(Element::N) + countOf(Element::O) + countOf(Element::S) + countOf(Element::F) +
        countOf(Element::Cl) + countOf(Element::Br) + countOf(Element::I));
    SetDescriptor(run, kHeteroAtomCountColumn, composition.HeteroAtomCount);

    WritePercentAndChargeColumns(run);

    // A molecule whose output gave no heat of formation keeps the start
    // value, which is no heat: its two columns stay Empty.
    const double heat = run.Molecule.Energy.MinHeatOfFormation;
    if (heat != EnergyOrbitalValues{}.MinHeatOfFormation) {
        SetDescriptor(run, kHeatPerMassColumn, heat / composition.MolarMass);
        SetDescriptor(run, kHeatPerAtomColumn, heat / static_cast<double>(run.AtomCount));
    } else {
        ClearDescriptor(run, kHeatPerMassColumn);
        ClearDescriptor(run, kHeatPerAtomColumn);
    }
    SetDescriptor(run, kMeanAtomMassColumn,
                  composition.MolarMass / static_cast<double>(run.AtomCount));

    composition.HeavyAtomCount = run.AtomCount - countOf(Element::H);
    SetDescriptor(run, kHeavyAtomCountColumn, static_cast<double>(composition.HeavyAtomCount));

    ComputeRadiusEntropyAndPairSums(run);
}

}  // namespace talmiro
