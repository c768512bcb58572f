// vellamore: the game in a terminal.
#include <cstdio>
#include <string>
#include <vector>

#include "console/screen.h"
#include "platform/device.h"
#include "platform/terminal_device.h"
#include "shell/startup.h"

// Runs WINMAIN on the terminal device; the exit status is its result, a ProgramExit code, or 1
// when no terminal opens.
int main(int argc, char** argv) {
  std::string error;
  auto terminal = platform::TerminalDevice::Open(error);
  if (!terminal) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  platform::SetDevice(terminal.get());
  std::vector<std::string> args(argv + 1, argv + argc);
  int code = 0;
  try {
    code = WINMAIN(args);
  } catch (const ProgramExit& e) {
    // Catching the exit here lets the terminal still be restored below.
    code = e.code;
  }
  terminal->Restore();
  // Withdrawn while terminal still owns the device, which is destroyed on return.
  platform::SetDevice(nullptr);
  return code;
}
