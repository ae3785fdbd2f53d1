#include "common/number_rules.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <string>

#include "common/cell.h"
#include "common/internal_error.h"

namespace talmiro {
namespace {

struct RoundCase {
    double x;
    double expected;
};

// Halves are decided on the double product x * 10^k: 0.00015 * 10000 is
// 1.4999999999999998 in double, 0.00005 * 10000 is exactly 0.5.
TEST(Round4, HalvesGoAwayFromZeroOnTheDoubleProduct) {
    const RoundCase cases[] = {
        {0.00015, 0.0001},   {0.00005, 0.0001}, {-0.00005, -0.0001}, {0.00025, 0.0003},
        {-0.00025, -0.0003}, {0.000025, 0.0},   {-0.000025, 0.0},    {1.23455, 1.2346},
        {-1.23455, -1.2346}, {2.0, 2.0},        {0.0, 0.0},
    };
    for (const RoundCase& c : cases) EXPECT_NEAR(Round4(c.x), c.expected, 1e-12) << c.x;
    EXPECT_EQ(Round4(0.00015), 0.0001);
    EXPECT_EQ(Round4(-0.00005), -0.0001);
}

TEST(Round4HalfUp, HalvesGoUp) {
    const RoundCase cases[] = {
        {0.00025, 0.0003}, {-0.00005, 0.0}, {-0.00025, -0.0002}, {0.00015, 0.0001}, {1.5, 1.5},
    };
    for (const RoundCase& c : cases) EXPECT_NEAR(Round4HalfUp(c.x), c.expected, 1e-12) << c.x;
}

TEST(Round6, HalvesGoUpSoNegativeHalvesGoTowardZero) {
    const RoundCase cases[] = {
        {-0.0000005, 0.0},     {0.0000005, 0.000001}, {-0.0000025, -0.000002},
        {0.0000025, 0.000003}, {1.0000005, 1.000001}, {0.0, 0.0},
    };
    for (const RoundCase& c : cases) EXPECT_NEAR(Round6(c.x), c.expected, 1e-15) << c.x;
    EXPECT_EQ(FixedNumberText(Round6(-0.0000005)), " 0");
}

TEST(ZeroReplacement, OnlyAnExactZeroBecomesOneTenThousandth) {
    EXPECT_EQ(ZeroReplacement(0.0), 0.0001);
    EXPECT_EQ(ZeroReplacement(-0.0), 0.0001);
    EXPECT_EQ(ZeroReplacement(1e-300), 1e-300);
    EXPECT_EQ(ZeroReplacement(-3.0), -3.0);
    // A descriptor file cell of magnitude below half of 0.0001, after Round4.
    EXPECT_EQ(FixedNumberText(ZeroReplacement(Round4(0.00004))), " 0.0001");
    EXPECT_EQ(FixedNumberText(ZeroReplacement(Round4(-0.00004))), " 0.0001");
    EXPECT_EQ(FixedNumberText(ZeroReplacement(Round4(-0.00005))), "-0.0001");
}

struct TextCase {
    double value;
    const char* fixed;
};

TEST(NumberText, FixedNotationWithFifteenSignificantDigits) {
    const TextCase cases[] = {
        {0.0, " 0"},
        {-0.0, " 0"},
        {0.0001, " 0.0001"},
        {1.5, " 1.5"},
        {-2.5, "-2.5"},
        {100.0, " 100"},
        {0.1 + 0.2, " 0.3"},
        {Round4(-1.23455), "-1.2346"},
        {1e-20, " 0.00000000000000000001"},
        {1e20, " 100000000000000000000"},
        {123456789012345678.0, " 123456789012346000"},
        {2.0 / 3.0, " 0.666666666666667"},
        {-1234.5678, "-1234.5678"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FixedNumberText(c.value), c.fixed) << c.value;
        std::string locale = c.fixed[0] == ' ' ? std::string(c.fixed + 1) : std::string(c.fixed);
        EXPECT_EQ(LocaleNumberText(c.value), locale) << c.value;
    }
}

TEST(NumberText, SinglesShowSevenSignificantDigits) {
    EXPECT_EQ(LocaleNumberText(91.19f), "91.19");
    EXPECT_EQ(LocaleNumberText(1.817f), "1.817");
    EXPECT_EQ(FixedNumberText(2.0f / 3.0f), " 0.6666667");
    EXPECT_EQ(FixedNumberText(-100.0f), "-100");
    EXPECT_EQ(FixedNumberText(Cell(91.19f)), " 91.19");
}

TEST(NumberText, IntegersAndCells) {
    EXPECT_EQ(FixedNumberText(12), " 12");
    EXPECT_EQ(FixedNumberText(-3), "-3");
    EXPECT_EQ(FixedNumberText(Cell()), " 0");
    EXPECT_EQ(FixedNumberText(Cell(std::int16_t{7})), " 7");
    EXPECT_EQ(LocaleNumberText(Cell(0.25)), "0.25");
}

TEST(NumberText, NotFiniteIsAProgramFault) {
    EXPECT_THROW(LocaleNumberText(std::numeric_limits<double>::quiet_NaN()), InternalError);
    EXPECT_THROW(FixedNumberText(std::numeric_limits<double>::infinity()), InternalError);
}

// A locale whose decimal separator is a comma changes nothing.
TEST(NumberText, DecimalSeparatorIsAPointWhateverTheLocale) {
    struct CommaPoint : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
    const char* cLocale = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_EQ(FixedNumberText(1.25), " 1.25");
    EXPECT_EQ(LeadingNumberValue("1.25"), 1.25);
    double value = 0;
    EXPECT_TRUE(ParseStrictNumber("-2.37", value));
    EXPECT_EQ(value, -2.37);
    EXPECT_FALSE(ParseStrictNumber("2,37", value));
    std::locale::global(previous);
    if (cLocale) std::setlocale(LC_NUMERIC, "C");
}

// The fast text of a Round4 file cell must be the general conversion's
// text, character for character, wherever it answers.
TEST(Round4ZeroReplacementText, EqualsTheGeneralConversion) {
    auto general = [](double x) { return FixedNumberText(ZeroReplacement(Round4(x))); };
    auto check = [&](double x) {
        std::string fast = "<";
        ASSERT_TRUE(AppendRound4ZeroReplacementText(x, fast)) << x;
        ASSERT_EQ(fast, "<" + general(x)) << std::hexfloat << x;
    };
    std::mt19937_64 random(22);
    std::uniform_real_distribution<double> exponent(-9.0, 11.0);
    std::uniform_int_distribution<long long> units(-99999999999999LL, 99999999999999LL);
    for (int i = 0; i < 100000; ++i) {
        const double magnitude = std::pow(10.0, exponent(random));
        check(i % 2 == 0 ? magnitude : -magnitude);
        // Whole multiples of 0.0001, their halves and their neighbours.
        const double value = static_cast<double>(units(random)) * 0.0001;
        check(value);
        check((static_cast<double>(units(random) % 100000000) + 0.5) * 0.0001);
        check(std::nextafter(value, 0.0));
        check(std::nextafter(value, 1e12));
    }
    for (int k = -4; k <= 10; ++k) {
        const double power = std::pow(10.0, k);
        for (double x : {power, -power, std::nextafter(power, 0.0), std::nextafter(power, 1e12),
                         power - 0.00005, power + 0.00005, power * 9.99995})
            check(x);
    }
    for (double x : {0.0, -0.0, 0.00004, -0.00004, -0.00005, 0.00005, 0.00015, 0.00025, 7.0,
                     -3.14159, 0.3, 12345.6789, 99999999999.99994, -99999999999.99994,
                     std::numeric_limits<double>::denorm_min()})
        check(x);

    // Beyond 1E11 and for no number the general conversion answers.
    std::string untouched = "x";
    for (double x : {1e11, -1e11, 123456789012.5, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(AppendRound4ZeroReplacementText(x, untouched)) << x;
    EXPECT_EQ(untouched, "x");
}

TEST(CutCell, KeepsTenCharactersButNeverIntegerDigits) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"ABCDEFGHIJKL", "ABCDEFGHIJ"},  // a name of 12 characters
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},    // 10 characters stay whole
        {"short", "short"},
        {" 0.12345678", " 0.1234567"},  // 11 characters lose the last one
        {"-0.12345678", "-0.1234567"},
        {" 12345678901.5", " 12345678901"},  // the integer part is never cut
        {"-1234567890.25", "-1234567890"},
        {" 123456789012", " 123456789012"},
        {" 12345678.55", " 12345678"},  // no dangling point
        {" 123456789.5", " 123456789"},
    };
    for (const Case& c : cases) EXPECT_EQ(CutCell(c.text), c.expected) << c.text;
}

