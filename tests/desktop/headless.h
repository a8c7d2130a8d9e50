// A window system without windows: controls live in memory, message boxes
// and file dialogs answer from a script, drawing is recorded, and a test
// clicks, picks and types by sending the messages Windows would send.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "desktop/window_system.h"

namespace ww::desktop::test {

struct Control {
  Handle handle = 0;
  std::string cls, text;
  int id = 0;
  int x = 0, y = 0, w = 0, h = 0;
  unsigned style = 0, exStyle = 0;
  Handle parent = 0;
  bool visible = false;
  bool alive = true;
  Handle font = 0;
  std::vector<std::string> rows;
  int current = -1;
  int scrollMin = 0, scrollMax = 0, scrollPage = 0, scrollPos = 0;
  Handle image = 0, largeIcon = 0, smallIcon = 0;
  Handle owner = 0;  // an owned window's owner
};

struct DrawCall {
  std::string op;  // "fill", "round", "text"
  Handle dc = 0;
  Rect r;
  Colour colour = 0;  // fill colour, or text colour
  Colour border = 0;
  int corner = 0;
  Handle font = 0;
  unsigned flags = 0;
  std::string text;
};

struct Started {
  std::string program;
  std::vector<std::string> arguments;
};

struct Box {
  Handle owner;
  std::string text, caption;
  unsigned flags;
};

class Headless final : public WindowSystem {
 public:
  // --- script and records ---
  std::deque<int> boxAnswers;  // answers of message boxes; 1 (OK) when empty
  // An answer of boxAnswers: Enter pressed, which gives the box's default
  // button (enterAnswer).
  static constexpr int kEnter = -1;
  // The button Enter presses in a box of these flags: the default button
  // (MB_DEFBUTTON1 to 3) among the buttons of its type.
  static int enterAnswer(unsigned flags);
  std::deque<std::optional<std::string>> dialogAnswers;  // nullopt: cancel
  // Runs as a file dialog opens, inside the action that asked for it (a
  // test's way to make an action fail midway, by an exception).
  std::function<void()> duringDialog;
  std::function<void()> duringBox;  // the same, as a message box opens
  std::vector<Box> boxes;
  std::vector<FileDialog> dialogs;
  std::vector<Started> started;
  bool startFails = false;  // startProgram gives false
  std::vector<DrawCall> draws;
  std::map<Handle, Control> controls;
  std::map<Handle, std::pair<int, int>> fonts;  // height, weight
  std::vector<Handle> deleted;
  std::vector<std::string> loadedFiles;
  std::map<Handle, int> invalidations;
  int redrawAllCount = 0;
  std::vector<unsigned> defaultProcessed;
  std::set<std::string> failingClasses;  // createWindow gives 0 for these
  bool failRegister = false;
  bool loopFails = false;
  std::function<void(Headless&)> duringLoop;
  bool quitPosted = false;
  std::optional<int> exitStatus;
  std::optional<std::intptr_t> forcedSelection;  // getCurSel's answer when set
  Rect client{0, 0, 1324, 901};
  Handle focus = 0;  // setFocus's control
  std::map<Handle, Selection> selections;  // selectText's, as textSelection gives them
  Handle mainWindow = 0;
  // The menu bar, its greyed commands, the keys and the status bar's parts.
  std::vector<Menu> menus;
  std::set<int> greyed;
  std::vector<Accelerator> accelerators;
  std::vector<std::string> statusParts;

  // --- delivering input as Windows would ---
  std::optional<std::intptr_t> send(Handle hwnd, unsigned message, std::uintptr_t wparam,
                                    std::intptr_t lparam);
  void click(Handle button);
  void clickId(int id);
  void pickRow(Handle list, int row);
  void type(Handle editBox, std::string text);
  void vscroll(Handle bar, int action, int position = 0);
  void wheel(int delta);
  void close();
  // A menu item chosen; false (nothing sent) when it is greyed or absent.
  bool chooseMenu(int id);
  // A key pressed with the focus anywhere, as the message loop translates
  // it: false when no accelerator has it (or its command is greyed).
  bool pressAccelerator(unsigned virtualKey, bool ctrl, bool shift = false);
  // Paints the window background / one owner-drawn control; gives its calls.
  std::vector<DrawCall> paintWindow();
  std::vector<DrawCall> paintControl(Handle h, unsigned itemState = 0);

  // --- looking things up ---
  const Control& at(Handle h) const { return controls.at(h); }
  // The live child control with this id (the latest made), or 0.
  Handle byId(int id) const;
  Handle byText(std::string_view text) const;
  std::vector<Handle> liveChildren() const;
  // The children in sibling order (creation order, then placeAfter's), as
  // Windows keeps it: the order Tab visits them in.
  std::vector<Handle> siblingOrder;
  // The live, shown tab stops in that order.
  std::vector<Handle> tabOrder() const;

