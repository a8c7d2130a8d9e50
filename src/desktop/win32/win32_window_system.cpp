// Win32 implementation of the window-system layer. The real window procedure
// lives here and forwards every message to the shell's handler.
#include "desktop/win32/win32_window_system.h"

#include "desktop/command_line.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

namespace ww::desktop {

namespace {

MessageHandler shellHandler;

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

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (shellHandler) {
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
      item.rect = {d->rcItem.left, d->rcItem.top, d->rcItem.right, d->rcItem.bottom};
      item.itemData = static_cast<std::uintptr_t>(d->itemData);
      r = shellHandler(handleOf(hwnd), message, wparam, reinterpret_cast<std::intptr_t>(&item));
    } else {
      r = shellHandler(handleOf(hwnd), message, wparam, lparam);
    }
    if (r) return static_cast<LRESULT>(*r);
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace

Handle Win32WindowSystem::moduleHandle() { return handleOf(GetModuleHandleW(nullptr)); }

Handle Win32WindowSystem::arrowCursor() {
  return handleOf(LoadCursorW(nullptr, MAKEINTRESOURCEW(0x7F00)));
}

Handle Win32WindowSystem::sysColorBrush(int index) { return handleOf(GetSysColorBrush(index)); }

bool Win32WindowSystem::registerWindowClass(std::string_view name, Handle cursor,
                                            Handle background, MessageHandler handler) {
  shellHandler = std::move(handler);
  static std::wstring className;
  className = wide(name);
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
  return handleOf(CreateWindowExW(exStyle, cls.c_str(), t.c_str(), style, x, y, w, h, hw(parent),
                                  reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                                  reinterpret_cast<HINSTANCE>(instance), nullptr));
}

void Win32WindowSystem::destroyWindow(Handle h) { DestroyWindow(hw(h)); }

void Win32WindowSystem::postQuit(int code) { PostQuitMessage(code); }

int Win32WindowSystem::runMessageLoop(Handle mainWindow) {
  MSG m{};
  for (;;) {
    BOOL got = GetMessageW(&m, nullptr, 0, 0);
    if (got == 0) return 0;
    if (got == -1) return -1;
    // Tab and arrow navigation between the tab-stop controls.
    if (IsDialogMessageW(hw(mainWindow), &m)) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
}

void Win32WindowSystem::exitProcess(int code) { ExitProcess(static_cast<UINT>(code)); }

void Win32WindowSystem::showWindow(Handle h, int command) { ShowWindow(hw(h), command); }

void Win32WindowSystem::updateWindow(Handle h) { UpdateWindow(hw(h)); }

void Win32WindowSystem::moveWindow(Handle h, int x, int y, int w, int hgt, bool repaint) {
  MoveWindow(hw(h), x, y, w, hgt, repaint ? TRUE : FALSE);
}

void Win32WindowSystem::invalidate(Handle h) { InvalidateRect(hw(h), nullptr, TRUE); }

void Win32WindowSystem::redrawAll(Handle h) {
  RedrawWindow(hw(h), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
}

Rect Win32WindowSystem::clientRect(Handle h) {
  RECT r{};
  GetClientRect(hw(h), &r);
  return {r.left, r.top, r.right, r.bottom};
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
  SendMessageW(hw(h), WM_SETFONT, static_cast<WPARAM>(font), 1);
}

void Win32WindowSystem::setIcon(Handle h, Handle icon, bool large) {
  SendMessageW(hw(h), WM_SETICON, large ? 1 : 0, static_cast<LPARAM>(icon));
}

void Win32WindowSystem::setImage(Handle staticControl, Handle bitmap) {
  SendMessageW(hw(staticControl), STM_SETIMAGE, IMAGE_BITMAP, static_cast<LPARAM>(bitmap));
}

void Win32WindowSystem::addString(Handle h, std::string_view text, bool combo) {
  std::wstring t = wide(text);
  SendMessageW(hw(h), combo ? CB_ADDSTRING : LB_ADDSTRING, 0,
               reinterpret_cast<LPARAM>(t.c_str()));
}

void Win32WindowSystem::setCurSel(Handle h, int index, bool combo) {
  SendMessageW(hw(h), combo ? CB_SETCURSEL : LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::intptr_t Win32WindowSystem::getCurSel(Handle h, bool combo) {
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
  std::wstring t = wide(text), c = wide(caption);
  return MessageBoxW(hw(owner), t.c_str(), c.c_str(), flags);
}

std::optional<std::string> Win32WindowSystem::fileDialog(const FileDialog& request) {
  std::vector<wchar_t> file(static_cast<std::size_t>(request.maxFile), L'\0');
  // wide() keeps the zero characters that separate the filter's parts.
  std::wstring filter = wide(request.filter);
  std::wstring title = wide(request.title), ext = wide(request.defaultExtension);
  OPENFILENAMEW o{};
  o.lStructSize = sizeof o;
  o.hwndOwner = hw(request.owner);
  o.lpstrFilter = filter.c_str();
  o.nFilterIndex = 1;
  o.lpstrFile = file.data();
  o.nMaxFile = static_cast<DWORD>(request.maxFile);
  o.lpstrTitle = title.c_str();
  o.Flags = request.flags;
  o.lpstrDefExt = ext.c_str();
  BOOL ok = request.save ? GetSaveFileNameW(&o) : GetOpenFileNameW(&o);
  if (!ok) return std::nullopt;
  std::size_t len = 0;
  while (len < file.size() && file[len] != L'\0') ++len;
  return narrow(file.data(), len);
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
  std::wstring f = wide(face);
  return handleOf(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                              DEFAULT_PITCH | FF_DONTCARE, f.c_str()));
}

Handle Win32WindowSystem::createSolidBrush(Colour c) { return handleOf(CreateSolidBrush(c)); }

Handle Win32WindowSystem::stockObject(int index) { return handleOf(GetStockObject(index)); }

Handle Win32WindowSystem::loadImageFromFile(const std::filesystem::path& file, int type) {
  return handleOf(LoadImageW(nullptr, file.c_str(), static_cast<UINT>(type), 0, 0, LR_LOADFROMFILE));
}

void Win32WindowSystem::deleteObject(Handle object) {
  DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}

void Win32WindowSystem::fillRect(Handle dc, Rect r, Colour c) {
  HBRUSH b = CreateSolidBrush(c);
  RECT rc{r.left, r.top, r.right, r.bottom};
  FillRect(dcOf(dc), &rc, b);
  DeleteObject(b);
}

void Win32WindowSystem::roundRect(Handle dc, Rect r, int corner, Colour fill, Colour border) {
  HBRUSH b = CreateSolidBrush(fill);
  HPEN p = CreatePen(PS_SOLID, 1, border);
  HGDIOBJ oldBrush = SelectObject(dcOf(dc), b);
  HGDIOBJ oldPen = SelectObject(dcOf(dc), p);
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
  if (font != 0) old = SelectObject(d, reinterpret_cast<HGDIOBJ>(font));
  std::wstring t = wide(text);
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
