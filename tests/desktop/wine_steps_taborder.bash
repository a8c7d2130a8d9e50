# Steps of wine_window.sh (sourced by it; uses its click, keys, shoot, crop,
# answer and choose_file): the save dialog's title and suggested name in
# the folder last used for PDFs, and Tab through the Projects form to its
# Save button, whose focus rectangle shows.

# taborder_steps: on the Reports page with the sample week chosen, after a
# PDF of it was saved into "out dir".
taborder_steps() {
  # Save WH-347 PDF again: the dialog says what it is for, opens in "out
  # dir" (the folder of the last PDF) with the suggested name, and Return
  # alone saves it there.
  local suggested="$work/out dir/WH347_EX-2026-0042_P1_2026-10-23.pdf"
  rm -f "$suggested"
  click 1055 781
  wait_window "Save WH-347 PDF" "the suggested PDF name"
  shoot save_dialog_suggested
  xdotool windowfocus "$(xdotool search --name '^Save WH-347 PDF$' | tail -n 1)" >/dev/null 2>&1
  sleep 0.3
  xdotool key --clearmodifiers Return
  wait_window Wagewright "the suggested PDF name"
  answer Wagewright "the suggested PDF name"
  cmp -s "$suggested" "$work/first.pdf" ||
    fail "Return in the save dialog did not write the week's PDF as $suggested"
  grep -qF '"pdfs"' "$folder/settings.json" 2>/dev/null ||
    fail "settings.json in the data folder does not remember the PDF folder"
  grep -qF 'last_folders' "$records" && fail "records.json holds the dialogs' folders"

  # The Projects form by keyboard: the first project chosen, then Tab from
  # the name box through the six boxes below it, New Project and Wage Rates
  # (reading order) to Save Project.
  click 107 272
  click 400 236
  click 700 255
  keys Tab Tab Tab Tab Tab Tab Tab Tab Tab
  shoot focus_save_project
  keys shift+Tab
  shoot focus_wage_rates
  # Save Project (614, 690) 175 x 40 and Wage Rates (446, 671) 130 x 37:
  # each differs between the two shots by its focus rectangle only.
  local shot
  for shot in focus_save_project focus_wage_rates; do
    crop "$work/$shot.png" "$work/${shot}_save.png" 614 690 175 40
    crop "$work/$shot.png" "$work/${shot}_rates.png" 446 671 130 37
  done
  local save_diff rates_diff
  save_diff=$(compare -metric AE "$work/focus_save_project_save.png" "$work/focus_wage_rates_save.png" null: 2>&1)
  rates_diff=$(compare -metric AE "$work/focus_save_project_rates.png" "$work/focus_wage_rates_rates.png" null: 2>&1)
  [ "${save_diff%% *}" -gt 40 ] 2>/dev/null ||
    fail "no focus rectangle on Save Project after Tab ($save_diff pixels differ; see $work/focus_save_project.png)"
  [ "${rates_diff%% *}" -gt 40 ] 2>/dev/null ||
    fail "Shift+Tab did not move the focus rectangle to Wage Rates ($rates_diff pixels differ)"
  click 107 474
}
