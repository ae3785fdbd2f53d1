#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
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
//
// The table knows the last row it may have changed since it was dimensioned
// (every row below it may differ from T{}, every row above it holds T{}):
// a copy assigned over a table of the same dimensions rewrites only those
// rows of either table, so a large table that is set back to a fresh one
// for every molecule costs only the rows the molecule used.
template <typename T>
class Table2 {
public:
    explicit Table2(const char* name, long lastRow = -1, long lastColumn = -1) : name_(name) {
        Dimension(lastRow, lastColumn);
    }
    Table2(const Table2&) = default;
    ~Table2() = default;

    // A table moved from is left with no rows and no columns, so that no
    // index passes its bounds check into cells it no longer holds.
    Table2(Table2&& other) noexcept
        : name_(other.name_),
          lastRow_(other.lastRow_),
          lastColumn_(other.lastColumn_),
          changedRows_(other.changedRows_),
          data_(std::move(other.data_)) {
        other.MakeEmpty();
    }
    Table2& operator=(Table2&& other) noexcept {
        if (this == &other) return *this;
        name_ = other.name_;
        lastRow_ = other.lastRow_;
        lastColumn_ = other.lastColumn_;
        changedRows_ = other.changedRows_;
        data_ = std::move(other.data_);
        other.MakeEmpty();
        return *this;
    }

    Table2& operator=(const Table2& other) {
        if (this == &other) return *this;
        name_ = other.name_;
        if (lastRow_ != other.lastRow_ || lastColumn_ != other.lastColumn_) {
            lastRow_ = other.lastRow_;
            lastColumn_ = other.lastColumn_;
            data_ = other.data_;
        } else {
            // Rows above other's changed ones hold T{} in other.
            const auto copied = RowsUpTo(other.changedRows_);
            std::copy(other.data_.begin(), other.data_.begin() + copied, data_.begin());
            if (changedRows_ > other.changedRows_)
                std::fill(data_.begin() + copied, data_.begin() + RowsUpTo(changedRows_), T{});
        }
        changedRows_ = other.changedRows_;
        return *this;
    }

    void Dimension(long lastRow, long lastColumn) {
        lastRow_ = lastRow;
        lastColumn_ = lastColumn;
        changedRows_ = -1;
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

    // A cell that may be changed: its row counts as changed.
    T& operator()(long row, long column) {
        const std::size_t index = Index(row, column);
        changedRows_ = std::max(changedRows_, row);
        return data_[index];
    }
    const T& operator()(long row, long column) const { return data_[Index(row, column)]; }

    // Adds count rows below the last, each cell T{}; every cell already
    // there keeps its place and value.  A table without columns stays empty.
    void AddRows(long count) {
        if (count <= 0 || lastColumn_ < 0) return;
        lastRow_ += count;
        data_.resize(static_cast<std::size_t>(RowsUpTo(lastRow_)), T{});
    }

    // Sets every cell of rows r0..r1, columns c0..c1 to value (bounds checked).
    void Fill(long r0, long r1, long c0, long c1, const T& value) {
        if (r1 < r0 || c1 < c0) return;
        Index(r0, c0);
        Index(r1, c1);
        changedRows_ = std::max(changedRows_, r1);
        for (long r = r0; r <= r1; ++r)
            for (long c = c0; c <= c1; ++c) data_[Offset(r, c)] = value;
    }

private:
    void MakeEmpty() noexcept {
        lastRow_ = lastColumn_ = changedRows_ = -1;
        data_.clear();
    }

    // The number of cells in rows 0..row.
    std::ptrdiff_t RowsUpTo(long row) const {
        return static_cast<std::ptrdiff_t>(row + 1) * static_cast<std::ptrdiff_t>(lastColumn_ + 1);
    }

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
    long changedRows_ = -1;  // the last row that may differ from T{}
    std::vector<T> data_;
};

}  // namespace talmiro
