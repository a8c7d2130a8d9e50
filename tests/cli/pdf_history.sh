# The PDF history: pdf records what it wrote, show / list --json / check give
# the week's state, --amended marks the document and a changed week without
# it gets a note on standard error.
source "$(dirname "$0")/lib.bash" "$@"

data=$work/data
"$cli" --data "$data" sample >/dev/null
json_of() { tr -d ' \n' <<<"$1"; }

# No history: none of the state keys.
expect_status 0 "$cli" --data "$data" show week-demo
expect_equal "$(grep -c pdf_ <<<"$out")" 0 "show before any PDF"
expect_status 0 "$cli" --data "$data" list --json
expect_equal "$(grep -c pdf_ <<<"$out")" 0 "list --json before any PDF"

expect_status 0 "$cli" --data "$data" pdf week-demo -o "$(hostpath "$work/first.pdf")"
expect_equal "$errout" "" "first save: no note"
expect_status 0 "$cli" --data "$data" show week-demo
shown=$(json_of "$out")
expect_contains "$shown" "\"file_sha256\":\"$(sha256sum "$work/first.pdf" | cut -d' ' -f1)\"" "record"
expect_contains "$shown" '"file_name":"first.pdf"' "record"
expect_contains "$shown" '"amended":false' "record"
expect_contains "$shown" '"pdf_state":"saved"' "show"
day=$(grep -o '"pdf_saved_on":"[0-9-]*"' <<<"$shown" | cut -d'"' -f4)
expect_equal "${#day}" 10 "saved on"
expect_status 0 "$cli" --data "$data" list --json
expect_contains "$(json_of "$out")" "\"payroll_no\":\"1\",\"pdf_saved_on\":\"$day\",\"pdf_state\":\"saved\"" "list --json"

# Preview records nothing.
before=$(cat "$data/records.json")
expect_status 0 "$cli" --data "$data" preview week-demo
expect_equal "$(cat "$data/records.json")" "$before" "records after preview"

# A change: check warns and says so; pdf without --amended makes an unmarked
# document and says on standard error that the week changed.
expect_status 0 "$cli" --data "$data" worker set week-demo 1 day1_st=7
expect_status 0 "$cli" --data "$data" check week-demo
expect_contains "$out" "PDF: changed since saved as PDF on $day" "check"
expect_contains "$out" "- Payroll 1 was saved as a PDF on $day and has changed since; send an amended payroll if the first one was submitted.
- MANUAL:" "check"
expect_status 0 "$cli" --data "$data" check week-demo --json
expect_contains "$(json_of "$out")" '"pdf_state":"changed"' "check --json"
expect_status 0 "$cli" --data "$data" pdf week-demo -o "$(hostpath "$work/second.pdf")"
expect_contains "$errout" "the week changed since it was last saved as PDF on $day" "note"
expect_status 0 pdftotext -f 1 -l 1 "$work/second.pdf" -
expect_equal "$(grep -c AMENDED <<<"$out")" 0 "unmarked page 1"

# --amended: the line on page 1 and on the first review page.
expect_status 0 "$cli" --data "$data" worker set week-demo 1 day1_st=8
expect_status 0 "$cli" --data "$data" pdf week-demo --amended -o "$(hostpath "$work/third.pdf")"
expect_equal "$errout" "" "amended: no note"
line="AMENDED PAYROLL: replaces payroll 1 saved as PDF on $day"
expect_status 0 pdftotext -f 1 -l 1 "$work/third.pdf" -
expect_contains "$out" "$line" "page 1"
# Three workers: two official pages, then the review pages.
expect_status 0 pdftotext -f 3 -l 3 "$work/third.pdf" -
expect_contains "$out" "$line" "first review page"
expect_status 0 pdftotext -f 2 -l 2 "$work/third.pdf" -
expect_equal "$(grep -c AMENDED <<<"$out")" 0 "page 2"
expect_status 0 "$cli" --data "$data" show week-demo
expect_equal "$(json_of "$out" | grep -o '"amended":[a-z]*' | tr '\n' ' ')" '"amended":false "amended":false "amended":true ' "history"

# Copy Next Week starts without a history.
expect_status 0 "$cli" --data "$data" week copy week-demo
expect_status 0 "$cli" --data "$data" show "$out"
expect_equal "$(grep -c pdf_ <<<"$out")" 0 "copied week"

finish
