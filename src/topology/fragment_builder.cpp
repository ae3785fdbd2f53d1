#include "topology/fragment_builder.h"

#include <cstdint>
#include <string>

#include "common/bond_index_classes.h"
#include "common/element_recognition.h"
#include "common/internal_error.h"
#include "common/number_rules.h"
#include "common/run_state.h"

namespace talmiro {

namespace {

// A carbon this positive keeps even a weak bond to a heteroatom.
constexpr double kJoiningCarbonCharge = 0.502;

// The fragment rule: a C-C bond below the single-bond limit is cut, and so
// is one between a carbon of charge below 0.502 and an atom that is neither
// carbon nor hydrogen; every other bond joins.
bool Joins(double b, double limit1, double massI, double chargeI, double massJ, double chargeJ) {
    // A pair that is not stored is no bond: it never joins.
    if (!IsStoredBondIndex(b)) return false;
    // Carbon and hydrogen are told by the exact masses the element
    // parameter table writes, not by a window.
    const bool carbonI = IsTableMassOf(massI, Element::C);
    const bool carbonJ = IsTableMassOf(massJ, Element::C);
    if (carbonI && carbonJ) return b >= limit1;
    if (IsTableMassOf(massI, Element::H) || IsTableMassOf(massJ, Element::H)) return true;
    if (b >= limit1) return true;
    if (carbonI && chargeI >= kJoiningCarbonCharge) return true;
    if (carbonJ && chargeJ >= kJoiningCarbonCharge) return true;
    return !carbonI && !carbonJ;
}

// The atom number a fragment cell holds; -1, which no table has, for a cell
// that holds none (the builder writes whole atom numbers only).
long AtomIn(const Cell& cell) {
    return WholeNumber<long>(cell.Number()).value_or(-1);
}

// MoleculeFragments with the builder's index of it.  The index replaces the
// search of the table for an atom's row; rows, their order and the order of
// atoms come out as the search would give them, since every atom stands in
// exactly one cell and the rows stay compact.
class FragmentRows {
public:
    explicit FragmentRows(MoleculeModel& model)
        : table_(model.MoleculeFragments), index_(model.Fragments) {}

    // The row of atom (0: in no row).
    long RowOf(long atom) const { return index_.AtomFragmentRow[Checked(atom)]; }

    // The first free row: the rows are compact, so the one after the last
    // filled row.
    long FirstFreeRow() {
        index_.FragmentRowCursor = index_.FilledFragmentRows + 1;
        return index_.FragmentRowCursor;
    }

    // Writes atom into the first empty column of row.
    void Append(long row, long atom) {
        if (row < 1 || row > kMaxFragments || row > table_.LastRow())
            throw InternalError("MoleculeFragments: no row " + std::to_string(row) +
                                " for a fragment");
        long& count = index_.FragmentAtomCount[static_cast<std::size_t>(row)];
        if (count >= kMaxFragmentAtoms)
            throw InternalError("MoleculeFragments: row " + std::to_string(row) +
                                " holds no more atoms");
        ++count;
        table_(row, count) = Cell(static_cast<std::int32_t>(atom));
        index_.AtomFragmentRow[Checked(atom)] = row;
        if (row > index_.FilledFragmentRows) index_.FilledFragmentRows = row;
    }

    // The atoms of row `from`, in their column order, go to the end of row
    // `to`; row `from` is emptied and the rows after it move up by one.
    void Merge(long to, long from) {
        const long count = index_.FragmentAtomCount[static_cast<std::size_t>(from)];
        for (long c = 1; c <= count; ++c) Append(to, AtomIn(table_(from, c)));
        ClearAtoms(from);
        for (long row = from + 1; row <= index_.FilledFragmentRows; ++row) MoveUp(row);
        --index_.FilledFragmentRows;
    }

private:
    static std::size_t Checked(long atom) {
        if (atom < 0 || atom > kMaxBondedAtoms)
            throw InternalError("MoleculeFragments: atom " + std::to_string(atom) +
                                " outside the table");
        return static_cast<std::size_t>(atom);
    }

    void ClearAtoms(long row) {
        long& count = index_.FragmentAtomCount[static_cast<std::size_t>(row)];
        for (long c = 1; c <= count; ++c) table_(row, c) = Cell();
        count = 0;
    }

    // Row `row` into the empty row above it, its atoms, description columns
    // (kFragmentSpread onwards) and index entries with it.
    void MoveUp(long row) {
        const long count = index_.FragmentAtomCount[static_cast<std::size_t>(row)];
        for (long c = 1; c <= count; ++c) {
            Cell& cell = table_(row, c);
            index_.AtomFragmentRow[Checked(AtomIn(cell))] = row - 1;
            table_(row - 1, c) = std::move(cell);
            cell = Cell();
        }
        for (long c = kFragmentSpread; c <= table_.LastColumn(); ++c) {
            Cell& cell = table_(row, c);
            if (cell.IsEmpty()) continue;
            table_(row - 1, c) = std::move(cell);
            cell = Cell();
        }
        index_.FragmentAtomCount[static_cast<std::size_t>(row - 1)] = count;
        index_.FragmentAtomCount[static_cast<std::size_t>(row)] = 0;
    }

    Table2<Cell>& table_;
    FragmentValues& index_;
};

}  // namespace

void AddBondToFragments(Run& run, const BondOrderPair& pair, long partner) {
    MoleculeModel& model = run.Molecule;
    const long i = pair.PairAtomI;
    const long j = partner;
    const Table2<double>& atoms = model.AtomTable;

    const bool joined = Joins(pair.PairBondIndex, run.BondIndexLimit1, atoms(i, kAtomMass),
                              atoms(i, kAtomCharge), atoms(j, kAtomMass), atoms(j, kAtomCharge));
    FragmentRows rows(model);
    const long ri = rows.RowOf(i);
    const long rj = rows.RowOf(j);
    if (joined) {
        if (ri == 0 && rj == 0) {
            const long row = rows.FirstFreeRow();
            rows.Append(row, i);
            rows.Append(row, j);
        } else if (rj == 0) {
            rows.Append(ri, j);
        } else if (ri == 0) {
            rows.Append(rj, i);
        } else if (ri != rj) {
            // The row of atom i survives, whichever of the two comes first.
            rows.Merge(ri, rj);
        }
        return;
    }
    // Not joined: each atom that is in no row gets a row of its own.
    if (ri == 0 && rj == 0) {
        const long row = rows.FirstFreeRow();
        rows.Append(row, i);
        rows.Append(row + 1, j);
    } else if (ri == 0) {
        rows.Append(rows.FirstFreeRow(), i);
    } else if (rj == 0) {
        rows.Append(rows.FirstFreeRow(), j);
    }
}

}  // namespace talmiro
