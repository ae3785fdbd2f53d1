#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "common/internal_error.h"

namespace talmiro {

[[noreturn]] void ThrowOutOfBounds(const char* table, long row, long column, long lastRow,
                                   long lastColumn);

// A one-dimensional table indexed 0..Last(), both bounds inclusive, as the
// tables of the run state are declared.
template <typename T>
class Table1 {
public:
    explicit Table1(const char* name, long last = -1) : name_(name) { Dimension(last); }

    // Dimensions the table anew (0..last) with every element default (Empty,
    // or 0 for plain numbers).  last = -1 gives an empty table.
    void Dimension(long last) {
        last_ = last;
        data_.assign(static_cast<std::size_t>(last + 1), T{});
    }
    long Last() const { return last_; }
    const char* Name() const { return name_; }

    T& operator()(long i) { return data_[Index(i)]; }
    const T& operator()(long i) const { return data_[Index(i)]; }

private:
    std::size_t Index(long i) const {
        if (i < 0 || i > last_) ThrowOutOfBounds(name_, i, -1, last_, -1);
        return static_cast<std::size_t>(i);
    }

    const char* name_;
    long last_ = -1;
    std::vector<T> data_;
};

// A two-dimensional table with rows 0..LastRow() and columns 0..LastColumn(),
// bounds inclusive, stored row by row.
template <typename T>
class Table2 {
public:
    explicit Table2(const char* name, long lastRow = -1, long lastColumn = -1) : name_(name) {
        Dimension(lastRow, lastColumn);
    }

    void Dimension(long lastRow, long lastColumn) {
        lastRow_ = lastRow;
        lastColumn_ = lastColumn;
        if (lastRow < 0 || lastColumn < 0) {
            lastRow_ = lastColumn_ = -1;
            data_.clear();
            return;
        }
        data_.assign(
            static_cast<std::size_t>(lastRow + 1) * static_cast<std::size_t>(lastColumn + 1), T{});
    }
    long LastRow() const { return lastRow_; }
    long LastColumn() const { return lastColumn_; }
    const char* Name() const { return name_; }

    T& operator()(long row, long column) { return data_[Index(row, column)]; }
    const T& operator()(long row, long column) const { return data_[Index(row, column)]; }

    // Sets every cell of rows r0..r1, columns c0..c1 to value (bounds checked).
    void Fill(long r0, long r1, long c0, long c1, const T& value) {
        if (r1 < r0 || c1 < c0) return;
        Index(r0, c0);
        Index(r1, c1);
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c) data_[Offset(r, c)] = value;
    }

private:
    std::size_t Offset(long row, long column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(lastColumn_ + 1) +
               static_cast<std::size_t>(column);
    }
    std::size_t Index(long row, long column) const {
        if (row < 0 || row > lastRow_ || column < 0 || column > lastColumn_)
            ThrowOutOfBounds(name_, row, column, lastRow_, lastColumn_);
        return Offset(row, column);
    }

    const char* name_;
    long lastRow_ = -1;
    long lastColumn_ = -1;
    std::vector<T> data_;
};

}  // namespace talmiro
