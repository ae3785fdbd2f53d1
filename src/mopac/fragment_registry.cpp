/*
 * Turns the molecule's fragment rows in MoleculeFragments into descriptor columns and into
 * fragment types shared by the whole run. ComputeFragmentColumns comes first: it lowers
 * FragmentRowCursor to the fragment count n, then writes the mass extremes, the count, heavy atoms
 * per fragment, the mean mass and two evenness columns. RegisterFragmentTypes then groups rows
 * 1..n by signature and matches each group against row 0 of FragmentPercents, which holds one
 * registered signature per column. Grouping zeroes fragment masses, so a second call finds every
 * signature 0 and registers nothing.
 */
#include "mopac/fragment_registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/fragment_tables.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// The molecule's fragment rows 1..n, n as ComputeFragmentColumns leaves
// FragmentRowCursor, never beyond the table.
long FragmentRows(const Run& run) {
    // The clamp keeps a cursor below 0 or past the table from reading rows that are not there: a
    // negative cursor gives no rows.
    return std::clamp(run.Molecule.Fragments.FragmentRowCursor, 0L,
                      run.Molecule.MoleculeFragments.LastRow());
}

double SignatureOfRow(const Table2<Cell>& fragments, long row) {
    return FragmentSignature(fragments(row, kFragmentMass).Number(),
                             fragments(row, kFragmentSignedAtomCount).Number());
}

}  // namespace

double FragmentSignature(double mass, double count) {
    // Worked example: mass 16 with count -2 gives floor(-320 + 0.5) * 0.1, that is -32.0; mass
    // 12.011 with count 1 gives floor(120.61) * 0.1, that is 12.0.
    return std::floor(10.0 * mass * count + 0.5) * 0.1;
}

void ComputeFragmentColumns(Run& run) {
    MoleculeModel& molecule = run.Molecule;
    Table2<Cell>& fragments = molecule.MoleculeFragments;
    FragmentValues& values = molecule.Fragments;
    fragments(1, kFragmentFileName) = run.CurrentFileName;

    // The cursor arrives one above the fragment count and keeps the lowered value, which
    // RegisterFragmentTypes then reads through FragmentRows.
    values.FragmentRowCursor -= 1;
    const long n = values.FragmentRowCursor;
    const double molarMass = molecule.Composition.MolarMass;
    const double totalCharge = molecule.ElementCharges.TotalAbsoluteCharge;

    SetDescriptor(run, kMinFragmentMassColumn, values.MinFragmentMass);
    SetDescriptor(run, kMaxFragmentMassColumn, values.MaxFragmentMass);
    SetDescriptor(run, kMaxFragmentMassPercentColumn, 100.0 * values.MaxFragmentMass / molarMass);

    // Without a described fragment there is nothing to divide among.
    if (n < 1) {
        SetDescriptor(run, kFragmentCountColumn, 0.0);
        for (long column : {kHeavyAtomsPerFragmentColumn, kMeanFragmentMassColumn,
                            kFragmentMassEvennessColumn, kFragmentChargeEvennessColumn})
            ClearDescriptor(run, column);
        return;
    }
    const double count = static_cast<double>(n);
    SetDescriptor(run, kFragmentCountColumn, count);
    SetDescriptor(run, kHeavyAtomsPerFragmentColumn,
                  static_cast<double>(molecule.Composition.HeavyAtomCount) / count);
    // The mean is narrowed to float before it is stored, and the deviations below are taken from
    // that same float value.
    const float meanMass = static_cast<float>(molarMass / count);
    SetSingleDescriptor(run, kMeanFragmentMassColumn, meanMass);

    // Spreads of the fragment masses about their mean, and of the fragment
    // charge sums about the molecule's total.
    double massDeviations = 0.0, chargeDeviations = 0.0;
    for (long f = 1; f <= FragmentRows(run); ++f) {
        const double dm = fragments(f, kFragmentMass).Number() - static_cast<double>(meanMass);
        const double dq = fragments(f, kFragmentAbsoluteCharge).Number() - totalCharge;
        massDeviations += dm * dm;
        chargeDeviations += dq * dq;
    }
    // This is the sample deviation with n - 1; a single fragment gives spread 0, so its mass
    // evenness is just the mean mass.
    const double massSpread = n > 1 ? std::sqrt(massDeviations / (count - 1.0)) : 0.0;
    const double chargeSpread = n > 1 ? std::sqrt(chargeDeviations / (count - 1.0)) : 0.0;
    SetDescriptor(run, kFragmentMassEvennessColumn,
                  static_cast<double>(meanMass) / (1.0 + massSpread));
    SetDescriptor(run, kFragmentChargeEvennessColumn, totalCharge / (1.0 + chargeSpread));
}

void RegisterFragmentTypes(Run& run) {
    Table2<Cell>& fragments = run.Molecule.MoleculeFragments;
    const long n = FragmentRows(run);
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const long row = run.MoleculeIndex;
    const double molarMass = run.Molecule.Composition.MolarMass;

    for (long f = 1; f <= n; ++f) {
        // A fragment whose mass times count rounds to 0 also has signature 0, so it is skipped
        // here and never registered.
        const double signature = SignatureOfRow(fragments, f);
        // Counting a type zeroes the masses of its fragments, so a fragment
        // whose type is counted already has signature 0.
        if (signature == 0.0) continue;

        std::int32_t count = 0;
        double mass = 0.0;
        for (long g = 1; g <= n; ++g) {
            // Both signatures come from the same rounding, so equal fragments give exactly equal
            // doubles.
            if (SignatureOfRow(fragments, g) - signature != 0.0) continue;
            ++count;
            mass += fragments(g, kFragmentMass).Number();
            fragments(g, kFragmentMass) = 0.0;
        }
        // The 1 puts on every present type the offset 1 / molar mass that the
        // ranking later gives an absent one.
        const Cell percent = FiniteCell(Round4HalfUp((100.0 * mass + 1.0) / molarMass));

        for (long k = 1; k <= kMaxFragmentColumns; ++k) {
            // Columns are filled from the left, so the first 0 in row 0 marks the first free
            // column; a match before it reuses that type.
            const double registered = run.FragmentPercents(0, k).Number();
            if (registered - signature == 0.0) {
                run.FragmentCounts(row, k) = count;
                run.FragmentPercents(row, k) = percent;
                break;
            }
            if (registered == 0.0) {
                run.FragmentPercents(0, k) = signature;
                // The label and specimen rows sit at positions derived from the total molecule
                // count, so they stay clear of every molecule's own row.
                run.FragmentPercents(FragmentLabelRow(molecules), k) = fragments(f, kFragmentLabel);
                run.FragmentCounts(row, k) = count;
                run.FragmentPercents(row, k) = percent;
                run.FragmentPercents(FragmentSpecimenRow(molecules), k) =
                    fragments(1, kFragmentFileName);
                break;
            }
            // With all 500 columns taken a new type is recorded nowhere.
        }
    }
}

}  // namespace talmiro
