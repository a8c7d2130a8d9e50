// The desktop shell: window state, command ids, palette, controls and their
// registries, painters, dialogs, dispatch and weekly-page scrolling.
// Everything runs on the window's thread; the state lives in one App value.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "app/action.h"
#include "app/choices.h"
#include "app/delete.h"
#include "app/file_names.h"
#include "app/guards.h"
#include "app/shown_rows.h"
#include "core/record.h"
#include "desktop/window_system.h"
#include "store/store.h"

namespace ww::desktop {

// Command and control ids.
enum : int {
  ID_HOME = 101,
  ID_PROJECTS = 102,
  ID_EMPLOYEES = 103,
  ID_WEEKS = 104,
  ID_REPORTS = 105,
  ID_IMPORT = 106,
  ID_BACKUP = 107,
  ID_ABOUT = 109,
  ID_LOADSAMPLE = 210,
  ID_NEWPROJECT = 211,
  ID_SAVEPROJECT = 212,
  ID_NEWEMPLOYEE = 213,
  ID_SAVEEMPLOYEE = 214,
  ID_NEWWEEK = 215,
  ID_SAVEWEEK = 216,
  ID_IMPORTWEEK = 217,
  ID_ADDEMP = 218,
  ID_SAVEENTRY = 219,
  ID_DELETEENTRY = 220,
  ID_PDF = 221,
  ID_BACKUPBTN = 222,
  ID_RESTOREBTN = 223,
  ID_RESTORECOPY = 224,
  ID_OPENFOLDER = 225,
  ID_COPYWEEK = 226,
  ID_EDITWORKER = 227,
  ID_VALIDATE = 228,
  ID_PREVIEW = 229,
  ID_TABHOURS = 230,
  ID_TABPAY = 231,
  ID_TABFRINGE = 232,
  ID_SAVEDETAIL = 233,
  ID_BACKWEEK = 234,
  ID_WEEKCONTACT = 235,
  ID_SAVECONTACT = 236,
  ID_NOWORKWEEK = 237,
  ID_RATES = 238,
  ID_SAVERATE = 239,
  ID_NEWRATE = 240,
  ID_REMOVERATE = 241,
  ID_IMPORTRATES = 242,
  ID_TIMESHEET = 243,
  ID_SAVEHOURS = 244,
  ID_TIMESHEETEDIT = 245,
  ID_TIMESHEETGRID = 246,
  ID_TIMESHEETHOURS = 290,
  ID_TIMESHEETPAY = 291,
  ID_COPYLASTPAY = 292,
  ID_EXPORTWEEK = 250,
  ID_LABOUR = 251,
  ID_RATIOS = 252,
  ID_SAVERATIO = 253,
  ID_NEWRATIO = 254,
  ID_REMOVERATIO = 255,
  ID_BACKWAGES = 256,
  ID_SAVECORRECTION = 257,
  ID_BACKWAGELIST = 258,
  ID_FRINGE = 259,
  ID_SAVEFRINGE = 263,
  ID_IMPORTFRINGE = 264,
  ID_FRINGESHEET = 265,
  ID_FRINGELIST = 266,
  ID_DELETEWEEK = 260,
  ID_DELETEEMPLOYEE = 261,
  ID_DELETEPROJECT = 262,
  ID_MAPUPDATE = 270,
  ID_MAPREPLACE = 271,
  ID_MAPKEEP = 272,
  ID_MAPCANCEL = 273,
  ID_WEEKFILTER = 280,
  ID_EMPSEARCH = 281,
  ID_ADDCREW = 282,
  ID_PROJLIST = 300,
  ID_EMPLIST = 301,
  ID_WEEKLIST = 302,
  ID_ENTRYLIST = 303,
  ID_PROJCOMBO = 304,
  ID_EMPCOMBO = 305,
  ID_HOMEPROJECTLIST = 306,
  ID_RATELIST = 307,
  ID_COPYLIST = 308,
  ID_RATIOLIST = 309,
  ID_TOOL_NEW = 410,
  ID_TOOL_IMPORT = 411,
  ID_TOOL_SAVE = 412,
  ID_TOOL_VALIDATE = 413,
  ID_TOOL_PDF = 414,
  // Validate's findings window.
  ID_FINDINGSLIST = 430,
  ID_FINDINGSREPORT = 431,
  ID_FINDINGSCLOSE = 432,
  // Commands of the menu bar and keys alone.
  ID_EXIT = 400,
  ID_README = 401,
  ID_NEXTTAB = 402,
  ID_PREVTAB = 403,
};

// What dialog navigation sends for Enter pressed in a box (IDOK): the
// page's primary button is pressed.
constexpr int kEnterCommand = 1;

// Window styles.
enum : unsigned {
  WSCHILD = 0x40000000,
  WSVISIBLE = 0x10000000,
  WSBORDER = 0x800000,
  WS_VSCROLL = 0x200000,
  WS_TABSTOP = 0x10000,
  WS_EX_CLIENTEDGE = 0x200,
  BS_OWNERDRAW = 11,
  SS_OWNERDRAW = 13,
  SS_NOTIFY = 0x100,
  WS_CLIPSIBLINGS = 0x04000000,
  SS_BITMAP = 14,
  ES_AUTOHSCROLL = 0x80,
  LBS_NOTIFY = 1,
  CBS_DROPDOWN = 2,
  CBS_DROPDOWNLIST = 3,
  SBS_VERT_RIGHT = 5,
  MAIN_WINDOW_STYLE = 0x02CF0000,
};

// Text layout flags.
enum : unsigned { DT_CENTER = 1, DT_VCENTER = 4, DT_WORDBREAK = 16, DT_SINGLELINE = 32 };
constexpr unsigned kCentred = 37, kLeft = 36, kWrapped = 16;

// Message boxes.
constexpr unsigned MB_INFO = 64;          // OK button, information icon
constexpr unsigned MB_YESNOCANCEL_Q = 35;  // the import preview's question
// A question before something is destroyed: Yes and No, the warning icon,
// and No the default, so that Enter keeps the record.
constexpr unsigned MB_YESNO_DESTROYS = 0x4 | 0x30 | 0x100;
constexpr int IDYES = 6, IDNO = 7;

constexpr Colour color(int r, int g, int b) {
  return static_cast<Colour>(r + 256 * g + 65536 * b);
}

// Palette.
namespace palette {
constexpr Colour navy = 0x543018;
constexpr Colour textPrimary = 0x422814;
constexpr Colour textSecondary = 0x89705D;
constexpr Colour textPale = 0xF0D9C6;
constexpr Colour blue = 0xD3661B;
constexpr Colour blueActive = 0xFEE8D4;
constexpr Colour paper = 0xFFF5EC;
constexpr Colour white = 0xFFFFFF;
constexpr Colour outline = 0xF0D7C1;
constexpr Colour cardFill = 0xFFF6EB;
constexpr Colour subtleFill = 0xFFF8F2;
constexpr Colour toolbarBorder = 0xF1D3BB;
constexpr Colour pressedNav = 0xFAEBDF;
constexpr Colour pressedPrimary = 0xA05218;
constexpr Colour pressedOther = 0xFBEDE1;
}  // namespace palette

constexpr std::string_view kProduct = "Wagewright";
constexpr std::string_view kPublisher = "TOVIK Incorporated";
constexpr std::string_view kWebAddress = "tovik.example";
constexpr std::string_view kWindowClass = "Wagewright_Native_v29";
constexpr std::string_view kFontFace = "Segoe UI";
constexpr int kWindowWidth = 1340, kWindowHeight = 940;

// Weekly-page scrolling.
constexpr int weekViewportTop = 160;
constexpr int weekViewportBottom = 860;
constexpr int weekScrollLimit = 495;

struct TimesheetView;
struct PendingImport;
struct FindingsWindow;

struct ScrollWidget {
  int x, y, w, h;
  Handle hwnd;
};

// Program-wide window and screen state.
struct App {
  WindowSystem* ui = nullptr;
  Store* appStore = nullptr;
  Handle hInst = 0;
  Handle hWindow = 0;
  Handle hFont = 0, fontTitle = 0, fontNav = 0, fontSmall = 0, fontBrand = 0, fontButton = 0;
  Handle hollowBrush = 0, whiteBrush = 0;

