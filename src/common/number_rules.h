#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace talmiro {

class Cell;

// x * 10000 rounded half away from zero, times 0.0001.  The halfway decision
// is taken on the double product, so Round4(0.00015) is 0.0001.
double Round4(double x);
// x * 10000 + 0.5 rounded down, times 0.0001.
double Round4HalfUp(double x);
// x * 1000000 + 0.5 rounded down, times 0.000001.
double Round6(double x);
// An exact 0 becomes 0.0001; every other value stays.
double ZeroReplacement(double x);

// Number text with no leading blank and "." as separator whatever the
// locale: fixed notation (never an exponent), at most 15 significant digits
// for a double and 7 for a single, trailing zeros and a trailing "." dropped,
// a "0" before the point.  A value that is not finite is a program fault.
std::string LocaleNumberText(double value);
std::string LocaleNumberText(float value);
std::string LocaleNumberText(int value);
std::string LocaleNumberText(long value);
std::string LocaleNumberText(const Cell& cell);

// LocaleNumberText with one blank before a value of 0 or more ("-0" is " 0").
std::string FixedNumberText(double value);
std::string FixedNumberText(float value);
std::string FixedNumberText(int value);
std::string FixedNumberText(long value);
std::string FixedNumberText(const Cell& cell);

// FixedNumberText(ZeroReplacement(Round4(x))) appended to out, formed from
// the whole number Round4 multiplies by 0.0001: the same text without the
// general conversion, for the millions of cells of the descriptor files.
// False, and out unchanged, when |x| reaches 1E11 or x is not finite.
bool AppendRound4ZeroReplacementText(double x, std::string& out);
// The same text written at out, which has room for kRound4TextRoom
// characters; the end of the text, or nullptr (nothing written) where
// AppendRound4ZeroReplacementText gives false.
inline constexpr std::size_t kRound4TextRoom = 24;
char* WriteRound4ZeroReplacementText(double x, char* out);

// A file cell of 11 or more characters is written as its first 10 (UTF-8
// characters, never part of one, as LeadingCharacters takes them), but a
// number text never loses digits before its decimal point: it keeps its whole
// integer part and loses fraction digits only, so a cut never changes a
// value's magnitude.
std::string CutCell(std::string_view text);

// The number a text gives: blanks, TABs and line feeds anywhere are left out,
// then the longest leading run of an optional sign, digits with at most one
// ".", and an optional exponent (E or e, optional sign, at least one digit)
// is taken; no such run gives 0.
double LeadingNumberValue(std::string_view text);

// The integer that x stands for, when x is a whole number within [low, high]
// (by default every value Int holds); no value for a fraction, NaN, an
// infinity or a number outside the range.  A number read from a file, or
// worked out from one, becomes an integer only through here: a plain
// conversion is undefined for a value the integer type cannot hold (9E99 in
// an atom-number field).  Each caller says what a number without a value
// means at its place.
template <std::signed_integral Int>
std::optional<Int> WholeNumber(double x, Int low = std::numeric_limits<Int>::min(),
                               Int high = std::numeric_limits<Int>::max()) {
    static_assert(sizeof(Int) <= sizeof(std::int64_t));
    // Every whole double in [-2^63, 2^63) converts to a 64-bit integer.
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(x >= -kTwoTo63 && x < kTwoTo63) || x != static_cast<double>(static_cast<std::int64_t>(x)))
        return std::nullopt;
    const std::int64_t whole = static_cast<std::int64_t>(x);
    if (whole < low || whole > high) return std::nullopt;
    return static_cast<Int>(whole);
}

// Strict parse of a whole token as a decimal number ("." as separator,
// optional sign and exponent, blanks around it allowed).  False when the
// token holds anything else.
bool ParseStrictNumber(std::string_view text, double& value);

}  // namespace talmiro
