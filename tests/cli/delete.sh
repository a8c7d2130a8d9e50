#!/usr/bin/env bash
# week delete, employee delete and project delete: the question printed and
# nothing changed without --yes, the record gone with it; refusals in the
# window's words.
source "$(dirname "$0")/lib.bash" "$@"
data_folder "$work/Données"
run sample
run week add project-demo ending=2026-10-30 payroll_no=2
next=$out

# Without --yes: the question, nothing deleted, status 0.
run worker add "$next" emp1
run worker add "$next" emp2
keep "$records"
run week delete "$next"
expect_equal "$out" "Delete payroll 2 (week ending 2026-10-30) of Example Library Renovation (Sample)?

Its 2 worker rows, with hours and pay, are deleted with it.
Nothing deleted: run again with --yes to delete it." "week delete question"
same "$records" "week delete without --yes"
run week delete 2026-10-30 --yes
expect_equal "$out" "Week deleted." "week deleted"
run list
expect_equal "$(grep -c 2026-10-30 <<<"$out")" 0 "the week is gone"

# A week saved as PDF says so; its history goes with it.
run pdf week-demo -o "$(hostpath "$work/week.pdf")"
run week delete week-demo
expect_contains "$out" "of Example Library Renovation (Sample), saved as PDF on " "saved as PDF"
expect_contains "$out" "Its PDF history (1 saved PDF) goes with it; the PDF files stay where they were saved."

# A project with weeks is refused, naming how many; without weeks it goes.
keep "$records"
expect_status 1 "$cli" --data "$d" project delete project-demo --yes
expect_equal "$errout" "Example Library Renovation (Sample) has 1 payroll week; only a project without weeks \
can be deleted. Delete its weeks first." "project with weeks"
same "$records" "project delete of a project with weeks"
run project add name="Stray Project"
stray=$out
run project delete "$stray"
expect_equal "$out" "Delete project Stray Project?

It has no payroll weeks.
Nothing deleted: run again with --yes to delete it." "project delete question"
run project delete "$stray" --yes
expect_equal "$out" "Project deleted." "project deleted"

# An employee goes; the week keeps its copy of the worker.
keep "$records"
run employee delete emp1
expect_equal "$(head -n 1 <<<"$out")" "Delete employee Alex Sample (Electrician)?" "employee delete question"
same "$records" "employee delete without --yes"
run show week-demo
week_before=$out
run employee delete emp1 --yes
expect_equal "$out" "Employee deleted." "employee deleted"
run list --json
expect_equal "$(grep -c '"id": "emp1"' <<<"$out")" 0 "the employee is gone"
run show week-demo
expect_equal "$out" "$week_before" "the week unchanged"
run week delete week-demo --yes
run list
expect_equal "$(grep -c week-demo <<<"$out")" 0 "the saved week is gone"

# Refusals (status 1) and usage errors (status 2), nothing changed.
keep "$records"
while IFS='|' read -r status message command; do
  eval "words=($command)"
  expect_status "$status" "$cli" --data "$d" "${words[@]}"
  expect_contains "$errout" "$message" "$command"
  same "$records" "$command"
done <<'TABLE'
1|Select and save a payroll week first.|week delete week-none --yes
1|Employee not found.|employee delete emp-none --yes
1|Project not found.|project delete project-none
2|usage: wagewright-cli [--data DIR] week delete WEEK [--yes]|week delete
2|usage: wagewright-cli [--data DIR] employee delete EMPLOYEE [--yes]|employee delete emp2 emp3
2|usage: wagewright-cli [--data DIR] project delete PROJECT [--yes]|project delete
TABLE

finish
