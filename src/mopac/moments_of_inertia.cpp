/*
 * Sums each atom's mass-weighted squared distances from the three frame axes into diagonal
 * moments, then writes them, an anisotropy ratio and six radii of gyration, each the square root
 * of a moment over molar mass or exposed surface.
 */
#include "mopac/moments_of_inertia.h"

#include <algorithm>
#include <cmath>

#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/run_state.h"
#include "mopac/geometry_support.h"

namespace talmiro {

void ComputeMomentsOfInertia(Run& run) {
    // The diagonal of the inertia tensor in the molecule's own frame, about
    // the axes through its centre of mass; nothing is diagonalised.
    const Table2<double>& atoms = run.Molecule.AtomTable;
    // The sum stops at whichever is smaller, AtomCount or the table's last row.
    const long last = std::min(run.AtomCount, atoms.LastRow());
    double ixx = 0.0, iyy = 0.0, izz = 0.0;
    for (long k = 1; k <= last; ++k) {
        const double x = atoms(k, kAtomX), y = atoms(k, kAtomY), z = atoms(k, kAtomZ);
        const double m = atoms(k, kAtomMass);
        // Each axis takes the other two coordinates: mass 12 at (1, 2, 0) adds 48 to ixx, 12 to
        // iyy and 60 to izz.
        ixx += m * (y * y + z * z);
        iyy += m * (x * x + z * z);
        izz += m * (x * x + y * y);
    }
    const double largest = std::max({ixx, iyy, izz});
    const double smallest = std::min({ixx, iyy, izz});
    const double molarMass = run.Molecule.Composition.MolarMass;
    const double surface = ColumnOrNoValue(run, kExposedSurfaceColumn);

    SetDescriptor(run, kInertiaXColumn, ixx);
    SetDescriptor(run, kInertiaYColumn, iyy);
    SetDescriptor(run, kInertiaZColumn, izz);
    // Equal moments give 0; largest 5 and smallest 3 give sqrt(16)/5 = 0.8.
    SetDescriptor(run, kInertiaAnisotropyColumn,
                  Quotient(std::sqrt(largest * largest - smallest * smallest), largest));
    SetDescriptor(run, kGyrationXPerMassColumn, std::sqrt(Quotient(ixx, molarMass)));
    SetDescriptor(run, kGyrationXPerSurfaceColumn, std::sqrt(Quotient(ixx, surface)));
    SetDescriptor(run, kGyrationYPerMassColumn, std::sqrt(Quotient(iyy, molarMass)));
    SetDescriptor(run, kGyrationYPerSurfaceColumn, std::sqrt(Quotient(iyy, surface)));
    SetDescriptor(run, kGyrationZPerMassColumn, std::sqrt(Quotient(izz, molarMass)));
    SetDescriptor(run, kGyrationZPerSurfaceColumn, std::sqrt(Quotient(izz, surface)));
}

}  // namespace talmiro
