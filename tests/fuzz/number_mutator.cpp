/*
 * Rewrites one number of a text, steered by one 64-bit choice used up in stages: its remainder by
 * the text length picks where the digit search starts, the next picks an edge value or a digit
 * change, and the rest picks the digit and its step.
 */
#include "fuzz/number_mutator.h"

#include <array>
#include <cctype>
#include <string_view>

namespace talmiro::fuzz {

namespace {

constexpr std::array<std::string_view, 24> kEdgeValues = {
    "9E99",         "-9E99",      "1E308",       "-1E308",
    "1E-308",       "4.9E-324",   "0",           "-0",
    "0.0",          "-1",         "1",           "100",
    "101",          "150",        "32767",       "32768",
    "-32769",       "2147483648", "-2147483649", "9223372036854775808",
    "999999999999", "NaN",        "inf",         "."};

// Sign, point and exponent letters count, so a field such as -8.30429 or 1.5E-3 is taken whole.
bool IsNumberCharacter(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
           c == 'E' || c == 'e' || c == 'D';
}

}  // namespace

bool ReplaceOneNumber(std::string& text, std::uint64_t choice) {
    if (text.empty()) return false;
    // The first digit at or after a chosen position, wrapping round.
    const std::size_t start = static_cast<std::size_t>(choice % text.size());
    std::size_t digit = std::string::npos;
    for (std::size_t k = 0; k < text.size() && digit == std::string::npos; ++k) {
        const std::size_t at = (start + k) % text.size();
        if (std::isdigit(static_cast<unsigned char>(text[at]))) digit = at;
    }
    if (digit == std::string::npos) return false;
    // Widen both ways over number characters: in "  A    -8.30429 KCAL" with choice 0, the digit 8
    // at index 8 gives first 7, last 14, width 8.
    std::size_t first = digit;
    while (first > 0 && IsNumberCharacter(text[first - 1])) --first;
    std::size_t last = digit;
    while (last + 1 < text.size() && IsNumberCharacter(text[last + 1])) ++last;
    std::size_t width = last - first + 1;

    choice /= text.size();
    // Twenty-five outcomes; the last, index 24, is the digit change.
    const std::uint64_t pick = choice % (kEdgeValues.size() + 1);
    choice /= kEdgeValues.size() + 1;
    if (pick == kEdgeValues.size()) {
        // One digit of the number becomes another.
        const std::size_t at = first + static_cast<std::size_t>(choice % width);
        // A digit moves by 1 to 9, so it always differs; a sign, point or letter picked instead
        // raises the found digit by one.
        if (std::isdigit(static_cast<unsigned char>(text[at])))
            text[at] = static_cast<char>('0' + (text[at] - '0' + 1 + choice / width % 9) % 10);
        else
            text[digit] = static_cast<char>('0' + (text[digit] - '0' + 1) % 10);
        return true;
    }
    std::string value(kEdgeValues[pick]);
    // With choice 0 above, pick 0 pads 9E99 with four blanks, giving "  A        9E99 KCAL".
    if (value.size() < width) value.insert(0, width - value.size(), ' ');
    // A longer value takes the blanks before the number first, so that a
    // right-aligned field keeps its last character where it was.
    while (value.size() > width && first > 0 && text[first - 1] == ' ') {
        --first;
        ++width;
    }
    text.replace(first, width, value);
    return true;
}

}  // namespace talmiro::fuzz
