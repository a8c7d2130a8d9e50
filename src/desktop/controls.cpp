// Child controls, their roles and styles, and the page registry.
#include <algorithm>

#include "desktop/screens.h"
#include "desktop/shell.h"

namespace ww::desktop {

namespace {

// A text with a zero character cannot pass to Windows; it is sent as none.
std::string_view passable(std::string_view s) {
  return s.find('\0') == std::string_view::npos ? s : std::string_view{};
}

constexpr unsigned kButtonStyle = BS_OWNERDRAW + WS_TABSTOP;
constexpr unsigned kEditStyle = ES_AUTOHSCROLL + WS_TABSTOP;
constexpr unsigned kListStyle = LBS_NOTIFY + WS_TABSTOP + WS_VSCROLL + WSBORDER;
constexpr unsigned kComboStyle = CBS_DROPDOWNLIST + WS_TABSTOP + WS_VSCROLL + WSBORDER;

}  // namespace

// Handle 0 gives an empty text, so a field that is not on the page reads as blank.
std::string txt(Handle h) {
  if (h == 0) return {};
  return trim(app().ui->windowText(h));
}

// The controls in this file are all created here. dyn decides how long one lives: a page control
// goes to transient, which page() destroys, the others to permanent. A window that could not be
// created is registered nowhere, and 0 is returned.
Handle nativeWinEx(unsigned exstyle, std::string_view cls, std::string_view text, int id, int x,
                   int y, int w, int h, unsigned style, bool dyn) {
  App& a = app();
  Handle hw = a.ui->createWindow(exstyle, cls, passable(text), style | WSCHILD | WSVISIBLE, x, y,
                                 w, h, a.hWindow, id, a.hInst);
  if (hw == 0) return 0;
  if (a.hFont != 0) a.ui->setFont(hw, a.hFont);
  if (dyn && a.currentPage == "weeks") a.scrollWidgets.push_back({x, y, w, h, hw});
  // The rectangle is left, top, right, bottom: x = 260 with w = 290 is kept as 260 to 550.
  if (dyn && (style & WS_TABSTOP)) a.pageTabStops.push_back({hw, {x, y, x + w, y + h}});
  (dyn ? a.transient : a.permanent).push_back(hw);
  return hw;
}

Handle nativeWin(std::string_view cls, std::string_view text, int id, int x, int y, int w, int h,
                 unsigned style, bool dyn) {
  return nativeWinEx(0, cls, text, id, x, y, w, h, style, dyn);
}

Handle fontForRole(std::string_view r) {
  const App& a = app();
  if (r == "nav" || r == "section") return a.fontNav;
  if (r == "hint" || r == "small") return a.fontSmall;
  if (r == "brand") return a.fontBrand;
  if (r == "title") return a.fontTitle;
  if (r == "button") return a.fontButton;
  return a.hFont;
}

// Works on a control that already exists, as its font replaces the default one nativeWinEx set. A
// role whose font is 0 leaves that default.
Handle role(Handle h, std::string_view r) {
  if (h == 0) return 0;
  app().widgetRoles[h] = std::string(r);
  if (Handle f = fontForRole(r); f != 0) app().ui->setFont(h, f);
  return h;
}

// The key is set even when creation failed, replacing an older handle, so ctlOf then gives 0.
Handle richLabel(std::string_view key, std::string_view text, int x, int y, int w, int h,
                 std::string_view r) {
  Handle hw = role(nativeWin("STATIC", text, 0, x, y, w, h, SS_OWNERDRAW, true), r);
  app().ctl.insert_or_assign(std::string(key), hw);
  return hw;
}

Handle label(std::string_view key, std::string_view text, int x, int y, int w, int h) {
  return richLabel(key, text, x, y, w, h, "body");
}

// Listing the key in formKeys makes the box part of the form; label and list do not do so.
Handle edit(std::string_view key, std::string_view value, int x, int y, int w) {
  Handle hw = nativeWinEx(WS_EX_CLIENTEDGE, "EDIT", value, 0, x, y, w, 30, kEditStyle, true);
  app().ctl.insert_or_assign(std::string(key), hw);
  app().formKeys.emplace_back(key);
  return hw;
}

// The title is 20 high and the box starts 23 below its top and is 30 high, so a field covers 53 in
// all. labelW lets the title be wider than the box; 0 or less gives both the same width.
Handle field(std::string_view key, std::string_view title, std::string_view value, int x, int y,
             int w, int labelW) {
  label("lab_" + std::string(key), title, x, y, labelW > 0 ? labelW : w, 20);
  return edit(key, value, x, y + 23, w);
}

Handle list(std::string_view key, int id, int x, int y, int w, int h) {
  Handle hw = nativeWin("LISTBOX", "", id, x, y, w, h, kListStyle, true);
  app().ctl.insert_or_assign(std::string(key), hw);
  return hw;
}

// For a drop-down box Windows counts the opened list in h, not just the closed box.
Handle combo(std::string_view key, int id, int x, int y, int w, int h) {
  Handle hw = nativeWin("COMBOBOX", "", id, x, y, w, h, kComboStyle, true);
  app().ctl.insert_or_assign(std::string(key), hw);
  // The employee to add is a choice, not a value of the form.
  if (id != ID_EMPCOMBO) {
    app().formKeys.emplace_back(key);
    app().formCombos.emplace(key);
  }
  return hw;
}

// Gives 0 for an unknown key, which txt, setSel, sel and the add functions accept, so callers can
// pass the result straight on.
Handle ctlOf(std::string_view key) {
  auto it = app().ctl.find(key);
  return it == app().ctl.end() ? 0 : it->second;
}

std::string getField(std::string_view key) { return txt(ctlOf(key)); }

void addList(Handle h, std::string_view s, bool combo) {
  if (h == 0) return;
  app().ui->addString(h, passable(s), combo);
}

// Gathers the texts first and hands them over in one call instead of one per row.
void addRows(Handle h, const List& items, const std::function<std::string(const Value&)>& row,
             bool combo) {
  if (h == 0) return;
  std::vector<std::string> rows;
  rows.reserve(items.size());
  // The text that row returns lives until the end of this statement, just long enough for
  // emplace_back to copy it.
  for (const Value& item : items) rows.emplace_back(passable(row(item)));
  app().ui->addStrings(h, rows, combo);
}

void addTexts(Handle h, std::span<const std::string> rows, bool combo) {
  if (h == 0) return;
  std::vector<std::string> shown;
  shown.reserve(rows.size());
  for (const std::string& row : rows) shown.emplace_back(passable(row));
  app().ui->addStrings(h, shown, combo);
}

// One set of rows fills the box, gives the selection and is kept in choiceRows, so an index in the
// box and one in the kept rows mean the same text.
Handle choiceBox(const FormChoice& choice, std::string_view title, std::string_view value, int x, int y, int w) {
  label("lab_" + std::string(choice.key), title, x, y, w, 20);
  Handle box = combo(choice.key, 0, x, y + 23, w, 160);
  std::vector<std::string> rows = choiceRows(choice, value);
  addTexts(box, rows, true);
  setSel(box, choiceRow(rows, value), true);
  app().choiceRows.insert_or_assign(std::string(choice.key), std::move(rows));
  return box;
}

// Unlike combo, this leaves the key out of formCombos, because the user may type a text that is in
// no row.
Handle comboField(std::string_view key, std::string_view title, std::string_view value,
                  std::span<const std::string> offered, int x, int y, int w) {
  label("lab_" + std::string(key), title, x, y, w, 20);
  // CBS_AUTOHSCROLL (0x40): a text longer than the box scrolls in it.
  constexpr unsigned style = CBS_DROPDOWN + 0x40 + WS_TABSTOP + WS_VSCROLL + WSBORDER;
  Handle box = nativeWin("COMBOBOX", value, 0, x, y + 23, w, 200, style, true);
  app().ctl.insert_or_assign(std::string(key), box);
  // Its value is its text, as an edit box's.
  app().formKeys.emplace_back(key);
  addTexts(box, offered, true);
  // A box given back starts without a choice and without text: the text
  // goes in after its rows.
  (void)app().ui->getCurSel(box, true);
  app().ui->setText(box, passable(value));
  return box;
}

// A negative index is ignored, so the box keeps the selection it had.
void setSel(Handle h, int idx, bool combo) {
  if (h == 0 || idx < 0) return;
  app().ui->setCurSel(h, idx, combo);
}

int sel(Handle h, std::string_view listtype) {
  if (h == 0) return -1;
  std::intptr_t answer = app().ui->getCurSel(h, listtype == "combo");
  // The system says -1 for no selection; anything implausible reads the same.
  if (answer < 0 || answer > 100000) return -1;
  return static_cast<int>(answer);
}

// The style is stored by handle beside the common "button" role. One id can look different by
// place: ID_REPORTS is nav in the sidebar, but outline as a page button, or shortcut on the home
// page.
Handle button(int id, std::string_view text, int x, int y, int w, int h, bool dyn) {
  // Only the page's own buttons are tab stops: Tab and Shift+Tab go round
  // the page's content and never to the sidebar or header unseen.
  Handle hw = nativeWin("BUTTON", text, id, x, y, w, h, dyn ? kButtonStyle : BS_OWNERDRAW, dyn);
  if (hw == 0) return 0;
  // Later rules override earlier ones. The sidebar's Backup & Restore (107)
  // is a page button like 101-106.
  std::string style = (id >= ID_HOME && id <= ID_BACKUP && !dyn) ? "nav" : "outline";
  if (id >= ID_TOOL_NEW && id <= ID_TOOL_PDF) style = "toolbar";
  if (app().currentPage == "home" && dyn && id != ID_LOADSAMPLE && id != ID_OPENFOLDER)
    style = "shortcut";
  // Comes after the home rule, so a save button on that page would be primary, not shortcut.
  if (id == ID_SAVEPROJECT || id == ID_SAVEEMPLOYEE || id == ID_SAVEWEEK || id == ID_SAVEENTRY ||
      id == ID_PDF || id == ID_SAVEHOURS)
    style = "primary";
  if (id == ID_LOADSAMPLE || id == ID_OPENFOLDER) style = "subtle";
  app().buttonRoles[hw] = style;
  return role(hw, "button");
}

// dyn is false, so these go to permanent and stay through page(), which empties only transient.
void createPermanentButtons() {
  struct Spec {
    int id;
    std::string_view text;
    int x, y, w, h;
  };
  static constexpr Spec specs[] = {
      {ID_HOME, "Dashboard", 16, 148, 182, 37},
      {ID_PROJECTS, "Projects", 16, 254, 182, 37},
      {ID_EMPLOYEES, "Employees", 16, 299, 182, 37},
      {ID_WEEKS, "Weekly Payroll", 16, 411, 182, 37},
      {ID_REPORTS, "Reports", 16, 456, 182, 37},
      {ID_BACKUP, "Backup & Restore", 16, 568, 182, 37},
      {ID_TOOL_NEW, "+ New", 298, 18, 85, 36},
      {ID_TOOL_IMPORT, "Import Excel", 391, 18, 124, 36},
      {ID_TOOL_SAVE, "Save", 523, 18, 78, 36},
      {ID_TOOL_VALIDATE, "Validate", 609, 18, 103, 36},
      {ID_TOOL_PDF, "Generate WH-347", 720, 18, 160, 36},
      {ID_ABOUT, "About", 1053, 18, 76, 36},
  };
  for (const Spec& s : specs) button(s.id, s.text, s.x, s.y, s.w, s.h, false);
}

// A renderer calls this before it makes any control: the old page's controls, keys and tab stops
// go first. Called later, it would destroy what the renderer had just made.
void page(std::string_view title, std::string_view note) {
  App& a = app();
  // Take the list first: destroying a control can re-enter the window
  // procedure, which must not see a half-emptied registry.
  std::vector<Handle> old;
  old.swap(a.transient);
  for (Handle h : old) {
    // The roles are erased too, since Windows may give the same handle value to a later control,
    // which could then find a stale role.
    a.widgetRoles.erase(h);
    a.buttonRoles.erase(h);
    a.ui->destroyWindow(h);
  }
  a.scrollWidgets.clear();
  a.pageTabStops.clear();
  a.weekScrollbar = 0;
  a.ctl.clear();
  a.formKeys.clear();
  a.formCombos.clear();
  a.choiceRows.clear();
  a.shownForm.clear();
  a.currentPageTitle = std::string(title);
  a.currentPageNote = std::string(note);
  // Zeroing the handle keeps the next call from deleting the same bitmap again.
  if (a.hBitmap != 0) {
    a.ui->deleteObject(a.hBitmap);
    a.hBitmap = 0;
  }
}

// Rebuilds the page that currentPage names, scrolled to the top. A name that matches nothing calls
// no renderer, so the old controls stay.
void render() {
  App& a = app();
  a.weekScroll = 0;
  a.ui->invalidate(a.hWindow);
  const std::string& p = a.currentPage;
  if (p == "home") renderHome();
  else if (p == "projects") renderProjects();
  else if (p == "employees") renderEmployees();
  else if (p == "weeks") renderWeeks();
  else if (p == "worker") renderWorkerDetails();
  else if (p == "contact") renderWeekContact();
  else if (p == "reports") renderReports();
  else if (p == "import") renderImport();
  else if (p == "importmap") renderImportMapping();
  else if (p == "backup") renderBackup();
  else if (p == "rates") renderRates();
  else if (p == "ratios") renderRatios();
  else if (p == "backwages") renderBackWages();
  else if (p == "fringe") renderFringe();
  else if (p == "timesheet") renderTimesheet();
  for (Handle h : a.permanent) a.ui->invalidate(h);
  a.ui->invalidate(a.hWindow);
  // These come after the renderer, which has by now filled pageTabStops and formKeys.
  orderTabStops();
  rememberShownForm();
}

}  // namespace ww::desktop
