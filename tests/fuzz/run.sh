#!/bin/bash
# Builds the libFuzzer harnesses of the CSV and XLSX readers, of the wage
# determination text reader, of the form
# bundle reader and of the records file (opening and restore) with clang++
# (AddressSanitizer and UBSan) and runs each for a bounded time on a copy of
# the seed corpus, within 512 MB (256 MB for the records harnesses, whose
# allocations are capped there too): the inputs are at most 64 KB, so an
# input that needs more is a blow-up to fix. The WD text reader's inputs go
# up to the largest text it reads (4,000,000 bytes): at 64 KB, reading that
# took time growing with the square of the text stayed under the timeout.
# Usage: run.sh [SECONDS_PER_HARNESS] [BUILD_DIR]
# Objects compile, and harnesses run, $JOBS at a time (default: the cores).
# Exit status 0 when every harness ran clean.
set -euo pipefail
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${2:-$root/build/fuzz}
mkdir -p "$out"
out=$(cd "$out" && pwd)  # the harnesses run from inside it
cxx=${CXX_FUZZ:-$(command -v clang++-16 || command -v clang++)}
jobs=${JOBS:-$(nproc)}

# throttle: waits until fewer than $jobs background jobs run.
throttle() {
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
}

# libstdc++'s <expected> needs conditionally trivial special members
# (clang 16 has them; clang 14 does not) and checks the concepts level that
# clang 16 still reports as older though it compiles that header fine.
flags=(-std=c++2b -U__cpp_concepts -D__cpp_concepts=202002L -Wno-builtin-macro-redefined
       -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests" -DBOOST_JSON_HEADER_ONLY=1 -DBOOST_ALL_NO_LIB=1)
core=("$root/src/core/record.cpp" "$root/src/core/utf8.cpp"
      "$root/src/core/json.cpp" "$root/src/core/parallel.cpp"
      "$root/src/core/boost_json_src.cpp"
      "$root/src/payroll/entry.cpp" "$root/src/payroll/tabular.cpp" "$root/src/payroll/sheet.cpp"
      "$root/src/payroll/wd_text.cpp" "$root/src/payroll/wage_rates.cpp"
      "$here/no_assets.cpp")
xlsx=("$root"/src/xlsx/*.cpp)
# Only the bundle harness links these (the bundle refers to the embedded
# files, which that harness stands in for).
form=("$root/src/wh347/bundle.cpp" "$root/src/wh347/base64.cpp" "$root/src/pdf/compress.cpp")
# The records harnesses link cleaning, the store and the restore action.
records=("$root/src/core/date.cpp" "$root/src/core/content_hash.cpp"
         "$root/src/store/store.cpp" "$root/src/store/save_cache.cpp" "$root/src/store/fault.cpp"
         "$root/src/store/records_guard.cpp" "$root/src/store/safety_copies.cpp" "$root/src/payroll/week.cpp"
         "$root/src/payroll/apprentice_ratios.cpp"
         "$root/src/app/action.cpp" "$root/src/app/backup.cpp")

# Objects shared by the harnesses, compiled once.
objs=()
form_objs=()
records_objs=()
for f in "${core[@]}" "${xlsx[@]}" "${form[@]}" "${records[@]}"; do
  o="$out/$(basename "$(dirname "$f")")_$(basename "${f%.cpp}").o"
  # Rebuilt when its source or any header changed: a changed type in a
  # header would otherwise leave objects that disagree about its layout.
  if [[ ! -f "$o" || "$f" -nt "$o" || -n $(find "$root/src" "$root/tests" -name '*.h' -newer "$o" -print -quit) ]]; then
    throttle
    # Into a temporary name: an object cut short must not look built.
    { "$cxx" "${flags[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" \
        -c "$f" -o "$o.tmp" && mv "$o.tmp" "$o"; } &
  fi
  if [[ " ${form[*]} " == *" $f "* ]]; then
    form_objs+=("$o")
  elif [[ " ${records[*]} " == *" $f "* ]]; then
    records_objs+=("$o")
  else
    objs+=("$o")
  fi
done

wait
for o in "${objs[@]}" "${form_objs[@]}" "${records_objs[@]}"; do
  [ -f "$o" ] || { echo "could not compile $o"; exit 1; }
done

harnesses=(csv_fuzz:csv wd_fuzz:wd xlsx_fuzz:xlsx xlsx_xml_fuzz:xml bundle_fuzz:bundle records_fuzz:records restore_fuzz:records)

# run_harness NAME SEEDS: links and runs one harness; its exit status is
# in $out/NAME.status, what it printed in $out/NAME.out.
run_harness() {
  local name=$1 seeds=$2 extra=() limits=(-rss_limit_mb=512) max_len=65536 s=0
  case $name in
    bundle_fuzz) extra=("${form_objs[@]}") ;;
    wd_fuzz) max_len=4000000 ;;
    records_fuzz | restore_fuzz)
      extra=("${records_objs[@]}")
      limits=(-rss_limit_mb=256 -malloc_limit_mb=256)
      ;;
  esac
  {
    echo "== $name (${seconds}s)"
    if ! "$cxx" "${flags[@]}" "$here/$name.cpp" "${objs[@]}" "${extra[@]}" -lz -pthread -o "$out/$name"; then
      echo "$name: the harness did not build"
      s=1
    else
      local corpus="$out/corpus_$name"
      mkdir -p "$corpus"
      cp -n "$here/seeds/$seeds"/* "$corpus/"
      # The wage determination texts of the tests seed their reader too.
      [ "$seeds" != wd ] || cp -n "$root/tests/fixtures/wd"/*.txt "$corpus/"
      if ! (cd "$out" && "$out/$name" -max_total_time="$seconds" -timeout=10 "${limits[@]}" \
            -max_len="$max_len" -print_final_stats=1 "$corpus" 2>"$out/$name.log"); then
        echo "$name FAILED; see $out/$name.log"
        tail -n 40 "$out/$name.log"
        s=1
      else
        grep -E "stat::number_of_executed_units|Done" "$out/$name.log" | tail -n 2
      fi
    fi
  } >"$out/$name.out" 2>&1
  echo "$s" >"$out/$name.status"
}

for h in "${harnesses[@]}"; do
  rm -f "$out/${h%%:*}.status"
  throttle
  run_harness "${h%%:*}" "${h##*:}" &
done
wait

status=0
for h in "${harnesses[@]}"; do
  name=${h%%:*}
  cat "$out/$name.out" 2>/dev/null
  [ "$(cat "$out/$name.status" 2>/dev/null)" = 0 ] || status=1
done
exit $status
