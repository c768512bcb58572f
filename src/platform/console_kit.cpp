/*
 * Serves the console-window calls from a terminal: titles go to the device, delays to the platform
 * clock, and the version is worked out from the terminal's size.
 */
#include "platform/console_kit.h"

#include "platform/clock.h"
#include "platform/device.h"

namespace platform {

void InitConsoleTools() {}
void ConsoleWindow(int) {}
void ConsoleTitle(const std::string& title) {
  if (HasDevice()) Device().SetTitle(title);
}
void ConsoleIcon(int) {}
void DeleteWindowMenuItem(int) {}
void ConsoleToolBar(int, int) {}

int WindowsVersion(int part) {
  TerminalSize size = HasDevice() ? Device().Size() : TerminalSize{25, 80};
  int major = 3, minor = 0;
  // Both sides must fit: 50 rows by 100 columns still reports 3.0, as does having no device.
  if (size.rows >= 44 && size.cols >= 102) {
    major = 6, minor = 2;
  } else if (size.rows >= 35 && size.cols >= 102) {
    major = 4, minor = 0;
  }
  switch (part) {
    case 1:
      return major;
    case 2:
      return minor;
    default:
      return 0;
  }
}

void Delay(int ms) { GetClock().SleepMs(ms); }

}  // namespace platform
