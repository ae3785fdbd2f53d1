/*
 * Sets up the run-wide tables a test needs before per-molecule code runs, and writes single
 * descriptor cells through the run's own helpers. DimensionMoleculeTables sizes every table for
 * calibration plus prediction rows, calls DimensionTypeTables and LoadReferenceChargeSets, then
 * sets the grid and entropy start values. SetDescriptorCell points MoleculeIndex at the target row
 * for the helper call and restores it on every path, including before it throws.
 */
#include "support/run_tables.h"

#include <cmath>
#include <stdexcept>
#include <string>

#include "common/descriptor_cells.h"

namespace talmiro::testing {

void DimensionMoleculeTables(Run& run) {
    // Rows run 1..molecules: for example, 8 calibration and 2 prediction molecules give rows
    // 1..10.
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const Cell zero(0);
    auto dimension = [&](Table2<Cell>& table, long lastRow, long lastColumn) {
        table.Dimension(lastRow, lastColumn);
        // Only rows 1..lastRow-of-molecules and columns 1..lastColumn are zeroed, so row 0 and
        // column 0 keep whatever Dimension leaves there.
        table.Fill(1, molecules, 1, lastColumn, zero);
    };
    dimension(run.FormulaElementCounts, molecules, 14);
    dimension(run.ChargeClassCounts, molecules, 14);
    dimension(run.BondIndexClassCounts, molecules, 6);
    dimension(run.PairClassDistanceTable, molecules, kPairClassLastColumn);
    // This table has six rows past the molecules, and the lambda zeroes only rows 1..molecules, so
    // those six rows are left as Dimension leaves them.
    dimension(run.FragmentPercents, molecules + 6, 501);
    dimension(run.FragmentCounts, molecules, 501);
    DimensionTypeTables(run);
    // Sized but not zeroed, unlike the tables above.
    run.ShapeMomentTable.Dimension(molecules, 12);
    // AtomGroupLabels is indexed from 1 and the constant array from 0, so label 1 reads entry 0
    // and label 10 reads entry 9.
    for (long a = 1; a <= 10; ++a)
        run.AtomGroupLabels(a) = kAtomGroupLabels[static_cast<std::size_t>(a - 1)];

    LoadReferenceChargeSets(run);

    // The maxima start at -100 and the minima at 100, so before any atom the box is inverted (each
    // minimum lies above its maximum).
    run.GridXMax = run.GridYMax = run.GridZMax = -100;
    run.GridXMin = run.GridYMin = 100;
    run.GridZMin = 100.0f;
    run.MinFragmentEntropy = 100.0f;
    run.OverlappedAtomCount = 20;
}

void DimensionTypeTables(Run& run) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    run.TypeCounts.Dimension(molecules, kTypeCodeCount);
    run.TypeCounts.Fill(1, molecules, 1, kTypeCodeCount, Cell(0));
    run.QscTable.Dimension(molecules, kTypeCodeCount);
    // Only row 0 gets the blank header text, and column 0 is touched by neither fill.
    run.QscTable.Fill(0, 0, 1, kTypeCodeCount, Cell(" "));
    run.QscTable.Fill(1, molecules, 1, kTypeCodeCount, Cell(0));
    run.TypeUsed.Dimension(kTypeCodeCount);
}

void SetDescriptorCell(Run& run, long row, long column, const Cell& value) {
    // The helpers write at the run's current molecule, so the index is moved to the row for the
    // call and restored afterwards. refuse restores it before throwing, so a refused value leaves
    // the run as it was.
    const long molecule = run.MoleculeIndex;
    run.MoleculeIndex = row;
    const auto refuse = [&](const char* what) {
        run.MoleculeIndex = molecule;
        throw std::invalid_argument(std::string("no helper writes ") + what +
                                    " into DescriptorTable(" + std::to_string(row) + ", " +
                                    std::to_string(column) + ")");
    };
    // The row is tested first, so any column of the name row, the property column included,
    // receives a column name.
    if (row == kColumnNameRow) {
        SetColumnName(run, column, value);
    } else if (column == kPropertyColumn) {
        SetProperty(run, value);
    } else if (column == kMoleculeNameColumn) {
        if (!value.IsText()) refuse("a name that is no text");
        SetMoleculeName(run, value.Text());
    } else {
        switch (value.GetKind()) {
            case Cell::Kind::Empty:
                ClearDescriptor(run, column);
                break;
            case Cell::Kind::Int16:
                // Both integer kinds go to SetCountDescriptor, each cast to the width its kind
                // names.
                SetCountDescriptor(run, column, static_cast<std::int16_t>(value.Number()));
                break;
            case Cell::Kind::Int32:
                SetCountDescriptor(run, column, static_cast<std::int32_t>(value.Number()));
                break;
            case Cell::Kind::Double:
                // NaN and infinities are refused before anything is written.
                if (!std::isfinite(value.Number())) refuse("a number that is not finite");
                SetDescriptor(run, column, value.Number());
                break;
            case Cell::Kind::Single:
                if (!std::isfinite(value.Number())) refuse("a number that is not finite");
                SetSingleDescriptor(run, column, value.Number());
                break;
            case Cell::Kind::Text:
                refuse("a text");
        }
    }
    run.MoleculeIndex = molecule;
}

}  // namespace talmiro::testing
