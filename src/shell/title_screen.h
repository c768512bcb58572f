// The title screen (the first screen of an interactive start: the block-letter
// logo, a picture of stars and the version, shown until a key is pressed) and
// the menu bar (the bottom line of the game screen and the end-of-game
// screens: the command words with their hot-key letters, the mode and the
// program tag). Both only draw; their callers read and act on the keys.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/table.h"

// The title window's corners in the current console: rows (ConsoleRows - 21)
// \ 2 to ConsoleRows - top, columns (ConsoleCols - 57) \ 2 to ConsoleCols -
// left.
struct TitleWindow {
  int top, left, bottom, right;
};
TitleWindow TitleWindowPlace();

// The seven logo rows, each the characters of its codes in the logo table.
std::vector<std::string> TitleLogoRows();

// Draws the title screen, waits for one key or click and returns it in key:
// a key's character upper-cased (an extended key as a NUL and its scan code),
// or the character shown under the pointer, upper-cased. The screen is left
// as drawn; the caller clears it.
void TitleScreen(std::string& key);

// Draws the bottom line: mode above 0 the end-of-game bar, mode 0 or below the
// in-game bar (computer-only or with a manager at the console).
void DrawMenuBar(int mode);

// Gives cells of the bottom line the hot-key colour.
void HighlightHotkey(int col, int length);
