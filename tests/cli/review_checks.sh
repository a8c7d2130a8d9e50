#!/usr/bin/env bash
# The review's checks across the records: a worker's hours on the
# contractor's other projects in the same week (check, check --json and the
# PDF's review pages), before the "changed since saved as PDF" warning and
# the reminders; apprentices beyond the project's ratio on a day, and below
# their level's percentage of the journeyworker rate.
source "$(dirname "$0")/lib.bash" "$@"
data=$(hostpath "$work/data")
ww() { cli_run --data "$data" "$@"; }

project() {  # project NAME: a project whose own review finds nothing
  ww project add name="$1" contractor="Tidewater Builders LLC" contractor_type=Prime \
    business_address="1 Dock Rd" location="Kent County, DE" wage_determination="DE20260001 mod 1"
}
harbor=$(project "Harbor Pump Station")
elm=$(project "Elm Street School")
ana=$(ww employee add first_name=Ana last_name=Lopez worker_id=1001 classification=Carpenter status=J \
  st_rate=40 ot_rate=60)
week() {  # week PROJECT NUMBER: the week ending 2026-11-13 with its official
  ww week add "$1" ending=2026-11-13 payroll_no="$2" certifying_name="Pat Doe" certifying_title=Owner \
    certifying_phone=555-0100 certifying_email=pat@example.com
}
w7=$(week "$harbor" 7)
w3=$(week "$elm" 3)
ww worker add "$w7" "$ana" >/dev/null
ww worker add "$w3" "$ana" >/dev/null
ww worker set "$w7" 1 day1_st=8 day2_st=8 day3_st=8 day4_st=6 gross_all=2000 >/dev/null
ww worker set "$w3" 1 day5_st=8 day6_st=8 gross_all=2000 >/dev/null

over="Ana Lopez worked 46.00 hours in the week ending 2026-11-13 on this and other projects (Harbor Pump Station \
payroll 7: 30.00; Elm Street School payroll 3: 16.00) with 0.00 overtime; 6.00 hours over 40 must be paid at least \
1.5 times the basic rate (CWHSSA)."
expect_status 0 "$cli" --data "$data" check "$w7"
expect_contains "$out" "- $over" "check"
expect_status 0 "$cli" --data "$data" check "$w3"
expect_contains "$out" "- Ana Lopez worked 46.00 hours in the week ending 2026-11-13 on this and other projects (Elm \
Street School payroll 3: 16.00; Harbor Pump Station payroll 7: 30.00)" "check of the other project's week"

# The PDF's review pages list it; once the week changes, the PDF warning
# comes after it, then the reminders.
expect_status 0 "$cli" --data "$data" pdf "$w7" -o "$(hostpath "$work/w7.pdf")"
pdftotext "$work/w7.pdf" - | tr '\n' ' ' | grep -qF "on this and other projects" ||
  { echo "FAIL: the PDF's review pages lack the hours across projects"; fails=$((fails + 1)); }
ww worker set "$w7" 1 day4_st=7 >/dev/null
expect_status 0 "$cli" --data "$data" check "$w7" --json
tail=$(python3 -c 'import json, sys; w = json.load(sys.stdin)["warnings"]; print("\n".join(w[-5:]))' <<<"$out")
expect_contains "$(sed -n 1p <<<"$tail")" "Ana Lopez worked 47.00 hours" "the warning before the PDF's"
expect_contains "$(sed -n 2p <<<"$tail")" "Payroll 7 was saved as a PDF on" "the PDF's warning before the reminders"
expect_contains "$(sed -n 3p <<<"$tail")" "MANUAL: confirm the contract's governing wage determination"

# Dock 9's carpenters on Wednesday 11/11: three journeyworkers and two
# apprentices against a ratio of 1:3, the journeyworker rate from the wage
# rates.
dock=$(project "Dock 9")
ww rates set "$dock" CARPENTER basic=36.56 fringe=15.16 >/dev/null
expect_status 0 "$cli" --data "$data" ratios set "$dock" Carpenter 1:3
w1=$(week "$dock" 1)
crew() {  # crew FIRST LAST ID STATUS CLASSIFICATION RATE: a worker of Dock 9 with 8 hours on Wednesday
  local e row
  e=$(ww employee add first_name="$1" last_name="$2" worker_id="$3" status="$4" classification="$5" st_rate="$6"     ot_rate=60 cash_fringe_rate=15.16)
  row=$(ww worker add "$w1" "$e")
  ww worker set "$w1" "$row" day5_st=8 apprentice_program="Carpenters JATC" apprentice_agency=OA     apprentice_level="Level 2" >/dev/null
}
crew Cy Ode 2001 J Carpenter 36.56
crew Di Fay 2002 J Carpenter 36.56
crew Ed Moe 2003 J Carpenter 36.56
crew Ben Ito 2004 RA "Carpenter Apprentice" 24.26
crew Eva Ruiz 2005 RA "Carpenter Apprentice" 30
expect_status 0 "$cli" --data "$data" check "$w1"
expect_contains "$out" "- We 11/11, Carpenter: 2 apprentices worked beside 3 journeyworkers; the ratio 1:3 allows 1. \
Hours of an apprentice beyond the ratio are owed the journeyworker rate \$36.56 + \$15.16: Ben Ito 8.00 h, \$98.40 \
short. Counted beyond the ratio: the apprentice with the lowest basic rate that day." "check with a ratio"
# Eva at Level 3 - 80%: $29.25 is the least of her basic rate.
ww worker set "$w1" 5 apprentice_level="Level 3 - 80%" st_rate=29 >/dev/null
expect_status 0 "$cli" --data "$data" check "$w1" --json
expect_contains "$out" "\"Row 5 (Eva Ruiz): basic rate \$29.00/hr is below 80% of the journeyworker basic \$36.56/hr of \
CARPENTER, \$29.25/hr: \$2.00 short for the week's 8.00 hours\"" "check --json with a percentage"
# The back wages owe what the review found: Ben's Wednesday at the
# journeyworker's 36.56 + 15.16 less the 24.26 + 15.16 paid, 8 x 12.30 =
# 98.40; Eva's week at her 29.25 less the 29.00 paid, 8 x 0.25 = 2.00.
expect_status 0 "$cli" --data "$data" restitution "$dock"
expect_contains "$out" "row 4	Ito, Ben (2004)	Carpenter Apprentice	ST 8.00 h x 12.30	OT 0.00 h x 0.00	\
paid 24.26 / 60.00 + fringe 15.16	required 36.56 + 15.16	owed 98.40	beyond the apprentice ratio 1:3 of Carpenter on \
We 11/11" "restitution beyond the ratio"
expect_contains "$out" "row 5	Ruiz, Eva (2005)	Carpenter Apprentice	ST 8.00 h x 0.25	OT 0.00 h x 0.00	\
paid 29.00 / 60.00 + fringe 15.16	required 29.25 + 15.16	owed 2.00	below 80% of the journeyworker rate of CARPENTER" \
  "restitution below the percentage"
expect_contains "$out" "Total back wages: 100.40" "restitution total"
expect_status 0 "$cli" --data "$data" ratios remove "$dock" Carpenter
expect_status 0 "$cli" --data "$data" check "$w1"
expect_equal "$(grep -c 'beyond the ratio' <<<"$out")" 0 "check without the ratio"

finish
