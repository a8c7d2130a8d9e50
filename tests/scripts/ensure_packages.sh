#!/usr/bin/env bash
# The package check of run.sh and test.sh (.ci/ensure-packages.sh) against
# stub dpkg-query, apt-get and sudo: which packages it finds missing for each
# job, the commands it would run to install them, and when it refuses.
# It reads the real lists: cmake is in packages-run.txt, wine in
# packages-windows.txt, xvfb in packages.txt.
# Usage: ensure_packages.sh SOURCE_DIR
set -uo pipefail
script=$1/.ci/ensure-packages.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
checks=0

# dpkg-query -W: STUB_ABSENT names are unknown to dpkg, STUB_REMOVED names
# have only their configuration files left, every other name is installed.
cat >"$work/dpkg-query" <<'EOF'
#!/usr/bin/env bash
status=0
for p in "$@"; do
  case $p in -*) continue ;; esac
  if [[ " $STUB_ABSENT " == *" $p "* ]]; then
    echo "dpkg-query: no packages found matching $p" >&2
    status=1
  elif [[ " $STUB_REMOVED " == *" $p "* ]]; then
    printf '%s\tconfig-files\n' "$p"
  else
    printf '%s\tinstalled\n' "$p"
  fi
done
exit $status
EOF
cat >"$work/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $*" >>"$STUB_LOG"
exit "$STUB_APT_STATUS"
EOF
cat >"$work/sudo" <<'EOF'
#!/usr/bin/env bash
printf 'sudo ' >>"$STUB_LOG"
exec "$@"
EOF
chmod +x "$work/dpkg-query" "$work/apt-get" "$work/sudo"

# check JOB [VAR=VALUE...]: runs the check as root with the stubs, nothing
# missing, unless the assignments say otherwise; sets status, out, err, log.
check() {
  local job=$1
  shift
  : >"$work/log"
  env WW_DPKG_QUERY="$work/dpkg-query" WW_APT_GET="$work/apt-get" WW_SUDO="$work/sudo" WW_UID=0 \
    STUB_LOG="$work/log" STUB_ABSENT= STUB_REMOVED= STUB_APT_STATUS=0 "$@" \
    bash "$script" "$job" >"$work/out" 2>"$work/err"
  status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
  log=$(cat "$work/log")
}
expect() {  # expect LABEL GOT WANT
  checks=$((checks + 1))
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"
    echo "  got:  $2"
    echo "  want: $3"
    echo "  stderr: $err"
    fails=$((fails + 1))
  fi
}

# Everything installed: silent, nothing run.
for job in cli desktop test; do
  check "$job"
  expect "$job, all installed: status" "$status" 0
  expect "$job, all installed: output" "$out$err$log" ""
done

# One package missing from each list: each job installs only what its own
# lists hold, in list order, and says so in one line.
missing=(STUB_ABSENT="xvfb cmake" STUB_REMOVED=wine)
while IFS='|' read -r job who why packages; do
  check "$job" "${missing[@]}"
  expect "$job: status" "$status" 0
  expect "$job: commands" "$log" "apt-get -qq update
apt-get install -y --no-install-recommends $packages"
  expect "$job: message" "$err" "$who: installing Debian packages $why: $packages"
  expect "$job: standard output" "$out" ""
done <<'EOF'
cli|run.sh|to build wagewright-cli|cmake
desktop|run.sh|to build wagewright.exe and run it under Wine|cmake wine
test|test.sh|to build and run every test|cmake wine xvfb
EOF

# Not root: both commands through sudo.
check test STUB_ABSENT=xvfb WW_UID=1000
expect "sudo: status" "$status" 0
expect "sudo: commands" "$log" "sudo apt-get -qq update
sudo apt-get install -y --no-install-recommends xvfb"

# No way to install, or apt-get fails (the install is not tried after a
# failed update): the list of packages, status 1.
while IFS='|' read -r label assignment commands; do
  check test STUB_ABSENT="xvfb cmake" WW_UID=1000 "$assignment"
  expect "$label: status" "$status" 1
  expect "$label: names the packages" "$(grep -c 'apt-get install -y cmake xvfb$' <<<"$err")" 1
  expect "$label: commands" "$log" "$commands"
done <<EOF
no sudo|WW_SUDO=$work/none|
no apt-get|WW_APT_GET=$work/none|
apt-get fails|STUB_APT_STATUS=100|sudo apt-get -qq update
EOF

echo "$checks checks, $fails failed"
[ "$fails" -eq 0 ]
