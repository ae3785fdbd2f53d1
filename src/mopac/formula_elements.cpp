#include "mopac/formula_elements.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// "Empirical Formula: " comes before the formula itself.
constexpr std::size_t kFormulaStart = 19;

bool IsCapital(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsSmall(char c) {
    return c >= 'a' && c <= 'z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The column of a whole element symbol; 0 for an element without a column
// of its own (Na is not N, Al is not As: those count as other atoms).
long ColumnOfSymbol(std::string_view symbol) {
    struct Entry {
        std::string_view symbol;
        long column;
    };
    static constexpr Entry kColumns[] = {
        {"As", 1}, {"B", 2}, {"Br", 3}, {"C", 4},  {"Cl", 5},  {"F", 6},  {"I", 7},
        {"N", 8},  {"O", 9}, {"P", 10}, {"S", 11}, {"Si", 12}, {"H", 13},
    };
    for (const Entry& entry : kColumns)
        if (entry.symbol == symbol) return entry.column;
    return 0;
}

// Parses the formula up to its "=" (or its end) and stores each counted
// element's count, the last one where an element appears twice:
//   C3 H8 O  =    12 atoms
void StoreElementCounts(Run& run, std::string_view formula) {
    const long row = run.MoleculeIndex;
    const std::size_t size = formula.size();
    for (std::size_t p = 0; p < size && formula[p] != '='; ++p) {
        if (!IsCapital(formula[p])) continue;
        std::size_t q = p + 1;
        if (q < size && IsSmall(formula[q])) ++q;
        const long column = ColumnOfSymbol(formula.substr(p, q - p));
        if (column == 0) continue;
        // A symbol followed by a blank, or ending the text, stands for one
        // atom; digits give the count, all of them; anything else no count.
        double count = 0.0;
        if (q >= size || formula[q] == ' ') {
            count = 1.0;
        } else if (formula[q] >= '1' && formula[q] <= '9') {
            for (std::size_t d = q; d < size && IsDigit(formula[d]); ++d)
                count = count * 10.0 + (formula[d] - '0');
            if (!std::isfinite(count)) continue;
        } else {
            continue;
        }
        run.FormulaElementCounts(row, column) = count;
    }
}

}  // namespace

void CountFormulaElements(Run& run) {
    const long row = run.MoleculeIndex;
    const std::string& record = run.EmpiricalFormulaRecord;
    const std::string_view formula = record.size() > kFormulaStart
                                         ? std::string_view(record).substr(kFormulaStart)
                                         : std::string_view();

    // The row belongs to this molecule alone: an element absent from its
    // formula counts 0 whatever the row held.
    for (long column = 1; column < kFormulaOtherAtomsColumn; ++column)
        run.FormulaElementCounts(row, column) = 0.0;
    StoreElementCounts(run, formula);

    double counted = 0.0;
    for (long column = 1; column < kFormulaOtherAtomsColumn; ++column)
        counted += run.FormulaElementCounts(row, column).Number();
    // Counts that together exceed a double list more atoms than any output
    // holds: the other count is then the most negative number rather than
    // an infinity, which no table may hold.
    run.FormulaElementCounts(row, kFormulaOtherAtomsColumn) = std::max(
        static_cast<double>(run.AtomCount) - counted, std::numeric_limits<double>::lowest());

    double total = 0.0;
    for (long column = 1; column <= kFormulaOtherAtomsColumn; ++column)
        total += run.FormulaElementCounts(row, column).Number();
    if (total <= 0.0) {
        ClearDescriptor(run, kFormulaEntropyColumn);
        return;
    }
    // Entropy in bits; a negative "other" count (a formula listing more
    // atoms than the output has) is part of the total but not of the sum.
    const double inverseLn2 = 1.0 / std::log(2.0);
    double sum = 0.0;
    for (long column = 1; column <= kFormulaOtherAtomsColumn; ++column) {
        const double n = run.FormulaElementCounts(row, column).Number();
        if (n <= 0.0) continue;
        const double share = n / total;
        sum += share * (std::log(share) * inverseLn2);
    }
    SetDescriptor(run, kFormulaEntropyColumn, 0.0 - sum);
}

}  // namespace talmiro
