// The Timesheet page: the current week's hours in one owner-drawn grid, a
// row a worker entry and a straight-time and an overtime column a day. One
// edit box moves to the active cell, so a crew of 300 costs a handful of
// windows, not 4,200.
#include <algorithm>

#include "app/timesheet.h"

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

using namespace palette;

struct TimesheetView {
  std::string weekId;
  TimesheetGrid grid;
  int top = 0;  // the first row shown
  // Where the edit box stands, to draw again only what a move changes.
  int shownRow = -1, shownCol = -1;
  Handle gridControl = 0, editor = 0, bar = 0, saveButton = 0;
  // The page itself is setting the edit box's text (no typing to take).
  bool placing = false;
};

namespace {

constexpr int kX = 260, kY = 206;
constexpr int kNameW = 140, kClassW = 118, kCellW = 41, kSumW = 50;
constexpr int kCellsX = kNameW + kClassW;
constexpr int kSumsX = kCellsX + kHourCells * kCellW;
constexpr int kGridW = kSumsX + 3 * kSumW;
constexpr int kHeadH = 46, kRowH = 26, kTotalsH = 28;
constexpr int kShownRows = 18;
constexpr unsigned kEllipsis = 0x8000;  // DT_END_ELLIPSIS

constexpr std::string_view kLeaveQuestion =
    "The Timesheet has hours that are not saved.\r\n\r\n"
    "Yes: save them (Save Hours) and go on.\r\n"
    "No: go on without saving them.\r\n"
    "Cancel: stay on the Timesheet.";

int shownRows(const TimesheetView& v) {
  return std::min(kShownRows, static_cast<int>(v.grid.rows()));
}

int lastTop(const TimesheetView& v) { return static_cast<int>(v.grid.rows()) - shownRows(v); }

// A total as the grid shows it: "40", "7.5", "12.25".
std::string shownHours(double hours) {
  std::string t = hoursText(hours);
  if (t.ends_with(".00")) t.resize(t.size() - 3);
  else if (t.find('.') != std::string::npos && t.ends_with('0')) t.pop_back();
  return t;
}

bool rowShown(const TimesheetView& v, int row) { return row >= v.top && row < v.top + shownRows(v); }

int rowY(const TimesheetView& v, int row) { return kHeadH + (row - v.top) * kRowH; }

// Parts of the grid drawn again (a cell's neighbours' lines included); the
// rest stays as drawn, which keeps a move or a key quick with 300 rows.
void redraw(const TimesheetView& v, int x, int y, int w, int h) {
  app().ui->invalidateArea(v.gridControl, {x - 1, y - 1, x + w + 1, y + h + 1});
}
void redrawCell(const TimesheetView& v, int row, int col) {
  if (rowShown(v, row)) redraw(v, kCellsX + col * kCellW, rowY(v, row), kCellW, kRowH);
}
void redrawTotals(const TimesheetView& v, int row) {
  if (rowShown(v, row)) redraw(v, kSumsX, rowY(v, row), 3 * kSumW, kRowH);
  redraw(v, 0, kHeadH + shownRows(v) * kRowH, kGridW, kTotalsH);
}

// The edit box over the active cell, or hidden while that row is
// scrolled away.
void placeEditor(TimesheetView& v) {
  App& a = app();
  if (v.editor == 0) return;
  const int row = v.grid.row();
  if (row < 0 || !rowShown(v, row)) {
    a.ui->showWindow(v.editor, 0);
    return;
  }
  // A little lower and shorter than the cell: a one-line edit box writes
  // at its top, and so the text stands where the grid draws it.
  a.ui->moveWindow(v.editor, kX + kCellsX + v.grid.col() * kCellW, kY + kHeadH + (row - v.top) * kRowH + 3,
                   kCellW + 1, kRowH - 5, true);
  a.ui->showWindow(v.editor, 5);
}

void setTop(TimesheetView& v, int top) {
  top = std::clamp(top, 0, std::max(0, lastTop(v)));
  if (top == v.top) return;
  v.top = top;
  v.shownRow = -1;  // all is drawn again
  if (v.bar != 0) app().ui->setScrollPos(v.bar, v.top);
  placeEditor(v);
  app().ui->invalidate(v.gridControl);
}

// The active cell brought into view, its text in the edit box, selected so
// that typing replaces it.
void showActive(TimesheetView& v) {
  App& a = app();
  const int row = v.grid.row();
  if (row < 0 || v.editor == 0) return;
  if (row < v.top) setTop(v, row);
  else if (row >= v.top + shownRows(v)) setTop(v, row - shownRows(v) + 1);
  v.placing = true;
  a.ui->setText(v.editor, v.grid.cell(static_cast<std::size_t>(row), v.grid.col()));
  v.placing = false;
  placeEditor(v);
  a.ui->setFocus(v.editor);
  a.ui->selectText(v.editor, 0, -1);
  // The cell left, and the highlights of the row and the day that changed.
  const int col = v.grid.col();
  if (v.shownRow < 0) {
    a.ui->invalidate(v.gridControl);
  } else {
    redrawCell(v, v.shownRow, v.shownCol);
    if (v.shownRow != row)
      for (int r : {v.shownRow, row})
        if (rowShown(v, r)) redraw(v, 0, rowY(v, r), kCellsX, kRowH);
    if (v.shownCol / 2 != col / 2)
      for (int d : {v.shownCol / 2, col / 2}) redraw(v, kCellsX + 2 * d * kCellW, 0, 2 * kCellW, kHeadH);
  }
  v.shownRow = row;
  v.shownCol = col;
}

TimesheetView* openView() {
  App& a = app();
  return a.currentPage == "timesheet" ? a.timesheet.get() : nullptr;
}

void drawCell(Handle dc, std::string_view text, int x, int y, int w, int h, Colour colour, Handle font,
              unsigned flags = kCentred) {
  drawTextAt(dc, text, x, y, w, h, colour, font, flags);
}

}  // namespace