// A name counts characters, not bytes: it is cut between two UTF-8
// characters, and one of ten characters stays whole however many bytes it
// takes, so every cell of a file is valid UTF-8.  A byte that begins no
// whole, valid UTF-8 character is a character of its own, so a name typed
// in another code page keeps its first ten bytes.
TEST(CutCell, CountsTheCharactersOfAUtf8NameAndEveryOtherByteAlone) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        // "abcdefghiéz": é is the tenth character (bytes 10 and 11).
        {"abcdefghi\xC3\xA9z", "abcdefghi\xC3\xA9"},
        {"abcdefghi\xC3\xA9", "abcdefghi\xC3\xA9"},  // ten characters, eleven bytes
        // "Жёлтый-кот-1": twelve characters of which nine take two bytes.
        {"\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9-\xD0\xBA\xD0\xBE\xD1\x82-1",
         "\xD0\x96\xD1\x91\xD0\xBB\xD1\x82\xD1\x8B\xD0\xB9-\xD0\xBA\xD0\xBE\xD1\x82"},
        // Shorter than the cut in characters, longer in bytes: five of three
        // bytes, three of four.
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA1\xA8",
         "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE8\xA1\xA8"},
        {"\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E",
         "\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E\xF0\x9D\x84\x9E"},
        // A four-byte character across the tenth byte is kept whole.
        {"abcdefgh\xF0\x9D\x84\x9Exyz", "abcdefgh\xF0\x9D\x84\x9Ex"},
        // "Растворимость" in cp1251, thirteen bytes.
        {"\xD0\xE0\xF1\xF2\xE2\xEE\xF0\xE8\xEC\xEE\xF1\xF2\xFC",
         "\xD0\xE0\xF1\xF2\xE2\xEE\xF0\xE8\xEC\xEE"},
        // "Säurekonstante" in Latin-1: E4 is not followed by continuation bytes.
        {"S\xE4urekonstante", "S\xE4urekonst"},
        // A four-byte lead whose last continuation byte is missing.
        {"abcdefgh\xF0\x9F\x98xyz", "abcdefgh\xF0\x9F"},
        // A surrogate as the tenth character.
        {"abcdefghi\xED\xA0\x80", "abcdefghi\xED"},
    };
    for (const Case& c : cases) EXPECT_EQ(CutCell(c.text), c.expected) << c.text;
}

