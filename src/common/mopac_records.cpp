#include "common/mopac_records.h"

#include "common/input_items.h"
#include "common/record_fields.h"
#include "common/run_state.h"

namespace talmiro {

void ReadNetCharge(Run& run, std::string_view record) {
    const long k = run.RecordCounter - run.RecNet - kNetChargeRecordOffset;
    run.Molecule.AtomTable(k, kAtomCharge) = RecordNumber(record, 22, 32);
}

void ReadCoordinates(Run& run, std::string_view record) {
    const long k = run.RecordCounter - run.RecHybrid - kCoordinateRecordOffset;
    Table2<double>& atoms = run.Molecule.AtomTable;
    atoms(k, kAtomX) = RecordNumber(record, 27, 36);
    atoms(k, kAtomY) = RecordNumber(record, 38, 47);
    atoms(k, kAtomZ) = RecordNumber(record, 49, 58);
    run.AtomSymbol = std::string(RecordCharacters(record, 10, 14));
}

std::string MopacOutputFileName(const std::string& moleculeName) {
    return moleculeName + ".out";
}

void ScanChargeTablePositions(Run& run) {
    run.CurrentFileName = MopacOutputFileName(run.CurrentMoleculeName);
    run.RecNet = 0;
    run.RecHybrid = 0;
    run.RecMopacDone = 0;
    run.AtomCount = 0;

    ItemReader reader;
    if (!reader.Open(run.PathOf(run.CurrentFileName))) return;
    run.RecordCounter = 1;
    while (!reader.AtEnd()) {
        const std::string_view record = reader.Next();
        if (record.starts_with(kNetKeyword)) run.RecNet = run.RecordCounter;
        if (record.starts_with(kHybridKeyword)) run.RecHybrid = run.RecordCounter;
        const bool endMarker = record.starts_with(kMopacDoneMarker);
        if (endMarker) run.RecMopacDone = run.RecordCounter;
        ++run.RecordCounter;
        if (endMarker) break;
    }
    // The first pass of this run refused every output without these records
    // or with an atom count outside 1..100; only a file changed since then
    // gets here, and it reads as a molecule without atoms rather than
    // sending the 3-D pass outside AtomTable.
    if (run.RecNet == 0 || run.RecHybrid == 0 || run.RecMopacDone == 0) return;
    const long atoms = run.RecHybrid - run.RecNet - kChargeTableFrame;
    if (atoms >= 1 && atoms <= kMaxAtoms) run.AtomCount = atoms;
}

}  // namespace talmiro
