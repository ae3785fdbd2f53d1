/*
 * Counts, for the current molecule's row, atom types and bond types read from the atom table and
 * the bond index matrix, and the entropy of its heavy-atom bond index classes. An atom's
 * three-letter code is the kind of its weakest bond, its element letter, then the kind of its
 * strongest bond. A bond's code is first element, kind, second element. Codes are numbered by
 * TypeNumberOf and counted only when they fall in the wanted range, atom or bond.
 */
#include "topology/type_counts.h"

#include <cmath>
#include <string>

#include "common/bond_index_classes.h"
#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/heavy_atoms.h"
#include "common/run_state.h"
#include "topology/type_element_letters.h"

namespace talmiro {

namespace {

// A hydrogen above this net charge is the acidic kind "A".
constexpr double kAcidicHydrogenCharge = 0.34;

// Raises a count cell of the molecule's row by one.
void AddOne(Table2<Cell>& table, long row, long column) {
    table(row, column) = Cell(table(row, column).Number() + 1.0);
}

// The type whose string is code among the atom types or among the bond
// types, 0 for none.
int TypeInRange(const char code[3], bool atomType) {
    // The code array holds exactly three letters with no terminator, so the view is given its
    // length.
    const std::string_view text(code, 3);
    const int type = TypeNumberOf(text);
    // A string that names a type of the other range gives 0, so a bond string that is also an atom
    // type is not counted as a bond.
    return type != 0 && IsAtomType(type) == atomType ? type : 0;
}

}  // namespace

char BondKind(double bondIndex, double limit1, float limit3) {
    const double third = static_cast<double>(limit3);
    if (IsBond(bondIndex) && bondIndex < limit1) return 's';
    if (bondIndex > limit1 && bondIndex < third) return 'a';
    if (bondIndex > third && bondIndex < kDoubleBondMax) return 'd';
    if (IsTripleBond(bondIndex)) return 't';
    return '\0';
}

int BondIndexEntropyClass(double bondIndex) {
    if (bondIndex < kWeakContactMax) return 1;
    if (bondIndex < kSingleBondMax) return 2;
    if (bondIndex < 1.051) return 3;
    if (bondIndex < 1.851) return 4;
    if (bondIndex < kDoubleBondMax) return 5;
    return 6;
}

void ComputeBondIndexEntropy(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& bonds = run.Molecule.BondIndexMatrix;
    const long row = run.MoleculeIndex;
    long pairs = 0;
    // i stops one short of AtomCount because j starts above i, so each unordered pair is visited
    // once.
    for (long i = 1; i < run.AtomCount; ++i) {
        if (!IsHeavyAtomMass(atoms(i, kAtomMass))) continue;
        for (long j = i + 1; j <= run.AtomCount; ++j) {
            const double b = bonds(i, j);
            // Only pairs kept here enter the denominator below, so the class shares sum to 1.
            if (b <= kStoredBondIndex || !IsHeavyAtomMass(atoms(j, kAtomMass))) continue;
            ++pairs;
            AddOne(run.BondIndexClassCounts, row, BondIndexEntropyClass(b));
        }
    }

    double sum = 0.0;
    // Shannon entropy in bits. With 3 pairs in class 4 and 1 in class 2: 0.75·log2 0.75 +
    // 0.25·log2 0.25 = −0.311 − 0.5 = −0.811, giving 0.811.
    for (long c = 1; c <= 6; ++c) {
        const double count = run.BondIndexClassCounts(row, c).Number();
        // Empty classes are skipped so log(0) never enters the sum.
        if (count <= 0.0) continue;
        const double p = count / static_cast<double>(pairs);
        sum += std::log(p) * p * (1.0 / std::log(2.0));
    }
    // A single class gives p = 1 and a sum of 0; writing 0.0 then avoids storing −0.0.
    SetDescriptor(run, kBondIndexEntropyColumn, sum == 0.0 ? 0.0 : -sum);
}

void CountAtomTypes(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& bonds = run.Molecule.BondIndexMatrix;
    for (long i = 1; i <= run.AtomCount; ++i) {
        // The starting values are replaced by any contact above kWeakContactMax. An atom with none
        // keeps strongest at 0, whose kind is '\0', so it is skipped below.
        double weakest = 5.0;
        double strongest = 0.0;
        for (long j = 1; j <= run.AtomCount; ++j) {
            if (j == i) continue;
            const double b = bonds(i, j);
            if (b <= kWeakContactMax) continue;
            if (b < weakest) weakest = b;
            if (b > strongest) strongest = b;
        }
        const Element element = ElementByMass(atoms(i, kAtomMass));
        char letter = TypeElementLetter(element);
        // Only a hydrogen whose net charge is above the limit takes the acidic letter.
        if (element == Element::H && atoms(i, kAtomCharge) > kAcidicHydrogenCharge) letter = 'A';
        const char code[3] = {BondKind(weakest, run.BondIndexLimit1, run.BondIndexLimit3), letter,
                              BondKind(strongest, run.BondIndexLimit1, run.BondIndexLimit3)};
        // An element with no letter, or an extreme index exactly on a limit, leaves the atom
        // uncounted.
        if (code[0] == '\0' || code[1] == '\0' || code[2] == '\0') continue;
        if (const int type = TypeInRange(code, true))
            AddOne(run.TypeCounts, run.MoleculeIndex, type);
    }
}

// A bond's type is decided from the elements of its two atoms: windows on
// the product of their masses would let pairs of other elements in (Be-O as
// C-C) and keep genuine P-Cl and S-Cl single bonds out.
void CountBondTypes(Run& run) {
    const Table2<double>& atoms = run.Molecule.AtomTable;
    const Table2<double>& bonds = run.Molecule.BondIndexMatrix;
    for (long i = 1; i < run.AtomCount; ++i) {
        const char first = TypeElementLetter(ElementByMass(atoms(i, kAtomMass)));
        if (first == '\0') continue;
        for (long j = i + 1; j <= run.AtomCount; ++j) {
            const char kind = BondKind(bonds(i, j), run.BondIndexLimit1, run.BondIndexLimit3);
            if (kind == '\0') continue;
            const char second = TypeElementLetter(ElementByMass(atoms(j, kAtomMass)));
            if (second == '\0') continue;
            const char forward[3] = {first, kind, second};
            const char backward[3] = {second, kind, first};
            // The backward string is tried only when the forward one is not a bond type. For
            // example, "CdO" is tried before "OdC", so one table entry covers both atom orders.
            int type = TypeInRange(forward, false);
            if (type == 0) type = TypeInRange(backward, false);
            if (type != 0) AddOne(run.TypeCounts, run.MoleculeIndex, type);
        }
    }
}

void CountAtomAndBondTypes(Run& run) {
    ComputeBondIndexEntropy(run);
    CountAtomTypes(run);
    CountBondTypes(run);
}

}  // namespace talmiro
