# Shared by the command-line test scripts: sourced, not run.
# Usage in a script: source "$(dirname "$0")/lib.bash" "$@"
cli=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
checks=0

# A Windows build (an .exe) runs under Wine: it is given Windows paths
# (hostpath) and prints them (unixpath reads one back); its CR LF line ends
# are read as LF.
if [[ $cli == *.exe ]]; then
  wine_cli=1
  hostpath() { winepath -w "$1" 2>/dev/null; }
  unixpath() { winepath -u "$1" 2>/dev/null; }
else
  wine_cli=0
  hostpath() { printf '%s' "$1"; }
  unixpath() { printf '%s' "$1"; }
fi

# data_folder DIR: the data folder of the script's runs, made now; sets
# data (DIR), d (DIR as the program is given it) and records (its
# records.json), and defines run ARGS...: the program on DIR, wanting
# status 0 (expect_status).
data_folder() {
  data=$1
  mkdir -p "$data"
  d=$(hostpath "$data")
  records="$data/records.json"
  run() { expect_status 0 "$cli" --data "$d" "$@"; }
}

# cli_run ARGS...: the program itself, when a script needs no checks.
cli_run() {
  if [ "$wine_cli" -eq 1 ]; then wine "$cli" "$@" </dev/null; else "$cli" "$@"; fi
}

# expect_status WANT CMD...: runs CMD, keeps stdout/stderr in $out/$errout.
expect_status() {
  local want=$1
  shift
  checks=$((checks + 1))
  if [ "$wine_cli" -eq 1 ] && [ "$1" = "$cli" ]; then
    wine "$@" >"$work/out" 2>"$work/err" </dev/null
  else
    "$@" >"$work/out" 2>"$work/err"
  fi
  local got=$?
  if [ "$wine_cli" -eq 1 ]; then
    out=$(tr -d '\r' <"$work/out")
    errout=$(tr -d '\r' <"$work/err")
  else
    out=$(cat "$work/out")
    errout=$(cat "$work/err")
  fi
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

# expect_lacks TEXT NEEDLE [LABEL]
expect_lacks() {
  checks=$((checks + 1))
  if grep -qF -- "$2" <<<"$1"; then
    echo "FAIL: ${3:-output} has: $2"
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

# keep FILE: remembers FILE's bytes; same FILE LABEL: checks it still has
# them (records.json left as it was by a refusal).
keep() { cp "$1" "$work/kept"; }
same() {
  checks=$((checks + 1))
  if ! cmp -s "$1" "$work/kept"; then
    echo "FAIL: $1 changed by: $2"
    fails=$((fails + 1))
  fi
}

finish() {
  echo "$((checks - fails)) passed, $fails failed"
  [ "$fails" -eq 0 ]
}
