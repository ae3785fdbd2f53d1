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

}  // namespace
}  // namespace talmiro
