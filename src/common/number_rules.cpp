#include "common/number_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <system_error>

#include "common/cell.h"
#include "common/internal_error.h"
#include "common/utf8_text.h"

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

// Appends the fixed notation of value, read from the scientific form
// "d.ddde+XX" that to_chars gives with the wanted number of significant
// digits.  Works on stack buffers: descriptor files convert millions of
// numbers.
template <typename T>
void AppendFixed(std::string& out, T value, int significantDigits) {
    if (!std::isfinite(value)) throw InternalError("a number that is not finite reached a text");
    if (value == 0) {
        out += '0';
        return;
    }
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value,
                                std::chars_format::scientific, significantDigits - 1);
    const char* p = buffer;
    const char* const end = result.ptr;
    const bool negative = *p == '-';
    if (negative) ++p;
    const char* const e = std::find(p, end, 'e');
    char digits[64];
    std::size_t count = 0;
    for (const char* q = p; q < e; ++q)
        if (*q != '.') digits[count++] = *q;
    int exponent = 0;
    const char* q = e + 1;
    const bool negativeExponent = q < end && *q == '-';
    if (q < end && (*q == '-' || *q == '+')) ++q;
    for (; q < end; ++q) exponent = exponent * 10 + (*q - '0');
    if (negativeExponent) exponent = -exponent;
    while (count > 1 && digits[count - 1] == '0') --count;

    if (negative) out += '-';
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out.append(digits, count);
        return;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(exponent) + 1;
    if (count <= integerDigits) {
        out.append(digits, count);
        out.append(integerDigits - count, '0');
    } else {
        out.append(digits, integerDigits);
        out += '.';
        out.append(digits + integerDigits, count - integerDigits);
    }
}

template <typename T>
std::string FixedFromScientific(T value, int significantDigits) {
    std::string out;
    AppendFixed(out, value, significantDigits);
    return out;
}

// One blank before a value of 0 or more (-0 included), then its text.
template <typename T>
std::string BlankLed(T value, int significantDigits) {
    std::string out;
    out.reserve(24);
    if (!(value < 0)) out += ' ';
    AppendFixed(out, value, significantDigits);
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
    return BlankLed(value, 15);
}
std::string FixedNumberText(float value) {
    return BlankLed(value, 7);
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

// The text of units / 10000 (units != 0): sign, whole part, and the point
// with the decimals only where some are not 0, written right to left at
// out.  In 32 bits where the number fits: the divisions are the cost.
template <typename Unsigned>
char* WriteTenThousandths(Unsigned magnitude, bool negative, char* out) {
    unsigned fraction = static_cast<unsigned>(magnitude % 10000);
    int decimals = fraction == 0 ? 0 : 4;
    while (decimals > 0 && fraction % 10 == 0) {
        fraction /= 10;
        --decimals;
    }
    const Unsigned whole = magnitude / 10000;
    int wholeDigits = 1;
    for (Unsigned rest = whole / 10; rest != 0; rest /= 10) ++wholeDigits;

    *out = negative ? '-' : ' ';
    char* end = out + 1 + wholeDigits + (decimals > 0 ? 1 + decimals : 0);
    char* p = end;
    for (int i = 0; i < decimals; ++i) {
        *--p = static_cast<char>('0' + fraction % 10);
        fraction /= 10;
    }
    if (decimals > 0) *--p = '.';
    Unsigned rest = whole;
    for (int i = 0; i < wholeDigits; ++i) {
        *--p = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    return end;
}

}  // namespace

char* WriteRound4ZeroReplacementText(double x, char* out) {
    // Round4 gives v = fl(m * fl(0.0001)) with m = round(x * 10000), within
    // a relative 2.3E-16 of the decimal m / 10000.  Below 1E11 that decimal
    // lies on the grid of 15 significant digits around v, and v is nearer
    // to it than half a step of that grid (at least a relative 5E-16), so
    // the fifteen digits of v are the digits of m / 10000: the text is m
    // with a point before its last four digits, trailing zeros dropped.
    // m is formed without the library call: the whole part of x * 10000
    // (exact below 1E15), one more away from zero when the rest is a half
    // or more (the rest is exact too), as std::round does.
    const double y = x * 10000.0;
    if (!(std::fabs(y) < 1e15)) return nullptr;
    long long units = static_cast<long long>(y);
    const double rest = y - static_cast<double>(units);
    if (rest >= 0.5)
        ++units;
    else if (rest <= -0.5)
        --units;
    if (units >= 1000000000000000LL || units <= -1000000000000000LL) return nullptr;
    if (units == 0) {
        for (char c : std::string_view(" 0.0001")) *out++ = c;
        return out;
    }
    const unsigned long long magnitude = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                                   : static_cast<unsigned long long>(units);
    if (magnitude <= 0xFFFFFFFFULL)
        return WriteTenThousandths(static_cast<std::uint32_t>(magnitude), units < 0, out);
    return WriteTenThousandths(magnitude, units < 0, out);
}

bool AppendRound4ZeroReplacementText(double x, std::string& out) {
    char text[kRound4TextRoom];
    const char* end = WriteRound4ZeroReplacementText(x, text);
    if (end == nullptr) return false;
    out.append(text, static_cast<std::size_t>(end - text));
    return true;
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
    // The text without its blanks; the fields read this way are short, and
    // a buffer on the stack spares them a string.
    constexpr std::size_t kShortText = 64;
    char shortBuffer[kShortText];
    std::string longBuffer;
    char* packed = shortBuffer;
    if (text.size() > kShortText) {
        longBuffer.resize(text.size());
        packed = longBuffer.data();
    }
    std::size_t size = 0;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') packed[size++] = c;
    const std::string_view number(packed, size);
    std::size_t length = LeadingNumberLength(number);
    if (length == 0) return 0.0;
    return ConvertNumber(number.substr(0, length));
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
    // Ten bytes or fewer are ten characters or fewer.
    if (text.size() <= 10) return std::string(text);
    double ignored;
    bool numberText =
        ParseStrictNumber(text, ignored) && text.find_first_of("eE") == std::string_view::npos;
    // A name is cut between characters, so the file stays valid UTF-8; a
    // number text is ASCII, where a byte is a character.
    if (!numberText) return LeadingCharacters(text, 10);
    std::size_t integerEnd = std::min(text.find('.'), text.size());
    std::string kept(text.substr(0, std::max<std::size_t>(10, integerEnd)));
    if (kept.back() == '.') kept.pop_back();
    return kept;
}

}  // namespace talmiro
