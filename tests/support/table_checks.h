#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>

#include "common/cell.h"
#include "common/table.h"

namespace talmiro::testing {

// Equal kind and equal bits (numbers) or equal text: a value computed twice,
// or left alone, must be the same value.
inline bool SameCell(const Cell& a, const Cell& b) {
    if (a.GetKind() != b.GetKind()) return false;
    if (a.IsText()) return a.Text() == b.Text();
    return std::bit_cast<std::uint64_t>(a.Number()) == std::bit_cast<std::uint64_t>(b.Number());
}

// Every cell of the two tables the same (cells by SameCell, numbers by ==),
// bounds included.
template <typename T>
void ExpectSameTable(const Table2<T>& a, const Table2<T>& b) {
    ASSERT_EQ(a.LastRow(), b.LastRow()) << a.Name();
    ASSERT_EQ(a.LastColumn(), b.LastColumn()) << a.Name();
    for (long r = 0; r <= a.LastRow(); ++r)
        for (long c = 0; c <= a.LastColumn(); ++c) {
            if constexpr (std::is_same_v<T, Cell>) {
                ASSERT_TRUE(SameCell(a(r, c), b(r, c))) << a.Name() << " " << r << "," << c;
            } else {
                ASSERT_EQ(a(r, c), b(r, c)) << a.Name() << " " << r << "," << c;
            }
        }
}

// The descriptor table reads as a table of cells and compares as one.
inline void ExpectSameTable(const Table2<Cell>& a, const Table2<Cell>& b) {
    ExpectSameTable<Cell>(a, b);
}

// actual within tolerance of expected, relative to |expected| when that is
// above 1, absolute below.
inline void ExpectRelativelyNear(double actual, long double expected, double tolerance,
                                 const std::string& what = "") {
    const long double scale = std::fabs(expected) > 1 ? std::fabs(expected) : 1.0L;
    EXPECT_LE(std::fabs(static_cast<long double>(actual) - expected) / scale, tolerance) << what;
}

}  // namespace talmiro::testing
