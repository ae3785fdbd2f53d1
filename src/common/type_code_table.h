#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "common/run_state.h"

namespace talmiro {

// The fixed vocabulary of atom and bond types counted in every molecule.
// Type k (1..112) is row k - 1 below and column k of TypeCounts; the 'qsc'
// model names every type by this string, so the order is a file interface.
//
// The string states the type's criteria:
// - an atom type (1..29, 111, 112) reads bond-Element-bond: the kind of the
//   atom's weakest bond, its element, the kind of its strongest bond, both
//   among its bonds above 0.7, hydrogens included ("sCd");
// - a bond type (30..110) reads Element-bond-Element, the two elements in
//   the order of this table, not of the atoms ("CdO").
// Element letters: the symbol for H, B, C, N, O, F, P, S, I; "X" silicon,
// "L" chlorine, "R" bromine; "A" a hydrogen atom whose net charge exceeds
// 0.34 (atom type "sAs" only).  Bond letters: see BondKind
// (topology/type_counts.h).  A combination whose string is not in the table
// has no type.
inline constexpr std::array<std::string_view, kTypeCodeCount> TypeCodeTable = {
    "sCs", "sCa", "sCd", "sCt", "aCa", "aCd", "dCd", "sHs", "sNs", "sNa",  // 1-10
    "sNd", "aNa", "aNd", "sOs", "aOa", "sXs", "sSs", "sSa", "sSd", "aSa",  // 11-20
    "sPs", "sPa", "sPd", "sBs", "sBd", "sFs", "sLs", "sRs", "sIs", "CsC",  // 21-30
    "CaC", "CdC", "CtC", "HsC", "CsN", "CaN", "CdN", "CtN", "CsO", "CaO",  // 31-40
    "CdO", "CsS", "CaS", "CdS", "CsP", "CaP", "CdP", "BsC", "CsF", "CsL",  // 41-50
    "CsR", "CsI", "HsN", "HsO", "HsS", "HsP", "HsB", "NsO", "NaO", "NdO",  // 51-60
    "NsS", "NaS", "NdS", "NsP", "NaP", "NdP", "BsN", "NsF", "NsL", "NsR",  // 61-70
    "NsI", "OsS", "OaS", "OdS", "OsP", "OaP", "OdP", "BsO", "OsF", "OsL",  // 71-80
    "OsR", "OsI", "PsS", "PaS", "PdS", "BsS", "FsS", "SsL", "SsR", "SsI",  // 81-90
    "FsP", "PsL", "PsR", "PsI", "BsF", "BsL", "BsR", "BsI", "CsX", "OsX",  // 91-100
    "BsB", "NsN", "NaN", "NdN", "OsO", "XsX", "PsP", "PaP", "PdP", "SsS",  // 101-110
    "sOa", "sAs",                                                          // 111-112
};

// The code string of type k (1..112).
constexpr std::string_view TypeCode(int type) {
    return TypeCodeTable[static_cast<std::size_t>(type - 1)];
}

constexpr bool IsAtomType(int type) {
    return type <= 29 || type >= 111;
}

// The type whose string is code, 0 when there is none.
constexpr int TypeNumberOf(std::string_view code) {
    for (int k = 1; k <= kTypeCodeCount; ++k)
        if (TypeCode(k) == code) return k;
    return 0;
}

}  // namespace talmiro
