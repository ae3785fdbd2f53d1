#include "topology/fragment_description.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// A hydrogen above this net charge is the polar kind "h".
constexpr double kPolarHydrogenCharge = 0.34;
// A heteroatom at or below this charge is left out of the smallest charge.
constexpr double kLowestSpreadCharge = -1.0;

// The element kinds of a fragment, in label order.
enum FragmentKind : std::size_t {
    kKindC,
    kKindH,
    kKindPolarH,
    kKindAs,
    kKindB,
    kKindBr,
    kKindCl,
    kKindF,
    kKindI,
    kKindN,
    kKindO,
    kKindP,
    kKindS,
    kKindSe,
    kKindSi,
    kKindTe,
    kKindOther,
    kFragmentKinds
};
constexpr std::array<std::string_view, kFragmentKinds> kKindSymbols = {
    "C", "H", "h", "As", "B", "Br", "Cl", "F", "I", "N", "O", "P", "S", "Se", "Si", "Te", "MA"};
// The label of a fragment of one atom is its symbol and "atom"; for
// unlisted elements "Matom".
constexpr std::array<std::string_view, kFragmentKinds> kLoneAtomLabels = {
    "Catom", "Hatom", "hatom", "Asatom", "Batom",  "Bratom", "Clatom", "Fatom", "Iatom",
    "Natom", "Oatom", "Patom", "Satom",  "Seatom", "Siatom", "Teatom", "Matom"};

FragmentKind KindOf(double mass, double charge) {
    switch (ElementByMass(mass)) {
        case Element::C:
            return kKindC;
        case Element::H:
            return charge > kPolarHydrogenCharge ? kKindPolarH : kKindH;
        case Element::As:
            return kKindAs;
        case Element::B:
            return kKindB;
        case Element::Br:
            return kKindBr;
        case Element::Cl:
            return kKindCl;
        case Element::F:
            return kKindF;
        case Element::I:
            return kKindI;
        case Element::N:
            return kKindN;
        case Element::O:
            return kKindO;
        case Element::P:
            return kKindP;
        case Element::S:
            return kKindS;
        case Element::Se:
            return kKindSe;
        case Element::Si:
            return kKindSi;
        case Element::Te:
            return kKindTe;
        case Element::Other:
            break;
    }
    return kKindOther;
}

struct FragmentDescription {
    double spread = 0.0;
    double absoluteCharge = 0.0;
    double mass = 0.0;
    long atoms = 0;
    bool polarHydrogen = false;
    std::string label;
};

// Composition of one fragment row: its atoms stand in columns 1..110
// (an empty cell is passed over, not taken as the end).
FragmentDescription Describe(const Run& run, long row) {
    const Table2<Cell>& fragments = run.Molecule.MoleculeFragments;
    const Table2<double>& atoms = run.Molecule.AtomTable;
    double largestHydrogenCharge = 0.0;
    double smallestHeteroCharge = 0.0;
    std::array<long, kFragmentKinds> kinds{};
    FragmentDescription d;
    const long lastColumn = std::min(kMaxFragmentAtoms, fragments.LastColumn());
    for (long c = 1; c <= lastColumn; ++c) {
        // An empty cell, or a number that names no atom of the table, is
        // skipped.
        const long a =
            WholeNumber<long>(fragments(row, c).Number(), 1, atoms.LastRow()).value_or(0);
        if (a == 0) continue;
        const double m = atoms(a, kAtomMass);
        const double q = atoms(a, kAtomCharge);
        if (IsHydrogenMass(m) && q > largestHydrogenCharge) largestHydrogenCharge = q;
        // Carbon is never a heteroatom of the spread; boron is.
        if (IsSpreadHeteroatomMass(m) && q < smallestHeteroCharge && q > kLowestSpreadCharge)
            smallestHeteroCharge = q;
        ++kinds[KindOf(m, q)];
        d.mass += m;
        d.absoluteCharge += std::fabs(q);
        ++d.atoms;
    }
    d.spread = largestHydrogenCharge - smallestHeteroCharge;
    d.polarHydrogen = kinds[kKindPolarH] > 0;
    for (std::size_t k = 0; k < kFragmentKinds; ++k) {
        if (kinds[k] == 0) continue;
        if (kinds[k] > 1)
            d.label.append(kKindSymbols[k]).append(std::to_string(kinds[k]));
        else
            d.label.append(d.atoms == 1 ? kLoneAtomLabels[k] : kKindSymbols[k]);
    }
    return d;
}

}  // namespace

