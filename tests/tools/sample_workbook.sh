#!/usr/bin/env bash
# The sample import workbook: the committed file holds the tool's table (read
# with openpyxl, not our reader), a fresh build of it holds the same cells,
# its layout is what a person expects in Excel, and the command line imports
# it into the sample week with the counts the preview promises and no review
# errors.
#   sample_workbook.sh SAMPLE_WORKBOOK_TOOL WAGEWRIGHT_CLI SOURCE_DIR
set -uo pipefail
tool=$1 cli=$2 src=$3
book="$src/samples/Sample_Weekly_Payroll_Import.xlsx"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check WHAT EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "FAIL: $1"
    diff <(echo "$2") <(echo "$3") | head -n 20
    failures=$((failures + 1))
  fi
}
# Debian's python3 carries python3-openpyxl; another python3 earlier on PATH
# may not.
py=/usr/bin/python3
[ -x "$py" ] || py=python3
cells() { "$py" "$src/tests/tools/workbook_cells.py" "$@"; }

table=$("$tool" --table)
check "committed workbook cells = the tool's table" "$table" "$(cells "$book")"
"$tool" "$work/rebuilt.xlsx" || { echo "FAIL: the tool could not write the workbook"; exit 1; }
check "rebuilt workbook cells = committed workbook cells" "$(cells "$book")" "$(cells "$work/rebuilt.xlsx")"
check "layout" "frozen A2
bold True
numeric K L M N S T U V W X Z AB AD AE AF AH AK
narrow " "$(cells "$book" --layout)"

data="$work/data folder"
"$cli" --data "$data" sample >/dev/null
out=$("$cli" --data "$data" import week-demo "$book" --replace 2>&1)
check "import into the sample week" "File: Sample_Weekly_Payroll_Import.xlsx
Rows in file: 8
New workers/classifications: 6
Existing matches: 2
Import complete.
Added: 6
Replaced: 2
Total worker rows: 9" "$out"
json=$("$cli" --data "$data" check week-demo --json)
status=$?
check "check after the import passes" 0 "$status"
case "$json" in
  *'"errors": []'*) ;;
  *) echo "FAIL: the review found errors: $json"; failures=$((failures + 1)) ;;
esac

[ "$failures" -eq 0 ] && echo "sample_workbook: passed"
[ "$failures" -eq 0 ]
