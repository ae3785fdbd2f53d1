#pragma once

namespace talmiro {

// The bounds of the bond-index classes that hold whatever the method; the
// method's own limits (BondIndexLimit1..3, between single, aromatic and
// double bonds) lie between kSingleBondMax and kDoubleBondMax.  Every step
// that classes a bond index takes its bounds from here and keeps its own
// direction of comparison: a reader of BondIndexMatrix that asks for more
// than kStoredBondIndex leaves out a pair stored at exactly 0.24.

// A pair of the bond-order block at or above this index is stored: it enters
// BondIndexMatrix, the bond counts and the fragments.  Below it a pair is no
// bond of the molecule at all.
inline constexpr double kStoredBondIndex = 0.24;
constexpr bool IsStoredBondIndex(double bondIndex) {
    return bondIndex >= kStoredBondIndex;
}

// A stored pair up to this index is a weak contact; above it, a bond: of
// the ring graph, of the atom and bond types, of the bond counts.
inline constexpr double kWeakContactMax = 0.7;
constexpr bool IsBond(double bondIndex) {
    return bondIndex > kWeakContactMax;
}

// A bond above this index is triple.
inline constexpr double kDoubleBondMax = 2.5;
constexpr bool IsTripleBond(double bondIndex) {
    return bondIndex > kDoubleBondMax;
}

// The bond counts' weak single bonds end at kSingleBondMax, where the
// single bonds start that end at the method's first limit; their strong
// single bonds start above kStrongSingleMin, their triple bonds end at
// kTripleBondMax.
inline constexpr double kSingleBondMax = 0.93;
inline constexpr double kStrongSingleMin = 1.009;
inline constexpr double kTripleBondMax = 3.4;

}  // namespace talmiro
