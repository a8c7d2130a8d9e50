#!/usr/bin/env bash
# bundle_compiler on the form drawing and on variations of it: saved again
# in other object layouts, encrypted, damaged, with the wrong page count.
#   bundle_compiler.sh FORM_DRAWING BUNDLE_COMPILER
set -uo pipefail
drawing=$1 compiler=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export LC_ALL=C
fails=0
fail() { echo "FAIL: $*" >&2; fails=$((fails + 1)); }

"$drawing" "$tmp/form.pdf" || { echo "form_drawing failed" >&2; exit 1; }

# compiles IN: compiles and the result passes the bundle check.
compiles() {
  local in=$1 out=$tmp/$(basename "$1" .pdf).json
  if ! "$compiler" "$in" "$out" 2>"$tmp/err"; then fail "$(basename "$in") refused: $(cat "$tmp/err")"; return; fi
  "$compiler" --check "$out" >/dev/null 2>"$tmp/err" || fail "$(basename "$in"): bundle check: $(cat "$tmp/err")"
}
# refused IN TEXT: exit status 1, the message holds TEXT, nothing written.
refused() {
  local in=$1 text=$2 out=$tmp/refused.json
  rm -f "$out"
  "$compiler" "$in" "$out" 2>"$tmp/err"
  local rc=$?
  [ $rc -eq 1 ] || fail "$(basename "$in"): exit status $rc, wanted 1"
  grep -qF -- "$text" "$tmp/err" || fail "$(basename "$in"): message '$(cat "$tmp/err")' lacks '$text'"
  grep -qF -- "no bundle written" "$tmp/err" || fail "$(basename "$in"): message does not say no bundle was written"
  [ ! -e "$out" ] || fail "$(basename "$in"): a bundle was written"
}

# The drawing itself, twice: identical bytes.
compiles "$tmp/form.pdf"
"$compiler" "$tmp/form.pdf" "$tmp/again.json" && cmp -s "$tmp/form.json" "$tmp/again.json" ||
  fail "two compilations of the same PDF differ"

# The same pages saved again: object streams and a cross-reference stream,
# linearized (objects reordered), QDF with renumbered objects.
qpdf --object-streams=generate "$tmp/form.pdf" "$tmp/objstm.pdf"
qpdf --linearize "$tmp/form.pdf" "$tmp/linear.pdf"
qpdf --qdf --object-streams=disable "$tmp/form.pdf" "$tmp/qdf.pdf"
for f in objstm linear qdf; do compiles "$tmp/$f.pdf"; done

# Protected with an owner password only (readable without one): compiled
# with its objects decrypted.
qpdf --encrypt "" owner 256 --modify=none -- "$tmp/form.pdf" "$tmp/owner.pdf"
compiles "$tmp/owner.pdf"

# A stream whose /Length is wrong: the bundle gets the true length.
sed '0,/\/Length [0-9][0-9][0-9][0-9] /s//\/Length 1000 /' "$tmp/form.pdf" >"$tmp/badlength.pdf"
cmp -s "$tmp/form.pdf" "$tmp/badlength.pdf" && fail "the /Length was not damaged"
compiles "$tmp/badlength.pdf"

# Refusals.
qpdf "$tmp/form.pdf" --pages . 1 -- "$tmp/one.pdf"
refused "$tmp/one.pdf" "the PDF has 1 page; a WH-347 bundle needs exactly two"
qpdf "$tmp/form.pdf" --pages . 1,2,1 -- "$tmp/three.pdf"
refused "$tmp/three.pdf" "the PDF has 3 pages; a WH-347 bundle needs exactly two"
qpdf --encrypt user owner 256 -- "$tmp/form.pdf" "$tmp/locked.pdf"
refused "$tmp/locked.pdf" "not a readable PDF"
qpdf --rotate=+90:2 "$tmp/form.pdf" "$tmp/rotated.pdf"
refused "$tmp/rotated.pdf" "page 2 is rotated (/Rotate 90)"
sed 's|/MediaBox \[0 0 792 612\]|/MediaBox [0 0 612 792]|' "$tmp/form.pdf" >"$tmp/portrait.pdf"
refused "$tmp/portrait.pdf" "page 1 is not a 792 x 612 point (US Letter landscape) page"
printf 'not a pdf\n' >"$tmp/text.pdf"
refused "$tmp/text.pdf" "not a readable PDF"
sed 's/^<< \/Length \([0-9]*\) >>$/<< \/F (data.bin) \/Length \1 >>/' "$tmp/form.pdf" >"$tmp/external.pdf"
refused "$tmp/external.pdf" "data lies in an external file and cannot be written as a plain body"

