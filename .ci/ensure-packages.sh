#!/usr/bin/env bash
# Makes sure the Debian packages a job needs are installed, from the lists
# beside this script (one package a line; # starts a comment).
#
#   ensure-packages.sh JOB          install what JOB misses; silent when all are there
#   ensure-packages.sh --list JOB   print JOB's packages, one a line
#
# JOB is cli (./run.sh without a display), desktop (./run.sh with one) or
# test (./test.sh). Missing packages are installed with apt-get, through sudo
# when not root, after apt-get update. The line saying so and apt-get's own
# output go to standard error: standard output stays the job's. Exit status 1
# when packages are missing and cannot be installed.
#
# The check reads dpkg's status database in one dpkg-query, so it costs a few
# milliseconds. The tests replace the commands with stubs through
# WW_DPKG_QUERY, WW_APT_GET and WW_SUDO, and the user id through WW_UID.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

list_only=0
if [ "${1:-}" = --list ]; then
  list_only=1
  shift
fi
case "${1:-}" in
  cli) who=run.sh why="to build wagewright-cli" lists=(packages-run.txt) ;;
  desktop) who=run.sh why="to build wagewright.exe and run it under Wine"
    lists=(packages-run.txt packages-windows.txt) ;;
  test) who=test.sh why="to build and run every test"
    lists=(packages-run.txt packages-windows.txt packages.txt) ;;
  *)
    echo "usage: ensure-packages.sh [--list] cli|desktop|test" >&2
    exit 2
    ;;
esac

packages=()
declare -A seen=()
for list in "${lists[@]}"; do
  while IFS= read -r line || [ -n "$line" ]; do
    read -r name _ <<<"${line%%#*}" || true
    if [ -n "$name" ] && [ -z "${seen[$name]:-}" ]; then
      seen[$name]=1
      packages+=("$name")
    fi
  done <"$here/$list"
done
if [ $list_only -eq 1 ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

query=${WW_DPKG_QUERY:-dpkg-query}
if ! command -v "$query" >/dev/null 2>&1; then
  echo "$who: no dpkg-query, so the Debian packages listed in .ci/ are not checked" >&2
  exit 0
fi
declare -A installed=()
# Unknown packages make dpkg-query complain and fail; they are simply not
# listed as installed. The ${...} are dpkg-query's fields, not the shell's.
# shellcheck disable=SC2016
while IFS=$'\t' read -r name status; do
  if [ "$status" = installed ]; then installed[$name]=1; fi
done < <("$query" -W -f='${Package}\t${db:Status-Status}\n' -- "${packages[@]}" 2>/dev/null || true)

missing=()
for name in "${packages[@]}"; do
  [ -n "${installed[$name]:-}" ] || missing+=("$name")
done
[ ${#missing[@]} -gt 0 ] || exit 0

refuse() {
  echo "$who: missing Debian packages $why: ${missing[*]}" >&2
  echo "$who: $1; install them as root and run it again:" >&2
  echo "  apt-get install -y ${missing[*]}" >&2
  exit 1
}
apt_get=${WW_APT_GET:-apt-get}
as_root=()
if [ "${WW_UID:-$(id -u)}" != 0 ]; then
  as_root=("${WW_SUDO:-sudo}")
  command -v "${as_root[0]}" >/dev/null 2>&1 || refuse "not root and no sudo"
fi
command -v "$apt_get" >/dev/null 2>&1 || refuse "no apt-get"

echo "$who: installing Debian packages $why: ${missing[*]}" >&2
if ! { "${as_root[@]}" "$apt_get" -qq update &&
  "${as_root[@]}" "$apt_get" install -y --no-install-recommends "${missing[@]}"; } >&2; then
  refuse "apt-get failed"
fi
