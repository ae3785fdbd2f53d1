#pragma once

#include <cstdint>
#include <string>

#include "common/cell.h"
#include "common/table.h"

namespace talmiro {

struct Run;

// The cells of DescriptorTable.  Every subsystem reads them; only the
// helpers of common/descriptor_cells.h (a descriptor, finite or Empty, in
// the current molecule's row; the name, the property, a column's name) and
// the rounding of the finished table (ScreenDescriptors) change them.  The
// friends below are the whole list of writers: a cell comes back as a const
// reference, and the table can be neither assigned, swapped nor handed on
// as a changeable Table2, so a write anywhere else does not compile.
class DescriptorCellTable {
public:
    DescriptorCellTable(const char* name, long lastRow, long lastColumn)
        : cells_(name, lastRow, lastColumn) {}
    DescriptorCellTable(const DescriptorCellTable&) = delete;
    DescriptorCellTable& operator=(const DescriptorCellTable&) = delete;

    // Inline and bounds-checked as Table2's own: the pair screening, the
    // rounding and the file writers read cells in their inner loops.
    const Cell& operator()(long row, long column) const { return cells_(row, column); }
    long LastRow() const { return cells_.LastRow(); }
    long LastColumn() const { return cells_.LastColumn(); }
    const char* Name() const { return cells_.Name(); }
    // The whole table, for the procedures that read any table of cells
    // (the descriptor file writer, the combined tables' set-up).
    operator const Table2<Cell>&() const { return cells_; }

private:
    friend void SetDescriptor(Run& run, long column, double value);
    friend void SetSingleDescriptor(Run& run, long column, double value);
    friend void ClearDescriptor(Run& run, long column);
    friend void SetCountDescriptor(Run& run, long column, std::int16_t count);
    friend void SetCountDescriptor(Run& run, long column, std::int32_t count);
    friend void SetMoleculeName(Run& run, const std::string& name);
    friend void SetProperty(Run& run, const Cell& property);
    friend void SetColumnName(Run& run, long column, const Cell& name);
    friend void ScreenDescriptors(Run& run);

    Table2<Cell> cells_;
};

}  // namespace talmiro
