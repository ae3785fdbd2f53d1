#!/usr/bin/env bash
# The column check against a table of cases: each case is a scratch source
# tree holding the column registry of SRC and one source with the case's
# code; the check must pass the tree or refuse it, naming the source.
#
#   check_columns_test.sh PATH/TO/check_columns SRC
check=$1
registry=$2/common
source "$(dirname "$0")/check_cases.sh"

# expect allowed|refused SOURCE CODE
expect() {
  local verdict=$1 source=$2 code=$3 tree
  next_tree
  mkdir -p "$tree/common" "$tree/$(dirname "$source")"
  cp "$registry/descriptor_columns.h" "$registry/descriptor_columns.cpp" "$tree/common/"
  printf '%s\n' "$code" > "$tree/$source"
  judge "$check" "$tree" "$verdict" "every whole-molecule column goes by its name" "$source" "$code"
}

# A column named by its number.
expect refused mopac/case.cpp 'SetDescriptor(run, 17, value);'
expect refused mopac/case.cpp 'SetDescriptor(run, 421 + k, value);'
expect refused mopac/case.cpp 'const double v = run.DescriptorTable(r, 12).Number();'
expect allowed mopac/case.cpp 'SetDescriptor(run, kAtomCountColumn, value);'

# A descriptor cell is written through the helpers alone.
expect refused mopac/case.cpp 'run.DescriptorTable(run.MoleculeIndex, kAtomCountColumn) = Cell(3);'
expect refused mopac/case.cpp $'run.DescriptorTable(run.MoleculeIndex, kAtomCountColumn) =\n    static_cast<std::int32_t>(run.AtomCount);'
expect refused mopac/case.cpp $'run.DescriptorTable(run.MoleculeIndex,\n                    kAtomCountColumn) = 3.0;'
expect refused mopac/case.cpp 'run.DescriptorTable(row, kFormulaEntropyColumn) = 0.0 - sum;'
expect refused shape/case.h 'run.DescriptorTable(run.MoleculeIndex, kMeanAngleOffset + g) = v;'
expect refused mopac/case.cpp 'run.DescriptorTable(run.MoleculeIndex, column) += 1.0;'
expect refused mopac/case.cpp 'run.DescriptorTable(run.MoleculeIndex, Column(run, k)) = 1.0;'
expect refused mopac/case.cpp '++run.DescriptorTable(r, kAtomCountColumn);'
expect refused mopac/case.cpp 'run_->DescriptorTable(r, kAtomCountColumn)--;'
expect refused mopac/case.cpp 'Cell& cell = run.DescriptorTable(i, j);'
expect refused mopac/case.cpp 'auto& cell = run.DescriptorTable(i, kAtomCountColumn);'
expect refused mopac/case.cpp 'Cell* cell = &run.DescriptorTable(i, j);'
expect refused derived/case.cpp 'Table2<Cell>& table = run.DescriptorTable;'
expect refused derived/case.cpp 'run.DescriptorTable = Table2<Cell>("DescriptorTable", 3, 1100);'
expect refused derived/case.cpp 'run.DescriptorTable.Fill(1, last, 1, kLastWmDescriptorColumn, Cell());'
expect refused derived/case.cpp 'std::swap(run.DescriptorTable, other);'
# The cells that are no descriptor: the name, the property, the names row.
expect allowed shell/case.cpp 'run.DescriptorTable(run.MoleculeIndex, kMoleculeNameColumn) = name;'
expect allowed shell/case.cpp $'run.DescriptorTable(run.MoleculeIndex, kPropertyColumn) =\n    run.TableTokens(run.MoleculeIndex, 1);'
expect allowed shell/case.cpp 'run.DescriptorTable(kColumnNameRow, i) = items[i - 1];'
# Reading is free.
expect allowed models/case.cpp 'const Cell& name = run.DescriptorTable(r, kMoleculeNameColumn);'
expect allowed models/case.cpp 'const double mass = run.DescriptorTable(r, kMolarMassColumn).Number();'
expect allowed models/case.cpp 'if (run.DescriptorTable(r, kAtomCountColumn).Number() <= 2.0) return;'
expect allowed models/case.cpp 'table(i, kNameColumn) = run.DescriptorTable(i, kMoleculeNameColumn);'
expect allowed models/case.cpp 'Use(std::move(x), run.DescriptorTable(r, kAtomCountColumn).Number());'
expect allowed derived/case.cpp 'SaveDesTableWithNote(run, file, run.DescriptorTable, notes);'
expect allowed mopac/case.cpp 'Cell& cell = table(i, j);'
expect allowed mopac/case.cpp '// run.DescriptorTable(r, kAtomCountColumn) = 1.0; was the old way'
expect allowed mopac/case.cpp $'/* run.DescriptorTable(r,\n   kAtomCountColumn) = 1.0; */'
# The helpers' own home, and the rounding of the finished table.
expect allowed common/descriptor_cells.cpp 'run.DescriptorTable(run.MoleculeIndex, column) = FiniteCell(value);'
expect allowed common/descriptor_rounding.cpp 'Cell& cell = run.DescriptorTable(i, j);'

summary