void openTimesheet() {
  App& a = app();
  if (a.currentPage == "worker" && !saveWorkerDetails(true)) return;
  if (get(currentWeek(), "id").empty()) {
    popup("Save a week first.");
    return;
  }
  a.timesheet.reset();
  a.currentPage = "timesheet";
  render();
}

void renderTimesheet() {
  App& a = app();
  const Record week = currentWeek();
  const std::string id = get(week, "id");
  if (id.empty()) {
    a.timesheet.reset();
    a.currentPage = "weeks";
    renderWeeks();
    return;
  }
  // Built again only for another week or other rows: a page drawn again
  // (after a refused save) keeps what was typed.
  if (!a.timesheet || a.timesheet->weekId != id ||
      a.timesheet->grid.rows() != listOf(week, "entries").size()) {
    a.timesheet = std::make_shared<TimesheetView>();
    a.timesheet->weekId = id;
    a.timesheet->grid = TimesheetGrid(Value(week));
  }
  TimesheetView& v = *a.timesheet;
  page("Timesheet",
       "Type the week's hours from the time cards: Tab, Enter and the arrow keys move between "
       "cells; Save Hours saves every row");
  const std::size_t rows = v.grid.rows();
  label("timesheetweek",
        "Week ending " + get(week, "ending") + "  |  Payroll " + get(week, "payroll_no") + "  |  " +
            std::to_string(rows) + (rows == 1 ? " worker row" : " worker rows"),
        kX, 170, 900, 26);
  const int shown = shownRows(v);
  v.top = std::clamp(v.top, 0, std::max(0, lastTop(v)));
  v.gridControl = role(nativeWin("STATIC", "", ID_TIMESHEETGRID, kX, kY, kGridW,
                                 kHeadH + shown * kRowH + kTotalsH, SS_OWNERDRAW | SS_NOTIFY | WS_CLIPSIBLINGS,
                                 true),
                       "timesheet");
  a.ctl.insert_or_assign("timesheet", v.gridControl);
  v.bar = 0;
  if (static_cast<int>(rows) > kShownRows) {
    v.bar = nativeWinEx(0, "SCROLLBAR", "", 0, kX + kGridW + 4, kY + kHeadH, 20, shown * kRowH,
                        SBS_VERT_RIGHT, true);
    if (v.bar != 0) a.ui->setScrollInfo(v.bar, 0, static_cast<int>(rows) - 1, kShownRows, v.top);
  }
  v.editor = 0;
  if (rows > 0) {
    // ES_CENTER: the typed text sits where the grid draws it.
    v.editor = role(nativeWin("EDIT", "", ID_TIMESHEETEDIT, kX + kCellsX, kY + kHeadH + 3, kCellW + 1,
                              kRowH - 5, 1 | ES_AUTOHSCROLL | WSBORDER | WS_TABSTOP, true),
                    "small");
    a.ctl.insert_or_assign("timesheet_cell", v.editor);
    a.ui->forwardKeys(v.editor);
  } else {
    label("timesheetempty", "This week has no workers yet: add them on the Weekly Payroll page.", kX,
          kY + kHeadH + kTotalsH + 20, 900, 26);
  }
  const int buttonsY = 768;
  v.saveButton = button(ID_SAVEHOURS, "Save Hours", kX, buttonsY, 170, 44, true);
  button(ID_BACKWEEK, "Back to Weekly Payroll", kX + 190, buttonsY, 250, 44, true);
  label("timesheetnote",
        "Hours worked on this project only. Totals follow what is typed; nothing is saved until "
        "Save Hours.",
        kX + 460, buttonsY, 520, 44);
  showActive(v);
}