  // Registries of controls.
  std::map<std::string, Handle, std::less<>> ctl;
  std::unordered_map<Handle, std::string> widgetRoles;
  std::unordered_map<Handle, std::string> buttonRoles;
  std::vector<Handle> permanent;
  std::vector<Handle> transient;

  // Page.
  std::string currentPage = "home";
  std::string currentPageTitle, currentPageNote;
  Handle hBitmap = 0;
  std::string detailTab = "hours";
  // The page's tab stops and where the page put them (design pixels, before
  // any scrolling), which orderTabStops puts in reading order.
  std::vector<std::pair<Handle, Rect>> pageTabStops;

  // Selections and new modes.
  int projSelection = -1, empSelection = -1, weekSelection = -1, entrySelection = -1;
  bool projectNew = false, employeeNew = false, weekNew = false;
  // The project the new-week form is for (its id; empty: none known), whose
  // next week the form shows.
  std::string weekNewProject;
  // Row of the Wage Rates page's list; -1 none (the form adds a row).
  int rateSelection = -1;
  // Row of the Apprentice Ratios page's list; -1 none (the form adds one).
  int ratioSelection = -1;
  // What the Back Wages page is of: the Reports page's project (its id) and
  // week endings when it was opened.
  std::string backWagesProject, backWagesFrom, backWagesTo;

