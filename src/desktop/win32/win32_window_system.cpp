// Win32 implementation of the window-system layer. The real window procedure
// lives here and forwards every message to the shell's handler.
//
// The shell speaks design pixels, those of a 96 DPI screen. This layer draws
// the design at the scale of the monitor the window is on (scale.h): control
// rectangles, painted rectangles and lines, text positions, fonts, the
// pictures and the window icon are converted on the way to the system, and
// the rectangles the system reports on the way back. Scroll ranges and
// positions are not pixels and pass unchanged.
#include "desktop/win32/win32_window_system.h"

#include "desktop/command_line.h"

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <algorithm>
#include <list>
#include <optional>
#include <unordered_map>
#include <vector>

#include "desktop/win32/scale.h"

namespace ww::desktop {

namespace {

std::wstring wide(std::string_view s) {
  if (s.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0);
  std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
  if (n > 0) MultiByteToWideChar(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), w.data(), n);
  return w;
}

std::string narrow(const wchar_t* s, std::size_t len) {
  if (len == 0) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(len), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  if (n > 0)
    WideCharToMultiByte(CP_UTF8, 0, s, static_cast<int>(len), out.data(), n, nullptr, nullptr);
  return out;
}

HWND hw(Handle h) { return reinterpret_cast<HWND>(h); }
HDC dcOf(Handle h) { return reinterpret_cast<HDC>(h); }
template <class T>
Handle handleOf(T p) {
  return reinterpret_cast<Handle>(p);
}

// A system procedure that older Windows versions lack, looked up by name.
template <class F>
F systemProcedure(const wchar_t* module, const char* name) {
  HMODULE m = GetModuleHandleW(module);
  if (!m) return nullptr;
  // Through the generic function pointer type, which any other converts to.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(m, name)));
}

// A font as the shell asked for it, in design pixels. The system font behind
// it is made again when the scale changes; the shell's handle stays valid.
struct LogicalFont {
  std::wstring face;
  int height = 0, weight = 0;
  HFONT real = nullptr;
};

// A window icon the shell set, and the copy loaded at the size the system
// shows for the window's DPI.
struct WindowIcon {
  HWND window = nullptr;
  HICON source = nullptr;
  HICON sized = nullptr;
};

// A child control as the shell asked for it, and what this layer has put
// in it (see "Controls kept between pages" below).
struct Made {
  std::string cls;
  DWORD style = 0, exStyle = 0;
  int id = 0;
  HWND parent = nullptr;
  Rect asked;          // the design rectangle of the request
  std::string text;    // the text last given
  bool list = false, combo = false;
  std::vector<std::string> rows;  // the rows the list or combo box holds
  // While a list given back is filled again: how many of its rows the shell
  // has added again so far, unchanged.
  std::optional<std::size_t> matched;
  unsigned long order = 0;  // rises down the Z order of the page
  bool hidden = false;      // set aside and hidden
};

struct Layer {
  MessageHandler shell;
  HWND main = nullptr;
  UINT dpi = dpi::kDesignDpi;
  // The client area of the design: what a window of the size the shell asks
  // for keeps inside its frame at 96 DPI.
  dpi::Size designClient;
  dpi::Scale scale;
  // Each child control's design rectangle, as last created or moved.
  std::unordered_map<HWND, Rect> design;
  std::list<LogicalFont> fonts;
  std::unordered_map<HWND, LogicalFont*> controlFonts;
  // Picture controls and the shell's bitmap each shows; the copies at scale.
  std::unordered_map<HWND, HBITMAP> pictures;
  std::unordered_map<HBITMAP, HBITMAP> scaledCopies;
  std::unordered_map<HICON, std::filesystem::path> iconFiles;
  WindowIcon icons[2];  // small, large
  // Controls kept between pages.
  std::unordered_map<HWND, Made> made;
  std::vector<HWND> spares;      // destroyed by the shell, set aside, oldest first
  std::vector<HWND> refilling;   // lists given back whose rows are being added again
  unsigned long lastOrder = 0;   // the order of the control placed last on this page
  unsigned long orders = 0;
  bool building = false;         // controls were made since the last one was set aside
  bool held = false;             // the main window's drawing is off until finishPage
  // The keyboard focus, once asked for in an action (only setAside moves it).
  std::optional<HWND> focus;
  // Labels given a font while the drawing is off, in that order: see setFont.
  std::vector<HWND> drawnFirst;
  // The class registerWindowClass registered, for the owned windows.
  std::wstring windowClass;
  // The owned window runModal runs and its owner, which takes input again
  // before the owned one goes (else the system activates another program).
  HWND modal = nullptr, modalOwner = nullptr;
  // The menu bar, its keys, and the status bar below the design with the
  // design widths of its parts.
  HMENU menuBar = nullptr;
  HACCEL accelerators = nullptr;
  HWND status = nullptr;
  std::vector<int> statusEdges;
  // The bars came while the window was hidden: it is fitted around them
  // once, as it is shown (each placement of a window not yet mapped is one
  // more the X server may report late).
  bool refitPending = false;
};

Layer layer;

LogicalFont* logicalFont(Handle h) {
  for (LogicalFont& f : layer.fonts)
    if (handleOf(&f) == h) return &f;
  return nullptr;
}

HFONT realFont(Handle h) {
  LogicalFont* f = logicalFont(h);
  return f ? f->real : reinterpret_cast<HFONT>(h);
}

HFONT makeFont(const LogicalFont& f) {
  return CreateFontW(layer.scale.fontHeight(f.height), 0, 0, 0, f.weight, FALSE, FALSE, FALSE,
                     DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, f.face.c_str());
}

UINT dpiOf(HWND h) {
  static const auto forWindow = systemProcedure<UINT(WINAPI*)(HWND)>(L"user32.dll", "GetDpiForWindow");
  if (forWindow) {
    if (UINT d = forWindow(h); d != 0) return d;
  }
  // Before Windows 10 the system DPI is all there is.
  HDC screen = GetDC(nullptr);
  int d = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(nullptr, screen);
  return d > 0 ? static_cast<UINT>(d) : dpi::kDesignDpi;
}

int metricAt(int index, UINT dpi) {
  static const auto forDpi =
      systemProcedure<int(WINAPI*)(int, UINT)>(L"user32.dll", "GetSystemMetricsForDpi");
  return forDpi ? forDpi(index, dpi) : GetSystemMetrics(index);
}

// The status bar's height in pixels (0 without one). It lies inside the
// client area, below the design.
int statusHeight() {
  if (!layer.status || !(GetWindowLongW(layer.status, GWL_STYLE) & WS_VISIBLE)) return 0;
  RECT r{};
  GetWindowRect(layer.status, &r);
  return r.bottom - r.top;
}

// The part of the client area the design is drawn in: all of it but the
// status bar.
dpi::Size designArea(const RECT& client) {
  return {client.right - client.left, std::max<int>(0, client.bottom - client.top - statusHeight())};
}

// What the frame (borders, caption, menu bar, status bar) adds to the
// design's area at a DPI.
dpi::Size frameAt(HWND h, UINT dpi) {
  static const auto adjust = systemProcedure<BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT)>(
      L"user32.dll", "AdjustWindowRectExForDpi");
  DWORD style = static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE));
  DWORD exStyle = static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE));
  RECT r{0, 0, 0, 0};
  const BOOL menu = GetMenu(h) != nullptr;
  if (!adjust || !adjust(&r, style, menu, exStyle, dpi)) AdjustWindowRectEx(&r, style, menu, exStyle);
  const int status = layer.dpi > 0 ? MulDiv(statusHeight(), static_cast<int>(dpi), static_cast<int>(layer.dpi)) : 0;
  return {r.right - r.left, r.bottom - r.top + status};
}

