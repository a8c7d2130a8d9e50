// The window-system layer: everything the shell asks of Windows, and nothing
// more. The shell never calls Win32 itself; src/desktop/win32 implements this
// on the real API and the tests on controls kept in memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ww::desktop {

// A window, control, font, brush, bitmap, icon or device context; 0 is none.
using Handle = std::uintptr_t;

// Windows colour value 0x00BBGGRR.
using Colour = std::uint32_t;

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// An owner-draw request (WM_DRAWITEM), fields as the system gives them.
struct DrawItem {
  unsigned ctlType = 0;  // 4 button, 5 static
  unsigned ctlId = 0;
  unsigned itemId = 0;
  unsigned itemAction = 0;
  unsigned itemState = 0;  // bit 1: pressed
  Handle hwndItem = 0;
  Handle hdc = 0;
  Rect rect;
  std::uintptr_t itemData = 0;
  // The part that needs drawing, in the control's design pixels; empty when
  // the system does not say (then all of it).
  Rect clip;
};

// Messages the shell handles or sends.
namespace msg {
constexpr unsigned kDestroy = 2;
constexpr unsigned kClose = 16;
constexpr unsigned kEraseBkgnd = 20;
// A key pressed in a control given to forwardKeys: hwnd is the control,
// wparam the virtual-key code, lparam 1 when Shift is held. A value back
// means the shell took the key; nullopt lets the control have it.
constexpr unsigned kKeyDown = 256;
constexpr unsigned kDrawItem = 43;  // lparam: pointer to a DrawItem
constexpr unsigned kCommand = 273;
constexpr unsigned kTimer = 275;  // wparam: the timer's id
constexpr unsigned kVScroll = 277;
constexpr unsigned kCtlColorEdit = 307;
constexpr unsigned kCtlColorStatic = 312;
constexpr unsigned kMouseWheel = 522;
}  // namespace msg

// The platform-neutral window procedure: nullopt asks for default processing.
using MessageHandler = std::function<std::optional<std::intptr_t>(
    Handle hwnd, unsigned message, std::uintptr_t wparam, std::intptr_t lparam)>;

// The open and save dialogs (OPENFILENAMEW).
struct FileDialog {
  bool save = false;
  Handle owner = 0;
  // Pairs of description and pattern, each ended by a zero character; the
  // list ends with one more zero character.
  std::string filter;
  std::string defaultExtension;  // without the dot
  std::string title;
  // The name the dialog opens with (a save's suggestion; empty: none), and
  // the folder it opens in (empty: the system chooses).
  std::string fileName;
  std::string initialFolder;
  unsigned flags = 0;
  int maxFile = 1024;  // UTF-16 units of the file-name buffer
};

// The main window's menu bar: a title per menu, `&` before a mnemonic
// letter. An item sends msg::kCommand with its id in the low word and lparam
// 0, as a button's click does with the button; an item without text is a
// separator. `shortcut` is the key shown at the item's right.
struct MenuItem {
  std::string text;
  int id = 0;
  std::string shortcut;
};
struct Menu {
  std::string title;
  std::vector<MenuItem> items;
};

// A key that sends a command wherever the focus is in the window, as its
// menu item does (the high word of wparam 1, lparam 0). `key` is the
// virtual-key code.
struct Accelerator {
  unsigned key = 0;
  bool ctrl = false, shift = false;
  int id = 0;
};

class WindowSystem {
 public:
  virtual ~WindowSystem() = default;

  // Program and window.
  virtual Handle moduleHandle() = 0;
  virtual Handle arrowCursor() = 0;
  virtual Handle sysColorBrush(int index) = 0;
  // false when the class cannot be registered.
  virtual bool registerWindowClass(std::string_view name, Handle cursor, Handle background,
                                   MessageHandler handler) = 0;
  // 0 on failure. Text with a zero character is passed as no text.
  virtual Handle createWindow(unsigned exStyle, std::string_view className, std::string_view text,
                              unsigned style, int x, int y, int w, int h, Handle parent, int id,
                              Handle instance) = 0;
  virtual void destroyWindow(Handle h) = 0;
  virtual void postQuit(int code) = 0;
  // A msg::kTimer to the window every `ms` until stopTimer. The system sends
  // it only when no input and no drawing waits. The system's default sends
  // none.
  virtual void startTimer(Handle, unsigned, unsigned) {}
  virtual void stopTimer(Handle, unsigned) {}
  // Whether a key or a mouse button waits to be handled, so that work the
  // user did not ask for can give way. The system's default: never.
  virtual bool inputWaiting() { return false; }
  // Runs until the quit message (0) or a failure of the system (-1).
  virtual int runMessageLoop(Handle mainWindow) = 0;
  // A second top-level window, owned by `owner` and kept above it: of the
  // class registered (its messages go to the same handler, told apart by
  // their window), with a caption and a close box, a client area of w x h
  // design pixels, centred over the owner, hidden until runModal. Its
  // controls are made with it as their parent. 0 on failure; the system's
  // default makes none.
  virtual Handle createOwnedWindow(std::string_view, int, int, Handle) { return 0; }
  // Shows the owned window and handles messages until it is destroyed,
  // the owner meanwhile taking no input; then the owner is active again.
  virtual void runModal(Handle, Handle) {}
  // The window's menu bar, its keys, and the status bar below the
  // design's client area: the window grows by their height, so the design
  // keeps its whole area. The system's defaults have none.
  virtual void setMenuBar(Handle, std::span<const Menu>) {}
  // Greys (false) or enables the menu item of that command.
  virtual void enableMenuItem(Handle, int, bool) {}
  virtual void setAccelerators(std::span<const Accelerator>) {}
  // The status bar's parts, left to right (made on the first call).
  virtual void setStatusParts(Handle, std::span<const std::string>) {}
  // Ends the process (the test layer records the status and returns).
  virtual void exitProcess(int code) = 0;

