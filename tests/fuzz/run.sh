#!/bin/bash
# Builds the libFuzzer harnesses of the CSV and XLSX readers, of the wage
# determination text reader, of the form
# bundle reader and of the records file (opening and restore) with clang++
# (AddressSanitizer and UBSan) and runs each for a bounded time on a copy of
# the seed corpus, within 512 MB (256 MB for the records harnesses, whose
# allocations are capped there too): the inputs are at most 64 KB, so an
# input that needs more is a blow-up to fix.
# Usage: run.sh [SECONDS_PER_HARNESS] [BUILD_DIR]
# Exit status 0 when every harness ran clean.
set -euo pipefail
seconds=${1:-20}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
out=${2:-$root/build/fuzz}
mkdir -p "$out"
out=$(cd "$out" && pwd)  # the harnesses run from inside it
cxx=${CXX_FUZZ:-$(command -v clang++-16 || command -v clang++)}

# libstdc++'s <expected> needs conditionally trivial special members
# (clang 16 has them; clang 14 does not) and checks the concepts level that
# clang 16 still reports as older though it compiles that header fine.
flags=(-std=c++2b -U__cpp_concepts -D__cpp_concepts=202002L -Wno-builtin-macro-redefined
       -O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" -I"$root/tests" -DBOOST_JSON_HEADER_ONLY=1 -DBOOST_ALL_NO_LIB=1)
core=("$root/src/core/record.cpp" "$root/src/core/utf8.cpp" "$root/src/core/entry.cpp"
      "$root/src/core/tabular.cpp" "$root/src/core/sheet.cpp" "$root/src/core/wd_text.cpp" "$root/src/core/wage_rates.cpp"
      "$root/src/core/json.cpp"
      "$root/src/core/boost_json_src.cpp"
      "$here/no_assets.cpp")
xlsx=("$root"/src/xlsx/*.cpp)
# Only the bundle harness links these (the bundle refers to the embedded
# files, which that harness stands in for).
form=("$root/src/wh347/bundle.cpp" "$root/src/wh347/base64.cpp" "$root/src/pdf/compress.cpp")
# The records harnesses link cleaning, the store and the restore action.
records=("$root/src/core/week.cpp" "$root/src/core/date.cpp" "$root/src/core/save_cache.cpp"
         "$root/src/core/store.cpp" "$root/src/core/fault.cpp" "$root/src/core/content_hash.cpp"
         "$root/src/core/records_guard.cpp" "$root/src/app/action.cpp" "$root/src/app/backup.cpp")

# Objects shared by the harnesses, compiled once.
objs=()
form_objs=()
records_objs=()
for f in "${core[@]}" "${xlsx[@]}" "${form[@]}" "${records[@]}"; do
  o="$out/$(basename "$(dirname "$f")")_$(basename "${f%.cpp}").o"
  # Rebuilt when its source or any header changed: a changed type in a
  # header would otherwise leave objects that disagree about its layout.
  if [[ ! -f "$o" || "$f" -nt "$o" || -n $(find "$root/src" "$root/tests" -name '*.h' -newer "$o" -print -quit) ]]; then
    "$cxx" "${flags[@]/-fsanitize=fuzzer,address,undefined/-fsanitize=fuzzer-no-link,address,undefined}" -c "$f" -o "$o"
  fi
  if [[ " ${form[*]} " == *" $f "* ]]; then
    form_objs+=("$o")
  elif [[ " ${records[*]} " == *" $f "* ]]; then
    records_objs+=("$o")
  else
    objs+=("$o")
  fi
done

status=0
for h in csv_fuzz:csv wd_fuzz:wd xlsx_fuzz:xlsx xlsx_xml_fuzz:xml bundle_fuzz:bundle records_fuzz:records restore_fuzz:records; do
  name=${h%%:*}
  seeds=${h##*:}
  extra=()
  limits=(-rss_limit_mb=512)
  case $name in
    bundle_fuzz) extra=("${form_objs[@]}") ;;
    records_fuzz | restore_fuzz)
      extra=("${records_objs[@]}")
      limits=(-rss_limit_mb=256 -malloc_limit_mb=256)
      ;;
  esac
  "$cxx" "${flags[@]}" "$here/$name.cpp" "${objs[@]}" "${extra[@]}" -lz -pthread -o "$out/$name"
  corpus="$out/corpus_$name"
  mkdir -p "$corpus"
  cp -n "$here/seeds/$seeds"/* "$corpus/"
  # The wage determination texts of the tests seed their reader too.
  [ "$seeds" != wd ] || cp -n "$root/tests/fixtures/wd"/*.txt "$corpus/"
  echo "== $name (${seconds}s)"
  if ! (cd "$out" && "$out/$name" -max_total_time="$seconds" -timeout=10 "${limits[@]}" \
        -max_len=65536 -print_final_stats=1 "$corpus" 2>"$out/$name.log"); then
    echo "$name FAILED; see $out/$name.log"
    tail -n 40 "$out/$name.log"
    status=1
  else
    grep -E "stat::number_of_executed_units|Done" "$out/$name.log" | tail -n 2
  fi
done
exit $status
