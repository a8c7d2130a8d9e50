#!/usr/bin/env bash
# Builds the native, sanitizer and Windows configurations and runs every
# test: the GoogleTest suites, the command-line scripts, the fuzzers for a
# short while, the Windows programs' resources, the Windows suites under
# Wine, the real-window tests and the installer under Wine.
# It first installs the Debian packages it misses (.ci/ensure-packages.sh;
# the lists are .ci/packages*.txt).
set -uo pipefail
cd "$(dirname "$0")"
top=$PWD
jobs=${JOBS:-$(nproc)}

.ci/ensure-packages.sh test || exit 1

passed=0
failed=0
failures=()
started=$SECONDS
# Each stage's title carries the time since the start, to see where CI's time goes.
stage() { echo; printf '=== %s === (at %dm%02ds)\n' "$*" $(((SECONDS - started) / 60)) $(((SECONDS - started) % 60)); }
record() {  # record NAME STATUS
  if [ "$2" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); failures+=("$1"); fi
}
tally_ctest() {  # adds ctest's counts from its log
  local line
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$1" | tail -n 1)
  if [ -n "$line" ]; then
    local fail total
    fail=$(sed -E 's/.* ([0-9]+) tests failed out of ([0-9]+).*/\1/' <<<"$line")
    total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<<"$line")
    tests_passed=$((tests_passed + total - fail))
    tests_failed=$((tests_failed + fail))
  fi
}
tests_passed=0
tests_failed=0

stage "native build"
cmake -S . -B build/native -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
  cmake --build build/native -j"$jobs"
record native-build $?

stage "native tests"
ctest --test-dir build/native --output-on-failure -j"$jobs" 2>&1 | tee build/native/ctest.log
record native-tests "${PIPESTATUS[0]}"
tally_ctest build/native/ctest.log

stage "sanitizer build (AddressSanitizer, UBSan)"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 -DWW_SANITIZE=ON \
  -DWW_BENCH=OFF -DWW_TOOLS=OFF >/dev/null &&
  cmake --build build/asan -j"$jobs"
record asan-build $?

stage "sanitizer tests"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" 2>&1 | tee build/asan/ctest.log
record asan-tests "${PIPESTATUS[0]}"
tally_ctest build/asan/ctest.log

if [ -x tests/fuzz/run.sh ] || [ -f tests/fuzz/run.sh ]; then
  stage "fuzzers"
  bash tests/fuzz/run.sh 20 "$top/build/fuzz"
  record fuzz $?
fi

stage "Windows build (MinGW-w64)"
cmake -S . -B build/windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release >/dev/null &&
  cmake --build build/windows -j"$jobs"
record windows-build $?

stage "Windows resources (manifest and version of both programs)"
# The version as CMake read it from project().
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows/CMakeCache.txt)
python3 tests/packaging/resources.py "$version" build/windows/wagewright.exe build/windows/src/cli/wagewright-cli.exe
s=$?
record windows-resources $s
if [ $s -eq 0 ]; then tests_passed=$((tests_passed + 1)); else tests_failed=$((tests_failed + 1)); fi

stage "Windows tests under Wine"
export WINEPREFIX="$top/build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wineboot -i >/dev/null 2>&1 </dev/null
  wineserver -w
fi
wineserver -p >/dev/null 2>&1  # keep one server for all the runs
status=0
for exe in build/windows/tests/*_tests.exe; do
  [ -f "$exe" ] || continue
  echo "--- $exe"
  log="build/windows/$(basename "$exe" .exe).log"
  # Into a file, not a pipe: Wine's background processes inherit the output
  # and would hold a pipe open after the test ends.
  wine "$exe" >"$log.raw" 2>&1 </dev/null
  tr -d '\r' <"$log.raw" >"$log"
  grep -E '^\[  (PASSED|FAILED) |^\[==========\]|FAILED' "$log" || true
  if grep -q '^\[  PASSED  \]' "$log" && ! grep -q '^\[  FAILED  \]' "$log"; then
    n=$(grep -E '^\[  PASSED  \] [0-9]+ test' "$log" | sed -E 's/[^0-9]*([0-9]+).*/\1/')
    tests_passed=$((tests_passed + n))
  else
    status=1
    n=$(grep -cE '^\[  FAILED  \] [A-Za-z]' "$log")
    tests_failed=$((tests_failed + (n > 0 ? n / 2 : 1)))
  fi
