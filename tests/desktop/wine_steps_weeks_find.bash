# Steps of wine_window.sh: weeks by project, employees found by name, and
# an apprentice whose level, program and agency come with her into a week.
# Uses the journey's helpers (click, type_into, shoot, wait_records, ...).

weeks_find_steps() {
  # The weekly page's Project filter, right of the list's heading: Harbor
  # Pump Station (last by name) shows its weeks newest first.
  click 107 429
  click 850 212
  xdotool key End Return
  sleep 0.6
  shoot weeks_filtered
  # Reports keeps it; its rows name no project then.
  click 107 474
  shoot reports_filtered
  # Employees: "qui" in the search box beside New Employee finds Dee Quinn.
  click 107 317
  type_into 538 689 "qui"
  shoot employees_search
  # Eve Park, an apprentice: worker type RA, level, program and agency OA.
  click 345 689
  type_into 700 228 "Eve"
  type_into 980 228 "Park"
  type_into 980 312 "Electrician Apprentice"
  click 700 396
  xdotool key R Return
  type_into 980 396 "24"
  type_into 300 750 "3"
  type_into 430 750 "IBEW JATC"
  click 540 750
  xdotool key O Return
  sleep 0.4
  shoot employee_apprentice
  click 735 704
  wait_records '"apprentice_program": "IBEW JATC"' 1 "Save Employee with the apprentice's details"
  # Added to the sample project's newest week (chosen in the filter): the
  # row holds her level, program and agency.
  local program agency
  program=$(count_in_records '"apprentice_program": "IBEW JATC"')
  agency=$(count_in_records '"apprentice_agency": "OA"')
  click 107 429
  click 850 212
  xdotool key Home Down Return
  sleep 0.6
  click 400 241
  page_down
  click 980 505
  xdotool key E Return  # Eve Park, the only name starting with E
  sleep 0.4
  click 1183 509
  wait_records '"apprentice_program": "IBEW JATC"' $((program + 1)) "Add Worker (apprentice details copied)"
  wait_records '"apprentice_agency": "OA"' $((agency + 1)) "Add Worker (apprentice agency copied)"
  shoot weekly_apprentice_added
  # All projects again.
  click 1284 240
  click 850 212
  xdotool key Home Return
  sleep 0.6
}
