#include "common/element_recognition.h"

namespace talmiro {

// ElementByMass stops at the first window above a mass, so the table must
// stay in ascending order with windows that do not overlap.
static_assert([] {
    for (int k = 1; k < kNamedElementCount; ++k)
        if (kNamedElementMasses[k].mass - kNamedElementMasses[k - 1].mass <= 2 * kElementMassWindow)
            return false;
    return true;
}());
static_assert([] {
    for (int k = 0; k < kNamedElementCount; ++k)
        if (static_cast<int>(kNamedElementMasses[k].element) != k + 1) return false;
    return true;
}());
static_assert(ElementByMass(12.01) == Element::C);
static_assert(ElementByMass(100.0) == Element::Other);

}  // namespace talmiro
