// Start, the main window's message table, and the fatal exit.
#include "app/window_texts.h"
#include "core/assets.h"
#include "desktop/screens.h"
#include "desktop/shell.h"
#include "payroll/week.h"

namespace ww::desktop {

using namespace palette;

namespace {

constexpr int kDefaultPosition = static_cast<int>(0x80000000u);

// Once the window is drawn and idle, the store prepares its first save: on
// this thread, so nothing else touches the records meanwhile. A click or a
// key that comes meanwhile stops it, and it is tried again once the window
// has been idle for the delay again.
constexpr unsigned kPrepareSavesTimer = 1;
constexpr unsigned kPrepareSavesDelayMs = 200;

void prepareSaves() {
  App& a = app();
  a.ui->stopTimer(a.hWindow, kPrepareSavesTimer);
  if (!a.appStore) return;
  // It only spares the first save work: on any failure that save does it.
  bool gaveWay = false;
  try {
    (void)ww::prepareSaves(*a.appStore, [&a, &gaveWay] { return !(gaveWay = a.ui->inputWaiting()); });
  } catch (const std::exception&) {
  }
  if (gaveWay) a.ui->startTimer(a.hWindow, kPrepareSavesTimer, kPrepareSavesDelayMs);
}

bool isSelectionList(int id) {
  return id == ID_PROJLIST || id == ID_EMPLIST || id == ID_WEEKLIST || id == ID_ENTRYLIST ||
         id == ID_HOMEPROJECTLIST || id == ID_PROJCOMBO || id == ID_RATELIST || id == ID_RATIOLIST ||
         id == ID_WEEKFILTER;
}

Colour staticTextColour(Handle control) {
  const App& a = app();
  auto it = a.widgetRoles.find(control);
  if (it == a.widgetRoles.end()) return textPrimary;
  const std::string& r = it->second;
  if (r == "hint" || r == "small") return textSecondary;
  if (r == "brand") return white;
  if (r == "sidebar") return textPale;
  return textPrimary;
}

}  // namespace

void fatalApp(const Error& error) {
  App& a = app();
  a.ui->messageBox(a.hWindow, error.message, "Wagewright", MB_INFO);
  a.ui->exitProcess(1);
}

int desktopMain(WindowSystem& ui, const std::filesystem::path& root) {
  resetApp(&ui, nullptr);
  Result<Store> store = newStore(root);
  if (!store) {
    fatalApp(store.error());
    return 1;
  }
  Status ran = runDesktop(*store);
  app().appStore = nullptr;  // the store ends with this function
  if (!ran) {
    fatalApp(ran.error());
    return 1;
  }
  return 0;
}

void loadAppIcon() {
  App& a = app();
  std::string_view bytes = embeddedAsset("payroll.ico");
  if (bytes.empty() || !a.appStore) return;
  std::filesystem::path file = a.appStore->root / "payroll_app.ico";
  // A copy left by an earlier start still serves when this write fails.
  (void)writeFilePrivate(file, bytes);
  Handle icon = a.ui->loadImageFromFile(file, 1);
  if (icon == 0) return;
  a.ui->setIcon(a.hWindow, icon, true);
  a.ui->setIcon(a.hWindow, icon, false);
}

void createFonts() {
  App& a = app();
  a.hFont = a.ui->createFont(kFontFace, -17, 400);
  a.fontTitle = a.ui->createFont(kFontFace, -24, 700);
  a.fontNav = a.ui->createFont(kFontFace, -16, 600);
  a.fontSmall = a.ui->createFont(kFontFace, -13, 400);
  a.fontBrand = a.ui->createFont(kFontFace, -19, 700);
  a.fontButton = a.ui->createFont(kFontFace, -15, 600);
}

Status openWindow(Store& store) {
  App& a = app();
  WindowSystem& ui = *a.ui;
  a.appStore = &store;
  a.hInst = ui.moduleHandle();
  if (!ui.registerWindowClass(kWindowClass, ui.arrowCursor(), ui.sysColorBrush(15), onMessage))
    return err("Cannot register native window");
  a.hWindow = ui.createWindow(0, kWindowClass, windowTitle(Value(), Value()), MAIN_WINDOW_STYLE, kDefaultPosition,
                              kDefaultPosition, kWindowWidth, kWindowHeight, 0, 0, a.hInst);
  if (a.hWindow == 0) return err("Cannot create native Windows window");
  loadAppIcon();
  createFonts();
  a.hollowBrush = ui.stockObject(5);
  a.whiteBrush = ui.createSolidBrush(white);
  createFrame();
  createPermanentButtons();
  render();
  updateFrame();
  ui.showWindow(a.hWindow, 5);
  ui.updateWindow(a.hWindow);
  ui.startTimer(a.hWindow, kPrepareSavesTimer, kPrepareSavesDelayMs);
  return {};
}

Status runDesktop(Store& store) {
  if (Status s = openWindow(store); !s) return s;
  if (app().ui->runMessageLoop(app().hWindow) != 0) return err("Windows event loop failure");
  return {};
}

std::optional<std::intptr_t> onMessage(Handle hwnd, unsigned message, std::uintptr_t wparam,
                                       std::intptr_t lparam) {
  App& a = app();
  if (isFindingsWindow(hwnd)) return findingsMessage(hwnd, message, wparam, lparam);
  switch (message) {
    case msg::kDestroy:
      a.ui->postQuit(0);
      return 0;
    case msg::kClose:
      // Nothing typed is lost by closing the window; the save that closing
      // may run is an action like any other.
      guardedAction([](int) { closeWindow(); }, 0);
      return 0;
    case msg::kTimer:
      if (wparam != kPrepareSavesTimer) return std::nullopt;
      prepareSaves();
      return 0;
    case msg::kEraseBkgnd:
      paintBackground(static_cast<Handle>(wparam));
      return 1;
    case msg::kDrawItem: {
      const auto* item = reinterpret_cast<const DrawItem*>(lparam);
      if (!item) return std::nullopt;
      if (item->ctlType == 4) {
        drawButton(item);
        return 1;
      }
      if (item->ctlType == 5) {
        drawStatic(item);
        return 1;
      }
      return std::nullopt;
    }
    case msg::kCommand: {
      unsigned code = (wparam >> 16) & 0xFFFF;
      int id = static_cast<int>(wparam & 0xFFFF);
      // A menu item (0), a key of the accelerator table (1), or Enter in a
      // box: no control sends it.
      if (lparam == 0 && code <= 1) guardedAction(menuCommand, id);
      else if (code == 0x300 && id == ID_TIMESHEETEDIT) guardedAction([](int) { timesheetTyped(); }, id);  // EN_CHANGE
      else if (code == 0x300 && id == ID_EMPSEARCH) guardedAction([](int) { employeeSearchTyped(); }, id);
      else if (code == 1 && isSelectionList(id)) guardedAction(listSelectionChange, id);
      else if (code == 2 && isSelectionList(id) && id != ID_PROJCOMBO && id != ID_WEEKFILTER) guardedAction(listDoubleClicked, id);  // LBN_DBLCLK
      // Below the first command id are none of ours: IDOK and IDCANCEL that
      // a drop-down sends for Enter and Escape must not leave the page.
      else if (code == 0 && id >= ID_HOME) guardedAction(dispatch, id);
      return 0;
    }
    case msg::kVScroll:
      if (a.currentPage == "weeks" && a.weekScrollbar != 0 &&
          static_cast<Handle>(lparam) == a.weekScrollbar) {
        onWeekVScroll(wparam);
        return 0;
      }
      if (a.currentPage == "timesheet") {
        onTimesheetVScroll(wparam);
        return 0;
      }
      return std::nullopt;
    case msg::kCtlColorEdit:
      a.ui->setBkColor(static_cast<Handle>(wparam), white);
      a.ui->setTextColor(static_cast<Handle>(wparam), textPrimary);
      return static_cast<std::intptr_t>(a.whiteBrush);
    case msg::kCtlColorStatic:
      a.ui->setBkMode(static_cast<Handle>(wparam), 1);
      a.ui->setTextColor(static_cast<Handle>(wparam), staticTextColour(static_cast<Handle>(lparam)));
      return static_cast<std::intptr_t>(a.hollowBrush);
    case msg::kMouseWheel:
      if (a.currentPage == "weeks") {
        onWeekWheel(wparam);
        return 0;
      }
      if (a.currentPage == "timesheet") {
        onTimesheetWheel(wparam);
        return 0;
      }
      return std::nullopt;
    case msg::kKeyDown:
      return timesheetKey(hwnd, wparam, lparam == 1);
    default:
      return std::nullopt;
  }
}

}  // namespace ww::desktop
