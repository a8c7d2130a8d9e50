#!/usr/bin/env bash
# The overlay's values land inside the boxes of the form drawing, and the
# documents render cleanly.
#   wh347_visual.sh WAGEWRIGHT_CLI FORM_DRAWING FORM_SPECIMEN BUNDLE_COMPILER
#
# Word positions come from `pdftotext -bbox` on documents assembled over a
# bundle of two blank pages, so that only the overlay's text is read; the
# same documents over the embedded bundle must pass qpdf --check and render
# with pdftoppm without a single message.
set -uo pipefail
cli=$1 drawing=$2 specimen=$3 compiler=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

"$drawing" "$tmp/form.pdf" --boxes "$tmp/boxes.tsv" || exit 1
"$drawing" "$tmp/blank.pdf" --blank || exit 1
"$compiler" "$tmp/blank.pdf" "$tmp/blank.json" || exit 1

# renders PDF PAGES: passes qpdf --check, has PAGES pages, and pdftoppm
# draws every page without printing anything.
renders() {
  qpdf --check "$1" >"$tmp/check" 2>&1 || fail "$(basename "$1"): qpdf --check: $(tail -n 3 "$tmp/check")"
  local pages
  pages=$(pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p')
  [ "$pages" = "$2" ] || fail "$(basename "$1"): $pages pages, wanted $2"
  rm -f "$tmp"/render-*.png
  pdftoppm -png -r 40 "$1" "$tmp/render" 2>"$tmp/err" || fail "$(basename "$1"): pdftoppm failed"
  [ ! -s "$tmp/err" ] || fail "$(basename "$1"): pdftoppm said: $(head -n 3 "$tmp/err")"
  [ "$(ls "$tmp"/render-*.png 2>/dev/null | wc -l)" = "$2" ] || fail "$(basename "$1"): not every page rendered"
}

# inside PDF MIN1 MIN2: every overlay word of pages 1 and 2 lies inside a box
# of the drawing, and each page has at least MIN1 / MIN2 such words.
inside() {
  pdftotext -bbox -f 1 -l 2 "$1" "$tmp/words.html" || { fail "$(basename "$1"): pdftotext failed"; return; }
  awk -v name="$(basename "$1")" -v min1="$2" -v min2="$3" '
    FNR == NR { if (FNR > 1) { split($0, f, "\t"); n++; bp[n] = f[1]; bx0[n] = f[3]; by0[n] = f[4]; bx1[n] = f[5]; by1[n] = f[6] } next }
    /<page / { page++ }
    /<word / {
      split($0, a, "\"")
      x0 = a[2] + 0; y0 = a[4] + 0; x1 = a[6] + 0; y1 = a[8] + 0
      w = a[9]; sub(/^>/, "", w); sub(/<\/word>.*/, "", w)
      if ((w == "REVIEW" || w == "COPY") && y0 > 590) next   # the bottom-edge mark, not a cell
      count[page]++
      for (i = 1; i <= n; i++)
        if (bp[i] == page && x0 >= bx0[i] && x1 <= bx1[i] && y0 >= by0[i] && y1 <= by1[i]) next
      printf "%s: page %d: \"%s\" at [%.2f %.2f %.2f %.2f] is not inside a box of the form drawing\n", name, page, w, x0, y0, x1, y1
      bad++
    }
    END {
      if (count[1] < min1 || count[2] < min2) {
        printf "%s: only %d and %d overlay words on pages 1 and 2\n", name, count[1], count[2]; bad++
      }
      if (!bad) printf "%s: %d and %d overlay words, each inside its box\n", name, count[1], count[2]
      exit bad > 0
    }' "$tmp/boxes.tsv" "$tmp/words.html" >"$tmp/inside" && cat "$tmp/inside" || fail "$(cat "$tmp/inside")"
}

# Every value cell filled: eight workers, three apprenticeship lines, six
# plans, the footer fields.
"$specimen" "$tmp/specimen.pdf" && renders "$tmp/specimen.pdf" 2 || fail "form_specimen over the embedded bundle"
"$specimen" "$tmp/specimen-blank.pdf" --bundle "$tmp/blank.json" && inside "$tmp/specimen-blank.pdf" 300 120 ||
  fail "form_specimen over the blank bundle"

# The sample week through the program, over the embedded bundle and over
# the blank bundle put in the data folder in its place.
data=$tmp/data
"$cli" --data "$data" sample >/dev/null || fail "cli sample"
if "$cli" --data "$data" pdf week-demo -o "$tmp/sample.pdf" >"$tmp/out" 2>"$tmp/err"; then
  pages=$(pdfinfo "$tmp/sample.pdf" | sed -n 's/^Pages: *//p')
  renders "$tmp/sample.pdf" "$pages"
  pdftotext -f 2 -l 2 "$tmp/sample.pdf" - | grep -q "STATEMENT OF COMPLIANCE" || fail "sample document: page 2 is not the drawn form"
  cp "$tmp/blank.json" "$data/wh347_vector_bundle.json"
  "$cli" --data "$data" pdf week-demo -o "$tmp/sample-blank.pdf" >/dev/null 2>"$tmp/err" || fail "cli pdf over the data-folder bundle: $(cat "$tmp/err")"
  pdftotext -f 2 -l 2 "$tmp/sample-blank.pdf" - | grep -q "STATEMENT OF COMPLIANCE" && fail "the bundle in the data folder was not used"
  inside "$tmp/sample-blank.pdf" 40 8
  # A bundle compiled from the drawing saved again (objects reordered and
  # renumbered, streams compressed, object streams) prints exactly alike.
  qpdf --linearize --object-streams=generate "$tmp/form.pdf" "$tmp/resaved.pdf"
  "$compiler" "$tmp/resaved.pdf" "$data/wh347_vector_bundle.json" || fail "compiling the resaved drawing"
  "$cli" --data "$data" pdf week-demo -o "$tmp/sample-resaved.pdf" >/dev/null 2>"$tmp/err" || fail "cli pdf over the resaved drawing: $(cat "$tmp/err")"
  renders "$tmp/sample-resaved.pdf" "$pages"
  pdftoppm -png -r 50 "$tmp/sample.pdf" "$tmp/embedded" && pdftoppm -png -r 50 "$tmp/sample-resaved.pdf" "$tmp/resaved"
  for png in "$tmp"/embedded-*.png; do
    cmp -s "$png" "${png/embedded-/resaved-}" || fail "page $(basename "$png") differs over the resaved drawing's bundle"
  done
  # A broken bundle there: refused, naming the file, no document.
  printf '{"objects": {' >"$data/wh347_vector_bundle.json"
  rm -f "$tmp/broken.pdf"
  "$cli" --data "$data" pdf week-demo -o "$tmp/broken.pdf" >/dev/null 2>"$tmp/err"
  rc=$?
  [ $rc -eq 1 ] || fail "broken data-folder bundle: exit status $rc, wanted 1"
  grep -qF "$data/wh347_vector_bundle.json" "$tmp/err" || fail "broken data-folder bundle: message does not name the file: $(cat "$tmp/err")"
  [ ! -e "$tmp/broken.pdf" ] || fail "broken data-folder bundle: a document was written"
else
  fail "cli pdf week-demo: $(cat "$tmp/err")"
fi

[ $fails -eq 0 ] && echo "form drawing: every overlay value inside its box; documents render cleanly"
exit $((fails > 0))
