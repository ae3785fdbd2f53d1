# What the tests of the checks share (sourced): a scratch folder for the
# cases' trees, and the verdict on one case.
set -uo pipefail
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cases=0
failures=0

# A fresh tree for the next case: sets tree to its path.
next_tree() {
  cases=$((cases + 1))
  tree=$scratch/case$cases/src
}

# judge CHECK TREE VERDICT PASSED SOURCE CODE [SAID]: runs CHECK on TREE; an
# allowed case must pass with the check's message PASSED, a refused one
# must fail naming SOURCE (and saying SAID, when given).
judge() {
  local check=$1 tree=$2 verdict=$3 passed=$4 source=$5 code=$6 said=${7:-} output status
  output=$("$check" "$tree" 2>&1)
  status=$?
  case $verdict in
    allowed) [ $status -eq 0 ] && [[ $output == *"$passed"* ]] && return 0 ;;
    refused) [ $status -ne 0 ] && [[ $output == *"$source:"* ]] &&
      [[ $output == *"$said"* ]] && return 0 ;;
  esac
  echo "FAIL: $source with"
  echo "$code" | sed 's/^/    /'
  echo "  should be $verdict; the check said (status $status):"
  echo "$output" | sed 's/^/    /'
  failures=$((failures + 1))
}

# The last line of a test: the counts, and failure when any case failed.
summary() {
  echo "$cases cases, $failures failed"
  [ $failures -eq 0 ]
}
