# wagewright-cli export and labour: the week as a worksheet that imports
# back unchanged (read by openpyxl too), and the project's labour summary
# in its three files and as text, with the exit statuses.
source "$(dirname "$0")/lib.bash" "$@"

data=$work/data
"$cli" --data "$data" sample >/dev/null
# Debian's python3 carries python3-openpyxl; another python3 earlier on PATH
# may not.
py=/usr/bin/python3
[ -x "$py" ] || py=python3

# A second worker whose texts a spreadsheet spoils easily.
"$cli" --data "$data" worker set week-demo 3 last_name="Núñez, Jr." first_name="=SUM(A1)" \
  other_description='dues "local", -5' other_deductions=5 >/dev/null

for ext in csv xlsx; do
  expect_status 0 "$cli" --data "$data" export week-demo -o "$work/week.$ext"
  expect_equal "$out" "Payroll worksheet saved:
$work/week.$ext" "$ext saved message"
  expect_equal "$(stat -c %a "$work/week.$ext")" "600" "$ext permissions"
  # Imported into a new, empty week of the same project: the same entries.
  if [ $ext = csv ]; then ending=2026-10-30 number=2; else ending=2026-11-06 number=3; fi
  week=$("$cli" --data "$data" week add project-demo ending=$ending payroll_no=$number)
  expect_status 0 "$cli" --data "$data" import "$week" "$work/week.$ext" --keep
  expect_contains "$out" "Added: 3" "$ext import"
  "$cli" --data "$data" show week-demo | "$py" -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["entries"]))' >"$work/a"
  "$cli" --data "$data" show "$week" | "$py" -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["entries"]))' >"$work/b"
  expect_equal "$(cat "$work/b")" "$(cat "$work/a")" "$ext round trip"
done
expect_equal "$(head -c 3 "$work/week.csv" | od -An -tx1 | tr -d ' ')" "efbbbf" "CSV byte-order mark"
expect_contains "$(cat "$work/week.csv")" $'"Núñez, Jr.",\'=SUM(A1)' "CSV quoting and protection"
expect_contains "$(sed -n 2p "$work/week.csv")" $'\r' "CSV CR LF"

# openpyxl: a bold frozen header, numbers as numbers (rates, hours and the
# figures), text as text (the worker ID), no header cut short.
layout=$("$py" "$src/tests/tools/workbook_cells.py" "$work/week.xlsx" --layout)
expect_equal "$layout" "frozen A2
bold True
numeric K L M N S T U V W X Z AA AB AC AD AE AF AG AH AI AJ AK AL AM AN AO AP AQ AR AS AT AU AV
narrow " "openpyxl layout"
cells=$("$py" "$src/tests/tools/workbook_cells.py" "$work/week.xlsx")
expect_contains "$cells" $'\tSample\tAlex\t\t1001\tJ\t' "openpyxl text cells"
expect_contains "$cells" $'\t40\t2\t42\t168\t126\t1502\t1502\t339.9\t1162.1' "openpyxl figures"
expect_contains "$cells" "=SUM(A1)" "openpyxl formula-like text"

expect_status 1 "$cli" --data "$data" export week-demo -o "$work/week.xls"
expect_equal "$errout" "Choose an XLSX or CSV file." "wrong extension"
expect_status 1 "$cli" --data "$data" export 1999-01-01 -o "$work/x.csv"
expect_equal "$errout" "Select and save a payroll week first." "no such week"
expect_status 2 "$cli" --data "$data" export week-demo
expect_status 2 "$cli" --data "$data" export week-demo -o

# The labor summary over the sample week and its two round-tripped copies
# (labour is the same command).
expect_status 0 "$cli" --data "$data" labor project-demo
expect_contains "$out" "SUMMARY
Labor summary	Example Library Renovation (Sample)" "labor text"
expect_contains "$out" "Apprentice share of all hours (%)	38.0" "labour share"
expect_contains "$out" "Example	Blair	1002	Electrician Apprentice	RA	3	114.00	0.00	114.00	3192.00	0.00	456.00" "labour worker"
expect_status 0 "$cli" --data "$data" labour project-demo --from 2026-10-24 --to 2026-10-31
expect_contains "$out" "Week endings	2026-10-24 to 2026-10-31" "labour range"
expect_contains "$out" "2026-10-30	2	3	100.00	Included" "labour weeks"

