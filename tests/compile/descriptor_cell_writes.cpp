// Compiled, never linked, by expect_compile.cmake: each case below is one
// way of changing a cell of a table of the run.  THE_TABLE names the table:
// ClassTable, a plain Table2<Cell>, takes every case (a cast with a warning);
// DescriptorTable, whose cells only the writers' helpers change, must refuse
// each write and take the reads.  A write through a cast is one C++ itself
// lets through: only the core's cast warnings, made errors, refuse it.
#include <cstdint>
#include <utility>

#include "common/run_state.h"

namespace talmiro {

void ChangesTable(Table2<Cell>& table);
double ReadsTable(const Table2<Cell>& table);

double Case(Run& run, Run& other) {
    double seen = 0.0;
#if defined(READ_CELLS)
    const Cell& cell = run.THE_TABLE(1, 2);
    decltype(auto) same = run.THE_TABLE(1, 3);
    const Cell& braced{run.THE_TABLE(1, 4)};
    seen = cell.Number() + same.Number() + braced.Number() +
           static_cast<double>(run.THE_TABLE.LastRow() + run.THE_TABLE.LastColumn()) +
           ReadsTable(run.THE_TABLE);
#elif defined(SWAP_TWO_CELLS)
    std::swap(run.THE_TABLE(1, 2), run.THE_TABLE(1, 3));
#elif defined(DECLTYPE_AUTO_REFERENCE)
    decltype(auto) cell = run.THE_TABLE(1, 2);
    cell = Cell(1.0);
#elif defined(BRACED_REFERENCE)
    Cell& cell{run.THE_TABLE(1, 2)};
    cell = Cell(1.0);
#elif defined(TABLE_TO_PROCEDURE)
    ChangesTable(run.THE_TABLE);
#elif defined(ASSIGN_CELL)
    run.THE_TABLE(1, 2) = 1.0;
#elif defined(AUTO_REFERENCE)
    auto& cell = run.THE_TABLE(1, 2);
    cell = Cell(1.0);
#elif defined(SWAP_TABLES)
    std::swap(run.THE_TABLE, other.THE_TABLE);
#elif defined(ASSIGN_TABLE)
    run.THE_TABLE = other.THE_TABLE;
#elif defined(C_STYLE_CAST)
    // Both cast warnings refuse it: an old-style cast that drops const.
    ((Cell&)run.THE_TABLE(1, 2)) = Cell(1.0);
#elif defined(C_STYLE_CAST_THROUGH_INTEGER)
    // Only -Wold-style-cast refuses it: through an integer no cast drops
    // const.
    *(Cell*)(std::uintptr_t)&run.THE_TABLE(1, 2) = Cell(1.0);
#elif defined(FUNCTIONAL_CAST)
    // Only -Wcast-qual refuses it, and only with g++: a cast written T(x) is
    // no old-style cast to either compiler, and clang (14) does not warn
    // that it drops const.
    using CellRef = Cell&;
    CellRef(run.THE_TABLE(1, 2)) = Cell(1.0);
#else
#error "no case chosen"
#endif
    static_cast<void>(other);
    return seen;
}

}  // namespace talmiro
