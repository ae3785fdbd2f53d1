#!/usr/bin/env bash
# scripts/run against a table of cases, without a display: each case copies
# the script into a scratch repository whose setup, cmake and program are
# stubs, and runs it on a folder.  The stub program does what the case says
# a session of the program did; the script must then say what is true of
# the folder and of the report.
#
#   run_test.sh PATH/TO/scripts/run
script=$1
source "$(dirname "$0")/check_cases.sh"

# The scratch repository: the script under test, a setup and a cmake that
# do nothing, a build that needs no configuring, one example, and the
# program, which does what RUN_TEST_SESSION says, step by step (steps apart
# by ";", a NAME written as printf's %b reads it, as the program writes
# the name of the saved report):
#   save NAME    a run whose report Quit saved as NAME, which the program
#                says on its standard output as the program does
#   run          a run whose report could not be saved (rezultat.rez stays)
#   kept NAME    a run whose Quit an internal error stopped: the report
#                stays as NAME, which the program says as the program does
# (a run writes a descriptor file too)
#   none         the first window closed with nothing run
#   fail         a program that could not start
#   other NAME   another program saves a report as NAME meanwhile
#   delete NAME  NAME is deleted meanwhile
#   status N     the program ends here with status N
repo=$scratch/repo
mkdir -p "$repo/scripts" "$repo/build/program/src/shell/ui" "$repo/examples/esol" "$scratch/bin"
cp "$script" "$repo/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$repo/scripts/setup"
printf '#!/bin/sh\nexit 0\n' > "$scratch/bin/cmake"
: > "$repo/build/program/build.ninja"
cat > "$repo/build/program/src/shell/ui/talmiro" <<'STUB'
#!/usr/bin/env bash
report() { printf '\r\n     Program TALMIRO\r\n     file: esolA\r\n' > "$1"; }
IFS=';' read -ra steps <<< "$RUN_TEST_SESSION"
for step in "${steps[@]}"; do
  step=${step# }
  verb=${step%% *}
  name=${step#"$verb"}
  name=${name# }
  printf -v file '%b' "$name"
  case $verb in
    save)
      report "$file" && : > esolAwho.des
      case $name in /*) ;; *) name=./$name ;; esac
      echo "Report saved: $name" ;;
    run) report rezultat.rez && : > esolAwho.des ;;
    kept)
      report "$file" && : > esolAwho.des
      echo "Report kept: ./$name" ;;
    status) exit "$name" ;;
    none) ;;
    fail) echo "could not connect to display" >&2; exit 1 ;;
    other) report "$file" ;;
    delete) rm -f -- "$file" ;;
  esac
done
STUB
chmod +x "$repo/scripts/run" "$repo/scripts/setup" "$scratch/bin/cmake" \
  "$repo/build/program/src/shell/ui/talmiro"
printf 'Molecule\tlogS\n' > "$repo/examples/esol/esolA"
: > "$repo/examples/esol/descript.txt"

# A fresh series folder holding the files named (each empty, or a saved
# report of an earlier run when its name ends in .rez): sets series.
folders=0
next_folder() {
  folders=$((folders + 1))
  series=$scratch/series$folders
  mkdir -p "$series"
  local file
  for file in "$@"; do
    case $file in
      */) mkdir -p "$series/$file" ;;
      *.rez) printf '\r\n     Program TALMIRO\r\n' > "$series/$file" ;;
      *) : > "$series/$file" ;;
    esac
  done
}

# expect SESSION STATUS ARGUMENT SAID NOT-SAID: scripts/run ARGUMENT (the
# series folder when ARGUMENT is "-") with the program's session SESSION
# must end with STATUS and say every line of SAID and none of NOT-SAID
# (each a list of lines, "" for none); "FOLDER" in them stands for the
# folder the script printed.
expect() {
  local session=$1 status=$2 argument=$3 said=$4 unsaid=$5 output code folder line good=yes
  cases=$((cases + 1))
  [ "$argument" = - ] && argument=$series
  output=$(cd "$scratch" && PATH="$scratch/bin:$PATH" TMPDIR=$scratch DISPLAY=:stub \
    RUN_TEST_SESSION=$session "$repo/scripts/run" "$argument" 2>&1)
  code=$?
  folder=$(sed -n 's/^Working directory: //p' <<< "$output")
  [ "$code" -eq "$status" ] || good=""
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    [[ $output == *"${line//FOLDER/$folder}"* ]] || good=""
  done <<< "$said"
  while IFS= read -r line; do
    [ -z "$line" ] && continue
    [[ $output != *"${line//FOLDER/$folder}"* ]] || good=""
  done <<< "$unsaid"
  [ -n "$good" ] && return 0
  echo "FAIL: scripts/run $argument after the session '$session'"
  echo "  should end with $status, saying"
  echo "$said" | sed 's/^/    /'
  echo "  and not"
  echo "$unsaid" | sed 's/^/    /'
  echo "  it said (status $code):"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
}

