// The Timesheet page: the current week's hours in one owner-drawn grid, a
// row a worker entry and a straight-time and an overtime column a day; its
// Pay view is the same grid with the week's gross and deductions as its
// columns. One edit box moves to the active cell, so a crew of 300 costs a
// handful of windows, not 4,200.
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
// The Pay view's five boxes, the explanation wider, and its two figures.
constexpr std::array<int, kPayCells> kPayW = {92, 92, 92, 92, 184};
constexpr int kPaySumW = 86;
constexpr int kShownRows = 18;
constexpr unsigned kEllipsis = 0x8000;  // DT_END_ELLIPSIS

constexpr std::string_view kLeaveQuestion =
    "The Timesheet has hours that are not saved.\r\n\r\n"
    "Yes: save them (Save Hours) and go on.\r\n"
    "No: go on without saving them.\r\n"
    "Cancel: stay on the Timesheet.";

constexpr std::string_view kLeavePayQuestion =
    "The Timesheet has pay amounts that are not saved.\r\n\r\n"
    "Yes: save them (Save Pay) and go on.\r\n"
    "No: go on without saving them.\r\n"
    "Cancel: stay on the Timesheet.";
constexpr std::string_view kLeaveBothQuestion =
    "The Timesheet has hours and pay amounts that are not saved.\r\n\r\n"
    "Yes: save them (Save Hours) and go on.\r\n"
    "No: go on without saving them.\r\n"
    "Cancel: stay on the Timesheet.";

bool payShown(const TimesheetView& v) { return v.grid.view() == GridView::Pay; }

// Where a cell column of the view shown starts in the grid, and its width.
int cellX(const TimesheetView& v, int col) {
  if (!payShown(v)) return kCellsX + col * kCellW;
  int x = kCellsX;
  for (int c = 0; c < col; ++c) x += kPayW[static_cast<std::size_t>(c)];
  return x;
}
int cellW(const TimesheetView& v, int col) {
  return payShown(v) ? kPayW[static_cast<std::size_t>(col)] : kCellW;
}
// The heading a cell's column is under: a day's two columns, or a pay column.
int headX(const TimesheetView& v, int col) { return payShown(v) ? cellX(v, col) : cellX(v, col - col % 2); }
int headW(const TimesheetView& v, int col) { return payShown(v) ? cellW(v, col) : 2 * kCellW; }
// The sums after the cells: ST, OT and total hours, or project gross and net pay.
int sumsX(const TimesheetView& v) { return cellX(v, v.grid.columns()); }
int sumsW(const TimesheetView& v) { return payShown(v) ? 2 * kPaySumW : 3 * kSumW; }