  // The Project filter of the weekly page and Reports, kept across pages:
  // the id of the project whose weeks their lists show; empty: all weeks.
  std::string weekFilter;
  // The Employees page's search, as typed.
  std::string employeeSearch;
  // The stored record behind each row of the lists that filter or sort, as
  // last built: the week lists, the Project filter (after its "All
  // projects"), the Employees list and the weekly page's employees to add.
  ShownRows weekRows, filterRows, employeeRows, employeeChoiceRows;
  // The rows of each drop-down of fixed texts on the page (choiceBox).
  std::map<std::string, std::vector<std::string>, std::less<>> choiceRows;

  // Weekly page.
  int weekScroll = 0;
  Handle weekScrollbar = 0;
  std::vector<ScrollWidget> scrollWidgets;

  // The safety copies the Backup and Restore page lists, row by row: the
  // copy restored is the one the row showed, whatever has come since.
  std::vector<std::filesystem::path> listedCopies;
  // The form boxes of the page (edit boxes and the combos that hold a
  // value), and what they showed when the page was built: leaving the page
  // with other text in them asks first (guard.cpp).
  std::vector<std::string> formKeys;
  std::set<std::string, std::less<>> formCombos;
  FormValues shownForm;

  // The Timesheet page's grid, kept while the page is open (timesheet.cpp).
  std::shared_ptr<TimesheetView> timesheet;
  // The export the import's mapping page shows, until imported or cancelled
  // (import.cpp).
  std::shared_ptr<PendingImport> pendingImport;
  // Validate's findings window while it is open (findings.cpp).
  std::shared_ptr<FindingsWindow> findings;

