#!/usr/bin/env bash
# Saves killed at random moments (SIGKILL: a crash, a power cut of the
# process) never leave a damaged records.json: after each kill the file is
# byte for byte the state before the save or the state after it, and a
# records.tmp left behind does not stop the next save. Native only.
# WW_KILL_SEED repeats a run; WW_KILLS and WW_KILL_SECONDS bound it.
source "$(dirname "$0")/lib.bash" "$@"
if [ "$wine_cli" -eq 1 ]; then
  echo "kills.sh: native only, skipped"
  exit 0
fi
seed=${WW_KILL_SEED:-3471}
max_kills=${WW_KILLS:-300}
max_seconds=${WW_KILL_SECONDS:-40}
RANDOM=$seed
d="$work/data"
twin="$work/twin"

# A store large enough that a save takes a while: the sample's week copied
# into 150 weeks.
cli_run --data "$d" sample >/dev/null || { echo "FAIL: sample"; exit 1; }
python3 - "$d/records.json" <<'EOF' || { echo "FAIL: making the store"; exit 1; }
import datetime, json, sys
path = sys.argv[1]
data = json.load(open(path))
week = data["weeks"][0]
first = datetime.date.fromisoformat(week["ending"])
data["weeks"] = [dict(week, id="week-%d" % i, ending=str(first - datetime.timedelta(days=7 * i)),
                      payroll_no=str(i + 1)) for i in range(150)]
json.dump(data, open(path, "w"))
EOF

# The two saves that alternate: the project's name (A or B) and week-7's
# payroll number (1 or 2). Both are deterministic, so each of the four
# states has one exact content, made here by saves that run to the end.
command_for() {  # command_for STATE NEXT: the command that turns STATE into NEXT
  if [ "${1:0:1}" != "${2:0:1}" ]; then
    echo "project set project-demo name=Project${2:0:1}"
  else
    echo "week set week-7 payroll_no=${2:1:1}"
  fi
}
mkdir -p "$twin"
cp "$d/records.json" "$twin/records.json"
state=start
for next in A1 A2 B2 B1 A1; do
  if [ $state = start ]; then
    cmd=(project set project-demo name=ProjectA)
    cli_run --data "$twin" "${cmd[@]}" >/dev/null && cli_run --data "$twin" week set week-7 payroll_no=1 >/dev/null
  else
    read -ra cmd <<<"$(command_for $state $next)"
    cli_run --data "$twin" "${cmd[@]}" >/dev/null
  fi || { echo "FAIL: $state to $next"; exit 1; }
  if [ -f "$work/state-$next" ]; then
    cmp -s "$twin/records.json" "$work/state-$next" || { echo "FAIL: state $next is not one content"; exit 1; }
  fi
  cp "$twin/records.json" "$work/state-$next"
  state=$next
done
cp "$work/state-A1" "$d/records.json"
state=A1

# How long one command takes, in ms (the slowest of three): kills fall
# anywhere from its start to a little after its end.
span=1
for _ in 1 2 3; do
  t0=$(date +%s%N)
  cli_run --data "$twin" list >/dev/null
  read -ra cmd <<<"$(command_for A1 A2)"
  cli_run --data "$twin" "${cmd[@]}" >/dev/null
  t1=$(date +%s%N)
  ms=$(((t1 - t0) / 2000000))
  [ $ms -gt $span ] && span=$ms
done
span=$((span * 12 / 10 + 1))

# One of the two states that one command reaches from STATE.
neighbour() {
  local flip=$((RANDOM % 2))
  case "$1:$flip" in
    A1:0) echo B1 ;; A1:1) echo A2 ;; A2:0) echo B2 ;; A2:1) echo A1 ;;
    B1:0) echo A1 ;; B1:1) echo B2 ;; B2:0) echo A2 ;; B2:1) echo B1 ;;
  esac
}

fail_run() {
  echo "FAIL: $* (seed $seed, kill $kills, delay ${delay}ms; WW_KILL_SEED=$seed repeats the run)"
  fails=$((fails + 1))
}

kills=0 before=0 during=0 after=0 finished=0 followups=0
start=$SECONDS
while [ $kills -lt "$max_kills" ] && [ $((SECONDS - start)) -lt "$max_seconds" ] && [ $fails -eq 0 ]; do
  checks=$((checks + 1))
  next=$(neighbour $state)
  read -ra cmd <<<"$(command_for $state $next)"
  delay=$((RANDOM % span))
  "$cli" --data "$d" "${cmd[@]}" >/dev/null 2>"$work/err" &
  pid=$!
  sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
  kill -KILL $pid 2>/dev/null
  # (no "Killed" notice from the shell)
  { wait $pid; } 2>/dev/null
  rc=$?
  if [ $rc -eq 0 ]; then
    finished=$((finished + 1))
    cmp -s "$d/records.json" "$work/state-$next" || fail_run "a finished save did not write state $next"
    state=$next
    continue
  fi
  if [ $rc -ne 137 ]; then
    fail_run "status $rc: $(cat "$work/err")"
    break
  fi
  kills=$((kills + 1))
  tmp_left=0
  [ -e "$d/records.tmp" ] && tmp_left=1
  if cmp -s "$d/records.json" "$work/state-$state"; then
    if [ $tmp_left -eq 1 ]; then during=$((during + 1)); else before=$((before + 1)); fi
  elif cmp -s "$d/records.json" "$work/state-$next"; then
    after=$((after + 1))
    state=$next
  else
    fail_run "records.json is neither state $state nor state $next"
    echo "  records.json: $(wc -c <"$d/records.json") bytes, starting: $(head -c 120 "$d/records.json" | tr -d '\0')"
    break
  fi
  if [ $tmp_left -eq 1 ]; then
    # The next save runs to its end over the records.tmp left behind.
    followups=$((followups + 1))
    next=$(neighbour $state)
    read -ra cmd <<<"$(command_for $state $next)"
    if ! "$cli" --data "$d" "${cmd[@]}" >/dev/null 2>"$work/err"; then
      fail_run "the save after a kill failed: $(cat "$work/err")"
      break
    fi
    cmp -s "$d/records.json" "$work/state-$next" || fail_run "the save after a kill did not write state $next"
    [ -e "$d/records.tmp" ] && fail_run "records.tmp is still there after a save"
    state=$next
  fi
done

expect_status 0 "$cli" --data "$d" list
echo "kills.sh: seed $seed, $kills kills in $((SECONDS - start)) s (commands of about ${span} ms):" \
  "$before before the save wrote, $during while records.tmp was written, $after after the rename;" \
  "$finished commands finished first; $followups saves over a left records.tmp"
[ $kills -gt 0 ] || fail_run "no command was killed"
finish
