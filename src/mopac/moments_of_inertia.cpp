#include "mopac/moments_of_inertia.h"

#include <algorithm>
#include <cmath>

#include "common/descriptor_cells.h"
#include "common/run_state.h"
#include "mopac/geometry_support.h"

namespace talmiro {

void ComputeMomentsOfInertia(Run& run) {
    // The diagonal of the inertia tensor in the molecule's own frame, about
    // the axes through its centre of mass; nothing is diagonalised.
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const long last = std::min(run.AtomCount, atoms.LastRow());
    double ixx = 0.0, iyy = 0.0, izz = 0.0;
    for (long k = 1; k <= last; ++k) {
        const double x = atoms(k, kAtomX), y = atoms(k, kAtomY), z = atoms(k, kAtomZ);
        const double m = atoms(k, kAtomMass);
        ixx += m * (y * y + z * z);
        iyy += m * (x * x + z * z);
        izz += m * (x * x + y * y);
    }
    const double largest = std::max({ixx, iyy, izz});
    const double smallest = std::min({ixx, iyy, izz});
    const double molarMass = run.Molecule.Composition.MolarMass;
    const double surface = ColumnOrNoValue(run, 62);

    SetDescriptor(run, 71, ixx);
    SetDescriptor(run, 72, iyy);
    SetDescriptor(run, 73, izz);
    SetDescriptor(run, 301, Quotient(std::sqrt(largest * largest - smallest * smallest), largest));
    SetDescriptor(run, 368, std::sqrt(Quotient(ixx, molarMass)));
    SetDescriptor(run, 371, std::sqrt(Quotient(ixx, surface)));
    SetDescriptor(run, 369, std::sqrt(Quotient(iyy, molarMass)));
    SetDescriptor(run, 372, std::sqrt(Quotient(iyy, surface)));
    SetDescriptor(run, 370, std::sqrt(Quotient(izz, molarMass)));
    SetDescriptor(run, 373, std::sqrt(Quotient(izz, surface)));
}

}  // namespace talmiro
