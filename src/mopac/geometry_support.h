#pragma once

#include <algorithm>
#include <array>
#include <limits>

#include "common/molecule_model.h"
#include "common/run_state.h"

namespace talmiro {

// A value that cannot be computed: it travels through the arithmetic of the
// columns built on it and leaves their cells Empty (SetDescriptor).
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// The number in column of the current molecule's row; kNoValue when the cell
// is Empty, so a column computed from it is Empty too rather than computed
// from 0.
inline double ColumnOrNoValue(const Run& run, long column) {
    const Cell& cell = run.DescriptorTable(run.MoleculeIndex, column);
    return cell.IsNumber() ? cell.Number() : kNoValue;
}

// a / b, or kNoValue for a zero divisor.
inline double Quotient(double a, double b) {
    return b == 0.0 ? kNoValue : a / b;
}

// The atoms' spheres copied out of AtomTable once per step: the inner loops
// of the surfaces and the volume run over them millions of times, and every
// table access is bounds-checked.
struct AtomSpheres {
    long Count = 0;
    std::array<double, kMaxAtoms> X{}, Y{}, Z{}, R{};

    explicit AtomSpheres(const Run& run) {
        const Table2<double>& atoms = run.Molecule.AtomTable;
        Count = std::max(0L, std::min({run.AtomCount, atoms.LastRow(), kMaxAtoms}));
        for (long k = 1; k <= Count; ++k) {
            const auto i = static_cast<std::size_t>(k - 1);
            X[i] = atoms(k, kAtomX);
            Y[i] = atoms(k, kAtomY);
            Z[i] = atoms(k, kAtomZ);
            R[i] = atoms(k, kAtomRadius);
        }
    }
};

}  // namespace talmiro
