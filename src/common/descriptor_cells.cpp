/*
 * Defines the writers that DescriptorTable's friend list names: each assigns one cell, in the
 * current molecule's row (MoleculeIndex) or, for a column name, row kColumnNameRow. Computed
 * numbers pass through FiniteCell or FiniteSingleCell first, so a non-finite result is stored as
 * Empty; counts, names and the property go in unchanged.
 */
#include "common/descriptor_cells.h"

#include <cmath>
#include <limits>

#include "common/run_state.h"

namespace talmiro {

Cell FiniteCell(double value) {
    if (!std::isfinite(value)) return Cell();
    return Cell(value);
}

// Example: 1e39 exceeds float's largest value (about 3.4e38), so the result is +infinity; NaN
// fails both tests and converts to NaN.
float SingleOf(double value) {
    constexpr double kLargest = std::numeric_limits<float>::max();
    if (value > kLargest) return std::numeric_limits<float>::infinity();
    if (value < -kLargest) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

// The float, not the double, is tested: a finite 1e39 still yields Empty.
Cell FiniteSingleCell(double value) {
    const float single = SingleOf(value);
    if (!std::isfinite(single)) return Cell();
    return Cell(single);
}

void SetDescriptor(Run& run, long column, double value) {
    run.DescriptorTable.cells_(run.MoleculeIndex, column) = FiniteCell(value);
}

void SetSingleDescriptor(Run& run, long column, double value) {
    run.DescriptorTable.cells_(run.MoleculeIndex, column) = FiniteSingleCell(value);
}

void ClearDescriptor(Run& run, long column) {
    run.DescriptorTable.cells_(run.MoleculeIndex, column) = Cell();
}

void SetCountDescriptor(Run& run, long column, std::int16_t count) {
    run.DescriptorTable.cells_(run.MoleculeIndex, column) = Cell(count);
}

void SetCountDescriptor(Run& run, long column, std::int32_t count) {
    run.DescriptorTable.cells_(run.MoleculeIndex, column) = Cell(count);
}

void SetMoleculeName(Run& run, const std::string& name) {
    // Converted through Cell's string constructor, so a name that parses as a number also reads as
    // that number.
    run.DescriptorTable.cells_(run.MoleculeIndex, kMoleculeNameColumn) = name;
}

void SetProperty(Run& run, const Cell& property) {
    run.DescriptorTable.cells_(run.MoleculeIndex, kPropertyColumn) = property;
}

void SetColumnName(Run& run, long column, const Cell& name) {
    run.DescriptorTable.cells_(kColumnNameRow, column) = name;
}

}  // namespace talmiro
