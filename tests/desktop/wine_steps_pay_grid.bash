# The Timesheet's Pay view in the real window, called by wine_window.sh on
# the Timesheet of the week ending 2026-12-18 (three workers, its hours
# saved): "Pay" above the grid shows the pay columns, the first two rows'
# deductions are typed with Tab only, Save Pay writes them (records.json
# checked) and "Hours" goes back to the hours for the steps that follow.
# Uses the helpers of wine_window.sh (click, typed, keys, shoot, answer,
# expect_stored, stored_is).
pay_grid_steps() {
  click 1192 183  # Pay
  shoot pay_grid_open
  # Row 1's tax withheld, then along the row and on to row 2.
  click 656 265
  typed 210; keys Tab; typed 114.90; keys Tab; typed 15; keys Tab; typed "Union dues"; keys Tab Tab
  typed 40; keys Tab; typed 20.50
  shoot pay_grid_typed
  stored_is 1 tax_withheld 0 || fail "the Pay view saved before Save Pay"
  click 345 790  # Save Pay
  wait_window Wagewright "Save Pay"
  shoot pay_grid_saved_box
  answer Wagewright "Save Pay"
  expect_stored 1 tax_withheld 210 "Save Pay"
  expect_stored 1 fica 114.90 "Save Pay"
  expect_stored 1 other_deductions 15 "Save Pay"
  expect_stored 1 other_description "Union dues" "Save Pay"
  expect_stored 2 tax_withheld 40 "Save Pay"
  expect_stored 2 fica 20.50 "Save Pay"
  expect_stored 1 day1_st 9 "Save Pay (the hours as saved)"
  shoot pay_grid_saved
  click 1082 183  # Hours
  shoot pay_grid_back_to_hours
}