// Takes the scale for a monitor and gives the main window's rectangle at it:
// at `topLeft` when given, else centred, and kept inside the work area.
// The frame is the system's estimate unless the one it really drew is given.
RECT fitToMonitor(HMONITOR monitor, UINT monitorDpi, std::optional<POINT> topLeft,
                  std::optional<dpi::Size> realFrame = std::nullopt) {
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(monitor, &info);
  const RECT& work = info.rcWork;
  dpi::Size area{work.right - work.left, work.bottom - work.top};
  dpi::Size frame = realFrame ? *realFrame : frameAt(layer.main, monitorDpi);
  layer.dpi = monitorDpi;
  layer.scale = dpi::Scale(dpi::scaleFor(static_cast<int>(monitorDpi), area, layer.designClient, frame));
  int w = layer.scale.toPixels(layer.designClient.w) + frame.w;
  int h = layer.scale.toPixels(layer.designClient.h) + frame.h;
  int x = topLeft ? topLeft->x : work.left + (area.w - w) / 2;
  int y = topLeft ? topLeft->y : work.top + (area.h - h) / 2;
  x = std::max<int>(work.left, std::min<int>(x, work.right - w));
  y = std::max<int>(work.top, std::min<int>(y, work.bottom - h));
  return {x, y, x + w, y + h};
}

