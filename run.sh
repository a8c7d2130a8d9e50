#!/usr/bin/env bash
# The program's main job. With a display, the desktop program (under Wine on
# Linux); without one, the command-line companion: the sample records merged
# into a fresh data folder under the build tree and the sample week's
# WH-347 figures. Either way it first installs the Debian packages it misses
# (.ci/ensure-packages.sh).
set -euo pipefail
cd "$(dirname "$0")"
jobs=${JOBS:-$(nproc)}

if [ -n "${DISPLAY:-}" ] && [ -z "${WAGEWRIGHT_CLI:-}" ]; then
  .ci/ensure-packages.sh desktop
  cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/windows -j"$jobs" --target wagewright >/dev/null
  export WINEPREFIX="$PWD/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1
    wineserver -w
  fi
  exec wine build/windows/wagewright.exe
fi

.ci/ensure-packages.sh cli
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$jobs" --target wagewright-cli >/dev/null
cli=build/native/src/cli/wagewright-cli

data=build/run-data
rm -rf "$data"
"$cli" --data "$data" sample
"$cli" --data "$data" summary week-demo
