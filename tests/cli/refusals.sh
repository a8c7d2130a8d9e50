#!/usr/bin/env bash
# What the window refuses, the command line refuses with the same words:
# exit 1, the message on standard error, records.json byte for byte as it
# was. Usage errors exit 2 with the whole command list.
source "$(dirname "$0")/lib.bash" "$@"
data="$work/Paie données"
mkdir -p "$data"
d=$(hostpath "$data")
cli_run --data "$d" sample >/dev/null
cli_run --data "$d" week add project-demo ending=2025-01-04 payroll_no=99999 >/dev/null
cli_run --data "$d" week add project-demo ending=2025-01-11 certifying_name=X >/dev/null
cp "$data/records.json" "$work/before.json"

unchanged() {  # unchanged LABEL
  checks=$((checks + 1))
  if ! cmp -s "$data/records.json" "$work/before.json"; then
    echo "FAIL: records.json changed by: $1"
    fails=$((fails + 1))
    cp "$work/before.json" "$data/records.json"
  fi
}

# message | command (words as the shell splits them)
while IFS='|' read -r message command; do
  eval "words=($command)"
  expect_status 1 "$cli" --data "$d" "${words[@]}"
  expect_equal "$errout" "$message" "$command"
  unchanged "$command"
done <<'TABLE'
Enter the project name.|project add number=C-1 "name=  "
Enter the project name.|project set project-demo name=
Project not found.|project set project-none name=Other
Enter first name, last name and classification.|employee add first_name=Ann classification=Laborer
Enter first name, last name and classification.|employee set emp2 last_name=
Employee not found.|employee set emp-none first_name=Ann
Choose a project.|week add project-none ending=2025-01-18
enter week ending as YYYY-MM-DD|week set week-demo ending=2026-02-30
payroll number must be 1 to 99999|week set week-demo payroll_no=0
Select and save a payroll week first.|week set 2031-01-03 payroll_no=2
Select and save a payroll week first.|week copy week-none
payroll number must be 1 to 99999|week copy 2025-01-04
Choose a saved employee.|worker add week-demo emp-none
Select and save a payroll week first.|worker add week-none emp1
day 1 exceeds 24 hours (ST plus OT)|worker set week-demo 1 day1_st=25
day 3 exceeds 24 hours (ST plus OT)|worker set week-demo 2 day3_st=20 day3_ot=5
st_rate: invalid amount "twelve"|worker set week-demo 3 st_rate=twelve
worker type must be J or RA|worker set week-demo 1 status=X
Select a worker first.|worker set week-demo 4 fica=1
Select a worker first.|worker remove week-demo 4
Select a worker first.|worker remove week-demo 0
Select a worker first.|worker remove 2025-01-11 1
TABLE

# Restore takes a whole, clean tree or nothing.
echo "{broken" >"$work/broken.json"
sed 's/"project_id": "project-demo"/"project_id": "project-gone"/' "$work/before.json" >"$work/orphan.json"
for file_message in "broken.json|invalid JSON at byte 1" "orphan.json|payroll refers to missing project" \
  "missing.json|missing.json"; do
  file=${file_message%%|*}
  expect_status 1 "$cli" --data "$d" restore "$(hostpath "$work/$file")"
  expect_contains "$errout" "${file_message#*|}" "restore $file"
  unchanged "restore $file"
done

# A week without workers cannot be previewed; its review says why.
expect_status 1 "$cli" --data "$d" preview 2025-01-11
expect_contains "$errout" "Cannot preview: FIX THESE BEFORE USING THE REPORT:"
expect_contains "$errout" "No workers in weekly payroll"
expect_status 1 test -e "$data/WH347_Preview_2025-01-11.pdf"
unchanged "preview"

# No project at all: the window's first refusal of Save Week.
mkdir -p "$work/empty"
expect_status 1 "$cli" --data "$(hostpath "$work/empty")" week add project-none
expect_equal "$errout" "Create a project first." "week add without projects"

# Usage errors: exit 2, the whole command list, nothing written.
while IFS='|' read -r want command; do
  eval "words=($command)"
  expect_status 2 "$cli" --data "$d" "${words[@]}"
  expect_contains "$errout" "$want" "$command"
  expect_contains "$errout" "worker remove WEEK ROW" "$command: command list"
  unchanged "$command"
done <<'TABLE'
the form has no box nme|project add nme=Clinic
keys: name number contractor contractor_type business_address location wage_determination|project add nme=Clinic
expected KEY=VALUE, got name|project add name
the form has no box project_id|week set week-demo project_id=project-demo
the form has no box id|employee set emp1 id=emp9
the form has no box worker_entry_no|worker set week-demo 1 worker_entry_no=4
final is yes or no|week set week-demo final=maybe
usage: wagewright-cli [--data DIR] worker set WEEK ROW KEY=VALUE...|worker set week-demo one fica=1
usage: wagewright-cli [--data DIR] worker remove WEEK ROW|worker remove week-demo
usage: wagewright-cli [--data DIR] week copy WEEK|week copy
usage: wagewright-cli [--data DIR] list [--json]|list projects
usage: wagewright-cli [--data DIR] show WEEK|show
usage: wagewright-cli [--data DIR] backup FILE [--force]|backup
usage: wagewright-cli [--data DIR] restore FILE|restore a.json b.json
week add, week set or week copy|week remove week-demo
employee add or employee set|employee
TABLE

# An empty --data names no folder: a usage error, and the default data
# folder is never opened in its place (a script whose variable is empty
# would restore over the user's own records).
for command in list restore; do
  words=("$command")
  [ "$command" = restore ] && words+=("$(hostpath "$data/records.json")")
  expect_status 2 "$cli" --data "" "${words[@]}"
  expect_contains "$errout" "wagewright-cli: --data needs a folder" "--data \"\" $command"
  expect_contains "$errout" "usage: wagewright-cli [--data DIR]" "--data \"\" $command: usage"
done
if [ "$wine_cli" -eq 0 ]; then
  expect_status 2 env HOME="$work/home" LOCALAPPDATA= "$cli" --data "" restore "$data/records.json"
  expect_status 1 test -e "$work/home/.tovik"
fi

# The project form's save keeps only its boxes: set changes the named box
# and leaves the others as stored.
expect_status 0 "$cli" --data "$d" project set project-demo location="Hall B"
expect_status 0 "$cli" --data "$d" list --json
expect_contains "$out" '"name": "Example Library Renovation (Sample)"' "name kept"
expect_contains "$(cat "$data/records.json")" '"location": "Hall B"' "location set"
expect_contains "$(cat "$data/records.json")" '"number": "EX-2026-0042"' "number kept"

# --help lists every command.
expect_status 0 "$cli" --help
for want in "list [--json]" "show WEEK" "project add KEY=VALUE..." "project set PROJECT KEY=VALUE..." \
  "employee add KEY=VALUE..." "employee set EMPLOYEE KEY=VALUE..." "week add PROJECT KEY=VALUE..." \
  "week set WEEK KEY=VALUE..." "week copy WEEK" "worker add WEEK EMPLOYEE" \
  "worker set WEEK ROW KEY=VALUE..." "worker remove WEEK ROW" "preview WEEK" "backup FILE [--force]" \
  "restore FILE"; do
  expect_contains "$out" "  $want " "--help"
done

finish
