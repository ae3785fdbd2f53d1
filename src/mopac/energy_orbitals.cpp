#include "mopac/energy_orbitals.h"

#include "common/element_parameters.h"
#include "common/run_state.h"
#include "mopac/record_fields.h"

namespace talmiro {

void ReadMolecularDimensions(Run&, std::string_view) {}

void TrackHeatOfFormation(Run&, std::string_view) {}

void ReadOrbitalEnergies(Run&, std::string_view) {}

void ReadFrontierRow(Run&, std::string_view) {}

void WriteFrontierColumns(Run&) {}

// A net-charge record (after the item reader skipped its leading blanks):
//   1          C          -0.451990        4.4520     1.07965     3.37234
void ReadNetCharge(Run& run, std::string_view record) {
    const long k = run.RecordCounter - run.RecNet - 2;
    // The first pass keeps every molecule within AtomTable's rows.
    run.Molecule.AtomTable(k, kAtomCharge) = RecordNumber(record, 22, 32);
}

void ReadDipole(Run&, std::string_view) {}

// A Cartesian coordinate record:
//   1         C                  0.9581    -0.0657    -0.0842
void ReadCoordinates(Run& run, std::string_view record) {
    const long k = run.RecordCounter - run.RecHybrid - 7;
    Table2<double>& atoms = run.Molecule.AtomTable;
    atoms(k, kAtomX) = RecordNumber(record, 27, 36);
    atoms(k, kAtomY) = RecordNumber(record, 38, 47);
    atoms(k, kAtomZ) = RecordNumber(record, 49, 58);
    run.AtomSymbol = std::string(RecordCharacters(record, 10, 14));
    AssignElementParameters(run);
}

}  // namespace talmiro
