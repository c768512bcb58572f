#include "shell/startup.h"

#include "console/screen.h"
#include "console/windows.h"
#include "platform/console_kit.h"
#include "platform/files.h"
#include "platform/random.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/stat_files.h"

namespace {

constexpr const char* kProgramTitle = "Vellamore Baseball Simulator 4.9.4";

void StopRoad() {
  ExitProgram();
}

}  // namespace

void CreateStartupTables() {
  startup = StartupState{};
  settings = Settings{};
  FillConstantTables();
}

void ChooseConsoleSize(int major, int minor, int& rows, int& cols, int& versionCode) {
  versionCode = 0;
  rows = 25;
  cols = 80;
  if (major == 4 && minor == 0) {
    rows = 35, cols = 102, versionCode = 0;
  } else if (major == 4) {
    rows = 44, cols = 102, versionCode = 1;
  } else if (major == 5 && minor == 0) {
    rows = 44, cols = 102, versionCode = 2;
  } else if (major == 5) {
    rows = 44, cols = 102, versionCode = 3;
  } else if (major == 6 && minor == 0) {
    rows = 44, cols = 102, versionCode = 4;
  } else if (major == 6 && minor == 1) {
    rows = 44, cols = 102, versionCode = 5;
  } else if (major >= 6) {
    rows = 44, cols = 102, versionCode = 6;
  }
}

void SetupConsoleWindow() {
  if (settings.RetroMode == "Y") {
    screen.ConsoleRows = 25;
    screen.ConsoleCols = 80;
  }
  SetConsoleSize(screen.ConsoleRows, screen.ConsoleCols);
  platform::ConsoleTitle(kProgramTitle);
  if (startup.WindowsVersionCode < 2) platform::ConsoleIcon(1);
  platform::DeleteWindowMenuItem(-2);
  platform::DeleteWindowMenuItem(0xF060);
  platform::ConsoleToolBar(0, 99);
  platform::ConsoleWindow(5);
  platform::ConsoleWindow(settings.RetroMode == "Y" ? -2 : 3);
}

void ExitProgram() {
  CloseStatJournal();  // the statistics run's last commits, into their files
  if (!screen.GraphicsOn) SetCurrentColor(7, 0);
  FlushScreen();
  throw ProgramExit{0};
}

int WINMAIN(const std::vector<std::string>& args) {
  // 1. Every table, empty. The named colours exist from here on, so that a
  //    message shown before the preferences are read is readable.
  CreateStartupTables();
  ResetColors();

  // 2-3. The console kit; page 1 takes the output and is shown; no cursor.
  platform::InitConsoleTools();
  platform::ConsoleWindow(0);
  InitConsole(screen.ConsoleRows, screen.ConsoleCols);
  SetOutputPage(1);
  SetVisiblePage(1);
  ShowCursor(false);
  SetStopHandler(StopRoad);

  // 4. Chance is seeded from the time of day.
  platform::SeedRandomFromClock();

  // 5. The console size from the window's version.
  int rows = 25, cols = 80;
  ChooseConsoleSize(platform::WindowsVersion(1), platform::WindowsVersion(2), rows, cols,
                    startup.WindowsVersionCode);
  screen.ConsoleRows = rows;
  screen.ConsoleCols = cols;

  // 7. The home folder and the anthems in it.
  startup.HomeFolder = platform::CurrentFolder();
  const std::string usa = platform::JoinPath(startup.HomeFolder, "usan.mid");
  const std::string canada = platform::JoinPath(startup.HomeFolder, "canada.mid");
  startup.AnthemPlayUsa = "PLAY " + usa;
  startup.AnthemPlayCanada = "PLAY " + canada;
  startup.AnthemStopUsa = "STOP " + usa;
  startup.AnthemStopCanada = "STOP " + canada;
  startup.ResultsFileOpen = false;

  try {
    // 9. The two files the game cannot start without.
    const char* missing = nullptr;
    if (!platform::FileExists(platform::JoinPath(startup.HomeFolder, "BASEBALL.MSG")))
      missing = "The BASEBALL.MSG file was not found in the home directory.";
    else if (!platform::FileExists(platform::JoinPath(startup.HomeFolder, "STADIUM.TXT")))
      missing = "The STADIUM.TXT file was not found in the home directory.";
    if (missing) {
      SetupConsoleWindow();
      ShowMessageWindow(missing);
      ExitProgram();
    }
    // The preferences, the title screen and the main menu; ExitProgram ends it.
    StartFrame(args);
  } catch (const ProgramExit& e) {
    return e.code;
  }
}