saved_lines='The report was saved as
saved report'
no_table='holds no QSPR table'
no_names='holds no descript.txt'

# The report is said to be saved only when a session saved one in the
# folder: not after a window closed with nothing run, a program that could
# not start (whose status the script passes on), or a run whose report
# could not be saved; nor for a report an earlier run saved there.
next_folder esolA descript.txt
expect 'save esolA.rez' 0 - 'The report was saved as esolA.rez in FOLDER' "$no_table
$no_names"
next_folder esolA descript.txt
expect none 0 - 'No report was saved in FOLDER.' "$saved_lines"
next_folder esolA descript.txt
expect fail 1 - 'No report was saved in FOLDER.' "$saved_lines"
next_folder esolA descript.txt
expect run 0 - 'No report was saved in FOLDER.' "$saved_lines"
next_folder esolA descript.txt esolA.rez
expect none 0 - 'No report was saved in FOLDER.' "$saved_lines"
next_folder esolA descript.txt esolA.rez
expect 'save esolA_2.rez' 0 - 'The report was saved as esolA_2.rez in FOLDER' 'esolA.rez'

# The saved report is the file the program says it saved, whatever else
# comes and goes in the folder meanwhile: a name that held a file when the
# program started but was deleted before Quit saved the report there; a
# report another program saved meanwhile, beside this session's or alone.
next_folder esolA descript.txt esolA.rez
expect 'delete esolA.rez; save esolA.rez' 0 - \
  'The report was saved as esolA.rez in FOLDER, beside the files the run wrote.' \
  'No report was saved'
next_folder esolA descript.txt
expect 'other other.rez; run' 0 - 'No report was saved in FOLDER.' "$saved_lines
other.rez"
next_folder esolA descript.txt
expect 'save esolA.rez; other other.rez' 0 - 'The report was saved as esolA.rez in FOLDER' 'other.rez'
# A report saved in another folder is named by its path; one saved under
# the folder's full path, by its name in the folder; a report deleted
# before the program ends is said to be gone; a name holding a line end or
# a backslash is the name the program saved.
mkdir -p "$scratch/archive"
archive=$(cd "$scratch/archive" && pwd -P)
next_folder esolA descript.txt
expect 'save ../archive/x.rez' 0 - "The report was saved as $archive/x.rez." \
  'No report was saved
in FOLDER'
next_folder esolA descript.txt
expect "save $series/whole.rez" 0 - 'The report was saved as whole.rez in FOLDER, beside' ''
next_folder esolA descript.txt
expect 'save esolA.rez; delete esolA.rez' 0 - \
  'The report was saved as esolA.rez in FOLDER, but that file is no longer there.' \
  'beside the files'
next_folder esolA descript.txt
expect 'save odd\0012name\\.rez' 0 - 'The report was saved as odd
name\.rez in FOLDER, beside the files the run wrote.' 'no longer there'

# An internal error that stopped Quit's save: the program ends with status
# 3, which the script passes on, after saying where the report stays, which
# the script names; or, the report lost, saying nothing of it, and the
# script says that no report was saved and why.
next_folder esolA descript.txt
expect 'kept rezultat.rez; status 3' 3 - \
  'An internal error stopped the saving of the report; it stays as rezultat.rez in FOLDER.' \
  "No report was saved
$saved_lines"
next_folder esolA descript.txt
expect 'kept rezultat.rez; delete rezultat.rez; status 3' 3 - \
  'it was kept as rezultat.rez in FOLDER, but that file is no longer there.' 'No report was saved'
next_folder esolA descript.txt
expect 'run; status 3' 3 - 'No report was saved in FOLDER.
An internal error stopped the saving of the report (status 3).' "$saved_lines"
next_folder esolA descript.txt
expect 'save esolA.rez' 0 - 'The report was saved as esolA.rez' 'internal error'

# A folder without a QSPR table is told so, as one without descript.txt
# is: neither a name with a dot, a hidden file nor a folder is a table.
next_folder descript.txt Benzene.out .hidden sub/
expect none 0 - "$no_table" "$no_names"
next_folder esolA
expect none 0 - "$no_names" "$no_table"

# An example runs in a temporary copy, which the closing lines call one.
expect 'save esolA.rez' 0 esol 'The report was saved as esolA.rez in FOLDER
It is a temporary folder' "$no_table
$no_names"
expect none 0 esol 'No report was saved in FOLDER.
It is a temporary folder' "$saved_lines"

summary