void placeWindow(const RECT& r) {
  SetWindowPos(layer.main, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

// Places the main window on a monitor at its scale, then makes sure the
// design fits the client area the system really gave. The frame the scale
// was chosen with is an estimate (AdjustWindowRectEx); the one the system
// draws can be larger (a frame Wine draws itself, a theme's), and a client
// area a few pixels short of the design cuts the bottom of every page. The
// window is then placed again with the frame it really has, and should the
// system still give less, the scale is lowered until the design fits what
// it gives.
void placeOnMonitor(HMONITOR monitor, UINT monitorDpi, std::optional<POINT> topLeft) {
  placeWindow(fitToMonitor(monitor, monitorDpi, topLeft));
  for (int attempt = 0;; ++attempt) {
    RECT c{}, w{};
    if (!GetClientRect(layer.main, &c) || !GetWindowRect(layer.main, &w)) return;
    const dpi::Size client = designArea(c);
    if (dpi::fits(layer.scale, layer.designClient, client)) return;
    if (attempt == 2) {
      layer.scale = dpi::Scale(dpi::fittingScale(layer.scale.factor(), layer.designClient, client));
      return;
    }
    const dpi::Size frame{(w.right - w.left) - client.w, (w.bottom - w.top) - client.h};
    placeWindow(fitToMonitor(monitor, monitorDpi, topLeft, frame));
  }
}

void placeControl(HWND h, Rect d, bool repaint) {
  Rect p = layer.scale.placeControl(d.left, d.top, d.right - d.left, d.bottom - d.top);
  MoveWindow(h, p.left, p.top, p.right - p.left, p.bottom - p.top, repaint ? TRUE : FALSE);
}

// The status bar's parts at the scale: each part's right edge.
void placeStatusParts() {
  if (!layer.status) return;
  std::vector<int> edges;
  for (int e : layer.statusEdges) edges.push_back(e < 0 ? -1 : layer.scale.toPixels(e));
  SendMessageW(layer.status, SB_SETPARTS, static_cast<WPARAM>(edges.size()), reinterpret_cast<LPARAM>(edges.data()));
}

// --- Controls kept between pages ---
//
// The shell builds a page anew on every action: it destroys the page's
// controls and makes them again (some sixty on the weekly page, one list of
// them with a row for every saved week). Under Wine making and destroying a
// window costs milliseconds each, and filling a list of a few thousand rows
// a tenth of a second, so with years of records each action took a second or
// more. A control the shell destroys is therefore set aside instead; when the
// shell asks for a control of the same class, styles and id, one set aside
// is given back, put where the new one goes (place, Z order) and made to
// look and act as a new one would: its text, no selection, its list scrolled
// to the top. A list given back keeps the rows it held while the shell adds
// the same rows again, and drops the rest when it adds another. At the end
// of the action (finishPage) the controls not asked for again are hidden
// and kept for a later page, up to kSpares of them; the oldest beyond are
// destroyed.

constexpr std::size_t kSpares = 160;

// Turns the main window's drawing off while its controls change: under Wine
// each control shown, hidden, moved or made within a window being drawn costs
// milliseconds of working out what to draw again. finishPage draws it whole.
void holdRedraw() {
  if (layer.held || !layer.main || !IsWindowVisible(layer.main)) return;
  SendMessageW(layer.main, WM_SETREDRAW, FALSE, 0);
  layer.held = true;
}

UINT listMessage(const Made& m, UINT listMsg, UINT comboMsg) { return m.combo ? comboMsg : listMsg; }

// Adds rows to a list or combo box after the ones it has, drawing it once.
void appendRows(HWND h, Made& m, std::span<const std::string> rows) {
  if (rows.empty()) return;
  // A list box redraws itself and its scroll bar after every row it gets;
  // under Wine a few thousand rows took a quarter of a minute that way. With
  // redrawing off and the storage taken at once, it is drawn once, at the end.
  // A hidden one is not drawn at all, and is left so.
  std::size_t units = 0;
  for (const std::string& row : rows) units += row.size() + 1;  // UTF-16 never needs more units than UTF-8 bytes
  const bool shown = (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0;
  if (shown) SendMessageW(h, WM_SETREDRAW, FALSE, 0);
  SendMessageW(h, listMessage(m, LB_INITSTORAGE, CB_INITSTORAGE), rows.size(),
               static_cast<LPARAM>(units * sizeof(wchar_t)));
  for (const std::string& row : rows) {
    std::wstring t = wide(row);
    LRESULT at = SendMessageW(h, listMessage(m, LB_ADDSTRING, CB_ADDSTRING), 0, reinterpret_cast<LPARAM>(t.c_str()));
    if (at >= 0) m.rows.push_back(row);
  }
  if (shown) SendMessageW(h, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(h, nullptr, TRUE);
}

// Keeps the first `keep` rows of a list or combo box and its selection among them.
void keepRows(HWND h, Made& m, std::size_t keep) {
  if (m.rows.size() <= keep) return;
  const std::size_t extra = m.rows.size() - keep;
  if (keep == 0 || extra <= keep) {
    const bool shown = (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown) SendMessageW(h, WM_SETREDRAW, FALSE, 0);
    if (keep == 0) SendMessageW(h, listMessage(m, LB_RESETCONTENT, CB_RESETCONTENT), 0, 0);
    else
      for (std::size_t i = m.rows.size(); i-- > keep;)
        SendMessageW(h, listMessage(m, LB_DELETESTRING, CB_DELETESTRING), i, 0);
    if (shown) SendMessageW(h, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(h, nullptr, TRUE);
    m.rows.resize(keep);
    return;
  }
  const LRESULT selected = SendMessageW(h, listMessage(m, LB_GETCURSEL, CB_GETCURSEL), 0, 0);
  std::vector<std::string> first(m.rows.begin(), m.rows.begin() + static_cast<std::ptrdiff_t>(keep));
  SendMessageW(h, listMessage(m, LB_RESETCONTENT, CB_RESETCONTENT), 0, 0);
  m.rows.clear();
  appendRows(h, m, first);
  if (selected >= 0 && static_cast<std::size_t>(selected) < keep)
    SendMessageW(h, listMessage(m, LB_SETCURSEL, CB_SETCURSEL), static_cast<WPARAM>(selected), 0);
}

// A list given back holds, from now on, exactly the rows the shell added again.
void endRefill(HWND h, Made& m) {
  if (!m.matched) return;
  const std::size_t keep = *m.matched;
  m.matched.reset();
  keepRows(h, m, keep);
}

// Adds rows as the shell asks; a list given back skips the ones it already
// holds in that place.
void addRows(HWND h, std::span<const std::string> rows) {
  auto it = layer.made.find(h);
  if (it == layer.made.end()) return;
  Made& m = it->second;
  if (m.matched) {
    std::size_t same = 0;
    while (same < rows.size() && *m.matched + same < m.rows.size() &&
           m.rows[*m.matched + same] == rows[same])
      ++same;
    *m.matched += same;
    if (same == rows.size()) return;
    rows = rows.subspan(same);
    endRefill(h, m);
  }
  appendRows(h, m, rows);
}

// The end of an action: lists given back hold what the shell added, and the
// controls not asked for again are hidden, the oldest beyond kSpares destroyed.
void finishPage() {
  for (HWND h : layer.refilling)
    if (auto it = layer.made.find(h); it != layer.made.end()) endRefill(h, it->second);
  layer.refilling.clear();
  for (HWND h : layer.spares) {
    Made& m = layer.made[h];
    if (m.hidden) continue;
    if (GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE) ShowWindow(h, SW_HIDE);
    m.hidden = true;
  }
  if (layer.spares.size() > kSpares) {
    const std::size_t extra = layer.spares.size() - kSpares;
    for (std::size_t i = 0; i < extra; ++i) {
      HWND h = layer.spares[i];
      layer.made.erase(h);
      layer.design.erase(h);
      layer.controlFonts.erase(h);
      layer.pictures.erase(h);
      DestroyWindow(h);
    }
    layer.spares.erase(layer.spares.begin(), layer.spares.begin() + static_cast<std::ptrdiff_t>(extra));
  }
  layer.building = false;
  layer.lastOrder = 0;
  layer.focus.reset();
  if (layer.held) {
    layer.held = false;
    SendMessageW(layer.main, WM_SETREDRAW, TRUE, 0);
    RedrawWindow(layer.main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    for (HWND h : layer.drawnFirst)
      if (IsWindowVisible(h)) UpdateWindow(h);
  }
  layer.drawnFirst.clear();
}

// Sets a child control aside instead of destroying it. The keyboard focus
// leaves it for its parent, as it would leave a destroyed control.
void setAside(HWND h, Made& m) {
  holdRedraw();
  if (layer.building) {
    // The first control destroyed after some were made: a new page begins.
    layer.building = false;
    layer.lastOrder = 0;
  }
  if (!layer.focus) layer.focus = GetFocus();
  if (HWND f = *layer.focus; f && (f == h || (m.combo && IsChild(h, f)))) {
    SetFocus(m.parent);
    layer.focus = GetFocus();
  }
  m.matched.reset();
  layer.spares.push_back(h);
}

// A control set aside that can stand for the one asked for, made to look as
// a new one would; nullptr when there is none.
HWND giveBack(const std::string& cls, DWORD style, DWORD exStyle, int id, HWND parent,
              std::string_view text, const std::wstring& wideText, Rect asked) {
  auto same = [&](HWND h, bool samePlace) {
    const Made& m = layer.made[h];
    return m.cls == cls && m.style == (style & ~WS_VISIBLE) && m.exStyle == exStyle &&
           m.id == id && m.parent == parent &&
           (!samePlace || (m.asked.left == asked.left && m.asked.top == asked.top &&
                           m.asked.right == asked.right && m.asked.bottom == asked.bottom));
  };
  auto found = std::find_if(layer.spares.begin(), layer.spares.end(), [&](HWND h) { return same(h, true); });
  // A list or combo box sizes itself by its rows: one is only given back
  // where it was made.
  if (found == layer.spares.end() && cls != "LISTBOX" && cls != "COMBOBOX")
    found = std::find_if(layer.spares.begin(), layer.spares.end(), [&](HWND h) { return same(h, false); });
  if (found == layer.spares.end()) return nullptr;
  HWND h = *found;
  layer.spares.erase(found);
  holdRedraw();
  Made& m = layer.made[h];
  m.asked = asked;

  // Place and Z order: a new control goes to the bottom of its siblings,
  // which is the order of the keyboard's Tab. One below all those placed
  // since the page began stays where it is.
  UINT flags = SWP_NOACTIVATE;
  HWND after = nullptr;
  layer.building = true;
  if (m.order > layer.lastOrder) {
    flags |= SWP_NOZORDER;
  } else {
    after = HWND_BOTTOM;
    m.order = ++layer.orders;
  }
  layer.lastOrder = m.order;
  const Rect was = layer.design[h];
  if (m.list) {
    // A new list takes a height of whole rows of the system font, then the
    // shell's font: so does this one.
    SendMessageW(h, WM_SETFONT, 0, FALSE);
    layer.controlFonts.erase(h);
  } else if (was.left == asked.left && was.top == asked.top && was.right == asked.right &&
             was.bottom == asked.bottom) {
    flags |= SWP_NOMOVE | SWP_NOSIZE;
  }
  layer.design[h] = asked;
  const bool show = (style & WS_VISIBLE) != 0 && !(GetWindowLongW(h, GWL_STYLE) & WS_VISIBLE);
  if (show) flags |= SWP_SHOWWINDOW;
  m.hidden = false;
  if ((flags & (SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE) || show) {
    Rect p = layer.scale.placeControl(asked.left, asked.top, asked.right - asked.left, asked.bottom - asked.top);
    SetWindowPos(h, after, p.left, p.top, p.right - p.left, p.bottom - p.top, flags);
  }

  // Its text as asked; an edit box is always given it again, which also puts
  // its caret, selection and scroll back at the start, as in a new one.
  if (m.cls == "EDIT" || m.text != text) {
    SetWindowTextW(h, wideText.c_str());
    m.text = std::string(text);
  }
  if (m.list || m.combo) {
    // No selection, the first row at the top: the rows are compared as the
    // shell adds them again.
    SendMessageW(h, listMessage(m, LB_SETCURSEL, CB_SETCURSEL), static_cast<WPARAM>(-1), 0);
    if (m.list) {
      SendMessageW(h, LB_SETTOPINDEX, 0, 0);
      if (!m.rows.empty()) SendMessageW(h, LB_SETCARETINDEX, 0, FALSE);
    }
    m.matched = 0;
    layer.refilling.push_back(h);
  }
  InvalidateRect(h, nullptr, TRUE);
  return h;
}

// The bitmap a picture control shows for the shell's bitmap: itself at the
// design scale, otherwise a copy stretched with halftone, which averages
// pixels instead of dropping them.
HBITMAP shownBitmap(HBITMAP original) {
  if (layer.scale.identity()) return original;
  if (auto known = layer.scaledCopies.find(original); known != layer.scaledCopies.end())
    return known->second;
  BITMAP info{};
  if (GetObjectW(original, sizeof info, &info) == 0) return original;
  int w = std::max(1, layer.scale.toPixels(info.bmWidth));
  int h = std::max(1, layer.scale.toPixels(info.bmHeight));
  HDC screen = GetDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(screen, w, h);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  if (copy && from && to) {
    HGDIOBJ oldFrom = SelectObject(from, original);
    HGDIOBJ oldTo = SelectObject(to, copy);
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);  // as HALFTONE asks
    StretchBlt(to, 0, 0, w, h, from, 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    SelectObject(from, oldFrom);
    SelectObject(to, oldTo);
  }
  if (from) DeleteDC(from);
  if (to) DeleteDC(to);
  if (!copy) return original;
  layer.scaledCopies[original] = copy;
  return copy;
}

void showWindowIcon(HWND window, HICON source, bool large) {
  WindowIcon& slot = layer.icons[large ? 1 : 0];
  HICON shown = source, sized = nullptr;
  if (auto file = layer.iconFiles.find(source); file != layer.iconFiles.end()) {
    int size = metricAt(large ? SM_CXICON : SM_CXSMICON, layer.dpi);
    sized = static_cast<HICON>(
        LoadImageW(nullptr, file->second.c_str(), IMAGE_ICON, size, size, LR_LOADFROMFILE));
    if (sized) shown = sized;
  }
  SendMessageW(window, WM_SETICON, large ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(shown));
  if (slot.sized) DestroyIcon(slot.sized);
  slot = {window, source, sized};
}

// The window moved to a monitor of another DPI: everything the system holds
// in pixels is made again at the new scale, then drawn again.
void followDpi(UINT newDpi, const RECT& suggested) {
  // The window first, so that the scale is the one its real client area
  // takes; then everything at that scale.
  placeOnMonitor(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST), newDpi,
                 POINT{suggested.left, suggested.top});
  for (LogicalFont& f : layer.fonts) {
    HFONT old = f.real;
    f.real = makeFont(f);
    for (const auto& [control, font] : layer.controlFonts)
      if (font == &f) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(f.real), FALSE);
    if (old) DeleteObject(old);
  }
  std::unordered_map<HBITMAP, HBITMAP> oldCopies;
  oldCopies.swap(layer.scaledCopies);
  for (const auto& [control, original] : layer.pictures)
    SendMessageW(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(shownBitmap(original)));
  for (const auto& [original, copy] : oldCopies) DeleteObject(copy);
  for (const auto& [control, d] : layer.design) placeControl(control, d, false);
  placeStatusParts();
  for (int large = 0; large < 2; ++large) {
    WindowIcon slot = layer.icons[large];
    if (slot.window) showWindowIcon(slot.window, slot.source, large == 1);
  }
  RedrawWindow(layer.main, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_DPICHANGED && hwnd == layer.main && lparam != 0) {
    followDpi(LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
    return 0;
  }
  if (message == WM_SIZE && hwnd == layer.main && layer.status) SendMessageW(layer.status, WM_SIZE, 0, 0);
  if (layer.shell) {
    std::optional<std::intptr_t> r;
    if (message == WM_DRAWITEM && lparam != 0) {
      // The shell reads its own record, not the system's layout.
      const auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      DrawItem item;
      item.ctlType = d->CtlType;
      item.ctlId = d->CtlID;
      item.itemId = d->itemID;
      item.itemAction = d->itemAction;
      item.itemState = d->itemState;
      item.hwndItem = handleOf(d->hwndItem);
      item.hdc = handleOf(d->hDC);
      // The control's own design size, exactly as the shell placed it.
      if (auto known = layer.design.find(d->hwndItem); known != layer.design.end())
        item.rect = {0, 0, known->second.right - known->second.left,
                     known->second.bottom - known->second.top};
      else
        item.rect = layer.scale.toDesign(
            {d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom});
      item.itemData = static_cast<std::uintptr_t>(d->itemData);
      if (RECT clip; GetClipBox(d->hDC, &clip) != ERROR && clip.right > clip.left) {
        const Rect c = layer.scale.toDesign({clip.left, clip.top, clip.right, clip.bottom});
        item.clip = {c.left - 1, c.top - 1, c.right + 1, c.bottom + 1};
      }
      r = layer.shell(handleOf(hwnd), message, wparam, reinterpret_cast<std::intptr_t>(&item));
    } else {
      r = layer.shell(handleOf(hwnd), message, wparam, lparam);
    }
    if (r) return static_cast<LRESULT>(*r);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Declared before the first window, so that the system neither stretches the
// window's bitmap nor hides the monitor's DPI. The manifest normally says so
// already; this covers a program started without it.
void declareDpiAwareness() {
  using SetContext = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
  static const auto setContext =
      systemProcedure<SetContext>(L"user32.dll", "SetProcessDpiAwarenessContext");
  if (setContext && (setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2) ||
                     setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE)))
    return;
  // Before Windows 10, or already declared (then this changes nothing).
  SetProcessDPIAware();
}

// The manifest asks for common controls 6. Their standard classes are
// registered before the first control is made, as that library asks.
void useCommonControls() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof icc;
  icc.dwICC = ICC_STANDARD_CLASSES | ICC_BAR_CLASSES;
  InitCommonControlsEx(&icc);
}

}  // namespace

Win32WindowSystem::Win32WindowSystem() {
  declareDpiAwareness();
  useCommonControls();
}

Handle Win32WindowSystem::moduleHandle() { return handleOf(GetModuleHandleW(nullptr)); }

Handle Win32WindowSystem::arrowCursor() {
  return handleOf(LoadCursorW(nullptr, MAKEINTRESOURCEW(0x7F00)));
}

Handle Win32WindowSystem::sysColorBrush(int index) { return handleOf(GetSysColorBrush(index)); }

bool Win32WindowSystem::registerWindowClass(std::string_view name, Handle cursor,
                                            Handle background, MessageHandler handler) {
  layer.shell = std::move(handler);
  layer.windowClass = wide(name);
  const std::wstring& className = layer.windowClass;
  WNDCLASSEXW c{};
  c.cbSize = sizeof c;
  c.style = 0;
  c.lpfnWndProc = windowProc;
  c.hInstance = GetModuleHandleW(nullptr);
  c.hCursor = reinterpret_cast<HCURSOR>(cursor);
  c.hbrBackground = reinterpret_cast<HBRUSH>(background);
  c.lpszClassName = className.c_str();
  return RegisterClassExW(&c) != 0;
}

Handle Win32WindowSystem::createWindow(unsigned exStyle, std::string_view className,
                                       std::string_view text, unsigned style, int x, int y, int w,
                                       int h, Handle parent, int id, Handle instance) {
  std::wstring cls = wide(className), t = wide(text);
  HMENU menu = reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id));
  HINSTANCE module = reinterpret_cast<HINSTANCE>(instance);
  if (parent != 0 || (style & WS_CHILD) != 0) {
    const std::string name(className);
    if (HWND again = giveBack(name, style, exStyle, id, hw(parent), text, t, {x, y, x + w, y + h}))
      return handleOf(again);
    holdRedraw();
    Rect p = layer.scale.placeControl(x, y, w, h);
    HWND control = CreateWindowExW(exStyle, cls.c_str(), t.c_str(), style, p.left, p.top,
                                   p.right - p.left, p.bottom - p.top, hw(parent), menu, module,
                                   nullptr);
    if (control) {
      layer.design[control] = {x, y, x + w, y + h};
      Made& m = layer.made[control];
      m.cls = name;
      m.style = style & ~WS_VISIBLE;
      m.exStyle = exStyle;
      m.id = id;
      m.parent = hw(parent);
      m.asked = {x, y, x + w, y + h};
      m.text = std::string(text);
      m.list = name == "LISTBOX";
      m.combo = name == "COMBOBOX";
      m.order = ++layer.orders;
      layer.lastOrder = m.order;
      layer.building = true;
    }
    return handleOf(control);
  }
  // The main window: made at the size asked for, which is the design's at
  // 96 DPI, then given the size and place of its monitor's scale. It is
  // still hidden, so nobody sees the first size.
  HWND window = CreateWindowExW(exStyle, cls.c_str(), t.c_str(), style, x, y, w, h, nullptr, menu,
                                module, nullptr);
  if (!window) return 0;
  layer.main = window;
  dpi::Size frame = frameAt(window, dpi::kDesignDpi);
  layer.designClient = {w - frame.w, h - frame.h};
  // Only the scale for now: the window is placed as it is shown, around the
  // menu and status bars that come before then. A placement of the window
  // while it is not yet mapped is one more size the X server may report
  // late, after the one it is shown at.
  (void)fitToMonitor(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), dpiOf(window), std::nullopt);
  layer.refitPending = true;
  return handleOf(window);
}

void Win32WindowSystem::destroyWindow(Handle h) {
  if (hw(h) == layer.modal && layer.modal) {
    EnableWindow(layer.modalOwner, TRUE);
    SetActiveWindow(layer.modalOwner);
    // Its controls go with it.
    for (auto it = layer.made.begin(); it != layer.made.end();) {
      if (it->second.parent != layer.modal) {
        ++it;
        continue;
      }
      layer.design.erase(it->first);
      layer.controlFonts.erase(it->first);
      layer.pictures.erase(it->first);
      it = layer.made.erase(it);
    }
    layer.modal = nullptr;
  }
  if (auto kept = layer.made.find(hw(h)); kept != layer.made.end() && kept->second.parent == layer.main &&
                                          IsWindow(hw(h))) {
    setAside(hw(h), kept->second);
    return;
  }
  if (hw(h) == layer.main) {
    // Its children, those set aside among them, go with it.
    layer.made.clear();
    layer.spares.clear();
    layer.refilling.clear();
  }
  layer.made.erase(hw(h));
  layer.design.erase(hw(h));
  layer.controlFonts.erase(hw(h));
  layer.pictures.erase(hw(h));
  DestroyWindow(hw(h));
}

void Win32WindowSystem::postQuit(int code) { PostQuitMessage(code); }

void Win32WindowSystem::startTimer(Handle h, unsigned id, unsigned ms) { SetTimer(hw(h), id, ms, nullptr); }

void Win32WindowSystem::stopTimer(Handle h, unsigned id) { KillTimer(hw(h), id); }

// Mouse moves do not count: the pointer resting over the window sends them.
bool Win32WindowSystem::inputWaiting() { return HIWORD(GetQueueStatus(QS_KEY | QS_MOUSEBUTTON)) != 0; }

namespace {

bool isClass(HWND h, const wchar_t* name) {
  wchar_t cls[32];
  return GetClassNameW(h, cls, 32) > 0 && lstrcmpiW(cls, name) == 0;
}

// Whether a list box can still scroll its rows the way the wheel turns
// (delta > 0: up).
bool listCanScroll(HWND list, int delta) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (!(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) || !GetScrollInfo(list, SB_VERT, &si)) return false;
  if (delta > 0) return si.nPos > si.nMin;
  const int lastTop = si.nMax - std::max<int>(static_cast<int>(si.nPage) - 1, 0);
  return si.nPage > 0 && si.nPos < lastTop;
}

// Whether a wheel message aimed at one of the main window's controls is
// that control's to use: an open drop-down's, or a list's that can still
// scroll its rows. Any other (an edit box takes the wheel and does nothing
// with it; a closed drop-down would change its choice, which the next save
// would keep unseen) goes to the main window, which scrolls the page.
bool controlKeepsWheel(HWND control, int delta) {
  if (isClass(control, L"ComboBox")) return SendMessageW(control, CB_GETDROPPEDSTATE, 0, 0) != 0;
  if (isClass(control, L"ListBox")) return listCanScroll(control, delta);
  return false;
}

}  // namespace

