/*
 * Keeps a list of the PDFs saved from a payroll week inside the week's own data, and tells whether
 * the week or its selected project has changed since the last one. A save builds the document,
 * writes the file and only then appends a record with hashes of both parts. A later status check
 * hashes both again and compares them with the newest record. The list itself is left out of the
 * week's hash, since appending to it would otherwise count as a change. The warnings, questions
 * and labels are worded from that status alone.
 */
#include "app/pdf_history.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "app/export.h"
#include "app/projects.h"
#include "core/date.h"
#include "core/json.h"
#include "core/sha256.h"
#include "payroll/week.h"

namespace ww {

namespace {

// Records are appended, so the last one is the newest. Null also when that entry is not an object.
// The pointer leads into the week and holds only while the week is unchanged.
const Record* lastRecord(const Value& week) {
  const List& history = pdfHistory(week);
  return history.empty() ? nullptr : history.back().if_object();
}

// The project gross and net pay totals of a validated week, in cents so
// that many rows add up exactly.
std::pair<std::string, std::string> totals(const Record& validated) {
  Hundredths gross = 0, net = 0;
  for (const Value& e : listOf(validated, "entries")) {
    gross += hundredthsOf(e, "gross_project");
    net += hundredthsOf(e, "net_pay");
  }
  return {hundredthsText(gross), hundredthsText(net)};
}

}  // namespace

const List& pdfHistory(const Value& week) {
  const Value* h = week.is_object() ? week.get_object().if_contains(kPdfHistoryKey) : nullptr;
  return h ? arr(*h) : arr(Value());
}

namespace {

// Searches arrays and objects to any depth and stops at the first number. Numeric text such as
// "8", true and null do not count, and an empty list or object gives false.
bool holdsNumber(const Value& v) {
  if (v.is_number()) return true;
  if (const List* l = v.if_array()) return std::any_of(l->begin(), l->end(), holdsNumber);
  if (const Record* r = v.if_object())
    return std::any_of(r->begin(), r->end(), [](const auto& kv) { return holdsNumber(kv.value()); });
  return false;
}

// v with every number, at any depth, replaced by its text (S): what a form
// shows for it and saves back.
Value numbersAsText(const Value& v) {
  if (v.is_number()) return Value(S(v));
  if (const List* l = v.if_array()) {
    List out;
    out.reserve(l->size());
    for (const Value& e : *l) out.push_back(numbersAsText(e));
    return out;
  }
  if (const Record* r = v.if_object()) {
    Record out;
    out.reserve(r->size());
    for (const auto& kv : *r) out[kv.key()] = numbersAsText(kv.value());
    return out;
  }
  return v;
}

// Two hashes of one value: as stored, and with numbers turned to text. Without a number both would
// be equal, so the converted copy is not built.
PdfPartPrint partPrint(const Value& v) {
  PdfPartPrint p;
  p.encoded = sha256Hex(encodeJSON(v));
  p.asText = holdsNumber(v) ? sha256Hex(encodeJSON(numbersAsText(v))) : p.encoded;
  return p;
}

// Whether one part of the record, `key` and its reading as text `textKey`
// (absent when it is the same, or in a record made before it was kept),
// is the part taken now.
bool sameAs(const Record& record, std::string_view key, std::string_view textKey, const PdfPartPrint& now) {
  const std::string encoded = get(record, key);
  const std::string asText = record.contains(textKey) ? get(record, textKey) : encoded;
  // Either match is enough. If 8 was stored at saving and a form has since saved it back as "8",
  // the plain hashes differ but the text hashes agree. The plain comparison serves records without
  // a text hash, whose numbers could otherwise not match the text reading.
  return now.asText == asText || now.encoded == encoded;
}

// The part under `key`, and under `textKey` its reading as text when that
// differs.
void putPart(Record& record, std::string_view key, std::string_view textKey, const PdfPartPrint& part) {
  record[key] = part.encoded;
  // Left out when equal, which is why sameAs reads a missing text key as the plain hash.
  if (part.asText != part.encoded) record[textKey] = part.asText;
}

}  // namespace

PdfFingerprint pdfFingerprint(const Store& store, const Value& week) {
  PdfFingerprint f;
  if (week.is_object()) {
    Record bare = week.get_object();
    // Works on a copy, so the caller's week keeps its history.
    bare.erase(kPdfHistoryKey);
    f.week = partPrint(Value(std::move(bare)));
  }
  // With no project selected this part keeps its default value, at saving and at checking alike,
  // so the two compare equal.
  if (const Record* project = selectedProject(store, week)) f.project = partPrint(Value(*project));
  return f;
}

PdfStatus pdfStatus(const Store& store, const Value& week) {
  PdfStatus s;
  const Record* last = lastRecord(week);
  if (!last) return s;
  // The stored moment is UTC, and so is this date: "2024-05-03T14:20:00Z" gives "2024-05-03".
  s.savedOn = get(*last, "saved_at").substr(0, 10);
  // The number the payroll had when saved, which may differ from the week's present one; the
  // amended line must name the earlier document.
  s.payrollNo = get(*last, "payroll_no");
  const PdfFingerprint now = pdfFingerprint(store, week);
  const bool same = sameAs(*last, "week_sha256", "week_text_sha256", now.week) &&
                    sameAs(*last, "project_sha256", "project_text_sha256", now.project);
  s.state = same ? PdfState::Saved : PdfState::Changed;
  return s;
}

std::string pdfStateText(const PdfStatus& status) {
  switch (status.state) {
    case PdfState::NotSaved: return "not yet saved as PDF";
    case PdfState::Saved: return "saved as PDF on " + status.savedOn;
    case PdfState::Changed: return "changed since saved as PDF on " + status.savedOn;
  }
  return {};
}

std::string_view pdfStateWord(PdfState state) {
  switch (state) {
    case PdfState::NotSaved: return "not_saved";
    case PdfState::Saved: return "saved";
    case PdfState::Changed: return "changed";
  }
  return {};
}

void addPdfStateKeys(Record& out, const PdfStatus& status) {
  // No keys at all for an unsaved week, so a reader must take their absence as that state.
  if (status.state == PdfState::NotSaved) return;
  out["pdf_state"] = pdfStateWord(status.state);
  out["pdf_saved_on"] = status.savedOn;
}

std::string changedSinceSavedWarning(const PdfStatus& status) {
  return "Payroll " + status.payrollNo + " was saved as a PDF on " + status.savedOn +
         " and has changed since; send an amended payroll if the first one was submitted.";
}

std::string amendedPayrollLine(const PdfStatus& status) {
  return "AMENDED PAYROLL: replaces payroll " + status.payrollNo + " saved as PDF on " + status.savedOn;
}

// Quotes amendedPayrollLine itself, so the question shows the very text that savePDFWithRecord
// passes to the document.
std::string amendedQuestion(const PdfStatus& status) {
  return "Payroll " + status.payrollNo + " was saved as a PDF on " + status.savedOn +
         " and has changed since.\r\n\r\nMark the new PDF as an amended payroll?\r\n\r\n"
         "Yes: the PDF says \"" + amendedPayrollLine(status) + "\".\r\n"
         "No: the PDF is not marked.\r\nCancel: nothing is saved.";
}

namespace {

// A record's saved_at, "YYYY-MM-DDTHH:MM:SSZ", as seconds since 1970 UTC.
std::optional<long long> savedMoment(std::string_view at) {
  // The length is tested first, which keeps the fixed positions here and in the loop within the
  // text.
  if (at.size() != 20 || at[10] != 'T' || at[13] != ':' || at[16] != ':' || at[19] != 'Z') return std::nullopt;
  const std::optional<long> day = parseDate(at.substr(0, 10));
  if (!day) return std::nullopt;
  int parts[3];
  for (int i = 0; i < 3; ++i) {
    // The digit pairs start at 11, 14 and 17: hours, minutes, seconds.
    const char a = at[11 + 3 * i], b = at[12 + 3 * i];
    if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
    parts[i] = (a - '0') * 10 + (b - '0');
  }
  // Second 60 is let through for a leap second and counts as the first second of the next minute.
  if (parts[0] > 23 || parts[1] > 59 || parts[2] > 60) return std::nullopt;
  // Widened before multiplying, as long has 32 bits on Windows and the product would overflow in
  // 2038. "1970-01-02T01:00:05Z" gives 86400 + 3600 + 5 = 90005.
  return static_cast<long long>(*day) * 86400 + parts[0] * 3600 + parts[1] * 60 + parts[2];
}

}  // namespace

std::vector<std::string> pdfHistoryLines(const Value& week) {
  std::vector<std::string> lines;
  const List& history = pdfHistory(week);
  // Newest first, the reverse of the stored order.
  for (auto it = history.rbegin(); it != history.rend(); ++it) {
    const Value& r = *it;
    std::string at = get(r, "saved_at");
    if (const std::optional<long long> moment = savedMoment(at)) {
      const ZonedTime z = localAt(*moment);
      at = formatDate(z.local.day) + " " + formatClock(z.local.second).substr(0, 5) + " " + zoneText(z.offsetMinutes);
    } else if (at.size() >= 19 && at[10] == 'T') {
      // A moment that did not parse but has the usual layout is cut as text and stays in UTC:
      // "2024-05-03T14:20:00.5Z" shows as "2024-05-03 14:20 UTC". Other text is shown as it
      // stands.
      at = at.substr(0, 10) + " " + at.substr(11, 5) + " UTC";
    }
    // Only the boolean true counts. The key is tested first because at() throws when it is
    // missing.
    const bool amended = r.is_object() && r.get_object().contains("amended") && r.get_object().at("amended") == true;
    lines.push_back(at + " | " + get(r, "file_name") + " | " + (amended ? "amended" : "not amended") + " | " +
                    get(r, "workers") + " worker(s) | gross " + get(r, "gross"));
  }
  return lines;
}

std::string utcTimestamp() {
  const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
  const long long secs = now.time_since_epoch().count();
  long long days = secs / 86400, rest = secs % 86400;
  // Division rounds toward zero, so a clock before 1970 needs a day borrowed: -1 second becomes
  // day -1, second 86399.
  if (rest < 0) rest += 86400, --days;
  // Digits placed by hand, as formatDate does: no printf for text that lands in a file.
  std::string clock = "T00:00:00Z";
  // Each pair is the place of a tens digit in the template and its value. 3725 seconds give 1, 2
  // and 5, so "T01:02:05Z". The whole text has the 20 characters savedMoment expects.
  for (const auto& [at, v] : {std::pair{1, rest / 3600}, {4, rest / 60 % 60}, {7, rest % 60}}) {
    clock[at] = static_cast<char>('0' + v / 10);
    clock[at + 1] = static_cast<char>('0' + v % 10);
  }
  return formatDate(static_cast<long>(days)) + clock;
}

Outcome savePDFWithRecord(Store& store, int week, const std::filesystem::path& file, bool amended) {
  static const Value none = Record();
  const Record* stored = recordAt(store, "weeks", week);
  // A copy, so the document, totals and hashes all describe the week as it was before the new
  // record goes in.
  const Value shown = stored ? Value(*stored) : none;
  const PdfStatus before = pdfStatus(store, shown);
  // The mark is dropped when no earlier PDF is recorded, as there is no payroll for the amended
  // line to name.
  const bool marked = amended && before.state != PdfState::NotSaved;
  const PreparedPDF doc = preparePDF(store, shown, PdfAction::Export, marked ? amendedPayrollLine(before) : "");
  if (!doc.ready()) return doc.failure ? failedWith(Error{doc.message}) : refusedWith(doc.message);
  // The file comes before the record, so a failed write leaves the history untouched.
  if (Status w = writePDF(file, doc.bytes); !w) return failedWith(w.error());

  // The document was built, so the week validates.
  auto validated = validateWeek(shown.get_object());
  const auto [gross, net] = validated ? totals(*validated) : std::pair<std::string, std::string>();
  const PdfFingerprint made = pdfFingerprint(store, shown);
  Record r;
  r["saved_at"] = utcTimestamp();
  r["file_name"] = pathText(file.filename());
  r["file_sha256"] = sha256Hex(doc.bytes);
  r["payroll_no"] = get(shown, "payroll_no");
  r["workers"] = listOf(shown, "entries").size();
  r["gross"] = gross;
  r["net"] = net;
  r["amended"] = marked;
  putPart(r, "week_sha256", "week_text_sha256", made.week);
  putPart(r, "project_sha256", "project_text_sha256", made.project);

  Record& target = *recordAt(store, "weeks", week);
  Value& list = target[kPdfHistoryKey];
  // Remembered for the undo, which must remove the whole key if this save created it, and just the
  // last record otherwise.
  const bool hadList = list.is_array();
  if (!hadList) list = List();
  list.get_array().emplace_back(std::move(r));
  // The undo finds the week again by its index in the store it is handed, rather than holding on
  // to the references above.
  auto saved = saveOrUndo(store, [week, hadList](Store& s) {
    Record* w = recordAt(s, "weeks", week);
    if (!w) return;
    if (!hadList) {
      w->erase(kPdfHistoryKey);
    } else if (Value* h = w->if_contains(kPdfHistoryKey); h && h->is_array() && !h->get_array().empty()) {
      h->get_array().pop_back();
    }
  });
  // The undo takes back the record but the PDF stays on disk, so the message has to report both.
  if (!saved) {
    return failedWith(Error{"The PDF was saved:\r\n" + pathText(file) +
                                "\r\n\r\nbut it could not be recorded in the week's PDF history: " +
                                saved.error().message,
                            saved.error().recordsChanged});
  }
  return succeeded(week, pdfSavedMessage(file));
}

}  // namespace ww
