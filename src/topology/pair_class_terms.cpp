#include "topology/pair_class_terms.h"

#include <optional>
#include <utility>

#include "common/element_recognition.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// The class of a bonded pair, decided from the two atoms' own elements: a
// window on the product of their masses would also take pairs of other
// elements (P-P, 30.97 x 30.97 = 959.14, lies beside C-Br's 959.60).
std::optional<PairTermClass> PairClassOf(Element a, Element b) {
    // Hydrogen first, else carbon first: the partner then decides.
    if (b == Element::H || (b == Element::C && a != Element::H)) std::swap(a, b);
    if (a == Element::H) {
        switch (b) {
            case Element::C:
                return kTermCH;
            case Element::O:
                return kTermOH;
            case Element::N:
                return kTermNH;
            case Element::S:
                return kTermSH;
            default:
                return std::nullopt;
        }
    }
    if (a == Element::C) {
        switch (b) {
            case Element::F:
                return kTermCF;
            case Element::Cl:
                return kTermCCl;
            case Element::Br:
                return kTermCBr;
            case Element::I:
                return kTermCI;
            default:
                return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

void AccumulatePairClassTerm(Run& run, const BondOrderPair& pair, long partner) {
    MoleculeModel& model = run.Molecule;
    const long i = pair.PairAtomI;
    const long j = partner;
    const Table2<double>& atoms = model.AtomTable;

    const std::optional<PairTermClass> pairClass =
        PairClassOf(ElementByMass(atoms(i, kAtomMass)), ElementByMass(atoms(j, kAtomMass)));
    if (!pairClass) return;

    const double dx = atoms(i, kAtomX) - atoms(j, kAtomX);
    const double dy = atoms(i, kAtomY) - atoms(j, kAtomY);
    const double dz = atoms(i, kAtomZ) - atoms(j, kAtomZ);
    const double r2 = dx * dx + dy * dy + dz * dz;
    // Two atoms at one position have no distance to divide by: no term.
    if (!(r2 > 0.0)) return;
    const double term = ((-100.0 * atoms(i, kAtomCharge)) * atoms(j, kAtomCharge)) / r2;
    model.PairClasses.AddTerm(*pairClass, term);
}

}  // namespace talmiro