int Win32WindowSystem::runMessageLoop(Handle mainWindow) {
  MSG m{};
  for (;;) {
    BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) return 0;
    if (got == -1) return -1;
    if (m.message == WM_MOUSEWHEEL && m.hwnd != hw(mainWindow) && IsChild(hw(mainWindow), m.hwnd) &&
        !controlKeepsWheel(m.hwnd, GET_WHEEL_DELTA_WPARAM(m.wParam)))
      m.hwnd = hw(mainWindow);
    // The window's keys first, wherever the focus is; then Tab and arrow
    // navigation between the tab-stop controls (Enter in a box sends IDOK).
    if (layer.accelerators && TranslateAcceleratorW(hw(mainWindow), layer.accelerators, &m)) {
      finishPage();
      continue;
    }
    // A character is never a control's mnemonic: the page's owner-drawn
    // buttons show an ampersand as written ("Backup & Restore"), and dialog
    // navigation would take "& " as the space bar's mnemonic and press that
    // button whatever had the focus. Alt and a letter open the menu bar.
    if (m.message == WM_CHAR || m.message == WM_SYSCHAR) {
      DispatchMessageW(&m);
      finishPage();
      continue;
    }
    // Enter on a focused button presses it, as in a dialog; dialog
    // navigation would send IDOK (the page's save) for it instead.
    if (m.message == WM_KEYDOWN && m.wParam == VK_RETURN && GetParent(m.hwnd) == hw(mainWindow) &&
        isClass(m.hwnd, L"Button")) {
      SendMessageW(hw(mainWindow), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(m.hwnd), BN_CLICKED),
                   reinterpret_cast<LPARAM>(m.hwnd));
      finishPage();
      continue;
    }
    // Enter or Escape while a drop-down's list is open closes the list (a
    // typed-on drop-down has the focus in its edit box), as in Windows' own
    // dialogs; dialog navigation would send IDOK, the page's save, for it.
    if (m.message == WM_KEYDOWN && (m.wParam == VK_RETURN || m.wParam == VK_ESCAPE)) {
      HWND combo = isClass(m.hwnd, L"ComboBox")                                 ? m.hwnd
                   : GetParent(m.hwnd) && isClass(GetParent(m.hwnd), L"ComboBox") ? GetParent(m.hwnd)
                                                                                : nullptr;
      if (combo && SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
        finishPage();
        continue;
      }
    }
    if (!IsDialogMessageW(hw(mainWindow), &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    finishPage();
  }
}

