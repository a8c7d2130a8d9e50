/*
 * Stands in for the window system in memory, so desktop tests can drive the shell without a
 * display. Windows and controls are entries in a map keyed by handle, and the calls the shell
 * makes change those entries or append to records the test reads. Input goes the other way: click,
 * type, pickRow and the rest pack message parameters and pass them through send to the handler
 * stored by registerWindowClass, which must therefore run first. Destroyed controls stay in the
 * map, marked not alive, and window handles come from a rising counter, so map order is creation
 * order.
 */
#include "desktop/headless.h"

#include <algorithm>
#include <filesystem>

namespace ww::desktop::test {

namespace {
// Each half is cut to 16 bits before packing: low 5 and high 1 give 0x10005, and a high of -120
// cast to unsigned gives 0xFF880000.
std::uintptr_t makeWparam(unsigned low, unsigned high) {
  return static_cast<std::uintptr_t>((low & 0xFFFF) | ((high & 0xFFFF) << 16));
}
}  // namespace

std::optional<std::intptr_t> Headless::send(Handle hwnd, unsigned message, std::uintptr_t wparam,
                                            std::intptr_t lparam) {
  std::optional<std::intptr_t> r;
  if (handler_) r = handler_(hwnd, message, wparam, lparam);
  // An empty result means the handler left the message to default processing; so does having no
  // handler at all.
  if (!r) defaultProcessed.push_back(message);
  return r;
}

void Headless::click(Handle button) {
  const Control& c = controls.at(button);
  if (!c.alive) return;
  // BN_CLICKED (0) to the parent, from the button.
  send(c.parent, msg::kCommand, makeWparam(static_cast<unsigned>(c.id), 0),
       static_cast<std::intptr_t>(button));
}

bool Headless::chooseMenu(int id) {
  bool found = false;
  // An item with an empty text does not count as choosable, even when its id matches.
  for (const Menu& m : menus)
    for (const MenuItem& item : m.items) found = found || (item.id == id && !item.text.empty());
  if (!found || greyed.count(id)) return false;
  send(mainWindow, msg::kCommand, makeWparam(static_cast<unsigned>(id), 0), 0);
  return true;
}

bool Headless::pressAccelerator(unsigned virtualKey, bool ctrl, bool shift) {
  for (const Accelerator& k : accelerators) {
    if (k.key != virtualKey || k.ctrl != ctrl || k.shift != shift) continue;
    // As the system does: the key of a greyed menu item sends nothing.
    if (greyed.count(k.id)) return false;
    // The 1 in the high half marks a command that came from an accelerator; chooseMenu sends 0
    // there.
    send(mainWindow, msg::kCommand, makeWparam(static_cast<unsigned>(k.id), 1), 0);
    return true;
  }
  return false;
}

void Headless::clickId(int id) {
  Handle h = byId(id);
  if (h != 0) click(h);
}

void Headless::pickRow(Handle list, int row) {
  Control& c = controls.at(list);
  // Set before the message goes out, so a handler that asks getCurSel already sees the new row.
  // The row is stored as given, so pass one that exists.
  c.current = row;
  focus = list;
  // LBN_SELCHANGE and CBN_SELCHANGE are both 1.
  send(c.parent, msg::kCommand, makeWparam(static_cast<unsigned>(c.id), 1),
       static_cast<std::intptr_t>(list));
}

void Headless::type(Handle editBox, std::string text) {
  Control& c = controls.at(editBox);
  c.text = std::move(text);
  focus = editBox;  // one types into the box that has the focus
  // EN_UPDATE then EN_CHANGE.
  send(c.parent, msg::kCommand, makeWparam(static_cast<unsigned>(c.id), 0x400),
       static_cast<std::intptr_t>(editBox));
  // Still using c after the first send is sound because inserting into a std::map does not move
  // its entries, even if the handler made controls.
  send(c.parent, msg::kCommand, makeWparam(static_cast<unsigned>(c.id), 0x300),
       static_cast<std::intptr_t>(editBox));
}

void Headless::vscroll(Handle bar, int action, int position) {
  send(mainWindow, msg::kVScroll,
       makeWparam(static_cast<unsigned>(action), static_cast<unsigned>(position)),
       static_cast<std::intptr_t>(bar));
}

void Headless::wheel(int delta) {
  // A negative delta survives only as 16 bits, so the handler has to read the high half as signed.
  send(mainWindow, msg::kMouseWheel, makeWparam(0, static_cast<unsigned>(delta)), 0);
}

void Headless::close() { send(mainWindow, msg::kClose, 0, 0); }

std::vector<DrawCall> Headless::paintWindow() {
  // Cleared first, so the result holds only what this one paint drew.
  draws.clear();
  const Handle dc = 0xDC0;
  send(mainWindow, msg::kEraseBkgnd, dc, 0);
  return draws;
}

std::vector<DrawCall> Headless::paintControl(Handle h, unsigned itemState) {
  draws.clear();
  const Control& c = controls.at(h);
  DrawItem item;
  // ODT_BUTTON is 4 and ODT_STATIC is 5.
  item.ctlType = c.cls == "BUTTON" ? 4 : 5;
  item.ctlId = static_cast<unsigned>(c.id);
  item.itemState = itemState;
  item.hwndItem = h;
  item.hdc = 0xDC1;
  item.rect = {0, 0, c.w, c.h};
  // The message carries a pointer to a local, valid only until send returns; the handler must not
  // keep it.
  send(c.parent, msg::kDrawItem, 0, reinterpret_cast<std::intptr_t>(&item));
  return draws;
}

Handle Headless::byId(int id) const {
  Handle found = 0;
  for (const auto& [h, c] : controls)
    if (c.alive && c.parent != 0 && c.id == id) found = h;
  return found;
}

Handle Headless::byText(std::string_view text) const {
  Handle found = 0;
  // Handles ascend through the map, so the latest made wins when several controls share the text.
  // Top-level and owned windows have parent 0 and are skipped.
  for (const auto& [h, c] : controls)
    if (c.alive && c.parent != 0 && c.text == text) found = h;
  return found;
}

std::vector<Handle> Headless::liveChildren() const {
  std::vector<Handle> out;
  for (const auto& [h, c] : controls)
    if (c.alive && c.parent != 0) out.push_back(h);
  return out;
}

std::vector<Handle> Headless::tabOrder() const {
  std::vector<Handle> out;
  for (Handle h : siblingOrder) {
    const Control& c = controls.at(h);
    // 0x10000 is WS_TABSTOP. Destroyed controls remain in siblingOrder, hence the alive test.
    if (c.alive && c.visible && (c.style & 0x10000u)) out.push_back(h);
  }
  return out;
}

void Headless::placeAfter(Handle control, Handle after) {
  // Windows refuses a control or a place that is not a sibling.
  if (control == after || std::ranges::find(siblingOrder, control) == siblingOrder.end() ||
      (after != 0 && std::ranges::find(siblingOrder, after) == siblingOrder.end()))
    return;
  // Erase before looking up the place, since erasing shifts positions. With A, B, C, placing A
  // after C leaves B, C, then gives B, C, A; an after of 0 puts the control first.
  std::erase(siblingOrder, control);
  auto at = after == 0 ? siblingOrder.begin() : std::ranges::find(siblingOrder, after) + 1;
  siblingOrder.insert(at, control);
}

bool Headless::registerWindowClass(std::string_view name, Handle, Handle,
                                   MessageHandler handler) {
  if (failRegister) return false;
  className_ = std::string(name);
  handler_ = std::move(handler);
  return true;
}

Handle Headless::createWindow(unsigned exStyle, std::string_view className, std::string_view text,
                              unsigned style, int x, int y, int w, int h, Handle parent, int id,
                              Handle) {
  if (failingClasses.count(std::string(className))) return 0;
  // A top-level window needs the registered class, while a child needs a parent already in the
  // map.
  if (parent == 0 && className != className_) return 0;
  if (parent != 0 && !controls.count(parent)) return 0;
  Control c;
  c.handle = next();
  c.cls = std::string(className);
  c.text = std::string(text);
  c.id = id;
  c.x = x, c.y = y, c.w = w, c.h = h;
  c.style = style;
  c.exStyle = exStyle;
  c.parent = parent;
  // 0x10000000 is WS_VISIBLE.
  c.visible = (style & 0x10000000u) != 0;
  controls[c.handle] = c;
  if (parent == 0) mainWindow = c.handle;
  else siblingOrder.push_back(c.handle);
  return c.handle;
}

void Headless::destroyWindow(Handle h) {
  auto it = controls.find(h);
  if (it == controls.end() || !it->second.alive) return;
  // Marked dead before kDestroy is sent, so a handler that destroys the same window again returns
  // early. The children are still alive while that message is handled.
  it->second.alive = false;
  if (it->second.parent == 0) {
    send(h, msg::kDestroy, 0, 0);
    for (auto& [k, c] : controls)
      if (c.parent == h) c.alive = false;
  }
}

Handle Headless::createOwnedWindow(std::string_view title, int w, int h, Handle owner) {
  if (!controls.count(owner) || failingClasses.count(className_)) return 0;
  Control c;
  c.handle = next();
  c.cls = className_;
  c.text = std::string(title);
  c.w = w, c.h = h;
  c.owner = owner;
  controls[c.handle] = c;
  return c.handle;
}

void Headless::runModal(Handle, Handle window) {
  modalRuns.push_back(window);
  controls.at(window).visible = true;
  // The window is already recorded and visible here, so the callback can work its controls.
  if (duringModal) duringModal(*this, window);
}

int Headless::runMessageLoop(Handle) {
  if (duringLoop) duringLoop(*this);
  return loopFails ? -1 : 0;
}

void Headless::showWindow(Handle h, int command) { controls.at(h).visible = command != 0; }

void Headless::moveWindow(Handle h, int x, int y, int w, int hgt, bool) {
  Control& c = controls.at(h);
  c.x = x, c.y = y, c.w = w, c.h = hgt;
}

std::string Headless::windowText(Handle h) {
  auto it = controls.find(h);
  return it == controls.end() ? std::string() : it->second.text;
}

void Headless::setFont(Handle h, Handle font) { controls.at(h).font = font; }

void Headless::setText(Handle h, std::string_view text) {
  Control& c = controls.at(h);
  c.text = std::string(text);
  // Text and selection are both updated before the change message, which runs the handler inside
  // this call.
  selections[h] = {};
  if (c.parent == 0) return;  // a window's title
  send(c.parent, msg::kCommand, makeWparam(static_cast<unsigned>(c.id), 0x300), static_cast<std::intptr_t>(h));
}

void Headless::selectText(Handle edit, int start, int end) {
  const int length = static_cast<int>(controls.at(edit).text.size());
  // A negative end means the end of the text: 0 and -1 on "7.75" store 0, 4 and length 4.
  selections[edit] = {start, end < 0 ? length : end, length};
}

void Headless::setIcon(Handle h, Handle icon, bool large) {
  (large ? controls.at(h).largeIcon : controls.at(h).smallIcon) = icon;
}

void Headless::setImage(Handle staticControl, Handle bitmap) {
  controls.at(staticControl).image = bitmap;
}

void Headless::addString(Handle h, std::string_view text, bool) {
  controls.at(h).rows.emplace_back(text);
}

void Headless::setCurSel(Handle h, int index, bool) {
  Control& c = controls.at(h);
  // An index outside the rows clears the choice: with three rows, 2 is kept and 3 becomes -1.
  // Unlike pickRow, no message is sent.
  c.current = index >= 0 && static_cast<std::size_t>(index) < c.rows.size() ? index : -1;
}

std::intptr_t Headless::getCurSel(Handle h, bool) {
  if (forcedSelection) return *forcedSelection;
  return controls.at(h).current;
}

void Headless::setScrollInfo(Handle bar, int min, int max, int page, int pos) {
  Control& c = controls.at(bar);
  c.scrollMin = min, c.scrollMax = max, c.scrollPage = page, c.scrollPos = pos;
}

void Headless::setScrollPos(Handle bar, int pos) { controls.at(bar).scrollPos = pos; }

int Headless::messageBox(Handle owner, std::string_view text, std::string_view caption,
                         unsigned flags) {
  // Recorded before duringBox runs, so the box is on record even if the callback throws. The
  // callback may also still queue an answer.
  boxes.push_back({owner, std::string(text), std::string(caption), flags});
  if (duringBox) duringBox();
  if (boxAnswers.empty()) return 1;
  int a = boxAnswers.front();
  boxAnswers.pop_front();
  return a == kEnter ? enterAnswer(flags) : a;
}

int Headless::enterAnswer(unsigned flags) {
  // IDOK 1, IDCANCEL 2, IDABORT 3, IDRETRY 4, IDIGNORE 5, IDYES 6, IDNO 7.
  static const std::vector<int> buttons[] = {{1}, {1, 2}, {3, 4, 5}, {6, 7, 2}, {6, 7}, {4, 2}};
  // The low four bits pick the button set and bits 8 to 11 the default within it: 0x104 picks
  // Yes/No and its second button, so 7. A default past the set's end falls back to the first
  // button.
  const std::vector<int>& these = buttons[std::min<unsigned>(flags & 0xF, 5)];
  const unsigned chosen = (flags >> 8) & 0xF;
  return chosen < these.size() ? these[chosen] : these[0];
}

void Headless::focusRect(Handle dc, Rect r) {
  DrawCall d;
  d.op = "focus";
  d.dc = dc;
  d.r = r;
  draws.push_back(d);
}

std::optional<std::string> Headless::fileDialog(const FileDialog& request) {
  dialogs.push_back(request);
  if (duringDialog) duringDialog();
  // An empty script counts as a cancel, the same as a queued nullopt.
  if (dialogAnswers.empty()) return std::nullopt;
  auto a = dialogAnswers.front();
  dialogAnswers.pop_front();
  return a;
}

bool Headless::startProgram(std::string_view program, std::span<const std::string> arguments) {
  // The attempt is recorded even when startFails makes it report failure.
  started.push_back({std::string(program), {arguments.begin(), arguments.end()}});
  return !startFails;
}

Handle Headless::createFont(std::string_view, int height, int weight) {
  Handle h = next();
  fonts[h] = {height, weight};
  return h;
}

Handle Headless::loadImageFromFile(const std::filesystem::path& file, int) {
  std::error_code ec;
  // The file must really exist on disk, though its contents are not read. The error_code form
  // gives 0 for an unreadable path instead of throwing.
  if (!std::filesystem::is_regular_file(file, ec)) return 0;
  loadedFiles.push_back(file.filename().string());
  return next();
}

void Headless::fillRect(Handle dc, Rect r, Colour c) {
  // DrawCall is filled by position here, in roundRect and in drawText, so a change to its field
  // order must be followed in all three.
  draws.push_back({"fill", dc, r, c, 0, 0, 0, 0, {}});
}

void Headless::roundRect(Handle dc, Rect r, int corner, Colour fill, Colour border) {
  draws.push_back({"round", dc, r, fill, border, corner, 0, 0, {}});
}

void Headless::drawText(Handle dc, std::string_view text, Rect r, Colour c, Handle font,
                        unsigned flags) {
  draws.push_back({"text", dc, r, c, 0, 0, font, flags, std::string(text)});
}

}  // namespace ww::desktop::test