// Money as the Pay view shows it; "-" for a row whose typed values the
// computation refuses.
std::string shownMoney(std::optional<double> v) { return v ? fixed(money(*v), 2) : "-"; }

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
  if (rowShown(v, row)) redraw(v, cellX(v, col), rowY(v, row), cellW(v, col), kRowH);
}
void redrawTotals(const TimesheetView& v, int row) {
  if (rowShown(v, row)) redraw(v, sumsX(v), rowY(v, row), sumsW(v), kRowH);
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
  a.ui->moveWindow(v.editor, kX + cellX(v, v.grid.col()), kY + kHeadH + (row - v.top) * kRowH + 3,
                   cellW(v, v.grid.col()) + 1, kRowH - 5, true);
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
    if (headX(v, v.shownCol) != headX(v, col))
      for (int c : {v.shownCol, col}) redraw(v, headX(v, c), 0, headW(v, c), kHeadH);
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

// The grid's frame, drawn last.
void paintFrame(Handle dc, int w, int h) {
  rectfill(dc, 0, 0, w, 1, toolbarBorder);
  rectfill(dc, 0, h - 1, w, 1, toolbarBorder);
  rectfill(dc, 0, 0, 1, h, toolbarBorder);
  rectfill(dc, w - 1, 0, 1, h, toolbarBorder);
}

// The `i`th row shown, at `y`, as both views begin it: its stripe, the
// worker and classification (marked on the active row), the sums' fill.
void paintRowLead(const TimesheetView& v, Handle dc, int w, int i, int y) {
  const App& a = app();
  const TimesheetGrid& g = v.grid;
  const std::size_t r = static_cast<std::size_t>(v.top + i);
  rectfill(dc, 0, y, w, kRowH, i % 2 ? subtleFill : white);
  if (static_cast<int>(r) == g.row()) rectfill(dc, 0, y, kCellsX, kRowH, blueActive);
  rectfill(dc, sumsX(v), y, sumsW(v), kRowH, cardFill);
  drawCell(dc, std::to_string(r + 1) + ". " + g.worker(r), 8, y, kNameW - 10, kRowH, textPrimary, a.fontSmall,
           kLeft | kEllipsis);
  drawCell(dc, g.classification(r), kNameW + 6, y, kClassW - 8, kRowH, textSecondary, a.fontSmall,
           kLeft | kEllipsis);
}

// The Pay view below the heading's first two columns: a column a pay box,
// then the computed project gross and net pay; the totals last.
template <class Needed>
void paintPay(const TimesheetView& v, Handle dc, int w, int h, const Needed& needed) {
  const App& a = app();
  const TimesheetGrid& g = v.grid;
  const Handle small = a.fontSmall, bold = a.fontButton;
  const int sums = sumsX(v);
  // Each heading in two lines: "All-work" over "gross", "Tax" over "withheld".
  auto heading = [&](std::string_view text, int x, int cw) {
    const std::size_t space = text.find(' ');
    const bool one = space == std::string_view::npos;
    drawCell(dc, one ? text : text.substr(0, space), x, 3, cw, 21, navy, bold);
    if (!one) drawCell(dc, text.substr(space + 1), x, 24, cw, 20, textSecondary, small);
  };
  for (int c = 0; c < kPayCells; ++c) {
    if (!needed(cellX(v, c), 0, cellW(v, c), kHeadH)) continue;
    if (g.col() == c && g.row() >= 0) rectfill(dc, cellX(v, c), 0, cellW(v, c), kHeadH, blueActive);
    heading(kPayHeadings[static_cast<std::size_t>(c)], cellX(v, c), cellW(v, c));
  }
  heading("Project gross", sums, kPaySumW);
  heading("Net pay", sums + kPaySumW, kPaySumW);

  const int shown = shownRows(v);
  for (int i = 0; i < shown; ++i) {
    const std::size_t r = static_cast<std::size_t>(v.top + i);
    const int y = kHeadH + i * kRowH;
    if (!needed(0, y, w, kRowH)) continue;
    paintRowLead(v, dc, w, i, y);
    for (int c = 0; c < kPayCells; ++c)
      if (needed(cellX(v, c), y, cellW(v, c), kRowH))
        drawCell(dc, g.cell(r, c), cellX(v, c) + 2, y, cellW(v, c) - 4, kRowH, textPrimary, small,
                 kCentred | kEllipsis);
    drawCell(dc, shownMoney(g.projectGross(r)), sums, y, kPaySumW, kRowH, navy, small);
    drawCell(dc, shownMoney(g.netPay(r)), sums + kPaySumW, y, kPaySumW, kRowH, navy, bold);
    rectfill(dc, 0, y, w, 1, outline);
  }

  if (const int y = kHeadH + shown * kRowH; needed(0, y, w, kTotalsH)) {
    rectfill(dc, 0, y, w, kTotalsH, cardFill);
    rectfill(dc, 0, y, w, 2, toolbarBorder);
    drawCell(dc, "Totals", 8, y, kCellsX - 8, kTotalsH, navy, bold, kLeft);
    for (int c = 0; c + 1 < kPayCells; ++c)
      drawCell(dc, shownMoney(g.columnTotal(c)), cellX(v, c), y, cellW(v, c), kTotalsH, navy, small);
    drawCell(dc, shownMoney(g.totalProjectGross()), sums, y, kPaySumW, kTotalsH, navy, bold);
    drawCell(dc, shownMoney(g.totalNetPay()), sums + kPaySumW, y, kPaySumW, kTotalsH, navy, bold);
  }
  rectfill(dc, kNameW, kHeadH, 1, h - kHeadH, outline);
  for (int c = 0; c <= kPayCells; ++c) rectfill(dc, cellX(v, c), 0, 1, h, toolbarBorder);
  rectfill(dc, sums + kPaySumW, 0, 1, h, outline);
  rectfill(dc, 0, kHeadH - 1, w, 1, toolbarBorder);
  paintFrame(dc, w, h);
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
  const bool pay = payShown(v);
  page("Timesheet", pay ? "Type the week's gross pay and deductions: Tab, Enter and the arrow keys move "
                          "between cells; Save Pay saves every row"
                        : "Type the week's hours from the time cards: Tab, Enter and the arrow keys move between "
                          "cells; Save Hours saves every row");
  const std::size_t rows = v.grid.rows();
  label("timesheetweek",
        "Week ending " + get(week, "ending") + "  |  Payroll " + get(week, "payroll_no") + "  |  " +
            std::to_string(rows) + (rows == 1 ? " worker row" : " worker rows"),
        kX, 170, 740, 26);
  // The two views above the grid's right end, the one shown marked.
  const Handle hoursView = button(ID_TIMESHEETHOURS, "Hours", kX + kGridW - 210, 166, 100, 34, true);
  const Handle payView = button(ID_TIMESHEETPAY, "Pay", kX + kGridW - 100, 166, 100, 34, true);
  if (const Handle shown = pay ? payView : hoursView; shown != 0) a.buttonRoles[shown] = "subtle";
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
    v.editor = role(nativeWin("EDIT", "", ID_TIMESHEETEDIT, kX + kCellsX, kY + kHeadH + 3, cellW(v, 0) + 1,
                              kRowH - 5, 1 | ES_AUTOHSCROLL | WSBORDER | WS_TABSTOP, true),
                    "small");
    a.ctl.insert_or_assign("timesheet_cell", v.editor);
    a.ui->forwardKeys(v.editor);
  } else {
    label("timesheetempty", "This week has no workers yet: add them on the Weekly Payroll page.", kX,
          kY + kHeadH + kTotalsH + 20, 900, 26);
  }
  const int buttonsY = 768;
  v.saveButton = button(ID_SAVEHOURS, pay ? "Save Pay" : "Save Hours", kX, buttonsY, 170, 44, true);
  button(ID_BACKWEEK, "Back to Weekly Payroll", kX + 190, buttonsY, 250, 44, true);
  if (pay) {
    button(ID_COPYLASTPAY, "Copy last week's amounts", kX + 460, buttonsY, 250, 44, true);
    label("timesheetnote",
          "Deductions apply to ALL work. Save Pay saves both views.", kX + 730,
          buttonsY, 252, 44);
  } else {
    label("timesheetnote",
          "Hours worked on this project only. Totals follow what is typed; nothing is saved until "
          "Save Hours.",
          kX + 460, buttonsY, 520, 44);
  }
  showActive(v);
}