  // --- WindowSystem ---
  Handle moduleHandle() override { return 0x400000; }
  Handle arrowCursor() override { return 0x7F00; }
  Handle sysColorBrush(int index) override { return 0x5000 + static_cast<Handle>(index); }
  bool registerWindowClass(std::string_view name, Handle cursor, Handle background,
                           MessageHandler handler) override;
  Handle createWindow(unsigned exStyle, std::string_view className, std::string_view text,
                      unsigned style, int x, int y, int w, int h, Handle parent, int id,
                      Handle instance) override;
  void destroyWindow(Handle h) override;
  void postQuit(int) override { quitPosted = true; }
  std::map<unsigned, unsigned> timers;  // running: id -> ms
  bool inputWaits = false;              // inputWaiting's answer
  void startTimer(Handle, unsigned id, unsigned ms) override { timers[id] = ms; }
  void stopTimer(Handle, unsigned id) override { timers.erase(id); }
  bool inputWaiting() override { return inputWaits; }
  int runMessageLoop(Handle mainWindow) override;
  // Made as the main window is (its messages to the same handler), not
  // counted as the main window.
  Handle createOwnedWindow(std::string_view title, int w, int h, Handle owner) override;
  // Records the run and shows the window, then returns: the test goes on
  // as the window's loop would, with the window open until it is
  // destroyed. duringModal runs first when set.
  void runModal(Handle owner, Handle window) override;
  std::vector<Handle> modalRuns;
  std::function<void(Headless&, Handle)> duringModal;
  void exitProcess(int code) override { exitStatus = code; }
  void setMenuBar(Handle, std::span<const Menu> m) override { menus.assign(m.begin(), m.end()); }
  void enableMenuItem(Handle, int id, bool enabled) override {
    if (enabled) greyed.erase(id);
    else greyed.insert(id);
  }
  void setAccelerators(std::span<const Accelerator> keys) override {
    accelerators.assign(keys.begin(), keys.end());
  }
  void setStatusParts(Handle, std::span<const std::string> parts) override {
    statusParts.assign(parts.begin(), parts.end());
  }
  void showWindow(Handle h, int command) override;
  void updateWindow(Handle) override {}
  void moveWindow(Handle h, int x, int y, int w, int hgt, bool repaint) override;
  void invalidate(Handle h) override { ++invalidations[h]; }
  void redrawAll(Handle) override { ++redrawAllCount; }
  Rect clientRect(Handle) override { return client; }
  std::string windowText(Handle h) override;
  void setFont(Handle h, Handle font) override;
  // As an edit box does: the text set, then EN_CHANGE to the parent.
  void setText(Handle h, std::string_view text) override;
  void setFocus(Handle h) override { focus = h; }
  Handle focusedControl() override { return focus; }
  void placeAfter(Handle control, Handle after) override;
  void selectText(Handle edit, int start, int end) override;
  Selection textSelection(Handle edit) override { return selections[edit]; }
  std::optional<std::pair<int, int>> pointer;  // pointerIn's answer
  std::optional<std::pair<int, int>> pointerIn(Handle) override { return pointer; }
  // A key pressed in a control (lparam 1: with Shift), as the layer
  // forwards it; nullopt when the shell left it to the control.
  std::optional<std::intptr_t> key(Handle control, unsigned virtualKey, bool shift = false) {
    return send(control, msg::kKeyDown, virtualKey, shift ? 1 : 0);
  }
  void setIcon(Handle h, Handle icon, bool large) override;
  void setImage(Handle staticControl, Handle bitmap) override;
  void addString(Handle h, std::string_view text, bool combo) override;
  void setCurSel(Handle h, int index, bool combo) override;
  std::intptr_t getCurSel(Handle h, bool combo) override;
  void setScrollInfo(Handle bar, int min, int max, int page, int pos) override;
  void setScrollPos(Handle bar, int pos) override;
  int messageBox(Handle owner, std::string_view text, std::string_view caption,
                 unsigned flags) override;
  std::optional<std::string> fileDialog(const FileDialog& request) override;
  std::string documents = "C:\\Users\\clerk\\Documents";  // documentsFolder's answer
  std::string documentsFolder() override { return documents; }
  bool startProgram(std::string_view program, std::span<const std::string> arguments) override;
  Handle createFont(std::string_view face, int height, int weight) override;
  Handle createSolidBrush(Colour) override { return next(); }
  Handle stockObject(int index) override { return 0x6000 + static_cast<Handle>(index); }
  Handle loadImageFromFile(const std::filesystem::path& file, int type) override;
  void deleteObject(Handle object) override { deleted.push_back(object); }
  void fillRect(Handle dc, Rect r, Colour c) override;
  void roundRect(Handle dc, Rect r, int corner, Colour fill, Colour border) override;
  void drawText(Handle dc, std::string_view text, Rect r, Colour c, Handle font,
                unsigned flags) override;
  // Recorded as "focus".
  void focusRect(Handle dc, Rect r) override;
  void setBkMode(Handle, int mode) override { lastBkMode = mode; }
  void setBkColor(Handle, Colour c) override { lastBkColour = c; }
  void setTextColor(Handle, Colour c) override { lastTextColour = c; }

  int lastBkMode = 0;
  Colour lastBkColour = 0, lastTextColour = 0;

 private:
  Handle next() { return ++counter_; }
  Handle counter_ = 0x10000;
  std::string className_;
  MessageHandler handler_;
};

}  // namespace ww::desktop::test