void DescribeFragments(Run& run) {
    MoleculeModel& model = run.Molecule;
    Table2<Cell>& fragments = model.MoleculeFragments;
    FragmentValues& values = model.Fragments;

    // The rows from 1 up to the first without a first atom.
    long rows = 0;
    const long lastRow = std::min(kMaxFragments, fragments.LastRow());
    while (rows < lastRow && !(fragments(rows + 1, kFragmentFirstAtom).Number() <= 0.0)) ++rows;

    // True extremes over the fragments: no start value clips them.
    double minMass = std::numeric_limits<double>::infinity();
    double maxMass = -std::numeric_limits<double>::infinity();
    double minSpread = std::numeric_limits<double>::infinity();
    double maxSpread = -std::numeric_limits<double>::infinity();
    double spreadSum = 0.0;
    for (long row = 1; row <= rows; ++row) {
        const FragmentDescription d = Describe(run, row);
        fragments(row, kFragmentSpread) = Cell(d.spread);
        fragments(row, kFragmentAbsoluteCharge) = Cell(d.absoluteCharge);
        fragments(row, kFragmentMass) = Cell(d.mass);
        const long signedAtoms = d.polarHydrogen ? -d.atoms : d.atoms;
        fragments(row, kFragmentSignedAtomCount) = Cell(static_cast<std::int32_t>(signedAtoms));
        fragments(row, kFragmentLabel) = Cell(d.label);
        if (d.mass < minMass) minMass = d.mass;
        if (d.mass > maxMass) maxMass = d.mass;
        if (d.spread < minSpread) minSpread = d.spread;
        if (d.spread > maxSpread) maxSpread = d.spread;
        spreadSum += d.spread;
    }
    values.FragmentRowCursor = rows + 1;
    // A molecule without fragments: every fragment value is 0.
    if (rows == 0) minMass = maxMass = minSpread = maxSpread = 0.0;
    values.MinFragmentMass = minMass;
    values.MaxFragmentMass = maxMass;
    const double meanSpread = rows > 0 ? spreadSum / static_cast<double>(rows) : 0.0;

    SetDescriptor(run, kMinFragmentSpreadColumn, minSpread);
    SetDescriptor(run, kMeanFragmentSpreadColumn, meanSpread);
    SetDescriptor(run, kMaxFragmentSpreadColumn, maxSpread);
    SetDescriptor(run, kMinTimesMeanFragmentSpreadColumn, minSpread * meanSpread);
    SetDescriptor(run, kMaxTimesMeanFragmentSpreadColumn, maxSpread * meanSpread);
    SetDescriptor(run, kFragmentSpreadRangeColumn, maxSpread - minSpread);
    SetDescriptor(run, kMaxTimesMinFragmentSpreadColumn, maxSpread * minSpread);

    // The logarithm needs a positive COSMO volume, and the product the water
    // likeness term of the exposed atoms: otherwise the columns stay Empty.
    const Cell waterTerm = run.DescriptorTable(run.MoleculeIndex, kCosmoVolumeWaterTermColumn);
    if (run.CosmoVolume > 0.0f) {
        const double volumeSpread =
            std::log(static_cast<double>(run.CosmoVolume)) / (meanSpread + 0.5);
        SetDescriptor(run, kCosmoVolumeSpreadTermColumn, volumeSpread);
        if (waterTerm.IsEmpty())
            ClearDescriptor(run, kCosmoVolumeTermProductColumn);
        else
            SetDescriptor(run, kCosmoVolumeTermProductColumn, volumeSpread * waterTerm.Number());
    } else {
        ClearDescriptor(run, kCosmoVolumeSpreadTermColumn);
        ClearDescriptor(run, kCosmoVolumeTermProductColumn);
    }
}

}  // namespace talmiro
