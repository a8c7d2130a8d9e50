# What the real-window tests share: waiting with a time-out, a virtual
# display of their own, a Wine server of their own that can be ended by its
# process id, and finding windows by title and answering file dialogs. Sourced by the scripts, which set before sourcing:
#   test_name  the word that starts their failure messages
#   work       their work folder (the Xvfb logs go there)
# Both the display and the server are ended when the script exits.

xvfb_pid=
server_pid=
fail() {
  echo "$test_name: $*" >&2
  exit 1
}
stop_screen() {  # ends this prefix's Wine server and the virtual display
  if [ -n "$server_pid" ]; then
    wineserver -k 2>/dev/null  # this prefix's server only
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
    server_pid=
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=
  fi
}
trap stop_screen EXIT

# wait_for SECONDS COMMAND...: retries the command five times a second.
wait_for() {
  local tries=$(($1 * 5))
  shift
  while [ "$tries" -gt 0 ]; do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
    tries=$((tries - 1))
  done
  return 1
}

# start_display WIDTH HEIGHT: a virtual display of that size. Xvfb picks a
# free display number itself and writes it to the file: scripts that start
# at the same moment never share a display.
start_display() {
  local number="$work/display-$1x$2"
  : >"$number"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp 3>"$number" >"$work/xvfb-$1x$2.log" 2>&1 &
  xvfb_pid=$!
  wait_for 20 grep -q '^[0-9][0-9]*$' "$number" || fail "Xvfb did not start (see $work/xvfb-$1x$2.log)"
  export DISPLAY=":$(head -n 1 "$number")"
  wait_for 20 xdotool getdisplaygeometry || fail "Xvfb did not start (see $work/xvfb-$1x$2.log)"
}

start_server() {  # this prefix's Wine server, our own so that it can be ended by its id
  wineserver -f -p >/dev/null 2>&1 &
  server_pid=$!
}

# new_prefix [EXTRA_OVERRIDES]: a fresh Wine prefix in $work/prefix, made
# without asking to install Mono or Gecko, and this prefix's own server.
new_prefix() {
  export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=${1:+,$1}"
  wineboot -i >"$work/wineboot.log" 2>&1 || fail "wineboot failed (see $work/wineboot.log)"
  wineserver -w
  start_server
}

# A Unix path as Wine sees it on its Z: drive.
winpath() { printf 'Z:%s' "$1" | tr '/' '\\'; }

# launch_program WIN_EXE [WIN_LOCALAPPDATA] [NAME]: starts the program from
# a batch file ($work/start[-NAME].bat) that sets LOCALAPPDATA when given
# (for a program started from Unix, Wine fills it from the prefix's
# registry) and waits for the program. Its exit status lands in
# $work/status (a finished child stays visible to kill -0 until it is
# reaped), its output in $work/program[-NAME].log. Sets app_pid. The
# program's WINEDEBUG is $program_debug when set.
launch_program() {
  local bat="$work/start${3:+-$3}.bat" log="$work/program${3:+-$3}.log"
  {
    [ -z "${2:-}" ] || printf '@set LOCALAPPDATA=%s\r\n' "$2"
    printf '@start "" /wait "%s"\r\n@exit %%ERRORLEVEL%%\r\n' "$1"
  } >"$bat"
  rm -f "$work/status"
  (
    WINEDEBUG=${program_debug:-$WINEDEBUG} wine cmd /c "$(winpath "$bat")" >"$log" 2>&1
    echo $? >"$work/status"
  ) &
  app_pid=$!
}

# window_count NAME: how many windows have exactly this title.
window_count() { xdotool search --name "^$1\$" 2>/dev/null | wc -l; }
has_windows() { [ "$(window_count "$1")" -ge "$2" ]; }
no_window() { [ "$(window_count "$1")" -eq 0 ]; }
wait_window() {  # wait_window NAME WHAT [COUNT]
  wait_for 60 has_windows "$1" "${3:-1}" || fail "$2: no window '$1'"
}
# choose_file DIALOG PATH WHAT: types the path into the open or save dialog
# (its file-name box has the focus) and confirms it.
choose_file() {
  wait_window "$1" "$3"
  xdotool windowfocus "$(xdotool search --name "^$1\$" | tail -n 1)" >/dev/null 2>&1
  sleep 0.3
  # A save dialog opens with a name suggested: the path typed replaces it.
  xdotool key --clearmodifiers End shift+Home
  xdotool type --delay 30 "$(winpath "$2")"
  xdotool key --clearmodifiers Return
}

