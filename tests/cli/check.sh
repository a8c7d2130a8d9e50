#!/usr/bin/env bash
# check WEEK [--json]: report text, report file, exit statuses.
# Usage: check.sh <wagewright-cli> <source-dir>
source "$(dirname "$0")/lib.bash" "$@"
data_folder "$work/data"
report=$data/Last_Validation_Report.txt

# run STATUS ARGS...: the CLI on the data folder; stdout in $out, stderr in $errout.
run() { expect_status "$1" "$cli" --data "$d" "${@:2}"; }
# has/lacks NEEDLE LABEL: of the last run's stdout.
has() { expect_contains "$out" "$1" "$2"; }
lacks() { expect_lacks "$out" "$1" "$2"; }

run 0 sample

# The sample week: no corrections, 13 items, rules 1, 2 and 4 reworded.
run 0 check week-demo
cp "$work/out" "$work/ok.out"
has "Wagewright v3.1 - Payroll Validation" ok
has "Project: Example Library Renovation (Sample)" ok
has "Week ending: 2026-10-23" ok
has "REVIEW THESE ITEMS:" ok
has "- Enter certifying official phone in Certifying Official on Weekly Payroll." ok
has "- Enter certifying official email in Certifying Official on Weekly Payroll." ok
has "- Row 1 (Alex Sample): Enter actual total gross pay under Edit Selected Worker > Wages & Deductions." ok
has "- Row 1 (Alex Sample): Check whether cash fringe was paid and included in project wages (Benefits & Apprentices)." ok
has "- Row 1 (Alex Sample): Enter contract prevailing basic and fringe rates under Edit Selected Worker > Benefits & Apprentices." ok
lacks "FIX THESE" ok
expect_equal "$(grep -c '^- ' <<<"$out")" 13 "ok: items"

# The file holds the same text with CR LF line ends, owner-only.
expect_equal "$([ -f "$report" ] && echo yes)" yes "report file written"
expect_equal "$(stat -c %a "$report")" 600 "report mode"
expect_equal "$(grep -c $'\r$' "$report")" "$(wc -l <"$report")" "report lines ending CR LF"
# (Under Wine the printed text has CR LF too.)
printed() { if [ "$wine_cli" -eq 1 ]; then tr -d '\r' <"$work/ok.out"; else cat "$work/ok.out"; fi; }
expect_equal "$(cmp -s <(sed 's/\r$//' "$report") <(printed) && echo same)" same "printed text against the report file"

# A second run replaces the file, never appends.
size=$(stat -c %s "$report")
run 0 check 2026-10-23
expect_equal "$(stat -c %s "$report")" "$size" "report size after a second run"

# --json: the review's findings as made, not reworded.
run 0 check week-demo --json
has '"ok": true' json
has '"errors": []' json
has '"Statement of Compliance is missing certifying official phone; must be entered before manual certification"' json
has '"MANUAL: authorized contractor must review and sign the exact DOL Statement of Compliance; the software cannot certify it"' json
lacks 'validation_error' json
expect_equal "$(grep -c '^    "' <<<"$out")" 13 "json: warnings"

# A review error: corrections required, exit 1.
cp "$records" "$data/records.orig"
sed -i 's/"wage_determination": "[^"]*"/"wage_determination": ""/' "$records"
run 1 check week-demo
has "FIX THESE BEFORE USING THE REPORT:" fix
has "- Missing wage determination number and revision" fix
has "REVIEW THESE ITEMS:" fix
run 1 check week-demo --json
has '"ok": false' fixjson
has '"Missing wage determination number and revision"' fixjson
lacks 'validation_error' fixjson

# A plan name two lines of its page-2 cell hold passes, as the PDF prints
# it; one they cannot hold is an error naming the row, like the PDF's refusal.
cp "$data/records.orig" "$records"
sed -i 's/"fringe_plan_name": "Example Trades Fund"/"fringe_plan_name": "Arizona Carpenters Trust"/' "$records"
run 0 check week-demo
lacks "FIX THESE" twolines
run 0 pdf week-demo -o "$(hostpath "$data/twolines.pdf")"
long="Southwest Regional Council of Carpenters Trust Fund"
unfit="Row 1 (Alex Sample): fringe plan name \"$long\" is longer than its cell on page 2 holds in two lines (about 20 characters a line at the smallest size)"
sed -i "s/\"fringe_plan_name\": \"Arizona Carpenters Trust\"/\"fringe_plan_name\": \"$long\"/" "$records"
run 1 check week-demo
has "FIX THESE BEFORE USING THE REPORT:" unfit
has "- $unfit" unfit
run 1 check week-demo --json
errors=$(python3 -c 'import json, sys; print(json.load(sys.stdin)["errors"])' <<<"$out")
expect_equal "$errors" "['$unfit']" "unfitjson: errors"
run 1 pdf week-demo -o "$(hostpath "$data/unfit.pdf")"
expect_contains "$errout" "official WH-347 field fit error (no output generated): $unfit" "unfitpdf stderr"
expect_equal "$([ -e "$data/unfit.pdf" ] && echo written)" "" "PDF written for a name its cell cannot hold"

# A week that fails validation: its error alone in the report.
cp "$data/records.orig" "$records"
sed -i 's/"payroll_no": 1,/"payroll_no": 0,/' "$records"
run 1 check week-demo
has "payroll number must be 1 to 99999" invalid
lacks "REVIEW THESE ITEMS:" invalid
expect_contains "$(cat "$report")" "payroll number must be 1 to 99999" "report of the invalid week"
run 1 check week-demo --json
has '"validation_error": "payroll number must be 1 to 99999"' invalidjson
has '"ok": false' invalidjson
has '"errors": []' invalidjson

# No such week, no project: refused, nothing written.
cp "$data/records.orig" "$records"
rm -f "$report"
run 1 check week-nope
expect_contains "$errout" "Select and save a payroll week first." "noweek stderr"
sed -i 's/"project_id": "project-demo"/"project_id": "project-gone"/' "$records"
run 1 check week-demo
expect_contains "$errout" "Project not found." "noproject stderr"
run 1 check week-demo --json
expect_equal "$([ -e "$report" ] && echo written)" "" "report written without a project"

run 2 check
run 2 check week-demo extra

finish
