#include "models/fragment_ranking.h"

#include <cmath>
#include <utility>
#include <vector>

#include "common/correlation.h"
#include "common/descriptor_columns.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// A type occurs in a molecule when its percent there exceeds this.
constexpr double kPresencePercent = 0.05;

// The registered columns are the leading ones with a nonzero signature in
// row 0; column 501 is never looked at.
long CountFragmentColumns(const Run& run) {
    long count = 0;
    while (count < kMaxFragmentColumns && run.FragmentPercents(0, count + 1).Number() != 0.0)
        ++count;
    return count;
}

// Every 0 or Empty percent of a registered column becomes the molecule's
// absent percent, so that a type a molecule lacks still has a usable value
// in the correlation and the models.
void FillAbsentPercents(Run& run, long columns) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    for (long r = 1; r <= molecules; ++r) {
        const double molarMass = run.DescriptorTable(r, kMolarMassColumn).Number();
        // Every molecule that passed its per-molecule checks has a positive
        // molar mass; any other keeps its cells rather than divide by it.
        if (!(molarMass > 0.0)) continue;
        const Cell absent(AbsentFragmentPercent(molarMass));
        for (long c = 1; c <= columns; ++c) {
            Cell& cell = run.FragmentPercents(r, c);
            if (cell.Number() == 0.0) cell = absent;
        }
    }
}

bool FoundInRows(const Run& run, long column, long firstRow, long lastRow) {
    for (long r = firstRow; r <= lastRow; ++r)
        if (RegistryFoundFragment(run, r, column) &&
            run.FragmentPercents(r, column).Number() > kPresencePercent)
            return true;
    return false;
}

// A type takes part in the ranking only when it occurs in the calibration
// set and, when there are prediction molecules, in the prediction set too.
bool IsPresentType(const Run& run, long column) {
    const long n = run.CalibrationCount;
    const long m = run.PredictionCount;
    if (!FoundInRows(run, column, 1, n)) return false;
    return m == 0 || FoundInRows(run, column, n + 1, n + m);
}

void CorrelatePresentTypes(Run& run, long columns) {
    const long n = run.CalibrationCount;
    const long molecules = n + run.PredictionCount;
    for (long r = 1; r <= n; ++r)
        run.PairTable(r, kPairY) = run.DescriptorTable(r, kPropertyColumn).Number();

    for (long c = 1; c <= columns; ++c) {
        if (!IsPresentType(run, c)) continue;
        for (long r = 1; r <= n; ++r)
            run.PairTable(r, kPairX) = run.FragmentPercents(r, c).Number();
        ComputeCorrelation(run);
        run.FragmentPercents(FragmentRSquaredRow(molecules), c) =
            StoredTenThousandths(run.CorrelationR2);
        run.FragmentPercents(FragmentRRow(molecules), c) = StoredTenThousandths(run.CorrelationR);
    }
}

// Moves the cells of rows 0..lastRow so that column i receives what column
// order[i] held.
void ReorderColumns(Table2<Cell>& table, long lastRow, const std::vector<long>& order) {
    const long columns = static_cast<long>(order.size()) - 1;
    std::vector<Cell> row(order.size());
    for (long r = 0; r <= lastRow; ++r) {
        for (long i = 1; i <= columns; ++i) row[i] = std::move(table(r, order[i]));
        for (long i = 1; i <= columns; ++i) table(r, i) = std::move(row[i]);
    }
}

// The exchange sort by r², highest first, run on an index array and then
// applied once to both tables.  Equal values never exchange, so ties end in
// the order the exchanges leave them (r² 50, 50, 90 in A, B, C give C, B, A),
// not in their order of registration.
void SortColumnsByRSquared(Run& run, long columns) {
    if (columns < 2) return;
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const long r2Row = FragmentRSquaredRow(molecules);

    std::vector<double> rSquared(static_cast<std::size_t>(columns) + 1, 0.0);
    std::vector<long> order(static_cast<std::size_t>(columns) + 1, 0);
    for (long c = 1; c <= columns; ++c) {
        rSquared[c] = run.FragmentPercents(r2Row, c).Number();
        order[c] = c;
    }
    bool moved = false;
    for (long i = 1; i < columns; ++i)
        for (long j = i + 1; j <= columns; ++j)
            if (rSquared[order[j]] > rSquared[order[i]]) {
                std::swap(order[i], order[j]);
                moved = true;
            }
    if (!moved) return;

    ReorderColumns(run.FragmentCounts, molecules, order);
    ReorderColumns(run.FragmentPercents, FragmentSpecimenRow(molecules), order);
}

// The length of the leading run of significant columns, capped by
// MaxSignificantFragments.  Whole numbers are compared, so a stored r² equal
// to MinRSquared in ten-thousandths counts.
long CountSignificantTypes(const Run& run, long columns) {
    const long molecules = run.CalibrationCount + run.PredictionCount;
    const double threshold = std::floor(10000.0 * run.MinRSquared + 0.5);
    long count = 0;
    while (count < run.MaxSignificantFragments && count < columns) {
        const Cell& rSquared = run.FragmentPercents(FragmentRSquaredRow(molecules), count + 1);
        // A type that is not present has no r²; it never counts, whatever
        // the threshold.
        if (rSquared.IsEmpty() || rSquared.Number() < threshold) break;
        ++count;
    }
    return count;
}

}  // namespace

std::int32_t StoredTenThousandths(double value) {
    // r and r² lie within -1..1; a value that is no number has no correlation.
    return WholeNumber<std::int32_t>(std::floor(10000.0 * value + 0.5)).value_or(0);
}

double AbsentFragmentPercent(double molarMass) {
    return std::floor(10000.0 / molarMass + 0.5) * 0.0001;
}

bool RegistryFoundFragment(const Run& run, long row, long column) {
    return run.FragmentCounts(row, column).Number() > 0.0;
}

void RankSignificantFragments(Run& run) {
    const long columns = CountFragmentColumns(run);
    run.FragmentColumnCount = columns;
    FillAbsentPercents(run, columns);
    CorrelatePresentTypes(run, columns);
    SortColumnsByRSquared(run, columns);
    run.FragmentCount = CountSignificantTypes(run, columns);
}

}  // namespace talmiro