# The program's main window, found by its title: it ends in "Wagewright"
# (it names what is open before it), where a message box's title is
# "Wagewright" alone.
find_window() {
  local w
  for w in $(xdotool search --name 'Wagewright$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = Wagewright ] && continue
    echo "$w"
    return 0
  done
}
window_open() { [ -n "$(find_window)" ]; }
# The main window's title now.
window_title() { xdotool getwindowname "$(find_window)" 2>/dev/null; }

# white_run FILE STRIP_GEOMETRY FIELD [-flip]: where the first run of eight
# white pixels starts along a one-pixel strip of a screenshot (FIELD 1:
# along a row, 2: down a column; with -flip, up the column from its end).
# The frame's light edges are thinner than that; the white sidebar and
# header of the client area are wider; the menu bar and the status bar are
# grey.
white_run() {
  convert "$1" -crop "$2" +repage ${4:-} txt:- | awk -F'[,:]' -v field="$3" '
    NR > 1 {
      if (index($0, "#FFFFFF")) { if (run == 0) start = $field; run++; if (run >= 8) { print start; exit } }
      else run = 0
    }'
}

# client_origin WID SHOT [DESIGN_W]: the screen point of the design's (0, 0)
# in ox and oy, from a screenshot (SHOT) of the window once drawn. The design
# starts across the window where the sidebar's white starts; down it, the
# menu bar is as white as the header, so the top is found from the header's
# bottom line (design y 70, the outline colour) down the sidebar. With
# DESIGN_W (the design's width; "-": 1340 less the frame's sides) the
# window is taken as drawn at the scale of its width over that, else at 1,
# and then the brand mark must be drawn at the design point (30, 50).
# Also sets win_x, win_y, win_w, win_h (the X window), origin_scale,
# frame_left and frame_top (what lies left of and above the design: the
# frame Wine may draw, the menu bar) and frame_bottom (what lies below it:
# the status bar, any frame), found up the sidebar from the window's bottom.
client_origin() {
  local X Y WIDTH HEIGHT SCREEN WINDOW left line bottom design_w
  eval "$(xdotool getwindowgeometry --shell "$1")"
  import -window root "$2" || return 1
  left=$(white_run "$2" "${WIDTH}x1+$X+$((Y + HEIGHT * 3 / 5))" 1)
  [ -n "$left" ] || return 1
  line=$(convert "$2" -crop "1x$HEIGHT+$((X + left + 3))+$Y" +repage txt:- |
    awk 'NR > 1 && index($0, "#C1D7F0") { split($1, p, /[,:]/); print p[2]; exit }')
  bottom=$(white_run "$2" "1x$HEIGHT+$((X + left + 3))+$Y" 2 -flip)
  [ -n "$line" ] && [ -n "$bottom" ] || return 1
  origin_scale=1
  if [ -n "${3:-}" ]; then
    design_w=$3
    [ "$design_w" = - ] && design_w=$((1340 - 2 * left))
    origin_scale=$(awk -v w="$((WIDTH - 2 * left))" -v d="$design_w" 'BEGIN { printf "%.6f", w / d }')
  fi
  win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
  frame_left=$left
  frame_top=$((line - $(awk -v s="$origin_scale" 'BEGIN { printf "%d", 70 * s + 0.5 }')))
  frame_bottom=$bottom
  ox=$((X + left))
  oy=$((Y + frame_top))
  [ -n "${3:-}" ] ||
    [ "$(convert "$2" -format "%[fx:int(255*p{$((ox + 30)),$((oy + 50))}.r)],%[fx:int(255*p{$((ox + 30)),$((oy + 50))}.g)],%[fx:int(255*p{$((ox + 30)),$((oy + 50))}.b)]" info:)" = 27,102,211 ]
}
