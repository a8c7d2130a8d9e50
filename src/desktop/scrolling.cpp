// The weekly page scrolls by moving its controls: each keeps its design
// position and one offset decides where it shows, or whether it hides.
#include <algorithm>

#include "desktop/shell.h"

namespace ww::desktop {

void setWeekScroll(int value) {
  App& a = app();
  if (a.currentPage != "weeks") return;
  value = std::clamp(value, 0, weekScrollLimit);
  if (value == a.weekScroll) return;
  a.weekScroll = value;
  shiftWeekWidgets();
}

void shiftWeekWidgets() {
  App& a = app();
  if (a.currentPage != "weeks") return;
  for (const ScrollWidget& s : a.scrollWidgets) {
    int shown = s.y - a.weekScroll;
    bool visible = shown >= weekViewportTop && shown + s.h <= weekViewportBottom;
    // At the top the third section stays hidden even where it would fit,
    // so the page opens on its first two sections only.
    if (a.weekScroll == 0 && s.y >= 800) visible = false;
    if (!visible) {
      a.ui->showWindow(s.hwnd, 0);
    } else {
      a.ui->moveWindow(s.hwnd, s.x, shown, s.w, s.h, false);
      a.ui->showWindow(s.hwnd, 5);
    }
  }
  if (a.weekScrollbar != 0) a.ui->setScrollPos(a.weekScrollbar, a.weekScroll);
  a.ui->redrawAll(a.hWindow);
}

void setupWeekScrollbar() {
  App& a = app();
  Handle bar = nativeWinEx(0, "SCROLLBAR", "", 0, 1273, 209, 22, 671, SBS_VERT_RIGHT, true);
  a.weekScrollbar = bar;
  // The bar itself never moves.
  if (bar != 0 && !a.scrollWidgets.empty() && a.scrollWidgets.back().hwnd == bar)
    a.scrollWidgets.pop_back();
  if (bar != 0) a.ui->setScrollInfo(bar, 0, 1194, 700, a.weekScroll);
  shiftWeekWidgets();
}

void onWeekVScroll(std::uintptr_t wparam) {
  const int now = app().weekScroll;
  const int position = static_cast<int>((wparam >> 16) & 0xFFFF);
  switch (wparam & 0xFFFF) {
    case 0: setWeekScroll(now - 35); break;
    case 1: setWeekScroll(now + 35); break;
    case 2: setWeekScroll(now - 400); break;
    case 3: setWeekScroll(now + 400); break;
    case 4:
    case 5: setWeekScroll(position); break;
    case 6: setWeekScroll(0); break;
    case 7: setWeekScroll(weekScrollLimit); break;
    default: break;
  }
}

void onWeekWheel(std::uintptr_t wparam) {
  const int delta = static_cast<std::int16_t>((wparam >> 16) & 0xFFFF);
  setWeekScroll(app().weekScroll - (delta * 60) / 120);
}

}  // namespace ww::desktop