  // The status bar's last part: what the last action did ("Saved 14:02",
  // "Worker added"), and whether the running action has said it.
  std::string lastResult;
  bool resultNoted = false;
  // What the title, the status bar and the greying were last made from.
  std::string frameShown;
};

App& app();
// Back to the start state, bound to a window system and a store.
void resetApp(WindowSystem* ui, Store* store);

// --- program and window ---

// Program entry: opens the store (empty root: the default data folder), runs
// the window and gives the exit status (0, or 1 after fatalApp).
int desktopMain(WindowSystem& ui, const std::filesystem::path& root = {});
// Builds the window and runs its loop until it closes.
Status runDesktop(Store& store);
// The start sequence up to the loop: class, window, icon, fonts, brushes,
// permanent buttons, the first page, shown.
Status openWindow(Store& store);
// The window procedure's message table.
std::optional<std::intptr_t> onMessage(Handle hwnd, unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam);
// Shows the error and ends the process with status 1.
void fatalApp(const Error& error);
// Step 5 of the start: the icon written to the data folder and loaded.
void loadAppIcon();
void createFonts();
void createPermanentButtons();

// --- records seen by the screens ---

const List& allProjects();
const List& allEmployees();
const List& allWeeks();
// The record at index, or an empty record.
Record existing(const List& list, int index);
// The week being worked on (empty while in new mode or nothing selected).
Record currentWeek();
// The week that validation, export and preview act on: on the reports page
// the week selected in its list (new mode or not); elsewhere the current
// week. Empty (no id) when there is none.
Record selectedReportWeek();

// --- controls, roles, registries ---

std::string txt(Handle h);
Handle nativeWinEx(unsigned exstyle, std::string_view cls, std::string_view text, int id, int x,
                   int y, int w, int h, unsigned style, bool dyn);
Handle nativeWin(std::string_view cls, std::string_view text, int id, int x, int y, int w, int h,
                 unsigned style, bool dyn);
Handle role(Handle h, std::string_view r);
Handle fontForRole(std::string_view r);
Handle richLabel(std::string_view key, std::string_view text, int x, int y, int w, int h,
                 std::string_view r);
Handle label(std::string_view key, std::string_view text, int x, int y, int w, int h);
Handle edit(std::string_view key, std::string_view value, int x, int y, int w);
// A captioned edit box: the caption at (x, y), w wide (labelW when its text
// needs more than the box), the box under it.
Handle field(std::string_view key, std::string_view title, std::string_view value, int x, int y,
             int w, int labelW = 0);
Handle list(std::string_view key, int id, int x, int y, int w, int h);
Handle combo(std::string_view key, int id, int x, int y, int w, int h);
Handle ctlOf(std::string_view key);
std::string getField(std::string_view key);
void addList(Handle h, std::string_view s, bool combo);
// These rows added to the list at once.
void addTexts(Handle h, std::span<const std::string> rows, bool combo);
// A captioned drop-down of fixed texts (app/choices.h) showing `value`;
// readForm gives the chosen text.
Handle choiceBox(const FormChoice& choice, std::string_view title, std::string_view value, int x, int y, int w);
// A captioned box that offers `offered` in its drop-down and takes any text.
Handle comboField(std::string_view key, std::string_view title, std::string_view value,
                  std::span<const std::string> offered, int x, int y, int w);
// One row for each item, made by `row`, added to the list at once.
void addRows(Handle h, const List& items, const std::function<std::string(const Value&)>& row,
             bool combo);
void setSel(Handle h, int idx, bool combo);
int sel(Handle h, std::string_view listtype);
Handle button(int id, std::string_view text, int x, int y, int w, int h, bool dyn);
void page(std::string_view title, std::string_view note);
void render();
// The order a reader meets these boxes in (indexes into them): rows from
// top to bottom, boxes whose tops are close sharing a row, each row from
// left to right.
std::vector<std::size_t> readingOrder(std::span<const Rect> boxes);
// Tab goes round the page's tab stops in reading order (the last step of
// render).
void orderTabStops();

// --- owner drawing ---

void rectfill(Handle hdc, int x, int y, int w, int h, Colour rgb);
void rectround(Handle hdc, int x, int y, int w, int h, int rad, Colour fill, Colour border);
void drawTextAt(Handle hdc, std::string_view text, int x, int y, int w, int h, Colour rgb,
                Handle font, unsigned flags);
void paintBackground(Handle hdc);
void drawStatic(const DrawItem* item);
void drawButton(const DrawItem* item);
// The page a page button opens, or empty.
std::string_view navId(int id);
// True when the page button with this id marks the current page.
bool activeId(int id);

// --- dialogs ---

void popup(std::string_view text);
void fail(const std::optional<Error>& error);
void showAbout();
std::string aboutText();
// The chosen path, or the error "no file selected". The save dialog asks
// before replacing an existing file.
Result<std::string> chooseFile(bool save, std::string_view filter, std::string_view extension);
// What one action's file dialog is: its title, its files, the kind of file
// whose last folder it opens in (the user's Documents folder the first
// time) and then remembers, and for a save the name it suggests.
struct FileChoice {
  bool save = false;
  std::string_view title;
  std::string_view filter;
  std::string_view extension;
  std::optional<FileKind> kind;
  std::string suggestedName;
};
Result<std::string> chooseFile(const FileChoice& choice);
// Filter lists of the callers.
extern const std::string_view kFilterImport;
extern const std::string_view kFilterPdf;
extern const std::string_view kFilterJson;
extern const std::string_view kFilterRates;

// --- forms ---

// The text of each field's box on the current page (keys without a box are
// left out).
FormValues readForm(std::span<const FormField> fields);
// Shows an action's notice or failure; gives whether it succeeded. An
// outcome whose records were read again (a save refused because another
// process changed records.json, or a backup that went on with them) goes
// to showReloaded, with the refusal or the notice; a failure of its own
// follows in the failure box.
bool showOutcome(const Outcome& outcome);
// fail, or showReloaded for an error marked recordsChanged.
void showFailure(const Error& error);
// After the records were read again from records.json: every selection and
// new mode is dropped, the page is built again from the records as they now
// are, then the message is shown as it is.
void showReloaded(std::string_view message);
// The index of the current week for the actions: -1 in new mode.
int currentWeekIndex();
// Shows the page of that name.
void go(std::string_view pageName);
// A page's Delete of the record at `index` of a list: the app's question
// (a refusal is shown instead), asked as MB_YESNO_DESTROYS; on Yes the
// delete. When it is done, `select` is given the row to select (the one
// that took its place, else the one before; -1 when none is left), the
// page is built again, and then the delete's message shown. A refusal, a
// No or a failed delete leaves the page as it is.
struct PageDelete {
  DeleteQuestion (*question)(const Store&, int);
  Outcome (*remove)(Store&, int);
  std::string_view caption;
  const List& (*records)();
};
void deleteAndShow(const PageDelete& action, int index, const std::function<void(int row)>& select);

// --- the unsaved-changes guard (guard.cpp) ---

// The text of each form box of the page (a combo's: its row's number).
FormValues shownBoxes();
// What the page shows now is what it showed (the end of every build).
void rememberShownForm();
// One box the page itself refilled counts as shown.
void rememberShownBox(std::string_view key);
// The record a form's save writes to: `index` (below 0: a new one), or,
// when the form changed a stored record's name, what the person answers to
// "Replace A with B?": Yes `index`, No -1 (a new record), Cancel nullopt.
std::optional<int> saveTarget(FormKind kind, int index, const FormValues& typed);
// The form's "New project" / "Editing: Harbor Pump Station" line at (x, y),
// from the boxes built so far (call it after them).
void editingLine(std::string_view key, FormKind kind, bool isNew, int x, int y, int w);
// Whether a command keeps the page's form as typed (its save, About, ...);
// every other command leaves it and goes through leavePage first.
bool commandKeepsForm(int id);
// The box a command takes as its argument, which leaving for it does not
// count as a change (New Week's project); empty for most.
std::string_view commandReads(int id);
// The one way off a form page: true when it may be left (no box changed,
// or the person saved or chose not to); false keeps the page as it is. A
// change asks "Save changes to ...?" Yes/No/Cancel; the Timesheet asks of
// its hours. Navigation, list choices, New and closing the window call it;
// `argument` names a box the coming command reads (commandReads).
bool leavePage(std::string_view argument = {});

// --- dispatch ---

void dispatch(int id);
void listSelectionChange(int id);
// A double-click on a list row (LBN_DBLCLK).
void listDoubleClicked(int id);
// Runs action(id), the window's way into dispatch and listSelectionChange.
// An exception escaping it (std::bad_alloc: records larger than the memory
// left) ends it as a refused action: the records are read back from
// records.json, the screen state is put back, and the failure box says
// "Not enough memory to complete this action." (or what stopped it).
void guardedAction(void (*action)(int), int id);

// --- the window's frame: menu bar, keys, title, status bar (frame.cpp) ---

// The menu bar, each item with the command its page's button sends.
std::span<const Menu> mainMenus();
// The keys that work with the focus in any box.
std::span<const Accelerator> acceleratorTable();
// The menu bar and keys given to the window (once, before it is shown).
void createFrame();
// What the command would say as it refuses now (so its menu item is
// greyed); nullopt when it would go ahead. dispatch asks it first.
std::optional<std::string> commandRefusal(int id);
// A command of the menu bar, a key or Enter in a form's box.
void menuCommand(int id);
// The save button of a page (0: none): Ctrl+S, Enter and the header's Save.
int pageSaveCommand(std::string_view pageName);
// The menu's greying, the title and the status bar brought up to date:
// after every action.
void updateFrame();
// The status bar's last part, said by the running action.
void noteResult(std::string_view text);
// Closing the window, as its close box does (asks first for what is typed).
void closeWindow();

// --- weekly-page scrolling ---

void setWeekScroll(int value);
void shiftWeekWidgets();
// The scroll bar, last step of the weekly page's build.
void setupWeekScrollbar();
void onWeekVScroll(std::uintptr_t wparam);
void onWeekWheel(std::uintptr_t wparam);

// --- the lists that filter and sort (lists.cpp) ---

// The Project filter (its caption and drop-down) at (x, y), and the week
// list `weekList` filled with `row` of each week the filter shows; the
// selection is the week's row. A week selected that the filter does not
// show makes the filter its project's. `firstWhenNone`: with no week
// selected the first row's is.
void weekListWithFilter(Handle weekList, const std::function<std::string(const Value&)>& row, bool firstWhenNone,
                        int x, int y);
// A project chosen in the filter: the page is left first (asked about
// changes), then the list shows its weeks, the first of them selected
// unless the selected week is among them.
void weekFilterChosen();
// The Employees list filled by name and the search; the weekly page's
// employees to add.
void fillEmployeeList(Handle list);
// The Employees page's list box, empty.
Handle employeeList();
void fillEmployeeChoice(Handle combo);
// The search box's text changed: only the list is built again.
void employeeSearchTyped();
// A row chosen in one of those lists: the stored index, -1 for none.
int chosenRecord(std::string_view listKey, const ShownRows& rows, std::string_view listtype = "list");

// --- dashboard ---

void renderHome();
std::string homeProjectRow(const Value& project);

}  // namespace ww::desktop
