#!/usr/bin/env bash
# The include check against a table of cases: each case is a scratch source
# tree of the nine folders, each holding x.h, and one source with one
# include (or one line of code); the check must pass the tree or refuse it,
# naming the line.
#
#   check_layering_test.sh PATH/TO/check_layering
check=$1
source "$(dirname "$0")/check_cases.sh"

folders=(common disk shell shell/ui mopac topology shape derived models)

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
# itself and what lies below it along
#   ui -> shell -> mopac -> topology, shape -> common -> disk
#         shell -> derived, models -> common
#             common disk shell ui mopac topology shape derived models
matrix='common   y y n n n n n n n
disk               n y n n n n n n n
shell              y y y n y y y y y
shell/ui           y y y y y y y y y
mopac              y y n n y y y n n
topology           y y n n n y n n n
shape              y y n n n n y n n
derived            y y n n n n n y n
models             y y n n n n n n y'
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

# Only disk/ writes, flushes, names or removes a file: each plain spelling
# of such a call or name listed here, in code elsewhere, is refused; in a
# comment, in disk/, or a call of another kind that merely shares a word,
# it is not.
for line in '    ::fsync(descriptor);' '    fdatasync(fd);' '    ::syncfs(fd);' \
  '    sync_file_range(fd, 0, 0, 0);' '    std::rename(a, b);' \
  '    renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_NOREPLACE);' '    ::link(a, b);' \
  '    unlink(path.c_str());' '    const int fd = open(p, O_WRONLY | O_CREAT);' \
  '    open(p, O_RDWR | O_TRUNC);' '    std::ofstream out(path);' '    FILE* f = fopen(p, "w");' \
  '    std::filesystem::remove(path);' '    fs::remove_all(path);' '    fs::rename(a, b);' \
  '    fs::copy_file(a, b);' '    fs::create_directory(p);' '    ftruncate(fd, 0);' \
  '    fs::permissions(p, fs::perms::all);' '    QSaveFile file(name);'; do
  expect refused models/case.cpp "$line"
  expect allowed disk/case.cpp "$line"
done
expect allowed models/case.cpp '    // fsync, rename and unlink are for disk/ alone'
expect allowed models/case.cpp ' * a block comment that names ::unlink(path)'
expect allowed models/case.cpp '    v.erase(std::remove(v.begin(), v.end(), 0), v.end());'
expect allowed models/case.cpp '    const auto mode = status.permissions();'
expect allowed models/case.cpp '    std::ifstream in(path);'
expect allowed models/case.cpp '    const int fd = open(p, O_RDONLY | O_NONBLOCK);'

summary
