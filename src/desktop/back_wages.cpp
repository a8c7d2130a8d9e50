// The Back Wages page, opened from the Reports page for its project and
// week endings: what the hours paid below the wage determination owe, line
// by line, the weeks left out and the total, and the correction payroll
// that pays them.
#include "app/back_wages.h"
#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

void renderBackWages() {
  App& a = app();
  page("Back Wages",
       "What the hours paid below the wage determination owe, by worker and week, and the correction payroll "
       "that pays them");
  Result<BackWages> wages = backWages(*a.appStore, a.backWagesProject, a.backWagesFrom, a.backWagesTo);
  // The records changed under the page (the project or its weeks gone):
  // the reason where the figures were.
  richLabel("backwagesheading", wages ? backWagesHeading(*wages) : wages.error().message, 260, 176, 920, 23,
            "section");
  Handle lb = list("backwagelines", ID_BACKWAGELIST, 260, 210, 920, 520);
  if (wages)
    for (const std::string& row : backWageRows(*wages)) addList(lb, row, false);
  button(ID_REPORTS, "Back to Reports", 260, 750, 290, 40, true);
  button(ID_SAVECORRECTION, "Save Correction Payroll", 890, 750, 290, 40, true);
  label("backwagesnote",
        "Deductions, net pay and the date paid are left for you on the correction payroll; the program computes "
        "no taxes and signs nothing.",
        260, 796, 920, 40);
}

}  // namespace ww::desktop
