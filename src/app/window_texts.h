// What the main window's title and status bar say: where the clerk is and
// what the last action did. Window-free, so the screens only show them.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

#include "core/record.h"
#include "store/store.h"

namespace ww {

// "Harbor Pump Station — week ending 2026-12-18, payroll 7 — Wagewright"
// with a week open; "Harbor Pump Station — Wagewright" with only a project;
// "No project open — Wagewright" with neither. `week` and `project` are
// empty records when none is open.
std::string windowTitle(const Value& project, const Value& week);

// "2 projects, 5 employees, 14 weeks" (one of each in the singular).
std::string recordCountsText(const Store& store);

// The open week's state: "Week saved", "Week saved as PDF on D", "Week
// changed since saved as PDF on D", "No work performed this week"; "New
// week, not saved" for one being made, and empty with no week open.
std::string weekStateText(const Store& store, const Value& week, bool makingNew);

// The status bar's word on actions that show no box.
inline constexpr std::string_view kWorkerAddedResult = "Worker added";
inline constexpr std::string_view kWorkerRemovedResult = "Worker removed";
// "Week ending 2026-12-25 added" (Copy Next Week, Next No-Work Week).
std::string weekAddedResult(const Value& week);

// "Saved 14:02" at the local time `when`.
std::string savedAtText(std::time_t when);

}  // namespace ww
