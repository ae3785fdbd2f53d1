#pragma once

// A mutation for text inputs that hold numbers in fields: one number of the
// text is replaced by a value at the edge of what a reader must bear
// (huge, tiny, zero, negative, integer limits, not a number), or has one of
// its digits changed.  Byte-level mutation rarely makes such a value that
// still reads as a number, which is where conversions and arithmetic fail.

#include <cstddef>
#include <cstdint>
#include <string>

namespace talmiro::fuzz {

// Replaces one number of text, chosen by choice, with the edge value or the
// digit change that choice selects.  Fields read at fixed positions stay in
// place where they can: a shorter value is padded with blanks on the left to
// the number's width, a longer one takes the blanks before the number; only
// what is left over makes the text longer.  False, text unchanged, when the
// text holds no digit.
bool ReplaceOneNumber(std::string& text, std::uint64_t choice);

}  // namespace talmiro::fuzz
