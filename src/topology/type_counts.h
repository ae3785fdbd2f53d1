#pragma once

namespace talmiro {

struct Run;

// The kind letter of a bond index under the method's limits: 's' single
// (0.7 < b < limit1), 'a' aromatic (limit1 < b < limit3), 'd' double
// (limit3 < b < 2.5), 't' triple (b > 2.5); '\0' for none (0.7 or less, or
// exactly on a limit).  limit3 is compared in the single precision it is
// held in.
char BondKind(double bondIndex, double limit1, float limit3);

// The entropy class (1..6) of a heavy-atom bond index above 0.24, on fixed
// bounds: below 0.7, 0.93, 1.051, 1.851, 2.5, and 2.5 or more.
int BondIndexEntropyClass(double bondIndex);

// Atom and bond type counts (TypeCounts) and the bond-index class entropy
// (BondIndexClassCounts, column 437) of the current molecule; reads the whole
// BondIndexMatrix, so it runs before the ring perception prunes it.
void CountAtomAndBondTypes(Run& run);

// The heavy-pair classes and their entropy in bits (column 437).
void ComputeBondIndexEntropy(Run& run);
// One count per typed atom.
void CountAtomTypes(Run& run);
// One count per typed bond.
void CountBondTypes(Run& run);

}  // namespace talmiro
