// The worker detail page (one worker row of a week, in three tabs) and the
// week's certifying official.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/action.h"

namespace ww {

inline constexpr std::string_view kWorkerSaved = "Worker details saved.";

// The (key, label) pairs of a tab: "hours", "pay", or anything else for the
// benefits tab ("fringe").
std::span<const FormField> workerTabFields(std::string_view tab);
// The labelled keys of all three tabs (every entry key but worker_entry_no).
std::vector<FormField> allWorkerFields();

// A field's caption on the worker page: a day's hours name the day as the
// Timesheet heads it ("Day 5 (We 3/5) straight-time hours" in the week
// ending 2027-03-06); every other caption, and every caption of a week
// whose ending is no date, as the tab lists it.
std::string workerFieldCaption(const FormField& field, std::string_view ending);

// "First Last  |  Classification  |  Week ending YYYY-MM-DD".
std::string workerLine(const Value& week, const Value& entry);

// The stored worker row with the given keys set to their trimmed values,
// checked as the Daily Hours tab's save checks it (calculateEntry: each
// value read as an amount, each day at most 24 hours ST plus OT, at most
// 168 a week); the error says what is wrong.
Result<Record> workerRowWith(const Value& stored, const FormValues& values);

// Sets the given keys of worker row `entry` of week `week` to their trimmed
// values, checks the row with calculateEntry and saves. On any failure the
// stored row is as before. With `quiet` false the outcome carries
// "Worker details saved.".
Outcome saveWorkerDetails(Store& store, int week, int entry, const FormValues& values, bool quiet);

// The contact page's four fields.
inline constexpr std::array<FormField, 4> contactFields = {{
    {"certifying_name", "Official name"},
    {"certifying_title", "Official title"},
    {"certifying_phone", "Phone"},
    {"certifying_email", "Email"},
}};

// Writes the four certifying values into the saved week `week` and saves.
// Not ok, without a message, when the week was never saved.
Outcome saveWeekContact(Store& store, int week, const FormValues& values);

}  // namespace ww
