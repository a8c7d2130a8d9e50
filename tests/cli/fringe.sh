# wagewright-cli fringe: a year's plan contribution saved for an employee,
# the worksheet's creditable rate over all hours of the year, and the back
# wages it makes owed where the credit claimed is above it.
source "$(dirname "$0")/lib.bash" "$@"

data=$work/data
ww() { cli_run --data "$data" "$@"; }
project=$(ww project add name=Annex)
mia=$(ww employee add first_name=Mia last_name=Cruz worker_id=55 classification=Electrician st_rate=30 \
  fringe_credit_rate=8.50 fringe_plan_name="Health Fund")
week=$(ww week add "$project" ending=2026-01-03 payroll_no=1)
ww worker add "$week" "$mia" >/dev/null
ww worker set "$week" 1 required_basic_rate=30 required_fringe_rate=8.50 day1_st=8 day2_st=8 day3_st=8 day4_st=8 \
  day5_st=8 >/dev/null

expect_status 0 "$cli" --data "$data" fringe
expect_equal "$out" "No fringe contributions entered." "empty worksheet"
expect_status 0 "$cli" --data "$data" fringe set "$mia" "Health Fund" 2026 6000 --other-hours 1960
expect_equal "$out" "Fringe contribution saved." "saved"
expect_status 0 "$cli" --data "$data" fringe --year 2026
expect_equal "$out" "Cruz, Mia (55)	Health Fund	2026	contribution 6000.00	hours 40.00 + other 1960.00 = 2000.00	creditable 3.00" "worksheet"
expect_status 0 "$cli" --data "$data" fringe --json
expect_contains "$out" '"creditable": "3.00"' "json"
expect_status 0 "$cli" --data "$data" restitution "$project"
expect_contains "$out" "owed 220.00	fringe credit counted at the annualized 3.00 an hour" "back wages"
expect_status 0 "$cli" --data "$data" fringe -o "$work/fringe.xlsx"
expect_equal "$out" "Fringe worksheet saved:
$work/fringe.xlsx" "xlsx saved"
expect_status 0 "$cli" --data "$data" fringe -o "$work/fringe.pdf"
expect_status 0 qpdf --check "$work/fringe.pdf"

printf 'employee,plan,year,amount,other_hours,exempt\n55,Pension,2026,"1,200",1960,yes\n' >"$work/c.csv"
expect_status 0 "$cli" --data "$data" fringe import "$work/c.csv"
expect_equal "$out" "1 contribution imported." "imported"
expect_status 0 "$cli" --data "$data" fringe
expect_contains "$out" "Pension	2026	contribution 1200.00	hours 40.00 + other 1960.00 = 2000.00	creditable exempt: credited as contributed" "imported row"

keep "$data/records.json"
printf 'employee,plan,year,amount\n55,Pension,20x6,1\n' >"$work/bad.csv"
expect_status 1 "$cli" --data "$data" fringe import "$work/bad.csv"
expect_equal "$errout" "Row 2: Enter the year as YYYY." "bad import"
expect_status 1 "$cli" --data "$data" fringe set "$mia" "Health Fund" 26 6000
expect_equal "$errout" "Enter the year as YYYY." "bad year"
expect_status 1 "$cli" --data "$data" fringe set nobody Plan 2026 1
expect_equal "$errout" "Employee not found." "unknown employee"
expect_status 1 "$cli" --data "$data" fringe -o "$work/fringe.txt"
expect_equal "$errout" "Choose a PDF, XLSX or CSV file." "other file refused"
expect_status 2 "$cli" --data "$data" fringe set "$mia" Plan 2026
same "$data/records.json" "refusals store nothing"
finish