void saveTimesheetHours() {
  App& a = app();
  std::shared_ptr<TimesheetView> v = a.timesheet;
  if (!v || a.currentPage != "timesheet") return;
  HoursFault fault;
  Outcome o = ww::saveTimesheet(*a.appStore, currentWeekIndex(), v->grid.hours(), &fault);
  if (o.ok) {
    // What the week now holds (an emptied box is stored as 0), at the same cell.
    const int row = v->grid.row(), col = v->grid.col();
    v->grid = TimesheetGrid(Value(currentWeek()));
    v->grid.moveTo(row, col);
    v->shownRow = -1;
  }
  showOutcome(o);
  // A save refused because records.json changed has built the page again.
  if (a.currentPage != "timesheet" || a.timesheet != v) return;
  if (!o.ok && fault.row >= 0) v->grid.moveTo(fault.row, fault.cell);
  showActive(*v);
}

bool leaveTimesheet() {
  App& a = app();
  std::shared_ptr<TimesheetView> v = a.timesheet;
  if (a.currentPage != "timesheet" || !v || !v->grid.changed()) return true;
  const int answer = a.ui->messageBox(a.hWindow, kLeaveQuestion, "Unsaved Hours", MB_YESNOCANCEL_Q);
  if (answer == IDNO) {
    // Dropped: a command that keeps the page shows the week as saved.
    v->grid = TimesheetGrid(Value(currentWeek()));
    return true;
  }
  if (answer == IDYES) {
    saveTimesheetHours();
    return a.currentPage == "timesheet" && a.timesheet == v && !v->grid.changed();
  }
  showActive(*v);
  return false;
}

void timesheetTyped() {
  TimesheetView* v = openView();
  if (!v || v->placing || v->editor == 0 || v->grid.row() < 0) return;
  if (v->grid.set(static_cast<std::size_t>(v->grid.row()), v->grid.col(), app().ui->windowText(v->editor))) {
    redrawCell(*v, v->grid.row(), v->grid.col());
    redrawTotals(*v, v->grid.row());
  }
}

void timesheetClicked() {
  TimesheetView* v = openView();
  if (!v || v->grid.row() < 0) return;
  const std::optional<std::pair<int, int>> at = app().ui->pointerIn(v->gridControl);
  if (!at) return;
  const auto [x, y] = *at;
  const int row = v->top + (y - kHeadH) / kRowH;
  if (x < kCellsX || x >= kSumsX || y < kHeadH || row >= v->top + shownRows(*v)) return;
  v->grid.moveTo(row, (x - kCellsX) / kCellW);
  showActive(*v);
}

