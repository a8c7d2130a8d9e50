#!/usr/bin/env bash
# check WEEK [--json]: report text, report file, exit statuses.
# Usage: check.sh <wagewright-cli> <source-dir>
set -u
cli=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
failures=0

fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# run NAME EXPECTED-STATUS ARGS...: runs the CLI on the data folder, keeping
# stdout in $data/NAME.out and stderr in $data/NAME.err.
run() {
  local name=$1 want=$2
  shift 2
  "$cli" --data "$data" "$@" >"$data/$name.out" 2>"$data/$name.err"
  local got=$?
  [ "$got" -eq "$want" ] || fail "$name: exit status $got, expected $want ($(cat "$data/$name.err"))"
}

has() { grep -qF -- "$2" "$data/$1" || fail "$1 lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$data/$1" || fail "$1 has: $2"; }

report=$data/Last_Validation_Report.txt
records=$data/records.json

run sample 0 sample

# The sample week: no corrections, 13 items, rules 1, 2 and 4 reworded.
run ok 0 check week-demo
has ok.out "Wagewright v3.1 - Payroll Validation"
has ok.out "Project: Example Library Renovation (Sample)"
has ok.out "Week ending: 2026-10-23"
has ok.out "REVIEW THESE ITEMS:"
has ok.out "- Enter certifying official phone in Certifying Official on Weekly Payroll."
has ok.out "- Enter certifying official email in Certifying Official on Weekly Payroll."
has ok.out "- Row 1 (Alex Sample): Enter actual total gross pay under Edit Selected Worker > Wages & Deductions."
has ok.out "- Row 1 (Alex Sample): Check whether cash fringe was paid and included in project wages (Benefits & Apprentices)."
has ok.out "- Row 1 (Alex Sample): Enter contract prevailing basic and fringe rates under Edit Selected Worker > Benefits & Apprentices."
lacks ok.out "FIX THESE"
[ "$(grep -c '^- ' "$data/ok.out")" -eq 13 ] || fail "ok.out: expected 13 items"

# The file holds the same text with CR LF line ends, owner-only.
[ -f "$report" ] || fail "no report file"
[ "$(stat -c %a "$report")" = 600 ] || fail "report mode $(stat -c %a "$report")"
[ "$(grep -c $'\r$' "$report")" -eq "$(wc -l <"$report")" ] || fail "report has lines without CR LF"
cmp -s <(sed 's/\r$//' "$report") "$data/ok.out" || fail "printed text differs from the report file"

# A second run replaces the file, never appends.
size=$(stat -c %s "$report")
run again 0 check 2026-10-23
[ "$(stat -c %s "$report")" -eq "$size" ] || fail "second run changed the report size"

# --json: the review's findings as made, not reworded.
run json 0 check week-demo --json
has json.out '"ok": true'
has json.out '"errors": []'
has json.out '"Statement of Compliance is missing certifying official phone; must be entered before manual certification"'
has json.out '"MANUAL: authorized contractor must review and sign the exact DOL Statement of Compliance; the software cannot certify it"'
lacks json.out 'validation_error'
[ "$(grep -c '^    "' "$data/json.out")" -eq 13 ] || fail "json.out: expected 13 warnings"

# A review error: corrections required, exit 1.
cp "$records" "$data/records.orig"
sed -i 's/"wage_determination": "[^"]*"/"wage_determination": ""/' "$records"
run fix 1 check week-demo
has fix.out "FIX THESE BEFORE USING THE REPORT:"
has fix.out "- Missing wage determination number and revision"
has fix.out "REVIEW THESE ITEMS:"
run fixjson 1 check week-demo --json
has fixjson.out '"ok": false'
has fixjson.out '"Missing wage determination number and revision"'
lacks fixjson.out 'validation_error'

# A plan name two lines of its page-2 cell hold passes, as the PDF prints
# it; one they cannot hold is an error naming the row, like the PDF's refusal.
cp "$data/records.orig" "$records"
sed -i 's/"fringe_plan_name": "Example Trades Fund"/"fringe_plan_name": "Arizona Carpenters Trust"/' "$records"
run twolines 0 check week-demo
lacks twolines.out "FIX THESE"
run twolinespdf 0 pdf week-demo -o "$data/twolines.pdf"
long="Southwest Regional Council of Carpenters Trust Fund"
unfit="Row 1 (Alex Sample): fringe plan name \"$long\" is longer than its cell on page 2 holds in two lines (about 20 characters a line at the smallest size)"
sed -i "s/\"fringe_plan_name\": \"Arizona Carpenters Trust\"/\"fringe_plan_name\": \"$long\"/" "$records"
run unfit 1 check week-demo
has unfit.out "FIX THESE BEFORE USING THE REPORT:"
has unfit.out "- $unfit"
run unfitjson 1 check week-demo --json
errors=$(python3 -c 'import json, sys; print(json.load(sys.stdin)["errors"])' <"$data/unfitjson.out")
[ "$errors" = "['$unfit']" ] || fail "unfitjson.out errors: $errors"
run unfitpdf 1 pdf week-demo -o "$data/unfit.pdf"
has unfitpdf.err "official WH-347 field fit error (no output generated): $unfit"
[ -e "$data/unfit.pdf" ] && fail "PDF written for a name its cell cannot hold"

# A week that fails validation: its error alone in the report.
cp "$data/records.orig" "$records"
sed -i 's/"payroll_no": 1,/"payroll_no": 0,/' "$records"
run invalid 1 check week-demo
has invalid.out "payroll number must be 1 to 99999"
lacks invalid.out "REVIEW THESE ITEMS:"
has Last_Validation_Report.txt "payroll number must be 1 to 99999"
run invalidjson 1 check week-demo --json
has invalidjson.out '"validation_error": "payroll number must be 1 to 99999"'
has invalidjson.out '"ok": false'
has invalidjson.out '"errors": []'

# No such week, no project: refused, nothing written.
cp "$data/records.orig" "$records"
rm -f "$report"
run noweek 1 check week-nope
has noweek.err "Select and save a payroll week first."
sed -i 's/"project_id": "project-demo"/"project_id": "project-gone"/' "$records"
run noproject 1 check week-demo
has noproject.err "Project not found."
run noprojectjson 1 check week-demo --json
[ -e "$report" ] && fail "report written without a project"

run usage 2 check
run usage2 2 check week-demo extra

[ "$failures" -eq 0 ] || exit 1
echo "check.sh: all passed"
