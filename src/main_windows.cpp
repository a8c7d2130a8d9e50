// wagewright.exe: the desktop program. It takes no command line.
#include "desktop/shell.h"
#include "desktop/win32/win32_window_system.h"

int wmain() {
  ww::desktop::Win32WindowSystem windows;
  return ww::desktop::desktopMain(windows);
}
