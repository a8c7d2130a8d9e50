#!/usr/bin/env bash
# Safety copies on the command line: the day's first save and every restore
# keep records.json as it was; backup --list (and --json) lists them,
# restore --copy N brings one back, restore still asks nothing; a copy that
# cannot be made is said on standard error and the save stands.
source "$(dirname "$0")/lib.bash" "$@"
data="$work/data"
copies="$data/Safety Copies"
d=$(hostpath "$data")
run() { expect_status 0 "$cli" --data "$d" "$@"; }

run sample
run backup --list
expect_equal "$out" "No safety copies yet." "no copy before records.json is first replaced"
cp "$data/records.json" "$work/sample.json"

run project add name="Harbor Pump Station"
run backup --list
expect_equal "$(wc -l <<<"$out")" "1" "one copy"
expect_equal "$(cut -f1,3,4 <<<"$out")" $'1\tfirst save of the day\t1 project, 3 employees, 1 week' "the copy's row"
copy=$(unixpath "$(cut -f5 <<<"$out")")
expect_status 0 cmp "$copy" "$work/sample.json"
run project add name="Depot"
run backup --list
expect_equal "$(wc -l <<<"$out")" "1" "later saves of the day copy nothing"
if [ "$wine_cli" -eq 0 ]; then
  expect_equal "$(stat -c %a "$copies")" "700" "the folder is owner-only"
  expect_equal "$(stat -c %a "$copy")" "600" "the copy is owner-only"
fi

# restore asks nothing and says what it always said; what it replaced is
# the newest copy.
cp "$data/records.json" "$work/three.json"
run restore "$(hostpath "$work/sample.json")"
expect_equal "$out" "Backup restored." "restore message"
expect_equal "$errout" "" "nothing more"
run backup --list --json
python3 - "$out" <<'PY' || { echo "FAIL: backup --list --json"; fails=$((fails + 1)); }
import json, sys
d = json.loads(sys.argv[1])
assert d["folder"].endswith("Safety Copies"), d
c = d["copies"]
assert [x["number"] for x in c] == [1, 2], c
assert [x["reason"] for x in c] == ["before restore", "first save of the day"], c
assert (c[0]["projects"], c[0]["employees"], c[0]["weeks"]) == (3, 3, 1), c
assert len(c[0]["made_at"]) == 19 and c[0]["made_at"][10] == "T", c
assert sorted(c[0]) == ["employees", "file", "made_at", "number", "projects", "reason", "weeks"], c
PY

# restore --copy 1 undoes the restore, byte for byte.
run restore --copy 1
expect_equal "$out" "Safety copy restored." "restore --copy message"
expect_status 0 cmp "$data/records.json" "$work/three.json"

# Refused: a copy that is not there (status 1, nothing changed); no number
# or not a number, or a file as well (usage, status 2).
expect_status 1 "$cli" --data "$d" restore --copy 9
expect_equal "$errout" "No safety copy 9; there are 3." "--copy 9"
expect_status 0 cmp "$data/records.json" "$work/three.json"
for words in "--copy" "--copy 0" "--copy x" "--copy -1" "--copy 1 a.json"; do
  # shellcheck disable=SC2086
  expect_status 2 "$cli" --data "$d" restore $words
  expect_contains "$errout" "usage: wagewright-cli [--data DIR] restore FILE | restore --copy N" "restore $words"
done
expect_status 2 "$cli" --data "$d" backup --list extra
expect_contains "$errout" "usage: wagewright-cli [--data DIR] backup FILE [--force] | backup --list [--json]"

# A copy that cannot be made: the save stands, status 0, and standard error
# says why.
rm -rf "$copies"
printf 'in the way' >"$copies"
run restore "$(hostpath "$work/sample.json")"
expect_equal "$out" "Backup restored." "restore without its copy"
expect_contains "$errout" "The records were restored, but no safety copy of the records they replaced could be made:" \
  "restore's copy failure"
expect_contains "$errout" "not a folder" "the reason"
expect_status 0 cmp "$data/records.json" "$work/sample.json"

finish
