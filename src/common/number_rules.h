#pragma once

#include <cstddef>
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

// A file cell of 11 or more characters is written as its first 10, but a
// number text never loses digits before its decimal point: it keeps its whole
// integer part and loses fraction digits only, so a cut never changes a
// value's magnitude.
std::string CutCell(std::string_view text);

// The number a text gives: blanks, TABs and line feeds anywhere are left out,
// then the longest leading run of an optional sign, digits with at most one
// ".", and an optional exponent (E or e, optional sign, at least one digit)
// is taken; no such run gives 0.
double LeadingNumberValue(std::string_view text);

// Strict parse of a whole token as a decimal number ("." as separator,
// optional sign and exponent, blanks around it allowed).  False when the
// token holds anything else.
bool ParseStrictNumber(std::string_view text, double& value);

}  // namespace talmiro
