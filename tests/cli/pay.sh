#!/usr/bin/env bash
# pay: the Timesheet's Pay view printed with its computed figures, and its
# save with the worker page's rules and refusals.
source "$(dirname "$0")/lib.bash" "$@"
d=$(hostpath "$work/data")
run() { expect_status "$1" "$cli" --data "$d" "${@:2}"; }

run 0 sample
run 0 pay 2026-10-23
expect_equal "$(head -n 1 <<<"$out")" \
  $'Row\tWorker\tClassification\tAll-work gross\tTax withheld\tFICA\tOther deductions\tExplanation\tProject gross\tNet pay' "heading"
expect_equal "$(sed -n 2p <<<"$out")" $'1\tAlex Sample\tElectrician\t0\t210\t114.9\t15\tUnion dues\t1502.00\t1162.10' "row 1"
expect_equal "$(tail -n 1 <<<"$out" | cut -f 1,4-7)" $'Total\t1200.00\t470.00\t288.10\t15.00' "totals"

# Two rows in one save; the figures follow.
run 0 pay week-demo --set 1 tax_withheld=200 --set 2 other_deductions=12 other_description="Tool rental"
expect_equal "$out" "Pay saved."
run 0 show week-demo
expect_contains "$out" '"other_description": "Tool rental"'
run 0 pay 2026-10-23
expect_equal "$(sed -n 2p <<<"$out" | cut -f 5,10)" $'200\t1172.10' "row 1 saved"

run 0 pay 2026-10-23 --json
expect_contains "$out" '"tax_withheld": "200"'
expect_contains "$out" '"net_pay": "1172.10"'

before=$(cat "$work/data/records.json")
run 1 pay week-demo --set 1 fica=lots
expect_equal "$errout" 'Row 1 (Alex Sample): fica: invalid amount "lots"'
run 1 pay week-demo --set 4 fica=1
expect_equal "$errout" "Row 4: the week has 3 worker rows."
run 2 pay week-demo --set 1 st_rate=40
run 2 pay week-demo --set 1
run 2 pay week-demo --json --set 1 fica=1
run 2 pay
expect_equal "$(cat "$work/data/records.json")" "$before" "records after the refusals"
finish
