// Windows, message boxes and key prompts: the framed window with its title,
// footer, shadow and gadgets; the message window; the pop-up box; the yes/no
// prompt; key waits; the error beep; flashing text; buttons; the key reader of
// scrollable views; the rectangle hit test.
//
// Every key reader reads a mouse click as the character shown under the
// pointer (after flashing that cell), so a click on a "Y" acts as typing Y.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/device.h"

// Draws a frame with corners at (top, left) and (bottom, right), blank inside,
// in one colour. Gadget style 0 none, 1 the close gadget, 2 close and dot.
void DrawWindowFrame(int top, int left, int bottom, int right, int color, std::string_view title,
                     std::string_view footer, bool shadow, bool doubleLine, int gadgetStyle);

// The message box: the "|"-separated lines in a window in the middle of the
// layout area; waits for a key or a click; restores what it covered.
void ShowMessageWindow(std::string_view text);

// A frameless box of the "|"-separated lines at (row, col). With seconds > 0
// it stays that long and key is 0; with 0 it waits for one key or click and
// key is the key's first byte (0 for an extended key) or the character shown
// under the pointer.
void PopupMessage(int row, int col, std::string_view text, int color, int seconds, int& key);

// The yes/no answer at the cursor, where the caller has printed its question.
// Returns "Y", "N", or the default for any other answer.
std::string AskYesNo(int fg, int bg, int fgAfter, int bgAfter, std::string_view defaultAnswer);

void WaitForKey();
void ClearKeyboard();
void ErrorBeep();
void FlashText(int row, int col, int length, int times, int delayMs, int attribute);
void ButtonText(int row, int col, int color, std::string_view text, bool shadow);
// The key reader of scrollable views: moves the offsets by the arrows (column
// 0..80 in steps of 10, row 0..30) and returns on Esc, "S" or "M".
void ScrollKey(int& key, int& rowOffset, int& colOffset);
bool PointInRect(int low1, int low2, int high1, int high2, int point1, int point2, bool edges);

// The "|"-separated parts of a text.
std::vector<std::string> SplitBar(std::string_view text);

// The character shown at the pointer of a mouse event, after flashing that
// cell twice (delayMs a step; 0: no flash).
int ClickedChar(const platform::InputEvent& e, int flashDelayMs);

// A key reader's common rule: waits for a key or a press of a mouse button
// (releases are passed over) and returns its key code; a click gives the
// character under the pointer (flashed first), the close gadget gives Esc.
// Letters are upper-cased when `upper` is set.
int ReadKeyCode(bool upper);
