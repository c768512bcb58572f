// Stand-in for the console window kit the game was built around. The window
// here is the terminal: its size decides the version reported, so that the
// game's own table of versions gives the console size (44 x 102 when the
// terminal has room, else 35 x 102, else 25 x 80). Icon, tool bar and window
// menu calls have nothing to act on and do nothing.
#pragma once

#include <string>

namespace platform {

void InitConsoleTools();
void ConsoleWindow(int code);
void ConsoleTitle(const std::string& title);
void ConsoleIcon(int icon);
void DeleteWindowMenuItem(int item);
void ConsoleToolBar(int a, int b);
// 1: major version, 2: minor version, 3: build number.
int WindowsVersion(int part);
void Delay(int ms);

}  // namespace platform