void saveTimesheetHours() {
  App& a = app();
  std::shared_ptr<TimesheetView> v = a.timesheet;
  if (!v || a.currentPage != "timesheet") return;
  HoursFault fault;
  const GridView view = v->grid.view();
  Outcome o = ww::saveTimesheet(*a.appStore, currentWeekIndex(), v->grid.hours(), v->grid.pay(), view, &fault);
  if (o.ok) {
    // What the week now holds (an emptied box is stored as 0), at the same cell.
    const int row = v->grid.row(), col = v->grid.col();
    v->grid = TimesheetGrid(Value(currentWeek()));
    v->grid.show(view);
    v->grid.moveTo(row, col);
    v->shownRow = -1;
  }
  showOutcome(o);
  // A save refused because records.json changed has built the page again.
  if (a.currentPage != "timesheet" || a.timesheet != v) return;
  if (!o.ok && fault.row >= 0) {
    // The cell at fault may be in the other view: it is shown.
    const bool other = fault.view != view;
    v->grid.show(fault.view);
    v->grid.moveTo(fault.row, fault.cell);
    if (other) {
      v->shownRow = -1;
      render();
      return;
    }
  }
  showActive(*v);
}

void showTimesheetView(bool pay) {
  TimesheetView* v = openView();
  if (!v) return;
  const GridView view = pay ? GridView::Pay : GridView::Hours;
  if (v->grid.view() == view) return;
  v->grid.show(view);
  v->shownRow = -1;
  render();
}

void copyLastWeekAmounts() {
  App& a = app();
  TimesheetView* v = openView();
  if (!v || !payShown(*v)) return;
  popup(copyLastWeekPay(*a.appStore, currentWeekIndex(), v->grid));
  v->shownRow = -1;
  showActive(*v);
}

bool leaveTimesheet() {
  App& a = app();
  std::shared_ptr<TimesheetView> v = a.timesheet;
  if (a.currentPage != "timesheet" || !v || !v->grid.changed()) return true;
  const bool hours = v->grid.hoursChanged();
  const std::string_view question = !hours ? kLeavePayQuestion : v->grid.payChanged() ? kLeaveBothQuestion
                                                                                       : kLeaveQuestion;
  const int answer = a.ui->messageBox(a.hWindow, question, hours ? "Unsaved Hours" : "Unsaved Pay", MB_YESNOCANCEL_Q);
  if (answer == IDNO) {
    // Dropped: a command that keeps the page shows the week as saved.
    const GridView view = v->grid.view();
    v->grid = TimesheetGrid(Value(currentWeek()));
    v->grid.show(view);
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
  if (x < kCellsX || x >= sumsX(*v) || y < kHeadH || row >= v->top + shownRows(*v)) return;
  int col = 0;
  while (col + 1 < v->grid.columns() && x >= cellX(*v, col + 1)) ++col;
  v->grid.moveTo(row, col);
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

  rectfill(dc, 0, 0, w, kHeadH, cardFill);
  drawCell(dc, "Worker", 8, 0, kNameW - 8, kHeadH, navy, bold, kLeft);
  drawCell(dc, "Classification", kNameW + 6, 0, kClassW - 6, kHeadH, navy, bold, kLeft);
  if (payShown(*v)) {
    paintPay(*v, dc, w, h, needed);
    return;
  }
  // The heading: the days as the time cards name them, ST and OT under each.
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
    paintRowLead(*v, dc, w, i, y);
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
  paintFrame(dc, w, h);
}

}  // namespace ww::desktop
