#!/usr/bin/env bash
# The column check against a table of cases: each case is a scratch source
# tree holding the column registry of SRC (as it is, or changed by a case)
# and, for most cases, one source with the case's code; the check must pass
# the tree or refuse it, naming the source.  That a cell is written through
# the writers' helpers alone is otherwise the compiler's to keep
# (tests/compile).
#
#   check_columns_test.sh PATH/TO/check_columns SRC
check=$1
registry=$2/common
source "$(dirname "$0")/check_cases.sh"
passed="every whole-molecule column goes by its name"

# registry_tree HEADER-EDIT TABLE-EDIT [SOURCE CODE]: a fresh tree holding the
# registry of SRC with its header (descriptor_columns.h) and its table
# (descriptor_columns.cpp) each changed by a sed script ('' for none), and
# the source when given.
registry_tree() {
  local header_edit=$1 table_edit=$2 source=${3:-} code=${4:-}
  next_tree
  mkdir -p "$tree/common"
  sed -e "$header_edit" "$registry/descriptor_columns.h" > "$tree/common/descriptor_columns.h"
  sed -e "$table_edit" "$registry/descriptor_columns.cpp" > "$tree/common/descriptor_columns.cpp"
  if [ -n "$source" ]; then
    mkdir -p "$tree/$(dirname "$source")"
    printf '%s\n' "$code" > "$tree/$source"
  fi
}

# expect allowed|refused SOURCE CODE [SAID]: the registry as it is and the
# source; a refusal must say SAID, when given.
expect() {
  local verdict=$1 source=$2 code=$3 said=${4:-}
  registry_tree '' '' "$source" "$code"
  judge "$check" "$tree" "$verdict" "$passed" "$source" "$code" "$said"
}

# refused_registry SAID HEADER-EDIT TABLE-EDIT [SOURCE CODE]: the tree of
# registry_tree must be refused by the registry's rule that says SAID.  Each
# case breaks that one rule alone, so that without the rule it passes.
refused_registry() {
  local said=$1
  registry_tree "${@:2}"
  judge "$check" "$tree" refused "$passed" common/descriptor_columns.h \
    "registry: $said" "$said"
}

# A column named by its number.
expect refused mopac/case.cpp 'SetDescriptor(run, 17, value);'
expect refused derived/case.cpp 'Scale(run, 17);'
expect refused mopac/case.cpp 'SetDescriptor(run, 421 + k, value);'
expect refused shell/case.cpp 'SetColumnName(run, k + 12, name);'
expect refused mopac/case.cpp 'const double v = run.DescriptorTable(r, 12).Number();'
expect allowed mopac/case.cpp 'SetDescriptor(run, kAtomCountColumn, value);'
expect allowed shell/case.cpp 'SetColumnName(run, kPropertyColumn, run.TableTokens(0, 1));'
expect allowed models/case.cpp 'const double mass = run.DescriptorTable(r, kMolarMassColumn).Number();'

# The casts the compiler lets through, which could change a cell of
# DescriptorTable past its writers' helpers; a static_cast cannot.
expect refused mopac/case.cpp \
  'const_cast<Cell&>(run.DescriptorTable(r, kMolarMassColumn)) = Cell(1.0);' 'a const_cast'
expect refused shell/case.cpp \
  'reinterpret_cast<Table2<Cell>&>(run.DescriptorTable)(r, kPropertyColumn) = property;' \
  'a reinterpret_cast'
expect allowed models/case.cpp \
  'const auto mass = static_cast<float>(run.DescriptorTable(r, kMolarMassColumn).Number());'

# The other ways past const that compile without a warning: a new object
# built over a cell, and a bit_cast to anything but a named integer type: a
# pointer (also past a nested template argument), a pointer behind an alias
# or in an array, or an integer type with a pointer written after it.  A
# bit_cast to an integer only reads, even of a dereferenced pointer; one
# beside it on the same line is still refused.
expect refused mopac/case.cpp \
  'std::construct_at(&cell, Cell(1.0));' 'a construct_at'
expect refused shape/case.cpp \
  'std::uninitialized_fill_n(&run.DescriptorTable(r, kMolarMassColumn), 1, Cell());' \
  'an uninitialized_ algorithm'
for code in \
  '*std::bit_cast<Cell*>(&run.DescriptorTable(r, kPropertyColumn)) = property;' \
  'std::bit_cast<Table2<Cell>*>(&table)->operator()(r, kPropertyColumn) = property;' \
  'using CellPtr = Cell*; *std::bit_cast<CellPtr>(&cell) = Cell(1.0);' \
  'std::array<const Cell*, 1> from{&cell}; *std::bit_cast<std::array<Cell*, 1>>(from)[0] = {};' \
  '**std::bit_cast<std::uint64_t**>(&pointer) = 0;' \
  'const bool same = std::bit_cast<std::uint64_t>(x) == std::bit_cast<Bits>(y);'; do
  expect refused shell/case.cpp "$code" 'a bit_cast to other than an integer type'
done
expect allowed derived/case.cpp \
  'const bool same = std::bit_cast<std::uint64_t>(*number) == std::bit_cast<std::uint64_t>(x);'
expect allowed topology/case.cpp \
  'const auto bits = std::bit_cast< std::int32_t >(single) ^ std::bit_cast<std::uint16_t>(half);'

# The registry names each of columns 1..kLastWmDescriptorColumn once, by a
# constant that kDescriptorColumns lists once.
# Column 3 with a second name (and its entry): two names.
refused_registry 'column 3 has two names' \
  '/^inline constexpr long kHydrogenCountColumn = 3;$/a inline constexpr long kProtonCountColumn = 3;' \
  '/^    {kHydrogenCountColumn, /a \    {kProtonCountColumn, ComputeCompositionDescriptors, "H atoms"},'
# Column 3's constant and entry gone: a gap.
refused_registry 'column 3 has no name' \
  '/^inline constexpr long kHydrogenCountColumn = 3;$/d' '/^    {kHydrogenCountColumn, /d'
# An entry whose constant the registry lacks.
refused_registry 'kDescriptorColumns names kProtonCountColumn, no column constant' '' \
  '/^    {kHydrogenCountColumn, /a \    {kProtonCountColumn, ComputeCompositionDescriptors, "H atoms"},'
# A constant without its entry, and one listed twice.
refused_registry 'kHydrogenCountColumn has 0 entries in kDescriptorColumns' '' \
  '/^    {kHydrogenCountColumn, /d'
refused_registry 'kHydrogenCountColumn has 2 entries in kDescriptorColumns' '' \
  '/^    {kHydrogenCountColumn, /p'
# A constant beyond the last whole-molecule column (with its entry).
refused_registry 'kBeyondColumn = 471 is no whole-molecule column' \
  '/^inline constexpr long kBoxFaceSpreadColumn = 470;$/a inline constexpr long kBeyondColumn = 471;' \
  '/^    {kBoxFaceSpreadColumn, /i \    {kBeyondColumn, ComputeCompositionDescriptors, "beyond"},'
# A constant defined again outside the registry.
refused_registry 'kHydrogenCountColumn is defined again in mopac/case.cpp' '' '' \
  mopac/case.cpp 'constexpr long kHydrogenCountColumn = 3;'

summary
