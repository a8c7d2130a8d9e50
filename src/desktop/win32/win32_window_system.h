// The window-system layer on user32, gdi32, comdlg32 and kernel32. It draws
// the shell's design at the scale of the window's monitor (scale.h).
#pragma once

#include "desktop/window_system.h"

namespace ww::desktop {

// Carries out the shell's window-system calls on Win32, for one object that wmain makes before
// desktopMain and keeps until it returns, since the shell holds only a pointer to it. The calls
// that the base class gives a default are overridden here too, so timers, menus, edit boxes and
// modal windows work. Calls go down through this class, and messages come back through the one
// handler given to registerWindowClass. The class declares no fields, so whatever must last
// between calls is kept outside the object.
class Win32WindowSystem final : public WindowSystem {
 public:
  // Declares the process aware of each monitor's DPI.
  Win32WindowSystem();

  Handle moduleHandle() override;
  Handle arrowCursor() override;
  Handle sysColorBrush(int index) override;
  // Comes before createWindow, which names the same class. openWindow passes onMessage as the
  // handler and gives up the start when this returns false.
  bool registerWindowClass(std::string_view name, Handle cursor, Handle background,
                           MessageHandler handler) override;
  Handle createWindow(unsigned exStyle, std::string_view className, std::string_view text,
                      unsigned style, int x, int y, int w, int h, Handle parent, int id,
                      Handle instance) override;
  void destroyWindow(Handle h) override;
  void postQuit(int code) override;
  // The timer repeats, so prepareSaves stops it first and starts it again only when it gave way to
  // input.
  void startTimer(Handle h, unsigned id, unsigned ms) override;
  void stopTimer(Handle h, unsigned id) override;
  // Asked repeatedly while a save is being prepared. The base class's answer of false would keep
  // that work from ever giving way to the user.
  bool inputWaiting() override;
  // runDesktop reports any result but 0 as an event loop failure.
  int runMessageLoop(Handle mainWindow) override;
  Handle createOwnedWindow(std::string_view title, int w, int h, Handle owner) override;
  // The caller goes on only once the window is destroyed; until then its messages reach the same
  // handler as the main window's.
  void runModal(Handle owner, Handle window) override;
  void exitProcess(int code) override;
  void setMenuBar(Handle window, std::span<const Menu> menus) override;
  void enableMenuItem(Handle window, int id, bool enabled) override;
  void setAccelerators(std::span<const Accelerator> keys) override;
  void setStatusParts(Handle window, std::span<const std::string> parts) override;
  std::filesystem::path programFolder() override;

  void showWindow(Handle h, int command) override;
  void updateWindow(Handle h) override;
  void moveWindow(Handle h, int x, int y, int w, int hgt, bool repaint) override;
  void invalidate(Handle h) override;
  void invalidateArea(Handle h, Rect r) override;
  void redrawAll(Handle h) override;
  Rect clientRect(Handle h) override;
  std::string windowText(Handle h) override;
  void setText(Handle h, std::string_view text) override;
  void setFocus(Handle h) override;
  Handle focusedControl() override;
  void placeAfter(Handle control, Handle after) override;
  void selectText(Handle edit, int start, int end) override;
  Selection textSelection(Handle edit) override;
  void forwardKeys(Handle edit) override;
  std::optional<std::pair<int, int>> pointerIn(Handle control) override;
  void setFont(Handle h, Handle font) override;
  void setIcon(Handle h, Handle icon, bool large) override;
  void setImage(Handle staticControl, Handle bitmap) override;

  void addString(Handle h, std::string_view text, bool combo) override;
  void addStrings(Handle h, std::span<const std::string> rows, bool combo) override;
  void setCurSel(Handle h, int index, bool combo) override;
  std::intptr_t getCurSel(Handle h, bool combo) override;

  void setScrollInfo(Handle bar, int min, int max, int page, int pos) override;
  void setScrollPos(Handle bar, int pos) override;

  int messageBox(Handle owner, std::string_view text, std::string_view caption,
                 unsigned flags) override;
  std::optional<std::string> fileDialog(const FileDialog& request) override;
  std::string documentsFolder() override;
  bool startProgram(std::string_view program, std::span<const std::string> arguments) override;

  // createFonts passes negative heights, which GDI takes as the height of the characters rather
  // than of the whole line cell.
  Handle createFont(std::string_view face, int height, int weight) override;
  Handle createSolidBrush(Colour c) override;
  Handle stockObject(int index) override;
  Handle loadImageFromFile(const std::filesystem::path& file, int type) override;
  void deleteObject(Handle object) override;

  void fillRect(Handle dc, Rect r, Colour c) override;
  void roundRect(Handle dc, Rect r, int corner, Colour fill, Colour border) override;
  void drawText(Handle dc, std::string_view text, Rect r, Colour c, Handle font,
                unsigned flags) override;
  void focusRect(Handle dc, Rect r) override;
  // Mode 1 is transparent: with the hollow brush, it lets a static control's text stand on
  // whatever is painted behind it.
  void setBkMode(Handle dc, int mode) override;
  void setBkColor(Handle dc, Colour c) override;
  void setTextColor(Handle dc, Colour c) override;
};

}  // namespace ww::desktop