TEST(LeadingNumberValue, BlanksLeftOutThenTheLeadingNumber) {
    struct Case {
        const char* text;
        double expected;
    };
    const Case cases[] = {
        {"abc", 0.0},       {"7", 7.0},      {"2.5x", 2.5},
        {"3 .5", 3.5},      {"-3", -3.0},    {" 1.8", 1.8},
        {"1.2.3", 1.2},     {"1e3", 1000.0}, {"1E-2x", 0.01},
        {"1e", 1.0},        {"1e+", 1.0},    {"-.5", -0.5},
        {".", 0.0},         {"+4", 4.0},     {"12 34", 1234.0},
        {"\t-1\n2", -12.0}, {"2.00D", 2.0},  {"", 0.0},
        {"-", 0.0},         {"   13", 13.0}, {"-60.84178", -60.84178},
        {"1e999", 0.0},
    };
    for (const Case& c : cases) EXPECT_EQ(LeadingNumberValue(c.text), c.expected) << c.text;
    // Long texts, around the length a whole record can have, read the same;
    // 64 and 65 characters stand on either side of the reader's short buffer.
    EXPECT_EQ(LeadingNumberValue(std::string(60, ' ') + "-2.5"), -2.5);
    EXPECT_EQ(LeadingNumberValue(std::string(61, ' ') + "-2.5"), -2.5);
    EXPECT_EQ(LeadingNumberValue(std::string(63, ' ') + "-2.5"), -2.5);
    EXPECT_EQ(LeadingNumberValue(std::string(64, ' ') + "-2.5"), -2.5);
    EXPECT_EQ(LeadingNumberValue(std::string(120, ' ') + "4 2 x"), 42.0);
    EXPECT_EQ(LeadingNumberValue("1" + std::string(70, '0') + " junk"), 1e70);
}

