#!/usr/bin/env bash
# The installer under Wine, as a user without administrator rights meets it:
# in a fresh prefix it installs silently (/S) under
# %LOCALAPPDATA%\Programs\Wagewright with the release files, the Start-menu
# shortcut and the Apps & features entry; the program the shortcut leads to
# opens its dashboard, "Fill Test Data" saves the sample records in
# %LOCALAPPDATA%\TOVIK\Wagewright, and it ends with status 0 on Alt+F4.
# The uninstaller, run silently, then removes the program folder, the
# shortcut and the entry, and leaves records.json byte for byte as it was.
#
#   bash tests/packaging/wine_installer.sh path/to/Wagewright-<version>-win64-setup.exe
#
# The version is read from the installer's name; the installed programs
# must be the ones beside it in the build tree. Work files (prefix,
# screenshots) go to wine-installer/ beside the installer. Needs Wine, Xvfb,
# xdotool and ImageMagick.
set -uo pipefail

setup=$(realpath "${1:?usage: wine_installer.sh path/to/Wagewright-<version>-win64-setup.exe}")
version=$(basename "$setup" | sed -nE 's/^Wagewright-([0-9][0-9.]*)-win64-setup\.exe$/\1/p')
[ -n "$version" ] || { echo "wine_installer: cannot read the version from $setup" >&2; exit 2; }
build=$(dirname "$setup")
work=$build/wine-installer
rm -rf "$work"
mkdir -p "$work"

test_name=wine_installer
source "$(dirname "$0")/../desktop/wine_lib.bash"
start_display 1600 1000

# winemenubuilder would turn the Start-menu shortcut into a menu entry of
# the Linux desktop, outside the prefix.
new_prefix winemenubuilder.exe=d

# The user's folders, as Windows names them and as Unix finds them.
win_var() { wine cmd /c echo "%$1%" 2>/dev/null | tr -d '\r'; }
local_win=$(win_var LOCALAPPDATA)
appdata_win=$(win_var APPDATA)
local_unix=$(winepath -u "$local_win" 2>/dev/null)
appdata_unix=$(winepath -u "$appdata_win" 2>/dev/null)
[ -d "$local_unix" ] && [ -d "$appdata_unix" ] || fail "no LOCALAPPDATA or APPDATA in the prefix"
install_win="$local_win\\Programs\\Wagewright"
install=$local_unix/Programs/Wagewright
shortcut=$appdata_unix/Microsoft/Windows/Start\ Menu/Programs/Wagewright.lnk
records=$local_unix/TOVIK/Wagewright/records.json
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Wagewright'

# --- install, silently ---
timeout 120 wine "$setup" /S >"$work/setup.log" 2>&1 || fail "the installer failed (status $?)"
for f in wagewright.exe wagewright-cli.exe README.txt LICENSE samples/Sample_Weekly_Payroll_Import.xlsx uninstall.exe; do
  [ -s "$install/$f" ] || fail "not installed: $install/$f"
done
cmp -s "$install/wagewright.exe" "$build/wagewright.exe" || fail "the installed wagewright.exe is not the one built"
[ -f "$shortcut" ] || fail "no Start-menu shortcut at $shortcut"
# The shortcut holds its target's path (in the code page or in UTF-16).
target="$install_win\\wagewright.exe"
grep -aqiF "$target" "$shortcut" || grep -aqiF "$(printf '%s' "$target" | iconv -t UTF-16LE)" "$shortcut" ||
  fail "the shortcut does not lead to $target"

# The Apps & features entry. reg prints "    NAME    TYPE    VALUE".
wine reg query "$key" >"$work/uninstall-key.txt" 2>&1 || fail "no uninstall entry $key"
value() { tr -d '\r' <"$work/uninstall-key.txt" | awk -v n="$1" '$1 == n { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print; exit }'; }
expect_value() {  # expect_value NAME VALUE
  [ "$(value "$1")" = "$2" ] || fail "uninstall entry: $1 is '$(value "$1")', expected '$2'"
}
expect_value DisplayName "Wagewright"
expect_value DisplayVersion "$version"
expect_value Publisher "TOVIK Incorporated"
expect_value InstallLocation "$install_win"
expect_value UninstallString "\"$install_win\\uninstall.exe\""
expect_value NoModify 0x1
expect_value NoRepair 0x1
echo "wine_installer: installed in $install_win, shortcut and uninstall entry there"

# --- the installed program, started where the shortcut leads (Wine's
# start does not wait for a program started through a shortcut, so the
# batch file names the target itself to get the exit status) ---
[ ! -e "$records" ] || fail "records.json exists before the program ran"
launch_program "$target"
wait_for 60 window_open || fail "the installed program's window did not open"
wid=$(find_window)
# The design's origin on the screen: below the menu bar.
wait_for 30 client_origin "$wid" "$work/origin.png" || fail "the window's design was not found (see $work/origin.png)"
pixel() {  # pixel FILE X Y -> r,g,b at the design point
  convert "$1" -format "%[fx:int(255*p{$((ox + $2)),$((oy + $3))}.r)],%[fx:int(255*p{$((ox + $2)),$((oy + $3))}.g)],%[fx:int(255*p{$((ox + $2)),$((oy + $3))}.b)]" info:
}
shot_shows() { import -window root "$1" && [ "$(pixel "$1" "$2" "$3")" = "$4" ]; }
wait_for 20 shot_shows "$work/dashboard.png" 30 50 27,102,211 ||
  fail "no brand mark on the dashboard (see $work/dashboard.png)"
wait_for 20 shot_shows "$work/dashboard.png" 1010 718 242,248,255 ||
  fail "no Fill Test Data button (see $work/dashboard.png)"
# Fill Test Data: design rectangle (1003, 711) 222 x 38.
xdotool mousemove $((ox + 1003 + 111)) $((oy + 711 + 19)) click 1
wait_for 20 grep -q '"project-demo"' "$records" ||
  fail "records.json in $local_win\\TOVIK\\Wagewright does not hold the sample after Fill Test Data"
xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid" >/dev/null 2>&1
xdotool key --clearmodifiers alt+F4
wait_for 30 test -s "$work/status" || fail "the program did not end after Alt+F4"
wait "$app_pid"
[ "$(cat "$work/status")" -eq 0 ] || fail "the program's exit status is $(cat "$work/status"), expected 0"
cp "$records" "$work/records-before.json"

# --- uninstall, silently: the uninstaller copies itself away and returns
# at once, so the test waits for the program folder to go ---
timeout 60 wine "$install/uninstall.exe" /S >"$work/uninstall.log" 2>&1 || fail "the uninstaller failed (status $?)"
wait_for 60 test ! -e "$install" || fail "the program folder is still there: $(ls -A "$install" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu shortcut is still there"
! wine reg query "$key" >/dev/null 2>&1 || fail "the uninstall entry is still there"
cmp -s "$records" "$work/records-before.json" || fail "records.json changed or went with the uninstall"
echo "wine_installer: passed (work files in $work)"