Handle Win32WindowSystem::createOwnedWindow(std::string_view title, int w, int h, Handle owner) {
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME;
  // The client area at the main window's scale, the frame around it.
  RECT r{0, 0, layer.scale.toPixels(w), layer.scale.toPixels(h)};
  AdjustWindowRectEx(&r, style, FALSE, exStyle);
  const int pw = r.right - r.left, ph = r.bottom - r.top;
  RECT o{};
  GetWindowRect(hw(owner), &o);
  const int x = o.left + ((o.right - o.left) - pw) / 2, y = o.top + ((o.bottom - o.top) - ph) / 2;
  const std::wstring t = wide(title);
  HWND window = CreateWindowExW(exStyle, layer.windowClass.c_str(), t.c_str(), style, x, y, pw, ph, hw(owner),
                                nullptr, GetModuleHandleW(nullptr), nullptr);
  return handleOf(window);
}

void Win32WindowSystem::runModal(Handle owner, Handle window) {
  HWND w = hw(window);
  if (!IsWindow(w)) return;
  finishPage();
  layer.modal = w;
  layer.modalOwner = hw(owner);
  EnableWindow(hw(owner), FALSE);
  ShowWindow(w, SW_SHOW);
  UpdateWindow(w);
  MSG m{};
  while (IsWindow(w)) {
    BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) {
      // The program is ending: the main loop is to see the quit too.
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (got == -1) break;
    // Tab between its controls, Escape as its Cancel (IDCANCEL).
    if (!IsDialogMessageW(w, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    finishPage();
  }
  if (IsWindow(w)) destroyWindow(window);
  EnableWindow(hw(owner), TRUE);
  layer.modal = nullptr;
}

void Win32WindowSystem::setText(Handle h, std::string_view text) {
  SetWindowTextW(hw(h), wide(text).c_str());
}

void Win32WindowSystem::setFocus(Handle h) { SetFocus(hw(h)); }

Handle Win32WindowSystem::focusedControl() {
  HWND f = GetFocus();
  if (f && GetParent(f) && isClass(GetParent(f), L"ComboBox")) f = GetParent(f);
  return reinterpret_cast<Handle>(f);
}

void Win32WindowSystem::placeAfter(Handle control, Handle after) {
  // The dialog manager's Tab follows the z-order of the children.
  SetWindowPos(hw(control), after == 0 ? HWND_TOP : hw(after), 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
}

void Win32WindowSystem::selectText(Handle edit, int start, int end) {
  SendMessageW(hw(edit), EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

WindowSystem::Selection Win32WindowSystem::textSelection(Handle edit) {
  DWORD start = 0, end = 0;
  SendMessageW(hw(edit), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end), GetWindowTextLengthW(hw(edit))};
}

namespace {

// An edit box whose keys the shell sees first. It asks the dialog
// navigation for every key, so Tab and Enter reach it; their characters
// are dropped (no beep, no tab in the one-line text).
LRESULT CALLBACK forwardingEdit(HWND h, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                DWORD_PTR) {
  if (message == WM_GETDLGCODE)
    return DefSubclassProc(h, message, wparam, lparam) | DLGC_WANTALLKEYS;
  if (message == WM_KEYDOWN && layer.shell) {
    const std::intptr_t shift = GetKeyState(VK_SHIFT) < 0 ? 1 : 0;
    if (layer.shell(handleOf(h), WM_KEYDOWN, wparam, shift)) return 0;
  }
  if (message == WM_CHAR && (wparam == L'\t' || wparam == L'\r' || wparam == L'\n')) return 0;
  if (message == WM_NCDESTROY) RemoveWindowSubclass(h, forwardingEdit, 1);
  return DefSubclassProc(h, message, wparam, lparam);
}

}  // namespace

std::optional<std::pair<int, int>> Win32WindowSystem::pointerIn(Handle control) {
  // The position of the message being handled (the click), not the
  // pointer's position now.
  const DWORD at = GetMessagePos();
  POINT p{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
  if (!ScreenToClient(hw(control), &p)) return std::nullopt;
  const Rect d = layer.scale.toDesign({p.x, p.y, p.x, p.y});
  return std::pair{d.left, d.top};
}

void Win32WindowSystem::forwardKeys(Handle edit) { SetWindowSubclass(hw(edit), forwardingEdit, 1, 0); }

void Win32WindowSystem::exitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }

namespace {

// The main window placed again for a frame that changed (a menu bar, a
// status bar): the design keeps its whole area and the window grows. A
// window not shown yet is centred, as it was.
void refit() {
  if (!layer.main) return;
  std::optional<POINT> topLeft;
  if (IsWindowVisible(layer.main)) {
    RECT w{};
    GetWindowRect(layer.main, &w);
    topLeft = POINT{w.left, w.top};
  }
  placeOnMonitor(MonitorFromWindow(layer.main, MONITOR_DEFAULTTONEAREST), layer.dpi, topLeft);
  for (const auto& [control, d] : layer.design) placeControl(control, d, false);
}

}  // namespace

void Win32WindowSystem::setMenuBar(Handle window, std::span<const Menu> menus) {
  HMENU bar = CreateMenu();
  if (!bar) return;
  for (const Menu& m : menus) {
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : m.items) {
      if (item.text.empty()) {
        AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
        continue;
      }
      std::wstring text = wide(item.text);
      if (!item.shortcut.empty()) text += L"\t" + wide(item.shortcut);
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(item.id), text.c_str());
    }
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), wide(m.title).c_str());
  }
  HMENU old = GetMenu(hw(window));
  SetMenu(hw(window), bar);
  if (old) DestroyMenu(old);
  layer.menuBar = bar;
  if (hw(window) == layer.main) {
    if (IsWindowVisible(layer.main)) refit();
    else layer.refitPending = true;
  }
}

