// Add Last Week's Crew: the workers of the project's previous week put on
// this week, each row made as Add Worker makes it.
#pragma once

#include "app/action.h"

namespace ww {

// The saved week before `week` in its project's sequence (the next older in
// weeksOfProject's order), or -1.
int previousWeekOfProject(const Store& store, int week);

// Adds to the saved week `week`, from its project's previous week, every
// worker (entryIdentity: worker ID or name, and classification) the week
// does not hold yet, in that week's order. A worker the employee list holds
// with that identity comes from the employee record, as Add Worker makes the
// row; one that is not there (an imported row) from the previous row itself.
// Either way every day's hours are "0" and the pay amounts are left out (so
// the save's cleaning makes them "0", as for a row of Add Worker). One save;
// `index` is the first row added. Refuses an unsaved week, a project without
// an earlier week, and a crew already all on the week.
Outcome addLastWeeksCrew(Store& store, int week);

}  // namespace ww
