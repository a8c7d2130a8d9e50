#!/usr/bin/env bash
# The README's worked example, pasted as a person would: every command but
# the last succeeds, the last is refused with the window's words.
source "$(dirname "$0")/lib.bash" "$@"
example=$(sed -n '/^<!-- worked example -->$/,/^```$/p' "$src/README.md" | sed '1,2d;$d')
expect_contains "$example" 'ww() { build/native/src/cli/wagewright-cli --data ~/payroll-demo "$@"; }'
body=$(sed '1d;$d' <<<"$example")
last=$(tail -n 1 <<<"$example")
script="set -e; ww() { \"$cli\" --data ~/payroll-demo \"\$@\"; }"$'\n'"$body"$'\n'"echo EXAMPLE-RAN; $last"

expect_status 1 env HOME="$work" bash -c "$script"
expect_contains "$out" "EXAMPLE-RAN" "every command before the last"
expect_equal "$(tail -n 1 <<<"$errout")" "day 1 exceeds 24 hours (ST plus OT)" "last command"
expect_contains "$out" "Backup restored."
expect_contains "$out" '"ending": "2025-01-04"' "the copied week"
expect_status 0 qpdf --check "$work/payroll-demo/WH347_week7.pdf"
expect_status 0 test -f "$work/payroll-demo/WH347_Preview_2024-12-28.pdf"

finish