# A broken bundle fails the check with a reason.
sed 's/"3": "[A-Za-z0-9+\/=]*"/"3": "not base64!"/' "$tmp/form.json" >"$tmp/bad64.json"
"$compiler" --check "$tmp/bad64.json" 2>"$tmp/err" && fail "bad Base64 passed the check"
grep -qF "PDF object 3: invalid Base64 data" "$tmp/err" || fail "bad Base64 message: $(cat "$tmp/err")"
sed 's/TOVIKREG/TOVIKREGX/' "$tmp/form.json" >"$tmp/nofont.json"
"$compiler" --check "$tmp/nofont.json" 2>"$tmp/err" && fail "a bundle without /TOVIKREG passed the check"
grep -qF "lack /TOVIKREG" "$tmp/err" || fail "missing font message: $(cat "$tmp/err")"

# An overlay font without WinAnsiEncoding fails the check: accented
# letters would print as other glyphs. Page 1's regular font is the fourth
# object from the end.
maxid=$(sed -n 's/^"max_id": \([0-9]*\),$/\1/p' "$tmp/form.json")
reg=$((maxid - 3))
old=$(grep -o "\"$reg\": \"[A-Za-z0-9+/=]*\"" "$tmp/form.json" | sed 's/.*: "\(.*\)"/\1/')
[ "$(base64 -d <<<"$old")" = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>" ] ||
  fail "object $reg is not the regular overlay font with WinAnsiEncoding: $(base64 -d <<<"$old")"
new=$(printf '%s' "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>" | base64 -w0)
sed "s|\"$reg\": \"$old\"|\"$reg\": \"$new\"|" "$tmp/form.json" >"$tmp/noenc.json"
"$compiler" --check "$tmp/noenc.json" 2>"$tmp/err" && fail "an overlay font without WinAnsiEncoding passed the check"
grep -qF "page 1: the /TOVIKREG font has no /Encoding /WinAnsiEncoding" "$tmp/err" ||
  fail "missing encoding message: $(cat "$tmp/err")"

# The check applies the program's own rules with the program's reasons: an
# object number is [1-9][0-9]{0,8} and no greater than max_id, and the
# objects cover 1..max_id, judged before anything is sized by max_id (the
# check runs in 512 MB of address space).
check_refuses() {  # check_refuses FILE REASON
  (ulimit -v 524288 && exec "$compiler" --check "$1") 2>"$tmp/err"
  local rc=$?
  [ $rc -eq 1 ] || fail "$(basename "$1"): check exit status $rc, wanted 1"
  grep -qxF "bundle_compiler: $1: $2" "$tmp/err" || fail "$(basename "$1"): check message '$(cat "$tmp/err")' is not '$2'"
}
printf '%s' '{"max_id":1,"objects":{"-100000":"QUFBQQ==","1":"PDwgPj4="},"pages":[{"resources":"<< >>","contents":[1]},{"resources":"<< >>","contents":[1]}]}' \
  >"$tmp/negative.json"
check_refuses "$tmp/negative.json" 'invalid PDF object number "-100000"'
printf '%s' '{"max_id":100000000,"pages":[{},{}]}' >"$tmp/claim.json"
check_refuses "$tmp/claim.json" 'missing PDF object 1'
sed 's/^"1": /"+1": /' "$tmp/form.json" >"$tmp/plus.json"
check_refuses "$tmp/plus.json" 'invalid PDF object number "+1"'
sed "s/^\"max_id\": $maxid,\$/\"max_id\": $((maxid + 1)),/" "$tmp/form.json" >"$tmp/beyond.json"
check_refuses "$tmp/beyond.json" "missing PDF object $((maxid + 1))"

# A stream body whose /Length is off fails the check.
stream=$(grep -o '"[0-9]*": "[A-Za-z0-9+/=]*"' "$tmp/form.json" | while IFS= read -r line; do
  n=${line#\"}; n=${n%%\"*}
  body=$(sed 's/.*: "\(.*\)"/\1/' <<<"$line" | base64 -d | head -c 40)
  case $body in *stream*) echo "$n"; break ;; esac
done)
[ -n "$stream" ] || fail "no stream object found in the bundle"
old=$(grep -o "\"$stream\": \"[A-Za-z0-9+/=]*\"" "$tmp/form.json" | sed 's/.*: "\(.*\)"/\1/')
new=$(base64 -d <<<"$old" | sed '1s/\/Length [0-9]*/\/Length 10/' | base64 -w0)
sed "s|\"$stream\": \"$old\"|\"$stream\": \"$new\"|" "$tmp/form.json" >"$tmp/badbody.json"
"$compiler" --check "$tmp/badbody.json" 2>"$tmp/err" && fail "a stream with a wrong /Length passed the check"
grep -qF "object $stream is not a plain body with a correct /Length" "$tmp/err" || fail "wrong /Length message: $(cat "$tmp/err")"

# Usage.
"$compiler" 2>/dev/null; [ $? -eq 2 ] || fail "no arguments: exit status is not 2"

[ $fails -eq 0 ] && echo "bundle_compiler: all cases pass"
exit $((fails > 0))
