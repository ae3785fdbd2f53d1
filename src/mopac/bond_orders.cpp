#include "mopac/bond_orders.h"

#include <cstddef>

#include "common/bond_index_classes.h"
#include "common/descriptor_cells.h"
#include "common/descriptor_columns.h"
#include "common/element_recognition.h"
#include "common/heavy_atoms.h"
#include "common/record_fields.h"
#include "common/run_state.h"
#include "mopac/bond_counts.h"
#include "topology/fragment_builder.h"
#include "topology/pair_class_terms.h"

namespace talmiro {

namespace {

// A pair whose mass product is below this is hydrogen with hydrogen.
constexpr float kMinPairMassProduct = 2.0f;
// Above this mass product no hydrogen pair with B, C, N, O, F, Si, P or S
// remains: the single-bond list holds heavy-atom bonds.
constexpr float kSingleBondMassProduct = 33.0f;
// The tail pair is the last atom with the atom this many before it.
constexpr long kTailPairOffset = 6;
// The records before "TOTAL CPU TIME" that hold the tail pair's row.
constexpr long kTailPairRecords = 6;
// Rows added to a full list at once.
constexpr long kListGrowth = 100;

bool IsMoleculeAtom(const Run& run, long atom) {
    return atom >= 1 && atom <= run.AtomCount && atom <= run.Molecule.AtomTable.LastRow();
}

// The halogens that keep a pair out of the single-bond list: an atom of mass
// 18.96 .. 19.06, 34.96 .. 36.01, 79.84 .. 79.96 or 126.85 .. 126.96.  Of
// the masses the element table writes, ElementByMass gives F, Cl, Br or I to
// exactly these (the element window test checks every table mass), so the
// list asks for the elements.
bool IsListHalogen(double mass) {
    const Element element = ElementByMass(mass);
    return element == Element::F || element == Element::Cl || element == Element::Br ||
           element == Element::I;
}

// First row (from 1) whose two atoms add up to 0, the list grown when every
// row is taken.
long FreeSingleBondRow(Table2<long>& list) {
    for (long row = 1;; ++row) {
        if (row > list.LastRow()) list.AddRows(kListGrowth);
        if (list(row, kSingleBondFirstAtom) + list(row, kSingleBondSecondAtom) == 0) return row;
    }
}

// First row (from 1) whose hydrogen charge is 0, the list grown when every
// row is taken.
long FreeHydrogenRow(Table2<double>& list) {
    for (long row = 1;; ++row) {
        if (row > list.LastRow()) list.AddRows(kListGrowth);
        if (list(row, kHBondHydrogenCharge) == 0.0) return row;
    }
}

// The heavy-atom single bonds: index below the first limit, no hydrogen pair
// with a light atom, no halogen.
void ListSingleBond(Run& run, const BondOrderPair& pair, long i, long j) {
    if (!(pair.PairMassProduct > kSingleBondMassProduct &&
          pair.PairBondIndex < run.BondIndexLimit1))
        return;
    const Table2<double>& atoms = run.Molecule.AtomTable;
    if (IsListHalogen(atoms(i, kAtomMass)) || IsListHalogen(atoms(j, kAtomMass))) return;
    Table2<long>& list = run.Molecule.SingleBondList;
    const long row = FreeSingleBondRow(list);
    list(row, kSingleBondFirstAtom) = i;
    list(row, kSingleBondSecondAtom) = j;
}

// The tail pair: the last atom with the atom six before it, either of them
// the row's atom.
bool IsTailPair(const Run& run, long i, long j) {
    const long last = run.AtomCount, before = run.AtomCount - kTailPairOffset;
    return (i == last && j == before) || (j == last && i == before);
}

// The tail pair with a light atom, the pair whose occurrences the reader
// counts.
bool IsLightTailPair(const Run& run, const BondOrderPair& pair, long i, long j) {
    return pair.PairMassProduct < kHeavyPairMassProduct && IsTailPair(run, i, j);
}

// The 6 characters of a bonding contribution whose point stands at p: from
// p - 2 (fewer at the record's start).  A sign that the window cuts off
// (-12.3456 gives "12.345") is not lost: the number is then taken from the
// sign to the end of its token.
double BondingContributionAt(std::string_view record, long p) {
    const long start = p >= 3 ? p - 2 : (p == 2 ? 1 : p);
    long left = start - 1;  // the characters before the window, from 1
    while (left >= 1 && record[static_cast<std::size_t>(left - 1)] >= '0' &&
           record[static_cast<std::size_t>(left - 1)] <= '9')
        --left;
    if (left >= 1 && record[static_cast<std::size_t>(left - 1)] == '-') {
        std::size_t end = static_cast<std::size_t>(left);
        while (end < record.size() && record[end] != ' ' && record[end] != '\t') ++end;
        const std::size_t sign = static_cast<std::size_t>(left - 1);
        return LeadingNumberValue(record.substr(sign, end - sign));
    }
    return RecordNumber(record, start, start + 5);
}

}  // namespace

// A bonding-contribution record (numbers found by their decimal point):
//   1.4027  1.7562  1.8082  1.9435  1.7216  1.8550  1.6021  1.6136  1.8214  1.8396
//  -1.9768 -1.9568 -1.9563 -1.9279
void ReadBondingContributions(Run& run, std::string_view record) {
    BondOrderValues& bonds = run.Molecule.Bonds;
    const long length = static_cast<long>(record.size());
    // Only a position with a point brings a new value; positions between
    // points would repeat the value held, which changes neither extreme.
    for (long p = 1; p <= length - 4; ++p) {
        if (record[static_cast<std::size_t>(p - 1)] != '.') continue;
        const double value = BondingContributionAt(record, p);
        if (!(value > 0.0)) continue;
        if (value > bonds.BondingContrMax) bonds.BondingContrMax = value;
        if (value < bonds.BondingContrMin) bonds.BondingContrMin = value;
    }
}

void WriteBondingContributionColumns(Run& run) {
    SetDescriptor(run, kMaxBondingContributionColumn, run.Molecule.Bonds.BondingContrMax);
    SetDescriptor(run, kMinBondingContributionColumn, run.Molecule.Bonds.BondingContrMin);
}

// A header record names the partners of the rows after it, a row record
// holds one atom's bond indices; a rule of dashes or an empty record has no
// capital letter and is passed over:
//   C   1     C   2     C   3     O   4     H   5     H   6     H   7     H   8
//   H    12    0.0001    0.0008    0.0036    0.8926    0.0000
void ReadBondOrderRecord(Run& run, std::string_view record) {
    int capitals = 0;
    for (char c : record) {
        if (c >= 'A' && c <= 'Z' && ++capitals == 2) break;
    }
    if (capitals == 0) return;
    if (capitals == 1 && record.size() > 5)
        ReadBondOrderRow(run, record);
    else
        ReadPartnerNumbers(run, record);
}

// A header record: each number starts at a digit 1 to 9 and is read from 3
// characters; the number k goes to slot k:
//   C   1     C   2     C   3     O   4     H   5     H   6     H   7     H   8     H   9     H  10
void ReadPartnerNumbers(Run& run, std::string_view record) {
    Table1<long>& partners = run.Molecule.PairPartnerList;
    const long length = static_cast<long>(record.size());
    long slot = 1;
    for (long p = 1; p <= length;) {
        const char c = record[static_cast<std::size_t>(p - 1)];
        if (c >= '1' && c <= '9') {
            // Numbers beyond the tenth have no slot; they are passed over.
            if (slot <= partners.Last()) partners(slot) = RecordAtomNumber(record, p, p + 2);
            ++slot;
            p += 3;
        } else {
            ++p;
        }
    }
}

// A row record: the atom number in characters 4 to 7, then one value every
// 10 characters; a value whose point stands in the last three characters is
// not read:
//   H    12    0.0001    0.0008    0.0036    0.8926    0.0000
void ReadBondOrderRow(Run& run, std::string_view record) {
    BondOrderPair pair;  // its slot counts the row's values from 0
    const long last = static_cast<long>(record.size()) - 4;
    if (last < 8) return;
    // Positions 8 to last in turn.  A position without a point gives no
    // pair and leaves the slot as it is, so the search goes from point to
    // point.
    for (std::size_t at = record.find('.', 7); at != std::string_view::npos;
         at = record.find('.', at + 1)) {
        const long p = static_cast<long>(at) + 1;
        if (p > last) break;
        ProcessBondOrderValue(run, record, p, pair);
    }
}

void ProcessBondOrderValue(Run& run, std::string_view record, long p, BondOrderPair& pair) {
    MoleculeModel& model = run.Molecule;
    pair.PairBondIndex = 0.0;
    if (p < 1 || p > static_cast<long>(record.size())) return;
    if (record[static_cast<std::size_t>(p - 1)] == '.') {
        pair.PairBondIndex = RecordNumber(record, p - 2, p + 5);
        // Past the last slot the count stays put: such values are skipped.
        if (pair.PairSlot <= model.PairPartnerList.Last()) ++pair.PairSlot;
    }
    if (!IsStoredBondIndex(pair.PairBondIndex)) return;

    pair.PairAtomI = RecordAtomNumber(record, 4, 7);
    const long i = pair.PairAtomI;
    // A value beyond the tenth slot, a row before any header (its partners
    // are 0) and an atom number outside the molecule are skipped.
    if (pair.PairSlot > model.PairPartnerList.Last()) return;
    const long j = model.PairPartnerList(pair.PairSlot);
    if (!IsMoleculeAtom(run, i) || !IsMoleculeAtom(run, j)) return;

    if (j == i) {
        model.AtomTable(i, kAtomValency) = pair.PairBondIndex;
        return;
    }
    // The tail pair in the last atom's row, met again in the first slot of
    // the block's last rows, keeps the index it entered the matrix with; the
    // repeat is still processed below.  Printed once, the pair enters the
    // matrix like any other: it is a bond of the molecule.
    const bool repeatedTailPair = pair.PairSlot == 1 && i == run.AtomCount &&
                                  IsTailPair(run, i, j) &&
                                  run.RecordCounter >= run.RecCpuTime - kTailPairRecords &&
                                  model.BondIndexMatrix(i, j) != 0.0;
    if (!repeatedTailPair) {
        model.BondIndexMatrix(i, j) = pair.PairBondIndex;
        model.BondIndexMatrix(j, i) = pair.PairBondIndex;
    }

    pair.PairMassProduct =
        static_cast<float>(model.AtomTable(j, kAtomMass) * model.AtomTable(i, kAtomMass));
    // Hydrogen with hydrogen: in the matrix, but no bond.
    if (!(pair.PairMassProduct >= kMinPairMassProduct)) return;

    AccumulatePairClassTerm(run, pair, j);
    ListSingleBond(run, pair, i, j);
    if (IsLightTailPair(run, pair, i, j)) {
        // Only its first occurrence in the molecule goes on.
        ++model.Bonds.TailPairCount;
        if (model.Bonds.TailPairCount > 1) return;
    }
    if (pair.PairBondIndex <= run.BondIndexLimit1) RecordHBondHydrogen(run, pair, j);
    AddBondToFragments(run, pair, j);
    CountBondPair(run, pair);
}

void RecordHBondHydrogen(Run& run, const BondOrderPair& pair, long partner) {
    MoleculeModel& model = run.Molecule;
    const long i = pair.PairAtomI;
    const long j = partner;
    const Table2<double>& atoms = model.AtomTable;
    long h = 0;
    if (IsHydrogenMass(atoms(i, kAtomMass))) h = i;
    if (IsHydrogenMass(atoms(j, kAtomMass))) h = j;
    if (h == 0 || !(atoms(h, kAtomCharge) > 0.0)) return;

    // O-H (16.16), N-H (14.15), S-H (32.39; P-H 31.28 falls in too): the
    // pair's mass product in the bond counts' O-H, N-H and S-H windows, so
    // the P-H pair is a donor here as it is an S-H bond there; a test of the
    // atoms' elements would drop it.
    const bool donorPair = IsXhWindowMassProduct(pair.PairMassProduct);
    Table2<double>& list = model.HBondHydrogenList;
    const long row = FreeHydrogenRow(list);
    list(row, kHBondHydrogenCharge) = atoms(h, kAtomCharge);
    list(row, kHBondDonorFlag) = donorPair ? 1.0 : 0.0;
}

}  // namespace talmiro