std::optional<std::intptr_t> timesheetKey(Handle control, std::uintptr_t key, bool shift) {
  TimesheetView* v = openView();
  if (!v || control != v->editor || v->grid.row() < 0) return std::nullopt;
  TimesheetGrid& g = v->grid;
  constexpr std::uintptr_t kTab = 9, kEnter = 13, kEscape = 27, kPageUp = 33, kPageDown = 34,
                           kLeft = 37, kUp = 38, kRight = 39, kDown = 40;
  switch (key) {
    case kTab:
      if (g.tabLeaves(shift)) {
        // Out of the grid, on to the page's save.
        if (v->saveButton != 0) app().ui->setFocus(v->saveButton);
        return 0;
      }
      g.tab(shift);
      break;
    case kEscape:
      if (g.revert()) redrawTotals(*v, g.row());
      break;
    case kEnter:
      if (shift) g.step(-1, 0);
      else g.enter();
      break;
    case kUp: g.step(-1, 0); break;
    case kDown: g.step(1, 0); break;
    case kPageUp: g.step(-kShownRows, 0); break;
    case kPageDown: g.step(kShownRows, 0); break;
    case kLeft:
    case kRight: {
      // Inside the text the caret moves; at its edge (or with the whole
      // text selected, as a cell is entered) the active cell does.
      const WindowSystem::Selection s = app().ui->textSelection(control);
      const bool whole = s.start == 0 && s.end == s.length;
      const bool edge = key == kLeft ? s.end == 0 : s.start == s.length;
      if (!whole && !edge) return std::nullopt;
      g.step(0, key == kLeft ? -1 : 1);
      break;
    }
    default:
      // Typing into a cell scrolled away brings it back first.
      if (!rowShown(*v, g.row())) showActive(*v);
      return std::nullopt;
  }
  showActive(*v);
  return 0;
}

void onTimesheetVScroll(std::uintptr_t wparam) {
  TimesheetView* v = openView();
  if (!v) return;
  const int position = static_cast<int>((wparam >> 16) & 0xFFFF);
  switch (wparam & 0xFFFF) {
    case 0: setTop(*v, v->top - 1); break;
    case 1: setTop(*v, v->top + 1); break;
    case 2: setTop(*v, v->top - kShownRows); break;
    case 3: setTop(*v, v->top + kShownRows); break;
    case 4:
    case 5: setTop(*v, position); break;
    case 6: setTop(*v, 0); break;
    case 7: setTop(*v, lastTop(*v)); break;
    default: break;
  }
}

void onTimesheetWheel(std::uintptr_t wparam) {
  TimesheetView* v = openView();
  if (!v) return;
  const int delta = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF);
  setTop(*v, v->top - (delta * 3) / 120);
}

