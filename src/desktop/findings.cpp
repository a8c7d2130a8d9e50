// Validate's findings window: every finding of the week in a scrolling list
// of a window of its own, modal to the main one, with the report file a
// click away and a double-click on a row's finding opening that worker.
#include <optional>

#include "app/validate.h"
#include "wh347/pages.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

struct FindingsWindow {
  Handle window = 0, list = 0;
  std::vector<Handle> controls;
  // For each row of the list: the finding it shows (rows of a long finding
  // wrap onto the rows after its first).
  std::vector<std::size_t> rowFinding;
  std::vector<FindingLine> findings;
  std::filesystem::path report;
  int week = -1;  // the stored week validated
};

namespace {

constexpr int kWidth = 900, kHeight = 600;
// Bytes of a list row before a finding wraps: what the list's width holds
// in the window's font.
constexpr int kRowBytes = 104;
constexpr std::string_view kContinued = "        ";

Handle child(FindingsWindow& f, std::string_view cls, std::string_view text, int id, int x, int y, int w, int h,
             unsigned style) {
  App& a = app();
  Handle hw = a.ui->createWindow(0, cls, text, style | WSCHILD | WSVISIBLE, x, y, w, h, f.window, id, a.hInst);
  if (hw == 0) return 0;
  if (a.hFont != 0) a.ui->setFont(hw, a.hFont);
  f.controls.push_back(hw);
  return hw;
}

void findingsButton(FindingsWindow& f, int id, std::string_view text, int x, std::string_view style) {
  Handle hw = child(f, "BUTTON", text, id, x, 540, 150, 40, BS_OWNERDRAW + WS_TABSTOP);
  if (hw == 0) return;
  app().buttonRoles[hw] = std::string(style);
  role(hw, "button");
}

// The list rows of the findings: each its kind and text, wrapped.
std::vector<std::string> listRows(FindingsWindow& f) {
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < f.findings.size(); ++i) {
    const FindingLine& line = f.findings[i];
    const std::string text = std::string(findingKindName(line.kind)) + ": " + line.text;
    bool first = true;
    for (const std::string& wrapped : auditWrappedLines({text}, kRowBytes)) {
      if (wrapped.empty()) continue;  // the blank line after each finding
      rows.push_back(first ? wrapped : std::string(kContinued) + wrapped);
      f.rowFinding.push_back(i);
      first = false;
    }
  }
  return rows;
}

void closeFindings() {
  App& a = app();
  if (!a.findings) return;
  // Kept until the window is gone: its last messages are still its own.
  const std::shared_ptr<FindingsWindow> f = a.findings;
  for (Handle h : f->controls) {
    a.widgetRoles.erase(h);
    a.buttonRoles.erase(h);
  }
  a.ui->destroyWindow(f->window);
  a.findings.reset();
}

// The finding of the list's chosen row, when it names one of the week's rows.
std::optional<std::size_t> chosenEntry() {
  const FindingsWindow& f = *app().findings;
  const int row = sel(f.list, "list");
  if (row < 0 || static_cast<std::size_t>(row) >= f.rowFinding.size()) return std::nullopt;
  return f.findings[f.rowFinding[static_cast<std::size_t>(row)]].entry;
}

// The worker page of the validated week's row, as Edit Selected Worker
// opens it, after the findings window and the page's own question.
void openEntry(std::size_t entry) {
  App& a = app();
  const int week = a.findings->week;
  closeFindings();
  const Record stored = existing(allWeeks(), week);
  const Value* entries = stored.if_contains("entries");
  if (!entries || entry >= arr(*entries).size() || !arr(*entries)[entry].is_object()) return;
  if (!leavePage()) return;
  a.weekNew = false;
  a.weekSelection = week;
  a.entrySelection = static_cast<int>(entry);
  a.detailTab = "hours";
  go("worker");
}

