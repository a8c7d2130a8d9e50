# wagewright-cli pdf: the export action without dialogs.
source "$(dirname "$0")/lib.bash" "$@"

data=$work/data
"$cli" --data "$data" sample >/dev/null

# Default file: WH347_<ending>.pdf in the current folder, owner-only.
mkdir -p "$work/here"
cli=$(realpath "$cli")
cd "$work/here" || exit 1
expect_status 0 "$cli" --data "$data" pdf week-demo
cd - >/dev/null || exit 1
pdf=$work/here/WH347_2026-10-23.pdf
expect_equal "$out" "Draft payroll PDF saved:
$pdf" "saved message"
expect_status 0 qpdf --check "$pdf"
expect_equal "$(stat -c %a "$pdf")" "600" "permissions"
expect_status 0 pdftotext -layout -f 1 -l 1 "$pdf" -
for want in "Example Library Renovation (Sample)" "EX-2026-0042" "Sample Builders LLC" "2026-10-23" \
  "Alex" "40.00" "2.00" "1502.00" "339.90" "1162.10" "WH-347 page 1"; do
  expect_contains "$out" "$want" "page 1"
done
expect_status 0 pdftotext -layout -f 2 -l 2 "$pdf" -
expect_contains "$out" "Jordan Placeholder" "page 2"
expect_contains "$out" "Example Trades Fund" "page 2"
expect_status 0 pdftotext -layout -f 3 "$pdf" -
expect_contains "$out" "Official WH-347 form pages prepared: 2" "review pages"
expect_contains "$out" "REVIEW: MANUAL:" "review pages"
pages=$(qpdf --show-npages "$pdf")
expect_status 0 pdftoppm -r 20 -png "$pdf" "$work/render"
expect_equal "$(ls "$work"/render-*.png | wc -l)" "$pages" "rendered pages"

# -o and the ".pdf" rule, letter case ignored; the ending selects the week too.
expect_status 0 "$cli" --data "$data" pdf 2026-10-23 -o "$work/report.txt"
expect_status 0 test -f "$work/report.txt.pdf"
expect_status 0 "$cli" --data "$data" pdf week-demo -o "$work/UPPER.PDF"
expect_status 0 test -f "$work/UPPER.PDF"
expect_status 1 test -e "$work/UPPER.PDF.pdf"

# An -o that names a folder (a final separator, or a folder that exists)
# gets the default name inside it, never a hidden file named ".pdf".
mkdir -p "$work/out1" "$work/out2" "$work/out3"
for o in "$work/out1/" "$work/out2" "$work/out3/."; do
  expect_status 0 "$cli" --data "$data" pdf week-demo -o "$o"
  dir=$(realpath "$o")
  expect_status 0 qpdf --check "$dir/WH347_2026-10-23.pdf"
  expect_equal "$(ls -A "$dir")" "WH347_2026-10-23.pdf" "-o $o"
done

# Usage errors.
expect_status 2 "$cli" --data "$data" pdf
expect_status 2 "$cli" --data "$data" pdf week-demo -o
expect_contains "$errout" "usage: wagewright-cli [--data DIR] pdf WEEK [-o FILE]"
expect_status 1 "$cli" --data "$data" pdf week-none
expect_equal "$errout" "Select and save a payroll week first." "unknown week"

# A value too long for its cell: the sorted fit-error message, no file.
cp "$data/records.json" "$work/good.json"
sed -i '0,/"last_name": "Sample"/! s/"last_name": "Sample"/"last_name": "Abcdefghijklmnopqrstuvwx"/' "$data/records.json"
expect_status 1 "$cli" --data "$data" pdf week-demo -o "$work/long.pdf"
expect_equal "$errout" 'official WH-347 field fit error (no output generated): Row 1 (Alex Abcdefghijklmnopqrstuvwx): worker last name "Abcdefghijklmnopqrstuvwx" is longer than its cell on page 1 holds (about 19 characters at the smallest size)' "fit error"
expect_status 1 test -e "$work/long.pdf"

# Review errors: the validation text after the CR LF, no file.
cp "$work/good.json" "$data/records.json"
sed -i 's/"contractor_type": "Subcontractor"/"contractor_type": ""/' "$data/records.json"
expect_status 1 "$cli" --data "$data" pdf week-demo -o "$work/review.pdf"
expect_equal "$(head -n 1 "$work/err")" $'Correct these entries before saving PDF:\r' "validation refusal"
expect_contains "$errout" "FIX THESE BEFORE USING THE REPORT:"
expect_status 1 test -e "$work/review.pdf"

# A week whose project is gone.
cp "$work/good.json" "$data/records.json"
sed -i 's/"project_id": "project-demo"/"project_id": "project-gone"/' "$data/records.json"
expect_status 1 "$cli" --data "$data" pdf week-demo -o "$work/gone.pdf"
expect_equal "$errout" "Project not found." "missing project"

# Form bundles in the data folder refused by name, with no file: a signed
# object number (it once wrote before the object table) and 36 bytes that
# claim 100,000,000 objects (they once took 4 GB before the refusal). The
# program runs in 256 MB of address space, except under AddressSanitizer,
# which reserves its shadow memory up front.
cp "$work/good.json" "$data/records.json"
bounded() { (ulimit -v 262144 && exec "$@"); }
limit=bounded
grep -qa __asan_init "$cli" && limit=
expect_status 0 $limit "$cli" --data "$data" pdf week-demo -o "$work/bounded.pdf"
bundle=$data/wh347_vector_bundle.json
refused_bundle() {  # refused_bundle JSON REASON
  printf '%s' "$1" >"$bundle"
  expect_status 1 $limit "$cli" --data "$data" pdf week-demo -o "$work/bundle.pdf"
  expect_equal "$errout" "form bundle $bundle cannot be used: $2" "bundle refusal"
  expect_status 1 test -e "$work/bundle.pdf"
}
refused_bundle '{"max_id":1,"objects":{"-100000":"QUFBQQ==","1":"PDwgPj4="},"pages":[{"resources":"<< >>","contents":[1]},{"resources":"<< >>","contents":[1]}]}' \
  'invalid PDF object number "-100000"'
refused_bundle '{"max_id":100000000,"pages":[{},{}]}' 'missing PDF object 1'
rm -f "$bundle"

finish