void paintTimesheet(const DrawItem* item) {
  const App& a = app();
  const TimesheetView* v = a.timesheet.get();
  const Handle dc = item->hdc;
  const int w = item->rect.right - item->rect.left, h = item->rect.bottom - item->rect.top;
  rectfill(dc, 0, 0, w, h, white);
  if (!v) return;
  const TimesheetGrid& g = v->grid;
  const Handle small = a.fontSmall, bold = a.fontButton;
  // Only what the system asks to be drawn: a move redraws a few cells.
  Rect clip = item->clip;
  if (clip.right <= clip.left || clip.bottom <= clip.top) clip = {0, 0, w, h};
  auto needed = [&](int x, int y, int cw, int ch) {
    return x < clip.right && x + cw > clip.left && y < clip.bottom && y + ch > clip.top;
  };

  // The heading: the days as the time cards name them, ST and OT under each.
  rectfill(dc, 0, 0, w, kHeadH, cardFill);
  drawCell(dc, "Worker", 8, 0, kNameW - 8, kHeadH, navy, bold, kLeft);
  drawCell(dc, "Classification", kNameW + 6, 0, kClassW - 6, kHeadH, navy, bold, kLeft);
  for (int d = 0; d < 7; ++d) {
    const int x = kCellsX + 2 * d * kCellW;
    if (!needed(x, 0, 2 * kCellW, kHeadH)) continue;
    const bool active = g.col() / 2 == d;
    if (active && g.row() >= 0) rectfill(dc, x, 0, 2 * kCellW, kHeadH, blueActive);
    drawCell(dc, g.days()[static_cast<std::size_t>(d)], x, 3, 2 * kCellW, 21, navy, bold);
    drawCell(dc, "ST", x, 24, kCellW, 20, textSecondary, small);
    drawCell(dc, "OT", x + kCellW, 24, kCellW, 20, textSecondary, small);
  }
  drawCell(dc, "Week", kSumsX, 3, 3 * kSumW, 21, navy, bold);
  drawCell(dc, "ST", kSumsX, 24, kSumW, 20, textSecondary, small);
  drawCell(dc, "OT", kSumsX + kSumW, 24, kSumW, 20, textSecondary, small);
  drawCell(dc, "Total", kSumsX + 2 * kSumW, 24, kSumW, 20, textSecondary, small);

  // The rows shown.
  const int shown = shownRows(*v);
  for (int i = 0; i < shown; ++i) {
    const std::size_t r = static_cast<std::size_t>(v->top + i);
    const int y = kHeadH + i * kRowH;
    if (!needed(0, y, w, kRowH)) continue;
    rectfill(dc, 0, y, w, kRowH, i % 2 ? subtleFill : white);
    if (static_cast<int>(r) == g.row()) rectfill(dc, 0, y, kCellsX, kRowH, blueActive);
    rectfill(dc, kSumsX, y, 3 * kSumW, kRowH, cardFill);
    drawCell(dc, std::to_string(r + 1) + ". " + g.worker(r), 8, y, kNameW - 10, kRowH, textPrimary, small,
             kLeft | kEllipsis);
    drawCell(dc, g.classification(r), kNameW + 6, y, kClassW - 8, kRowH, textSecondary, small,
             kLeft | kEllipsis);
    for (int c = 0; c < kHourCells; ++c)
      if (needed(kCellsX + c * kCellW, y, kCellW, kRowH))
        drawCell(dc, g.cell(r, c), kCellsX + c * kCellW, y, kCellW, kRowH, textPrimary, small);
    drawCell(dc, shownHours(g.rowST(r)), kSumsX, y, kSumW, kRowH, navy, small);
    drawCell(dc, shownHours(g.rowOT(r)), kSumsX + kSumW, y, kSumW, kRowH, navy, small);
    drawCell(dc, shownHours(g.rowST(r) + g.rowOT(r)), kSumsX + 2 * kSumW, y, kSumW, kRowH, navy, bold);
    rectfill(dc, 0, y, w, 1, outline);
  }

  // The day totals of every row, not only the ones shown.
  if (const int y = kHeadH + shown * kRowH; needed(0, y, w, kTotalsH)) {
    rectfill(dc, 0, y, w, kTotalsH, cardFill);
    rectfill(dc, 0, y, w, 2, toolbarBorder);
    drawCell(dc, "Day totals", 8, y, kCellsX - 8, kTotalsH, navy, bold, kLeft);
    for (int c = 0; c < kHourCells; ++c)
      drawCell(dc, shownHours(g.columnTotal(c)), kCellsX + c * kCellW, y, kCellW, kTotalsH, navy, small);
    drawCell(dc, shownHours(g.totalST()), kSumsX, y, kSumW, kTotalsH, navy, bold);
    drawCell(dc, shownHours(g.totalOT()), kSumsX + kSumW, y, kSumW, kTotalsH, navy, bold);
    drawCell(dc, shownHours(g.totalST() + g.totalOT()), kSumsX + 2 * kSumW, y, kSumW, kTotalsH, navy, bold);
  }
  // Column lines: each day's pair set off more than its two halves.
  rectfill(dc, kNameW, kHeadH, 1, h - kHeadH, outline);
  for (int c = 0; c <= kHourCells; ++c)
    rectfill(dc, kCellsX + c * kCellW, c % 2 ? 24 : 0, 1, h - (c % 2 ? 24 : 0), c % 2 ? outline : toolbarBorder);
  rectfill(dc, kSumsX + kSumW, 24, 1, h - 24, outline);
  rectfill(dc, kSumsX + 2 * kSumW, 24, 1, h - 24, outline);
  rectfill(dc, 0, kHeadH - 1, w, 1, toolbarBorder);
  // The frame.
  rectfill(dc, 0, 0, w, 1, toolbarBorder);
  rectfill(dc, 0, h - 1, w, 1, toolbarBorder);
  rectfill(dc, 0, 0, 1, h, toolbarBorder);
  rectfill(dc, w - 1, 0, 1, h, toolbarBorder);
}

}  // namespace ww::desktop
