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

}  // namespace talmiro