for ext in pdf csv xlsx; do
  expect_status 0 "$cli" --data "$data" labour project-demo -o "$work/labour.$ext"
  expect_equal "$out" "Labor summary saved:
$work/labour.$ext" "labour $ext"
done
expect_status 0 qpdf --check "$work/labour.pdf"
expect_status 0 pdftotext -layout "$work/labour.pdf" -
for want in "WAGEWRIGHT - LABOR SUMMARY" "Apprentice utilization by classification" "page 1 of 1" "Example, Blair" "All classifications" "2026-10-30"; do
  expect_contains "$out" "$want" "labour PDF"
done
expect_contains "$(cat "$work/labour.csv")" $'Apprentice share of all hours (%),38.0\r\n' "labour CSV"
"$py" -c 'import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]); c=wb["Classifications"]["E3"]
print(wb.sheetnames, wb["Workers"].freeze_panes, c.value, c.number_format, wb["Workers"]["J2"].number_format)' \
  "$work/labour.xlsx" >"$work/names"
expect_equal "$(cat "$work/names")" "['Summary', 'Workers', 'Classifications', 'Weeks'] A2 100.0 0.0 0.00" "labour workbook"

expect_status 1 "$cli" --data "$data" labour nope
expect_equal "$errout" "Project not found." "labour project"
expect_status 1 "$cli" --data "$data" labour project-demo --from 2026-13-01
expect_equal "$errout" "Enter dates as YYYY-MM-DD." "labour date"
expect_status 1 "$cli" --data "$data" labour project-demo --from 2030-01-01
expect_equal "$errout" "No payroll weeks of this project end in this range." "labour empty"
expect_status 1 "$cli" --data "$data" labour project-demo -o "$work/labour.txt"
expect_equal "$errout" "Choose a PDF, XLSX or CSV file." "labour extension"
expect_status 2 "$cli" --data "$data" labour
expect_status 2 "$cli" --data "$data" labour project-demo --to

# Names XML cannot carry as they are (a control, U+FFFE, U+FFFF, a text
# that looks like Excel's escape): the week's workbook and the labour
# summary's open in openpyxl, and the week's imports back unchanged.
odd=$work/odd
"$cli" --data "$odd" sample >/dev/null
"$cli" --data "$odd" worker set week-demo 3 last_name=$'Ctl\x01\x1f \xef\xbf\xbe' \
  first_name=$'U_x0041_name \xef\xbf\xbf' >/dev/null
expect_status 0 "$cli" --data "$odd" export week-demo -o "$work/odd.xlsx"
expect_status 0 "$cli" --data "$odd" labour project-demo -o "$work/odd-labour.xlsx"
expect_status 0 "$py" -c 'import openpyxl,sys
for f in sys.argv[1:]: print(" ".join(str(ws.max_row) for ws in openpyxl.load_workbook(f).worksheets))' \
  "$work/odd.xlsx" "$work/odd-labour.xlsx"
expect_equal "$out" $'4\n10 5 5 2' "openpyxl opens odd names"
week=$("$cli" --data "$odd" week add project-demo ending=2026-11-13 payroll_no=2)
expect_status 0 "$cli" --data "$odd" import "$week" "$work/odd.xlsx" --keep
"$cli" --data "$odd" show week-demo | "$py" -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["entries"]))' >"$work/a"
"$cli" --data "$odd" show "$week" | "$py" -c 'import json,sys; print(json.dumps(json.load(sys.stdin)["entries"]))' >"$work/b"
expect_contains "$(cat "$work/b")" '"last_name": "Ctl\u0001\u001f \ufffe"' "odd names imported"
expect_equal "$(cat "$work/b")" "$(cat "$work/a")" "odd names round trip"

finish
