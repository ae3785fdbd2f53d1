#pragma once

namespace talmiro::testing {

// Pairs on either side of the heavy-pair bound: a pair is heavy when the
// product of its two table masses, in single precision, lies above 115,
// whatever its elements.  B-B 10.81 x 10.81 = 116.86 (the lightest pair of
// two atoms of boron or heavier) and I-H 126.90 x 1.01 = 128.17 are heavy,
// Br-H 79.90 x 1.01 = 80.70 is not; nearest the bound on either side lie
// In-H 114.82 x 1.01 = 115.97 (hydrogen with an atom heavier than 113.9 is
// heavy) and Cd-H 112.41 x 1.01 = 113.53.  The masses are typed here, not
// taken from the program's element table.
struct HeavyPairCase {
    const char* pair;
    double massI, massJ;
    bool heavy;
};

inline constexpr HeavyPairCase kHeavyPairCases[] = {
    {"B-B", 10.81, 10.81, true},  {"I-H", 126.90, 1.01, true},   {"In-H", 114.82, 1.01, true},
    {"Br-H", 79.90, 1.01, false}, {"Cd-H", 112.41, 1.01, false},
};

}  // namespace talmiro::testing
