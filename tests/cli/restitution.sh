# wagewright-cli restitution: a week entered as a clerk would, with an
# underpaid laborer (502.50 owed) and an electrician paid the overtime
# premium on too low a basic rate (4.00 owed); the back wages as text, JSON
# and the correction payroll's three files, with the exit statuses.
source "$(dirname "$0")/lib.bash" "$@"

data=$work/data
ww() { cli_run --data "$data" "$@"; }
project=$(ww project add name=Annex number=C-9 contractor="Ávila Builders")
lee=$(ww employee add first_name=Ann last_name=Lee worker_id=11 classification=Laborer st_rate=22 ot_rate=33)
ito=$(ww employee add first_name=Bo last_name=Ito worker_id=33 classification=Electrician st_rate=20 ot_rate=30 \
  cash_fringe_rate=7)
week=$(ww week add "$project" ending=2026-01-03 payroll_no=1)
ww worker add "$week" "$lee" >/dev/null
ww worker add "$week" "$ito" >/dev/null
ww worker set "$week" 1 required_basic_rate=25 required_fringe_rate=8 day1_st=8 day2_st=8 day3_st=8 day4_st=8 \
  day5_st=8 day5_ot=5 >/dev/null
ww worker set "$week" 2 required_basic_rate=22 required_fringe_rate=5 day1_st=8 day2_st=8 day3_st=8 day4_st=8 \
  day5_st=8 day6_ot=4 >/dev/null
keep "$data/records.json"

expect_status 0 "$cli" --data "$data" restitution "$project"
expect_equal "$out" "2026-01-03	payroll 1	row 1	Lee, Ann (11)	Laborer	ST 40.00 h x 11.00	OT 5.00 h x 12.50	paid 22.00 / 33.00 + fringe 0.00	required 25.00 + 8.00	owed 502.50
2026-01-03	payroll 1	row 2	Ito, Bo (33)	Electrician	ST 40.00 h x 0.00	OT 4.00 h x 1.00	paid 20.00 / 30.00 + fringe 7.00	required 22.00 + 5.00	owed 4.00
Total back wages: 506.50" "text"
expect_status 0 "$cli" --data "$data" restitution "$project" --json
expect_contains "$out" '"total": "506.50"' "json total"
expect_contains "$out" '"over_ten_dollars": true' "json marked"
expect_status 1 "$cli" --data "$data" restitution "$project" --from 2026-01-04
expect_equal "$out" "" "no weeks: nothing printed"
expect_equal "$errout" "No payroll weeks of this project end in this range." "no weeks refused"

for ext in pdf xlsx csv; do
  expect_status 0 "$cli" --data "$data" restitution "$project" -o "$work/back.$ext"
  expect_equal "$out" "Correction payroll saved:
$work/back.$ext" "$ext saved"
done
expect_status 0 qpdf --check "$work/back.pdf"
expect_contains "$(pdftotext -layout "$work/back.pdf" -)" "Correction Payroll (Back Wages), page 1 of 1" "pdf heading"
expect_contains "$(cat "$work/back.csv")" "502.50" "csv line"
py=/usr/bin/python3
[ -x "$py" ] || py=python3
expect_contains "$("$py" -c 'import openpyxl,sys; ws=openpyxl.load_workbook(sys.argv[1])["Workers"]
print([c.value for c in ws[ws.max_row]])' "$work/back.xlsx")" "'All workers', None, None, None, None, None, 506.5" "xlsx total"

expect_status 1 "$cli" --data "$data" restitution nope
expect_equal "$errout" "Project not found." "unknown project"
expect_status 1 "$cli" --data "$data" restitution "$project" -o "$work/back.txt"
expect_equal "$errout" "Choose a PDF, XLSX or CSV file." "other file"
expect_status 2 "$cli" --data "$data" restitution "$project" --json -o "$work/x.pdf"
expect_status 2 "$cli" --data "$data" restitution
same "$data/records.json" "nothing stored"
finish