void Win32WindowSystem::enableMenuItem(Handle, int id, bool enabled) {
  if (layer.menuBar)
    EnableMenuItem(layer.menuBar, static_cast<UINT>(id), MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void Win32WindowSystem::setAccelerators(std::span<const Accelerator> keys) {
  std::vector<ACCEL> table;
  for (const Accelerator& k : keys) {
    BYTE flags = FVIRTKEY;
    if (k.ctrl) flags |= FCONTROL;
    if (k.shift) flags |= FSHIFT;
    table.push_back({flags, static_cast<WORD>(k.key), static_cast<WORD>(k.id)});
  }
  if (layer.accelerators) DestroyAcceleratorTable(layer.accelerators);
  layer.accelerators = table.empty() ? nullptr : CreateAcceleratorTableW(table.data(), static_cast<int>(table.size()));
}

void Win32WindowSystem::setStatusParts(Handle window, std::span<const std::string> parts) {
  if (!layer.status) {
    layer.status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, hw(window),
                                   nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!layer.status) return;
    // The record counts, the week's state, the last action's result.
    layer.statusEdges = {360, 780, -1};
    // Its height first (it takes it on WM_SIZE), which the window then
    // grows by.
    SendMessageW(layer.status, WM_SIZE, 0, 0);
    if (hw(window) == layer.main) {
      if (IsWindowVisible(layer.main)) refit();
      else layer.refitPending = true;
    }
  }
  if (layer.statusEdges.size() != parts.size()) {
    layer.statusEdges.clear();
    for (std::size_t i = 0; i < parts.size(); ++i)
      layer.statusEdges.push_back(i + 1 == parts.size() ? -1 : static_cast<int>(360 * (i + 1)));
  }
  placeStatusParts();
  for (std::size_t i = 0; i < parts.size(); ++i)
    SendMessageW(layer.status, SB_SETTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(wide(parts[i]).c_str()));
}

std::filesystem::path Win32WindowSystem::programFolder() {
  std::vector<wchar_t> buf(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
  if (n == 0 || n >= buf.size()) return {};
  return std::filesystem::path(std::wstring(buf.data(), n)).parent_path();
}

void Win32WindowSystem::showWindow(Handle h, int command) {
  if (hw(h) == layer.main && command != SW_HIDE && layer.refitPending) {
    layer.refitPending = false;
    refit();
  }
  if (GetParent(hw(h)) == layer.main && layer.main) {
    // Already so: nothing to do.
    if (((GetWindowLongW(hw(h), GWL_STYLE) & WS_VISIBLE) != 0) == (command != SW_HIDE)) return;
    holdRedraw();
  }
  ShowWindow(hw(h), command);
}

void Win32WindowSystem::updateWindow(Handle h) { UpdateWindow(hw(h)); }

void Win32WindowSystem::moveWindow(Handle h, int x, int y, int w, int hgt, bool repaint) {
  Rect d{x, y, x + w, y + hgt};
  // Already there: nothing to do, but for a list or combo box, which sizes
  // itself anew when moved.
  const auto known = layer.design.find(hw(h));
  const auto m = layer.made.find(hw(h));
  const bool sizesItself = m == layer.made.end() || m->second.list || m->second.combo;
  if (!sizesItself && known != layer.design.end() && known->second.left == d.left &&
      known->second.top == d.top && known->second.right == d.right && known->second.bottom == d.bottom)
    return;
  if (GetParent(hw(h)) == layer.main && layer.main) holdRedraw();
  layer.design[hw(h)] = d;
  placeControl(hw(h), d, repaint);
}

void Win32WindowSystem::invalidate(Handle h) { InvalidateRect(hw(h), nullptr, TRUE); }

void Win32WindowSystem::invalidateArea(Handle h, Rect r) {
  const Rect p = layer.scale.toPixels(r);
  // A pixel more on each side: the rounding of both edges is covered.
  RECT rc{p.left - 1, p.top - 1, p.right + 1, p.bottom + 1};
  InvalidateRect(hw(h), &rc, FALSE);
}

void Win32WindowSystem::redrawAll(Handle h) {
  // Everything draws again, in the Z order: no label first.
  if (hw(h) == layer.main) layer.drawnFirst.clear();
  RedrawWindow(hw(h), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

Rect Win32WindowSystem::clientRect(Handle h) {
  RECT r{};
  GetClientRect(hw(h), &r);
  if (hw(h) == layer.main) r.bottom = r.top + designArea(r).h;
  return layer.scale.toDesign({r.left, r.top, r.right, r.bottom});
}

std::string Win32WindowSystem::windowText(Handle h) {
  int n = GetWindowTextLengthW(hw(h));
  if (n <= 0) return {};
  std::vector<wchar_t> buf(static_cast<std::size_t>(n) + 2, L'\0');
  GetWindowTextW(hw(h), buf.data(), n + 1);
  std::size_t len = 0;
  while (len < buf.size() && buf[len] != L'\0') ++len;
  return narrow(buf.data(), len);
}

void Win32WindowSystem::setFont(Handle h, Handle font) {
  // A label draws itself at once when given a font, before the controls
  // made around it, which draw when the action ends: where one overlaps it,
  // that one is seen. While the drawing is off, the label is drawn first
  // when it comes back on, as it would have been.
  if (layer.held)
    if (auto m = layer.made.find(hw(h)); m != layer.made.end() && m->second.cls == "STATIC" &&
                                         std::find(layer.drawnFirst.begin(), layer.drawnFirst.end(), hw(h)) ==
                                             layer.drawnFirst.end())
      layer.drawnFirst.push_back(hw(h));
  // Remembered, so that a change of scale gives the control the new font.
  if (LogicalFont* f = logicalFont(font)) {
    auto known = layer.controlFonts.find(hw(h));
    // A control given back may have it already.
    if (known != layer.controlFonts.end() && known->second == f) return;
    layer.controlFonts[hw(h)] = f;
  } else {
    layer.controlFonts.erase(hw(h));
  }
  SendMessageW(hw(h), WM_SETFONT, reinterpret_cast<WPARAM>(realFont(font)), 1);
}

void Win32WindowSystem::setIcon(Handle h, Handle icon, bool large) {
  showWindowIcon(hw(h), reinterpret_cast<HICON>(icon), large);
}

void Win32WindowSystem::setImage(Handle staticControl, Handle bitmap) {
  HBITMAP original = reinterpret_cast<HBITMAP>(bitmap);
  layer.pictures[hw(staticControl)] = original;
  SendMessageW(hw(staticControl), STM_SETIMAGE, IMAGE_BITMAP,
               reinterpret_cast<LPARAM>(shownBitmap(original)));
}

void Win32WindowSystem::addString(Handle h, std::string_view text, bool combo) {
  if (layer.made.count(hw(h))) {
    const std::string row(text);
    addRows(hw(h), std::span<const std::string>(&row, 1));
    return;
  }
  std::wstring t = wide(text);
  SendMessageW(hw(h), combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(t.c_str()));
}

void Win32WindowSystem::addStrings(Handle h, std::span<const std::string> rows, bool combo) {
  if (layer.made.count(hw(h))) {
    addRows(hw(h), rows);
    return;
  }
  for (const std::string& row : rows) addString(h, row, combo);
}

void Win32WindowSystem::setCurSel(Handle h, int index, bool combo) {
  if (auto it = layer.made.find(hw(h)); it != layer.made.end()) endRefill(hw(h), it->second);
  SendMessageW(hw(h), combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::intptr_t Win32WindowSystem::getCurSel(Handle h, bool combo) {
  if (auto it = layer.made.find(hw(h)); it != layer.made.end()) endRefill(hw(h), it->second);
  return static_cast<std::intptr_t>(SendMessageW(hw(h), combo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

void Win32WindowSystem::setScrollInfo(Handle bar, int min, int max, int page, int pos) {
  SCROLLINFO si{};
  si.cbSize = sizeof si;
  si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  si.nMin = min;
  si.nMax = max;
  si.nPage = static_cast<UINT>(page);
  si.nPos = pos;
  SetScrollInfo(hw(bar), SB_CTL, &si, TRUE);
}

void Win32WindowSystem::setScrollPos(Handle bar, int pos) {
  SendMessageW(hw(bar), SBM_SETPOS, static_cast<WPARAM>(pos), TRUE);
}

int Win32WindowSystem::messageBox(Handle owner, std::string_view text, std::string_view caption,
                                  unsigned flags) {
  // The box's own loop draws the window: the page is finished first.
  finishPage();
  std::wstring t = wide(text), c = wide(caption);
  return MessageBoxW(hw(owner), t.c_str(), c.c_str(), flags);
}

std::optional<std::string> Win32WindowSystem::fileDialog(const FileDialog& request) {
  finishPage();
  std::vector<wchar_t> file(static_cast<std::size_t>(request.maxFile), L'\0');
  // wide() keeps the zero characters that separate the filter's parts.
  std::wstring filter = wide(request.filter);
  std::wstring title = wide(request.title), ext = wide(request.defaultExtension);
  std::wstring folder = wide(request.initialFolder);
  // A suggested name opens in the folder given: a path in the name box is
  // the one place every version of the dialog takes as its folder (a bare
  // initial folder may give way to the last one the system remembers).
  std::wstring name = wide(request.fileName);
  if (!name.empty() && !folder.empty())
    name = folder + (folder.back() == L'\\' ? L"" : L"\\") + name;
  if (name.size() < file.size()) std::copy(name.begin(), name.end(), file.begin());
  OPENFILENAMEW o{};
  o.lStructSize = sizeof o;
  o.hwndOwner = hw(request.owner);
  o.lpstrFilter = filter.c_str();
  o.nFilterIndex = 1;
  o.lpstrFile = file.data();
  o.nMaxFile = static_cast<DWORD>(request.maxFile);
  o.lpstrTitle = title.c_str();
  if (!folder.empty()) o.lpstrInitialDir = folder.c_str();
  o.Flags = request.flags;
  o.lpstrDefExt = ext.c_str();
  BOOL ok = request.save ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o);
  if (!ok) return std::nullopt;
  std::size_t len = 0;
  while (len < file.size() && file[len] != L'\0') ++len;
  return narrow(file.data(), len);
}

std::string Win32WindowSystem::documentsFolder() {
  wchar_t buf[MAX_PATH];
  if (SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, buf) != S_OK) return {};
  std::size_t len = 0;
  while (len < MAX_PATH && buf[len] != L'\0') ++len;
  return narrow(buf, len);
}

namespace {

// The program in System32 or in the Windows folder. A bare name given to
// CreateProcessW would also be looked for in the current folder, where a
// planted explorer.exe could wait.
std::wstring systemProgram(const std::wstring& name) {
  for (UINT (*folder)(LPWSTR, UINT) : {&GetSystemDirectoryW, &GetWindowsDirectoryW}) {
    wchar_t buf[MAX_PATH];
    UINT n = folder(buf, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) continue;
    std::wstring path = std::wstring(buf, n) + L"\\" + name;
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) return path;
  }
  return {};
}

}  // namespace

bool Win32WindowSystem::startProgram(std::string_view program,
                                     std::span<const std::string> arguments) {
  std::wstring exe = systemProgram(wide(program));
  if (exe.empty()) return false;
  // No command shell in between: the program gets exactly this line, each
  // argument quoted as its own parser expects.
  std::wstring line = wide(commandLine(narrow(exe.data(), exe.size()), arguments));
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                      &pi))
    return false;
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return true;
}

Handle Win32WindowSystem::createFont(std::string_view face, int height, int weight) {
  LogicalFont& f = layer.fonts.emplace_back(LogicalFont{wide(face), height, weight, nullptr});
  f.real = makeFont(f);
  if (!f.real) {
    layer.fonts.pop_back();
    return 0;
  }
  return handleOf(&f);
}

Handle Win32WindowSystem::createSolidBrush(Colour c) { return handleOf(CreateSolidBrush(c)); }

Handle Win32WindowSystem::stockObject(int index) { return handleOf(GetStockObject(index)); }

Handle Win32WindowSystem::loadImageFromFile(const std::filesystem::path& file, int type) {
  HANDLE image = LoadImageW(nullptr, file.c_str(), static_cast<UINT>(type), 0, 0, LR_LOADFROMFILE);
  // An icon is loaded again at the size each use asks for.
  if (image && type == IMAGE_ICON) layer.iconFiles[static_cast<HICON>(image)] = file;
  return handleOf(image);
}

void Win32WindowSystem::deleteObject(Handle object) {
  for (auto f = layer.fonts.begin(); f != layer.fonts.end(); ++f) {
    if (handleOf(&*f) != object) continue;
    std::erase_if(layer.controlFonts, [&](const auto& entry) { return entry.second == &*f; });
    DeleteObject(f->real);
    layer.fonts.erase(f);
    return;
  }
  HBITMAP bitmap = reinterpret_cast<HBITMAP>(object);
  std::erase_if(layer.pictures, [&](const auto& entry) { return entry.second == bitmap; });
  if (auto copy = layer.scaledCopies.find(bitmap); copy != layer.scaledCopies.end()) {
    DeleteObject(copy->second);
    layer.scaledCopies.erase(copy);
  }
  DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}

void Win32WindowSystem::fillRect(Handle dc, Rect r, Colour c) {
  HBRUSH b = CreateSolidBrush(c);
  r = layer.scale.toPixels(r);
  RECT rc{r.left, r.top, r.right, r.bottom};
  FillRect(dcOf(dc), &rc, b);
  DeleteObject(b);
}

void Win32WindowSystem::focusRect(Handle dc, Rect r) {
  r = layer.scale.toPixels(r);
  RECT rc{r.left, r.top, r.right, r.bottom};
  DrawFocusRect(dcOf(dc), &rc);
}

void Win32WindowSystem::roundRect(Handle dc, Rect r, int corner, Colour fill, Colour border) {
  HBRUSH b = CreateSolidBrush(fill);
  // A wider outline stays inside the rectangle, as the one-pixel one does.
  int width = layer.scale.lineWidth();
  HPEN p = CreatePen(width > 1 ? PS_INSIDEFRAME : PS_SOLID, width, border);
  HGDIOBJ oldBrush = SelectObject(dcOf(dc), b);
  HGDIOBJ oldPen = SelectObject(dcOf(dc), p);
  r = layer.scale.toPixels(r);
  corner = layer.scale.toPixels(corner);
  RoundRect(dcOf(dc), r.left, r.top, r.right, r.bottom, corner, corner);
  SelectObject(dcOf(dc), oldBrush);
  SelectObject(dcOf(dc), oldPen);
  DeleteObject(b);
  DeleteObject(p);
}

void Win32WindowSystem::drawText(Handle dc, std::string_view text, Rect r, Colour c, Handle font,
                                 unsigned flags) {
  HDC d = dcOf(dc);
  SetBkMode(d, TRANSPARENT);
  SetTextColor(d, c);
  HGDIOBJ old = nullptr;
  if (font != 0) old = SelectObject(d, realFont(font));
  std::wstring t = wide(text);
  r = layer.scale.toPixels(r);
  RECT rc{r.left, r.top, r.right, r.bottom};
  // Texts are drawn as written: "Backup & Restore" keeps its ampersand
  // instead of underlining the next letter.
  DrawTextW(d, t.c_str(), -1, &rc, flags | DT_NOPREFIX);
  if (font != 0) SelectObject(d, old);
}

void Win32WindowSystem::setBkMode(Handle dc, int mode) { SetBkMode(dcOf(dc), mode); }

void Win32WindowSystem::setBkColor(Handle dc, Colour c) { SetBkColor(dcOf(dc), c); }

void Win32WindowSystem::setTextColor(Handle dc, Colour c) { SetTextColor(dcOf(dc), c); }

}  // namespace ww::desktop
