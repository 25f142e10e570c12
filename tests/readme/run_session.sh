#!/usr/bin/env bash
# Runs the maker's session that the README shows and compares what it prints with what the
# README says it prints.
#
#   tests/readme/run_session.sh README BIN_DIR
#
# The session is every ```console block between the lines "<!-- session -->" and
# "<!-- /session -->". In a block, a line "$ COMMAND" is run with bash in one scratch directory
# that stands for the project's top directory (its build/bin is BIN_DIR, its samples/ the
# project's; a leading "sudo " is dropped, and "sudo apt-get install" is passed over when its
# packages are installed already), and the lines after it, up to the next
# "$ " line, are what it prints (standard output and standard error together). A line "..."
# stands for any number of lines. Commands run in order; one that fails stops the check unless
# the README shows its status with a last line "[exit N]". Exit status 0 when everything matches,
# 1 when something does not, 77 when the session's packages are missing and cannot be installed.
set -u
readme=$1
bin=$(cd "$2" && pwd)
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Splits the session into command files $work/cmd.N and expectation files $work/want.N.
awk -v dir="$work" '
  /^<!-- session -->$/ { in_session = 1; next }
  /^<!-- \/session -->$/ { in_session = 0; next }
  !in_session { next }
  /^```console$/ { in_block = 1; next }
  /^```$/ { in_block = 0; next }
  !in_block { next }
  /^\$ / { n += 1; cmd = substr($0, 3); sub(/^sudo /, "", cmd); print cmd > (dir "/cmd." n); printf "" > (dir "/want." n); next }
  n > 0 { print > (dir "/want." n) }
  END { print n > (dir "/count") }
' "$readme"

count=$(cat "$work/count")
if [[ -z $count || $count -eq 0 ]]; then
  echo "no session found in $readme"
  exit 1
fi

# True when the lines of $2 match those of $1, where a line "..." in $1 matches any run of lines.
matches() {
  awk '
    NR == FNR { want[++w] = $0; next }
    { got[++g] = $0 }
    END {
      # m[i,j]: want lines i.. match got lines j..
      for (i = w + 1; i >= 1; --i) for (j = g + 1; j >= 1; --j) {
        if (i == w + 1) { m[i, j] = (j == g + 1); continue }
        if (want[i] == "...") { m[i, j] = m[i + 1, j] || (j <= g && m[i, j + 1]); continue }
        m[i, j] = (j <= g && want[i] == got[j] && m[i + 1, j + 1])
      }
      exit !m[1, 1]
    }
  ' "$1" "$2"
}

failed=0
cd "$work"
mkdir -p session/build && cd session
ln -s "$bin" build/bin
ln -s "$top/samples" samples
for ((k = 1; k <= count; k++)); do
  command=$(cat "$work/cmd.$k")
  want=$work/want.$k
  expected_status=0
  if last=$(tail -n 1 "$want") && [[ $last =~ ^\[exit\ ([0-9]+)\]$ ]]; then
    expected_status=${BASH_REMATCH[1]}
    sed -i '$d' "$want"
  fi
  if [[ $command =~ ^apt-get\ install ]]; then
    if dpkg -s $(echo "$command" | tr ' ' '\n' | grep -v '^-' | tail -n +3) >/dev/null 2>&1; then
      echo "ok (installed already): $command"
      continue
    fi
    if [[ $EUID -ne 0 ]]; then
      echo "skipped: the session's packages are not installed (scripts/install-deps installs them): $command"
      exit 77
    fi
  fi
  bash -c "$command" >"$work/got.$k" 2>&1
  status=$?
  if [[ $status -ne $expected_status ]]; then
    echo "FAILED (exit status $status, README shows $expected_status): $command"
    cat "$work/got.$k"
    failed=1
    break
  fi
  if ! matches "$want" "$work/got.$k"; then
    echo "FAILED (output differs from the README): $command"
    diff "$want" "$work/got.$k"
    failed=1
  else
    echo "ok: $command"
  fi
done
exit $failed
