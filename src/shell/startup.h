// The program's entry procedure and the two small routines every road of the
// shell uses: giving the console window its size and title, and leaving.
#pragma once

#include <string>
#include <vector>

// The game itself: start-up, then (once they are built) the preferences, the
// title screen and the main menu. The console device must be set. Returns the
// process's exit code, 0 on every road.
int WINMAIN(const std::vector<std::string>& args);

// Gives the console its size (25 x 80 in retro mode) and its title.
void SetupConsoleWindow();

// Closes everything and leaves the program with exit code 0. Does not return.
[[noreturn]] void ExitProgram();

// Creates every table of the run empty, as at the start of the process.
void CreateStartupTables();

// Console size and version code from the console kit's version numbers.
void ChooseConsoleSize(int major, int minor, int& rows, int& cols, int& versionCode);
