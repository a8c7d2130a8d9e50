# Shared by the command-line test scripts: sourced, not run.
# Usage in a script: source "$(dirname "$0")/lib.bash" "$@"
cli=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
checks=0

# expect_status WANT CMD...: runs CMD, keeps stdout/stderr in $out/$errout.
expect_status() {
  local want=$1
  shift
  checks=$((checks + 1))
  "$@" >"$work/out" 2>"$work/err"
  local got=$?
  out=$(cat "$work/out")
  errout=$(cat "$work/err")
  if [ "$got" -ne "$want" ]; then
    echo "FAIL: '$*' exited $got, wanted $want"
    echo "  stdout: $out"
    echo "  stderr: $errout"
    fails=$((fails + 1))
  fi
}

# expect_contains TEXT NEEDLE [LABEL]
expect_contains() {
  checks=$((checks + 1))
  if ! grep -qF -- "$2" <<<"$1"; then
    echo "FAIL: ${3:-output} lacks: $2"
    echo "  got: $1" | head -20
    fails=$((fails + 1))
  fi
}

# expect_equal GOT WANT [LABEL]
expect_equal() {
  checks=$((checks + 1))
  if [ "$1" != "$2" ]; then
    echo "FAIL: ${3:-value}: got '$1', wanted '$2'"
    fails=$((fails + 1))
  fi
}

finish() {
  echo "$((checks - fails)) passed, $fails failed"
  [ "$fails" -eq 0 ]
}
