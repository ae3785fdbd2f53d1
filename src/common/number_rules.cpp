#include "common/number_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "common/cell.h"
#include "common/internal_error.h"

namespace talmiro {

double Round4(double x) {
    return std::round(x * 10000.0) * 0.0001;
}

double Round4HalfUp(double x) {
    return std::floor(x * 10000.0 + 0.5) * 0.0001;
}

double Round6(double x) {
    return std::floor(x * 1000000.0 + 0.5) * 0.000001;
}

double ZeroReplacement(double x) {
    return x == 0.0 ? 0.0001 : x;
}

namespace {

// Fixed notation from the scientific form "d.ddde+XX" that to_chars gives
// with the wanted number of significant digits.
template <typename T>
std::string FixedFromScientific(T value, int significantDigits) {
    if (!std::isfinite(value)) throw InternalError("a number that is not finite reached a text");
    if (value == 0) return "0";
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, significantDigits - 1);
    std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    bool negative = text.front() == '-';
    if (negative) text.remove_prefix(1);
    std::size_t e = text.find('e');
    std::string digits;
    for (char c : text.substr(0, e))
        if (c != '.') digits += c;
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= integerDigits) {
        out += digits;
        out.append(integerDigits - digits.size(), '0');
    } else {
        out += digits.substr(0, integerDigits);
        out += '.';
        out += digits.substr(integerDigits);
    }
    return out;
}

std::string Blanked(std::string text) {
    if (text.front() != '-') text.insert(text.begin(), ' ');
    return text;
}

}  // namespace

std::string LocaleNumberText(double value) {
    return FixedFromScientific(value, 15);
}
std::string LocaleNumberText(float value) {
    return FixedFromScientific(value, 7);
}
std::string LocaleNumberText(int value) {
    return std::to_string(value);
}
std::string LocaleNumberText(long value) {
    return std::to_string(value);
}

std::string LocaleNumberText(const Cell& cell) {
    switch (cell.GetKind()) {
        case Cell::Kind::Single:
            return LocaleNumberText(static_cast<float>(cell.Number()));
        case Cell::Kind::Int16:
        case Cell::Kind::Int32:
            return LocaleNumberText(static_cast<long>(cell.Number()));
        default:
            return LocaleNumberText(cell.Number());
    }
}

std::string FixedNumberText(double value) {
    return Blanked(LocaleNumberText(value));
}
std::string FixedNumberText(float value) {
    return Blanked(LocaleNumberText(value));
}
std::string FixedNumberText(int value) {
    return Blanked(LocaleNumberText(value));
}
std::string FixedNumberText(long value) {
    return Blanked(LocaleNumberText(value));
}
std::string FixedNumberText(const Cell& cell) {
    return Blanked(LocaleNumberText(cell));
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the longest leading number of text (sign, digits with at most
// one point, optional exponent); 0 when it begins with no number.
std::size_t LeadingNumberLength(std::string_view text) {
    std::size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    std::size_t digits = 0;
    bool point = false;
    while (p < text.size()) {
        if (IsDigit(text[p])) {
            ++digits;
        } else if (text[p] == '.' && !point) {
            point = true;
        } else {
            break;
        }
        ++p;
    }
    if (digits == 0) return 0;
    if (p < text.size() && (text[p] == 'E' || text[p] == 'e')) {
        std::size_t q = p + 1;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) ++q;
        std::size_t exponentDigits = 0;
        while (q < text.size() && IsDigit(text[q])) {
            ++q;
            ++exponentDigits;
        }
        if (exponentDigits > 0) p = q;
    }
    return p;
}

double ConvertNumber(std::string_view number) {
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    double value = 0.0;
    auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // An exponent beyond the double range is no usable number.
    if (result.ec != std::errc() || !std::isfinite(value)) return 0.0;
    return value;
}

}  // namespace

double LeadingNumberValue(std::string_view text) {
    std::string packed;
    packed.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') packed += c;
    std::size_t length = LeadingNumberLength(packed);
    if (length == 0) return 0.0;
    return ConvertNumber(std::string_view(packed).substr(0, length));
}

bool ParseStrictNumber(std::string_view text, double& value) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::size_t length = LeadingNumberLength(text);
    if (length == 0 || length != text.size()) return false;
    double parsed = 0.0;
    std::string_view number = text;
    if (number.front() == '+') number.remove_prefix(1);
    auto result = std::from_chars(number.data(), number.data() + number.size(), parsed);
    if (result.ec != std::errc() || !std::isfinite(parsed)) return false;
    value = parsed;
    return true;
}

std::string CutCell(std::string_view text) {
    if (text.size() <= 10) return std::string(text);
    double ignored;
    bool numberText =
        ParseStrictNumber(text, ignored) && text.find_first_of("eE") == std::string_view::npos;
    if (!numberText) return std::string(text.substr(0, 10));
    std::size_t integerEnd = std::min(text.find('.'), text.size());
    std::string kept(text.substr(0, std::max<std::size_t>(10, integerEnd)));
    if (kept.back() == '.') kept.pop_back();
    return kept;
}

}  // namespace talmiro