  // Window state.
  virtual void showWindow(Handle h, int command) = 0;  // 0 hide, 5 show
  virtual void updateWindow(Handle h) = 0;
  virtual void moveWindow(Handle h, int x, int y, int w, int hgt, bool repaint) = 0;
  virtual void invalidate(Handle h) = 0;  // whole area, erase
  // Part of a control's area (design pixels), to be drawn again without
  // erasing first.
  virtual void invalidateArea(Handle h, Rect) { invalidate(h); }
  virtual void redrawAll(Handle h) = 0;   // RedrawWindow 0x485
  virtual Rect clientRect(Handle h) = 0;
  // The control's whole text as UTF-8, up to its first zero unit.
  virtual std::string windowText(Handle h) = 0;
  virtual void setFont(Handle h, Handle font) = 0;  // WM_SETFONT, redraw on
  virtual void setIcon(Handle h, Handle icon, bool large) = 0;
  virtual void setImage(Handle staticControl, Handle bitmap) = 0;  // STM_SETIMAGE

  // Edit boxes that one grid moves from cell to cell. The system's
  // defaults do nothing; a system with real edit boxes overrides them.
  virtual void setText(Handle, std::string_view) {}
  virtual void setFocus(Handle) {}
  // The control that has the keyboard focus (a drop-down's own, when the
  // focus is in the box one types into); 0 when none or unknown.
  virtual Handle focusedControl() { return 0; }
  // Puts a control right after `after` among its siblings (0: first), which
  // is where Tab reaches it. The system's default keeps the creation order.
  virtual void placeAfter(Handle, Handle) {}
  // Selects characters [start, end) (end -1: to the end) of an edit box.
  virtual void selectText(Handle, int, int) {}
  struct Selection {
    int start = 0, end = 0, length = 0;  // in the system's text units
  };
  virtual Selection textSelection(Handle) { return {}; }
  // The control's keys go to the shell first (msg::kKeyDown), Tab and
  // Enter included, before any dialog navigation.
  virtual void forwardKeys(Handle) {}
  // Where the mouse pointer was at the last input, in design pixels of the
  // control's client area; nullopt when the system cannot say.
  virtual std::optional<std::pair<int, int>> pointerIn(Handle) { return std::nullopt; }

  // List and combo boxes.
  virtual void addString(Handle h, std::string_view text, bool combo) = 0;
  // A list's rows all at once, added after the ones it has. A system that
  // redraws a list after each row it gets overrides this to draw it once.
  virtual void addStrings(Handle h, std::span<const std::string> rows, bool combo) {
    for (const std::string& row : rows) addString(h, row, combo);
  }
  virtual void setCurSel(Handle h, int index, bool combo) = 0;
  // The system's answer: -1 for no selection.
  virtual std::intptr_t getCurSel(Handle h, bool combo) = 0;

  // Scroll-bar controls.
  virtual void setScrollInfo(Handle bar, int min, int max, int page, int pos) = 0;
  virtual void setScrollPos(Handle bar, int pos) = 0;

  // Dialogs and other programs.
  virtual int messageBox(Handle owner, std::string_view text, std::string_view caption,
                         unsigned flags) = 0;
  // The chosen path, or nullopt on cancel or failure.
  virtual std::optional<std::string> fileDialog(const FileDialog& request) = 0;
  // The user's Documents folder, where a first file dialog opens; empty
  // when the system cannot say.
  virtual std::string documentsFolder() { return {}; }
  // The folder the program was started from (empty when unknown).
  virtual std::filesystem::path programFolder() { return {}; }
  // Starts a program of the Windows folders (System32, then Windows) with
  // these arguments, each passed whole, without a command shell and without
  // waiting; false when it cannot be started.
  virtual bool startProgram(std::string_view program, std::span<const std::string> arguments) = 0;

  // GDI objects.
  virtual Handle createFont(std::string_view face, int height, int weight) = 0;
  virtual Handle createSolidBrush(Colour c) = 0;
  virtual Handle stockObject(int index) = 0;
  // type 0 bitmap, 1 icon; natural size; 0 on failure.
  virtual Handle loadImageFromFile(const std::filesystem::path& file, int type) = 0;
  virtual void deleteObject(Handle object) = 0;

  // Drawing on a device context. Each call makes and frees its own brush and
  // pen and selects back what it replaced.
  virtual void fillRect(Handle dc, Rect r, Colour c) = 0;
  virtual void roundRect(Handle dc, Rect r, int corner, Colour fill, Colour border) = 0;
  // Transparent background; font 0 keeps the selected one. The text is drawn
  // as written (an ampersand is not a mnemonic prefix).
  virtual void drawText(Handle dc, std::string_view text, Rect r, Colour c, Handle font,
                        unsigned flags) = 0;
  // The dotted rectangle of keyboard focus (DrawFocusRect).
  virtual void focusRect(Handle, Rect) {}
  virtual void setBkMode(Handle dc, int mode) = 0;
  virtual void setBkColor(Handle dc, Colour c) = 0;
  virtual void setTextColor(Handle dc, Colour c) = 0;
};

}  // namespace ww::desktop