void openReport() {
  App& a = app();
  const std::filesystem::path file = a.findings->report;
  if (!openWithSystem(file))
    a.ui->messageBox(a.findings->window, "Open the report from the data folder:\r\n" + pathText(file), "Wagewright",
                     MB_INFO);
}

void findingsCommand(int id) {
  if (!app().findings) return;
  switch (id) {
    case ID_FINDINGSREPORT: openReport(); break;
    case ID_FINDINGSCLOSE:
    case 2:  // IDCANCEL: Escape
      closeFindings();
      break;
    case 1:  // IDOK: Enter opens the chosen row's worker, else closes
      if (std::optional<std::size_t> entry = chosenEntry()) openEntry(*entry);
      else closeFindings();
      break;
    default: break;
  }
}

void findingsRowOpened(int) {
  if (!app().findings) return;
  if (std::optional<std::size_t> entry = chosenEntry()) openEntry(*entry);
}

}  // namespace

bool isFindingsWindow(Handle hwnd) { return app().findings && hwnd != 0 && hwnd == app().findings->window; }

void showFindings(const PayrollValidation& v, const Value& project, const Value& week, int weekIndex) {
  App& a = app();
  closeFindings();
  auto f = std::make_shared<FindingsWindow>();
  f->window = a.ui->createOwnedWindow(findingsTitle(project, week), kWidth, kHeight, a.hWindow);
  if (f->window == 0) {
    // A system without a second window: the summary box it always had.
    popup(v.summary);
    return;
  }
  a.findings = f;
  f->report = v.reportPath;
  f->week = weekIndex;
  f->findings = findingLines(v);
  role(child(*f, "STATIC", findingsHeading(v), 0, 20, 14, 860, 24, SS_OWNERDRAW), "section");
  f->list = child(*f, "LISTBOX", "", ID_FINDINGSLIST, 20, 46, 860, 480,
                  LBS_NOTIFY + WS_TABSTOP + WS_VSCROLL + WSBORDER);
  const std::vector<std::string> rows = listRows(*f);
  if (f->list != 0) a.ui->addStrings(f->list, rows, false);
  role(child(*f, "STATIC", "Double-click a finding that names a row to open that worker.", 0, 20, 550, 500, 20,
             SS_OWNERDRAW),
       "hint");
  findingsButton(*f, ID_FINDINGSREPORT, "Open Report", 560, "outline");
  findingsButton(*f, ID_FINDINGSCLOSE, "Close", 730, "primary");
  a.ui->runModal(a.hWindow, f->window);
}

std::optional<std::intptr_t> findingsMessage(Handle hwnd, unsigned message, std::uintptr_t wparam,
                                             std::intptr_t lparam) {
  App& a = app();
  switch (message) {
    case msg::kDestroy: return 0;
    case msg::kClose:
      guardedAction(findingsCommand, ID_FINDINGSCLOSE);
      return 0;
    case msg::kEraseBkgnd: {
      // White with an edge of its own: where the system draws no frame (no
      // window manager) it still reads as a window over the page.
      const Rect r = a.ui->clientRect(hwnd);
      a.ui->roundRect(static_cast<Handle>(wparam), r, 0, palette::white, palette::textSecondary);
      return 1;
    }
    case msg::kDrawItem: {
      const auto* item = reinterpret_cast<const DrawItem*>(lparam);
      if (!item) return std::nullopt;
      if (item->ctlType == 4) drawButton(item);
      else drawStatic(item);
      return 1;
    }
    case msg::kCommand: {
      const unsigned code = (wparam >> 16) & 0xFFFF;
      const int id = static_cast<int>(wparam & 0xFFFF);
      if (id == ID_FINDINGSLIST) {
        if (code == 2) guardedAction(findingsRowOpened, id);  // LBN_DBLCLK
      } else if (code == 0) {
        guardedAction(findingsCommand, id);
      }
      return 0;
    }
    default: return std::nullopt;
  }
}

}  // namespace ww::desktop
