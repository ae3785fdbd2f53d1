#include "common/record_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace talmiro {
namespace {

// A field whose window starts inside a token (a sign, or leading digits, to
// the left of it) reads the whole token; any other field reads as the plain
// window, digits cut at its right end staying cut.
TEST(RecordFields, ATokenCutAtTheWindowsStartIsReadWhole) {
    struct Case {
        const char* record;
        long p, q;
        double value;
    };
    const Case cases[] = {
        {"SUM            2.245     0.037", 15, 20, 2.245},
        {"SUM          -12.245     0.037", 15, 20, -12.245},
        {"SUM         -112.245     0.037", 15, 20, -112.245},
        {"SUM          -12.245   -10.037", 25, 30, -10.037},
        {"FINAL HEAT OF FORMATION =        -35.01565 KCAL", 33, 40, -35.015},
        {"FINAL HEAT OF FORMATION =      -1035.01565 KCAL", 33, 40, -1035.01565},
        {"FINAL HEAT OF FORMATION =      -10350156 KCAL", 33, 40, -10350156},
        {"-1.5", 1, 4, -1.5},  // a window at the record's start
        {"x", 5, 9, 0.0},      // beyond the record's end
    };
    for (const Case& c : cases)
        EXPECT_EQ(RecordTokenNumber(c.record, c.p, c.q), c.value) << c.record;
}

// An atom-number field gives its whole number from 1 up, or 0 for anything
// else, so no field can index a table with a number it does not hold.
TEST(RecordFields, AnAtomNumberIsAWholeNumberFromOneOrZero) {
    struct Case {
        const char* record;
        long atom;
    };
    const Case cases[] = {
        {"Px  C   12    0.0111", 12}, {"Px  C    2    0.0111", 2}, {"Px  C 9E99    0.0111", 0},
        {"Px  C-9E99    0.0111", 0},  {"Px  C  1.5    0.0111", 0}, {"Px  C   -3    0.0111", 0},
        {"Px  C    0    0.0111", 0},  {"Px  C    x    0.0111", 0}, {"Px  C", 0},
        {"Px  C 1E99999", 0},  // beyond the double range
    };
    for (const Case& c : cases) EXPECT_EQ(RecordAtomNumber(c.record, 7, 10), c.atom) << c.record;
}

}  // namespace
}  // namespace talmiro
