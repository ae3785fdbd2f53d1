#!/usr/bin/env bash
# The program itself on an X display (a virtual one, Xvfb): it opens with the
# table window, and a whole run is walked with the keyboard alone: Down
# (which empties the table window's caption), Enter, Enter, then Alt+Q and
# Enter save the report under the proposed name and end the program, which
# says on its standard output, alone, where it saved the report.
#
#   desktop_walk.sh PATH-TO-talmiro [FOLDER TABLE CHECKS [LOW HIGH]]
#
# With FOLDER, the walk works on a copy of that working directory, which
# must hold one table, TABLE; a FOLDER of "-" is the small directory the walk
# makes when none is given, its table named TABLE (a name of letters of more
# than one byte, say, whose first 7 characters name the saved report).
# CHECKS is five characters 0 or 1 for the
# options window's check boxes, ticked with Space and Tab, and LOW and HIGH,
# typed into the probe atom distance range (shown when the third box is
# ticked), replace the proposed range.  The walk then also prints how long
# the computation window took, from the options window's Enter to the
# results window on screen, to set beside a headless run of the same folder
# (tests/talmiro_headless_run FOLDER TABLE CHECKS [LOW HIGH]).
#
# With WALK_STDOUT=gone the program's standard output is a pipe whose reader
# is gone by Quit: the program must still save the report and end normally,
# its line lost.
set -eEuo pipefail
program=$1
folder=${2:-}
table=${3:-tinytable}
checks=${4:-00000}
low=${5:-}
high=${6:-}
if [ -n "$folder" ] && { { [ $# -ne 4 ] && [ $# -ne 6 ]; } || ! [[ $checks =~ ^[01]{5}$ ]] ||
                         { [ $# -eq 6 ] && [ "${checks:2:1}" != 1 ]; }; }; then
  echo "usage: $0 PATH-TO-talmiro [FOLDER TABLE CHECKS [LOW HIGH]]" >&2
  echo "       (LOW and HIGH only with the third check box ticked)" >&2
  exit 2
fi

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
  echo "SKIP: Xvfb or xdotool is not installed (scripts/setup installs them)"
  exit 77
fi
unset QT_QPA_PLATFORM WAYLAND_DISPLAY

work=$(mktemp -d "${TMPDIR:-/tmp}/talmiro-walk.XXXXXX")
pid=""
xvfb_pid=""
# Whatever ends the walk early, a FAIL line or a command that failed, what
# the program and the X server said is shown before the folder goes.
cleanup() {
  local status=$?
  if [ "$status" -ne 0 ]; then
    if [ -n "$xvfb_pid" ] && kill -0 "$xvfb_pid" 2>/dev/null; then
      echo "--- the windows on the display ${DISPLAY:-}"
      xdotool search --name '' getwindowname %@ 2>&1 || true
    fi
    echo "--- the program's output"
    cat "$work/program.out" "$work/program.log" 2>/dev/null || echo "(the program was not started)"
    echo "--- Xvfb's output"
    cat "$work/xvfb.log" 2>/dev/null || true
  fi
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
  exit "$status"
}
trap cleanup EXIT
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" ended with status $?"' ERR

# A display of the walk's own: the server takes a number no other server
# holds and writes it once it takes connections, so two walks, or a walk
# and another X server, never meet on one display.
coproc XVFB { exec Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>&1 >"$work/xvfb.log" 2>&1; }
xvfb_pid=$XVFB_PID
if ! read -r number <&"${XVFB[0]}"; then echo "FAIL: Xvfb did not start"; exit 1; fi
export DISPLAY=":$number"

if [ -n "$folder" ] && [ "$folder" != - ]; then
  cp -r "$folder"/. "$work"/
else
  # A small working directory: a table of four molecules, the descriptor
  # names and outputs that hold the end marker and nothing else.
  printf 'Name logS\nmola 1.5\nmolb 2.25\nmolc 3.75\nmold ?\n' > "$work/$table"
  for i in $(seq 1 470); do printf 'd%02d\r\n' $((i % 100)); done > "$work/descript.txt"
  for m in mola molb molc mold; do printf '          == MOPAC DONE ==\n' > "$work/$m.out"; done
  printf 'not a table\n' > "$work/notes.txt"
fi
# The report is saved under the first 7 characters of the table's name:
# characters of UTF-8, whatever locale the walk was started in.
saved=$(LC_ALL=C.UTF-8; printf '%s' "${table:0:7}").rez

# The walk waits for what the program shows, never for a time: however
# busy the machine, a key goes to a window only once that window has the
# keyboard, and a check looks only once the program has answered.  What the
# program never shows is caught by the test's own time limit (CTest's
# TIMEOUT), not by a guess of how long it may take here.
wait_until() {  # what (for the message), command...
  local what=$1
  shift
  until "$@"; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "FAIL: the program ended while waiting for $what"; exit 1; fi
    sleep 0.05
  done
}
shown() { xdotool search --onlyvisible --name "$1" >/dev/null 2>&1; }
has_keyboard() { [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ]; }
caption_is_empty() { [ -z "$(xdotool getwindowname "$1" 2>/dev/null)" ]; }
# Waits until a window whose title matches the pattern is on screen and has
# the keyboard; its id is left in `window`.
window=""
wait_for_window() {  # title (a pattern)
  wait_until "the window '$1'" shown "$1"
  window=$(xdotool search --onlyvisible --limit 1 --name "$1")
  wait_until "the keyboard in the window '$1'" has_keyboard "$window"
}

cd "$work"
if [ "${WALK_STDOUT:-}" = gone ]; then
  # The walk holds the pipe's only reader, and lets it go before Quit.
  mkfifo "$work/program.pipe"
  exec {reader}<>"$work/program.pipe"
  "$program" > "$work/program.pipe" 2> "$work/program.log" {reader}<&- &
else
  "$program" > "$work/program.out" 2> "$work/program.log" &
fi
pid=$!

wait_for_window '^Click to select a QSPR table$'
table_window=$window
xdotool key Down
# A chosen table empties the caption, and the window manager is given the
# empty caption, not the program's name in its place.
wait_until "the table window's caption to be emptied" caption_is_empty "$table_window"
xdotool key Return
wait_for_window '^User options$'
for k in 0 1 2 3 4; do
  if [ "$k" -gt 0 ]; then xdotool key Tab; fi
  if [ "${checks:$k:1}" = 1 ]; then xdotool key space; fi
done
if [ -n "$low" ]; then
  for text in "$low" "$high"; do
    xdotool key Tab ctrl+a
    xdotool type -- "$text"
  done
fi
start=$(date +%s%N)
xdotool key Return
# Looked for every 10 ms, so the time below is that close; it is shown, not
# judged.
until shown '^Results \.\.\.$'; do
  if ! kill -0 "$pid" 2>/dev/null; then echo "FAIL: the program ended during the computation"; exit 1; fi
  sleep 0.01
done
computation_ms=$(( ($(date +%s%N) - start) / 1000000 ))
wait_for_window '^Results \.\.\.$'
if [ "${WALK_STDOUT:-}" = gone ]; then exec {reader}<&-; fi
xdotool key alt+q
wait_for_window '^\*\.rez file name$'
xdotool key Return

# Saving ends the program.
status=0
wait "$pid" || status=$?
pid=""
if [ "$status" -ne 0 ]; then echo "FAIL: the program ended with status $status"; exit 1; fi
if [ ! -f "$work/$saved" ]; then echo "FAIL: the report was not saved as $saved"; ls -la "$work"; exit 1; fi
if [ -e "$work/rezultat.rez" ]; then echo "FAIL: rezultat.rez is still there"; exit 1; fi
if ! head -n 3 "$work/$saved" | grep -q "file: $table"; then echo "FAIL: the saved report has no header"; exit 1; fi
if [ "${WALK_STDOUT:-}" != gone ] &&
   ! printf 'Report saved: ./%s\n' "$saved" | cmp -s - "$work/program.out"; then
  echo "FAIL: the program did not say alone on its standard output: Report saved: ./$saved"
  exit 1
fi
echo "PASS: table window, keyboard walk, report saved as $saved"
if [ -n "$folder" ] && [ "$folder" != - ]; then
  printf 'computation window, options %s: %d.%03d s\n' "$checks" $((computation_ms / 1000)) $((computation_ms % 1000))
fi
