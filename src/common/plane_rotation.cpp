#include "common/plane_rotation.h"

#include <cmath>

namespace talmiro {

void TurnInPlane(Table2<double>& atoms, long atomCount, long u, long v, double phi) {
    const double c = std::cos(phi);
    const double s = std::sin(phi);
    for (long a = 1; a <= atomCount; ++a) {
        const double p = atoms(a, u);
        const double q = atoms(a, v);
        atoms(a, u) = p * c - q * s;
        atoms(a, v) = p * s + q * c;
    }
}

}  // namespace talmiro