TEST(ParseStrictNumber, TheWholeTokenMustBeANumber) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.50", true, 1.5}, {"-2.37", true, -2.37}, {"1e3", true, 1000.0}, {"+3", true, 3.0},
        {" 2 ", true, 2.0},  {"0.0", true, 0.0},     {"5.", true, 5.0},     {"1,5", false, 0},
        {"1.5x", false, 0},  {"?", false, 0},        {"", false, 0},        {".", false, 0},
        {"1e", false, 0},    {"--1", false, 0},      {"1.5*", false, 0},
    };
    for (const Case& c : cases) {
        double value = -999;
        EXPECT_EQ(ParseStrictNumber(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

// Only a whole number within the range becomes an integer; anything else,
// however large or however it is no number, gives no value (and no
// undefined conversion, which the sanitizer build would stop on).
TEST(WholeNumber, OnlyAWholeNumberWithinTheRange) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double x;
        std::optional<long> value;
    };
    const Case cases[] = {
        {17.0, 17},
        {0.0, 0},
        {-0.0, 0},
        {-3.0, -3},
        {1.5, std::nullopt},
        {-0.5, std::nullopt},
        {9e99, std::nullopt},
        {-9e99, std::nullopt},
        {inf, std::nullopt},
        {-inf, std::nullopt},
        {nan, std::nullopt},
        {std::ldexp(1.0, 63), std::nullopt},  // one past the largest 64-bit value
        {-std::ldexp(1.0, 63), std::numeric_limits<std::int64_t>::min()},
        {std::ldexp(1.0, 62), std::int64_t{1} << 62},
        // The largest double below 2^63.
        {std::nextafter(std::ldexp(1.0, 63), 0.0), std::int64_t{9223372036854774784}},
    };
    for (const Case& c : cases) EXPECT_EQ(WholeNumber<std::int64_t>(c.x), c.value) << c.x;

    // The type's own range, and a narrower one.
    EXPECT_EQ(WholeNumber<std::int32_t>(2147483647.0), 2147483647);
    EXPECT_EQ(WholeNumber<std::int32_t>(2147483648.0), std::nullopt);
    EXPECT_EQ(WholeNumber<std::int32_t>(-2147483648.0), -2147483647 - 1);
    EXPECT_EQ(WholeNumber<std::int32_t>(-2147483649.0), std::nullopt);
    EXPECT_EQ(WholeNumber<std::int16_t>(32768.0), std::nullopt);
    EXPECT_EQ(WholeNumber<long>(1.0, 1, 100), 1);
    EXPECT_EQ(WholeNumber<long>(100.0, 1, 100), 100);
    EXPECT_EQ(WholeNumber<long>(0.0, 1, 100), std::nullopt);
    EXPECT_EQ(WholeNumber<long>(101.0, 1, 100), std::nullopt);
}

}  // namespace
}  // namespace talmiro
