#pragma once

#include <string_view>

#include "common/number_rules.h"

namespace talmiro {

// Field access on one record of a MOPAC output.  Positions count from 1 at
// the record's first character (after the leading blanks the item reader
// skips); a field that runs past the record's end is shorter, or empty.

// Characters p to q of the record.
inline std::string_view RecordCharacters(std::string_view record, long p, long q) {
    if (p < 1) p = 1;
    if (q < p || static_cast<std::size_t>(p) > record.size()) return {};
    const std::size_t start = static_cast<std::size_t>(p - 1);
    return record.substr(start, static_cast<std::size_t>(q - p + 1));
}

// The last n characters of the record, all of it when it is shorter.
inline std::string_view LastRecordCharacters(std::string_view record, long n) {
    if (n <= 0) return {};
    const std::size_t count = static_cast<std::size_t>(n);
    return count >= record.size() ? record : record.substr(record.size() - count);
}

// The number in characters p to q (blanks inside the field left out; 0
// when the field holds no number).
inline double RecordNumber(std::string_view record, long p, long q) {
    return LeadingNumberValue(RecordCharacters(record, p, q));
}

// The atom number in characters p to q, or 0 when the field holds no whole
// number from 1 up (a fraction, a sign, 9E99): a field that holds something
// else never indexes a table.
inline long RecordAtomNumber(std::string_view record, long p, long q) {
    constexpr long kLargestAtomNumber = 1000000;
    return WholeNumber<long>(RecordNumber(record, p, q), 1, kLargestAtomNumber).value_or(0);
}

// The number in characters p to q, unless the field begins inside a token:
// a number too wide for its column (a dipole of -10.123 where the field
// starts after the sign) would lose its sign, so then the whole token that
// overlaps the field is read.  A field that begins on a blank or at a token's
// first character reads exactly as RecordNumber, digits cut off at its right
// end included.
inline double RecordTokenNumber(std::string_view record, long p, long q) {
    auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    if (p < 2 || q < p || static_cast<std::size_t>(p) > record.size())
        return RecordNumber(record, p, q);
    std::size_t start = static_cast<std::size_t>(p - 1);
    if (isBlank(record[start]) || isBlank(record[start - 1])) return RecordNumber(record, p, q);
    while (start > 0 && !isBlank(record[start - 1])) --start;
    std::size_t end = static_cast<std::size_t>(p - 1);
    while (end < record.size() && !isBlank(record[end])) ++end;
    return LeadingNumberValue(record.substr(start, end - start));
}

}  // namespace talmiro
