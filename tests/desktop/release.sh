#!/usr/bin/env bash
# The release as a Windows user receives it: the ZIP is unpacked into a
# fresh folder whose path has a space, and the unpacked wagewright.exe goes
# the whole real-window journey under Wine with an empty profile
# (wine_window.sh: the weekly job, Fill Test Data, the unpacked sample
# workbook imported through the window with Yes, the PDF saved). Then the
# unpacked wagewright-cli.exe reads the records the window left and agrees
# with the native command line's summary --json of the sample week, which
# now holds the workbook's workers.
#
#   bash tests/desktop/release.sh Wagewright-<version>-win64.zip path/to/native/wagewright-cli
set -uo pipefail
zip=$(realpath "${1:?usage: release.sh ZIP NATIVE_CLI}")
cli=$(realpath "${2:?usage: release.sh ZIP NATIVE_CLI}")
here=$(cd "$(dirname "$0")" && pwd)
fail() {
  echo "release: $*" >&2
  exit 1
}

work="$(dirname "$zip")/release check"
rm -rf "$work"
folder="$work/Wagewright $(basename "$zip" -win64.zip | sed 's/^Wagewright-//')"
mkdir -p "$folder"
unzip -q "$zip" -d "$folder" || fail "cannot unpack $zip"
listing=$(cd "$folder" && find . -type f | sort)
expected=$'./LICENSE\n./README.txt\n./samples/Sample_Weekly_Payroll_Import.xlsx\n./wagewright-cli.exe\n./wagewright.exe'
[ "$listing" = "$expected" ] || fail "the ZIP holds:"$'\n'"$listing"
grep -q $'^Wagewright .*\r$' "$folder/README.txt" || fail "README.txt is not CR LF text"

WW_SAMPLE_WORKBOOK="$folder/samples/Sample_Weekly_Payroll_Import.xlsx" \
  bash "$here/wine_window.sh" "$folder/wagewright.exe" "$cli" || fail "the unpacked program failed the window journey"

# The records the window left, read by both command lines.
data="$folder/wine-window/user data/TOVIK/Wagewright"
[ -f "$data/records.json" ] || fail "no records.json in $data"
export WINEPREFIX="$folder/wine-window/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
windows=$(wine "$folder/wagewright-cli.exe" --data "$(winepath -w "$data" 2>/dev/null)" summary week-demo --json \
            2>"$work/cli.err" </dev/null | tr -d '\r')
wineserver -k 2>/dev/null
native=$("$cli" --data "$data" summary week-demo --json) || fail "the native command line refused the week"
[ -n "$windows" ] || fail "the unpacked wagewright-cli.exe printed nothing (see $work/cli.err)"
[ "$windows" = "$native" ] || fail "wagewright-cli.exe and the native command line disagree on the sample week"
for name in Harper Frankie Gale; do
  grep -q "\"first_name\": \"$name\"" <<<"$native" || fail "the sample week lacks the workbook's $name"
done
echo "release: passed ($(basename "$zip") unpacked into '$folder')"
