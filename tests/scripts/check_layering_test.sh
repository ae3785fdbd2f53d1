#!/usr/bin/env bash
# The include check against a table of cases: each case is a scratch source
# tree of the eight folders, each holding x.h, and one source with one
# include; the check must pass the tree or refuse it, naming the line.
#
#   check_layering_test.sh PATH/TO/check_layering
check=$1
source "$(dirname "$0")/check_cases.sh"

folders=(common shell shell/ui mopac topology shape derived models)

# expect allowed|refused SOURCE INCLUDE-LINE
expect() {
  local verdict=$1 source=$2 line=$3 tree
  next_tree
  for folder in "${folders[@]}"; do
    mkdir -p "$tree/$folder"
    : > "$tree/$folder/x.h"
  done
  mkdir -p "$tree/$(dirname "$source")"
  printf '%s\n' "$line" > "$tree/$source"
  judge "$check" "$tree" "$verdict" "every include goes one way" "$source" "$line"
}

# Every pair of folders: the row includes the column.  A folder may include
# itself, common, and what lies below it along
#   ui -> shell -> mopac -> topology, shape -> common
#         shell -> derived, models -> common
#             common shell ui mopac topology shape derived models
matrix='common   y n n n n n n n
shell              y y n y y y y y
shell/ui           y y y y y y y y
mopac              y n n y y y n n
topology           y n n n y n n n
shape              y n n n n y n n
derived            y n n n n n y n
models             y n n n n n n y'
while read -r from answers; do
  read -ra answer <<< "$answers"
  for k in "${!folders[@]}"; do
    verdict=refused
    [ "${answer[$k]}" = y ] && verdict=allowed
    expect "$verdict" "$from/case.cpp" "#include \"${folders[$k]}/x.h\""
  done
done <<< "$matrix"

# The ways an include can be written.
expect refused mopac/case.h '#include "models/x.h"'
expect refused mopac/case.cpp '#include <models/x.h>'
expect refused mopac/case.cpp '  #  include   "derived/x.h"'
expect refused mopac/case.cpp '#include "../models/x.h"'
expect refused topology/case.cpp '#include "../topology/x.h"'
expect refused mopac/case.cpp '#include <../models/x.h>'
# A quoted name is one of ours: a folder we lack is no place in the order.
expect refused mopac/case.cpp '#include "extra/x.h"'
# Beside a source in shell/, "ui/x.h" is shell/ui/x.h.
expect refused shell/case.cpp '#include "ui/x.h"'
expect allowed mopac/case.cpp '#include "x.h"'
expect allowed models/case.cpp '#include <vector>'
expect allowed shell/ui/case.cpp '#include <QtWidgets/QWidget>'
expect allowed mopac/case.cpp '// #include "models/x.h" is what this file must not do'
# A source outside the known folders has no place in the order.
expect refused extra/case.cpp '#include "common/x.h"'
expect refused case.cpp '#include "common/x.h"'

summary
