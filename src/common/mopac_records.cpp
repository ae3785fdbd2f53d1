#include "common/mopac_records.h"

#include <cmath>
#include <string>

#include "common/input_items.h"
#include "common/internal_error.h"
#include "common/number_rules.h"
#include "common/record_fields.h"
#include "common/run_state.h"
#include "common/utf8_text.h"

namespace talmiro {

void ReadNetCharge(Run& run, std::string_view record) {
    const long k = run.RecordCounter - run.RecNet - kNetChargeRecordOffset;
    run.Molecule.AtomTable(k, kAtomCharge) = RecordNumber(record, 22, 32);
}

namespace {

// The three coordinate fields of a Cartesian coordinate record:
//   1         C                  0.9581    -0.0657    -0.0842
struct CoordinateFieldPlace {
    long first, last;
    long column;  // of AtomTable
};
constexpr CoordinateFieldPlace kCoordinateFields[] = {
    {27, 36, kAtomX}, {38, 47, kAtomY}, {49, 58, kAtomZ}};

// The coordinate in characters p to q of a Cartesian coordinate record, when
// the field holds a usable one.
std::optional<double> CoordinateField(std::string_view record, long p, long q) {
    double value = 0.0;
    if (!ParseStrictNumber(RecordCharacters(record, p, q), value)) return std::nullopt;
    if (!(std::abs(value) < kCoordinateBound)) return std::nullopt;
    return value;
}

// Characters 10 to 14: the element field.  The report quotes it as read, so
// its places count UTF-8 characters (in an ASCII record, as every MOPAC
// output is, they are bytes) and it never holds part of one.
std::string ElementField(std::string_view record) {
    const std::size_t start = LeadingCharacters(record, 9).size();
    return LeadingCharacters(record.substr(start), 5);
}

}  // namespace

bool CoordinatesUsable(std::string_view record) {
    for (const CoordinateFieldPlace& field : kCoordinateFields)
        if (!CoordinateField(record, field.first, field.last)) return false;
    return true;
}

long CoordinateRecordAtom(const Run& run) {
    return run.RecordCounter - run.RecHybrid - kCoordinateRecordOffset;
}

void ReadCoordinates(Run& run, std::string_view record) {
    const long k = CoordinateRecordAtom(run);
    Table2<double>& atoms = run.Molecule.AtomTable;
    for (const CoordinateFieldPlace& field : kCoordinateFields) {
        const std::optional<double> value = CoordinateField(record, field.first, field.last);
        if (!value)
            throw InternalError("coordinates of atom " + std::to_string(k) +
                                " read without their check");
        atoms(k, field.column) = *value;
    }
    run.AtomSymbol = ElementField(record);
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
    if (!reader.Open(run.PathOf(run.CurrentFileName), run.Files())) return;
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
