#include "common/bond_index_classes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace talmiro {
namespace {

// Each class takes its bound on one side only: a pair at exactly 0.24 is
// stored, one at exactly 0.7 is still a weak contact, one at exactly 2.5 is
// still a double bond.
TEST(BondIndexClasses, EachBoundBelongsToOneSide) {
    struct Case {
        double bondIndex;
        bool stored, bond, triple;
    };
    const Case cases[] = {
        {0.0, false, false, false},
        {std::nextafter(0.24, 0.0), false, false, false},
        {0.24, true, false, false},
        {0.7, true, false, false},
        {std::nextafter(0.7, 1.0), true, true, false},
        {1.5, true, true, false},
        {2.5, true, true, false},
        {std::nextafter(2.5, 3.0), true, true, true},
        {3.4, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bondIndex);
        EXPECT_EQ(IsStoredBondIndex(c.bondIndex), c.stored);
        EXPECT_EQ(IsBond(c.bondIndex), c.bond);
        EXPECT_EQ(IsTripleBond(c.bondIndex), c.triple);
    }
}

// The fixed bounds rise in the order of the classes.
static_assert(kStoredBondIndex < kWeakContactMax && kWeakContactMax < kSingleBondMax &&
              kSingleBondMax < kStrongSingleMin && kStrongSingleMin < kDoubleBondMax &&
              kDoubleBondMax < kTripleBondMax);

}  // namespace
}  // namespace talmiro
