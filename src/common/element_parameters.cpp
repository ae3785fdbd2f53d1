#include "common/element_parameters.h"

#include <string>

#include "common/element_recognition.h"
#include "common/mopac_records.h"
#include "common/report_file.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

constexpr std::size_t kElementFieldLength = 5;

// Every named element must be recognised from the mass this table writes.
static_assert([] {
    for (const NamedElementMass& named : kNamedElementMasses) {
        bool found = false;
        for (const ElementParameters& entry : ElementParameterTable)
            if (entry.Symbol == named.symbol) found = entry.Mass == named.mass;
        if (!found) return false;
    }
    return true;
}());

}  // namespace

const ElementParameters* FindElementByField(std::string_view field) {
    // The field is characters 10 to 14 of a coordinate record, counted after
    // the record's leading blanks, e.g. of
    //     "1         C                  0.9772     0.0841    -0.0388"   -> " C   "
    //     "10         H                  2.7087    -1.5176     1.3814"   -> "  H  "
    // The atom number's width moves the symbol; position 5 is always blank.
    if (field.size() != kElementFieldLength) return nullptr;
    std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return nullptr;
    std::size_t last = field.find_last_not_of(' ');
    // The symbol's last character must stand at position 2, 3 or 4 (1-based).
    if (last < 1 || last > 3) return nullptr;
    std::string_view symbol = field.substr(first, last - first + 1);
    for (const ElementParameters& entry : ElementParameterTable)
        if (entry.Symbol == symbol) return &entry;
    return nullptr;
}

void AssignElementParameters(Run& run) {
    long k = CoordinateRecordAtom(run);
    // An atom number outside AtomTable comes from a malformed output; it has
    // no row to write, so it is skipped.
    if (k < 1 || k > run.Molecule.AtomTable.LastRow()) return;

    const ElementParameters* entry = FindElementByField(run.AtomSymbol);
    // The decision rests on the match itself, not on a zero radius left in
    // the row, so a row that was not cleared still gets the defaults.
    if (entry != nullptr) {
        run.Molecule.AtomTable(k, kAtomRadius) = entry->Radius;
        run.Molecule.AtomTable(k, kAtomMass) = entry->Mass;
        run.Molecule.AtomTable(k, kAtomHighestValence) = entry->HighestValence;
        return;
    }

    run.Molecule.AtomTable(k, kAtomRadius) = kDefaultElementRadius;
    run.Molecule.AtomTable(k, kAtomMass) = kDefaultElementMass;
    run.Molecule.AtomTable(k, kAtomHighestValence) = kDefaultElementHighestValence;
    if (run.NonParameterizedWarningCount != 0) return;
    // A warning the report file cannot take is kept with the report's
    // unwritten lines, which the results window lists and Quit writes: it is
    // said either way, so it is said once.
    static_cast<void>(
        AppendToReport(run, {"", "ATTENTION!",
                             run.CurrentFileName + " FILE INCLUDES THE NON-PARAMETERIZED ELEMENT" +
                                 run.AtomSymbol,
                             "REMOVING OF THIS FILE OUT OF DATABASE IS RECOMMENDED."}));
    ++run.NonParameterizedWarningCount;
}

}  // namespace talmiro
