#pragma once

#include <cstdint>
#include <string>

#include "common/cell.h"

namespace talmiro {

struct Run;

// The one way a computed number enters a table: a value that is not finite
// (a zero divisor, the logarithm of a non-positive number) gives an Empty
// cell, so no NaN or infinity can reach a table, a file or the report.
Cell FiniteCell(double value);
// A double in single precision, the one conversion for every value that is
// kept or written so: a value beyond the range of a float has none and
// becomes an infinity of its sign (a plain conversion would be undefined,
// and in practice round a value just beyond the range back into it); NaN
// stays NaN.  Within the range it is the plain conversion.
float SingleOf(double value);
// FiniteCell for a value held in single precision: SingleOf, Empty when that
// is not finite, so a double beyond the range of a float is Empty too.
Cell FiniteSingleCell(double value);

// Writes value into column of the current molecule's row (MoleculeIndex) of
// DescriptorTable, Empty when it cannot be held.
void SetDescriptor(Run& run, long column, double value);
void SetSingleDescriptor(Run& run, long column, double value);
// Leaves the column of the current molecule's row Empty.
void ClearDescriptor(Run& run, long column);
// Writes a count as the integer it is (its cell reads and prints as one);
// a count always has a value.
void SetCountDescriptor(Run& run, long column, std::int16_t count);
void SetCountDescriptor(Run& run, long column, std::int32_t count);

// The cells that hold no descriptor, written as they are: the current
// molecule's name (column 0) and property (the property column) in its row,
// and a column's name in row 0.
void SetMoleculeName(Run& run, const std::string& name);
void SetProperty(Run& run, const Cell& property);
void SetColumnName(Run& run, long column, const Cell& name);

}  // namespace talmiro