done
record windows-tests $status

stage "command line under Wine (Windows paths with a space and an accent)"
status=0
for script in tests/cli/week.sh tests/cli/refusals.sh; do
  echo "--- $script"
  if bash "$script" "$top/build/windows/src/cli/wagewright-cli.exe" "$top"; then
    tests_passed=$((tests_passed + 1))
  else
    status=1
    tests_failed=$((tests_failed + 1))
  fi
done
record windows-cli $status

# The real-window scripts spend their time waiting on the window, each on
# its own virtual display and Wine prefix: the release journey, the longest,
# runs beside the others. Each stage's output goes to build/stage-NAME.log
# and is shown, in order, once all have ended.
window_stages=()
bg_pid=
# run_stage NAME TITLE COMMAND...: runs a stage into its log.
run_stage() {
  local name=$1 title=$2
  shift 2
  window_stages+=("$name:$title")
  "$@" >"build/stage-$name.log" 2>&1
  echo $? >"build/stage-$name.status"
}
release_journey() {
  # The real-window journey runs on the programs as released: the ZIP is
  # unpacked into a folder with a space in its path, and the unpacked
  # wagewright.exe and wagewright-cli.exe are the ones tested.
  bash tests/desktop/release.sh "$1" "$top/build/native/src/cli/wagewright-cli"
}
installer_stage() {
  local setup
  setup=$(cmake --build build/windows --target installer 2>&1 | sed -n 's/^-- installer: //p')
  if [ -n "$setup" ] && cp "$setup" "$setup.first" &&
    cmake --build build/windows --target installer >/dev/null 2>&1 && cmp "$setup.first" "$setup"; then
    rm -f "$setup.first"
    bash tests/packaging/wine_installer.sh "$setup"
  else
    echo "the installer was not made, or not the same bytes twice"
    return 1
  fi
}
rm -f build/stage-*.log build/stage-*.status
if [ -f tests/desktop/wine_window.sh ] && [ -f build/windows/wagewright.exe ]; then
  release_zip="$top/build/windows/Wagewright-$(sed -n 's/^project(wagewright VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)-win64.zip"
  # The ZIP is packed before anything else builds in build/windows.
  if cmake --build build/windows --target dist >"build/stage-wine-window.log" 2>&1; then
    run_stage wine-window "release ZIP: desktop window under Wine and Xvfb" release_journey "$release_zip" &
    bg_pid=$!
  else
    echo 1 >build/stage-wine-window.status
  fi
  window_stages+=("wine-window:release ZIP: desktop window under Wine and Xvfb")
fi
stage "the real-window scripts, side by side"
if [ -f tests/desktop/wine_window_scaled.sh ] && [ -f build/windows/wagewright.exe ]; then
  run_stage wine-window-scaled "desktop window on a 1366 x 768 screen and at 144 DPI under Wine" \
    bash tests/desktop/wine_window_scaled.sh "$top/build/windows/wagewright.exe"
fi
if [ -f tests/desktop/wine_two_writers.sh ] && [ -f build/windows/wagewright.exe ]; then
  run_stage wine-two-writers "the window and the command line on one data folder under Wine" \
    bash tests/desktop/wine_two_writers.sh "$top/build/windows/wagewright.exe" \
    "$top/build/windows/src/cli/wagewright-cli.exe"
fi
if [ -f tests/packaging/wine_installer.sh ] && [ -f build/windows/wagewright.exe ]; then
  run_stage wine-installer "installer: made twice, the same bytes; installed, run and uninstalled under Wine" \
    installer_stage
fi
[ -z "$bg_pid" ] || wait "$bg_pid"
for entry in "${window_stages[@]}"; do
  name=${entry%%:*}
  stage "${entry#*:}"
  cat "build/stage-$name.log" 2>/dev/null
  s=$(cat "build/stage-$name.status" 2>/dev/null || echo 1)
  record "$name" "$s"
  if [ "$s" -eq 0 ]; then tests_passed=$((tests_passed + 1)); else tests_failed=$((tests_failed + 1)); fi
done
wineserver -k >/dev/null 2>&1

echo
if [ $failed -ne 0 ]; then
  echo "failed stages: ${failures[*]}"
fi
echo "stages: $passed passed, $failed failed"
echo "tests: $tests_passed passed, $tests_failed failed"
[ $failed -eq 0 ]
