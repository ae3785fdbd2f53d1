#include "support/run_tables.h"

namespace talmiro::testing {

void DimensionMoleculeTables(Run& run) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const Cell zero(0);
    auto dimension = [&](Table2<Cell>& table, long lastRow, long lastColumn) {
        table.Dimension(lastRow, lastColumn);
        table.Fill(1, molecules, 1, lastColumn, zero);
    };
    dimension(run.FormulaElementCounts, molecules, 14);
    dimension(run.ChargeClassCounts, molecules, 14);
    dimension(run.BondIndexClassCounts, molecules, 6);
    dimension(run.PairClassDistanceTable, molecules, kPairClassLastColumn);
    dimension(run.FragmentPercents, molecules + 6, 501);
    dimension(run.FragmentCounts, molecules, 501);
    DimensionTypeTables(run);
    run.ShapeMomentTable.Dimension(molecules, 12);
    for (long a = 1; a <= 10; ++a)
        run.AtomGroupLabels(a) = kAtomGroupLabels[static_cast<std::size_t>(a - 1)];

    LoadReferenceChargeSets(run);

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
    run.QscTable.Fill(0, 0, 1, kTypeCodeCount, Cell(" "));
    run.QscTable.Fill(1, molecules, 1, kTypeCodeCount, Cell(0));
    run.TypeUsed.Dimension(kTypeCodeCount);
}

}  // namespace talmiro::testing
