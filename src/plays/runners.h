// Runner advancement and scoring, and the small helpers that every play
// stands on: narration only while the delay is on, the pitcher's hand, the
// batter put on a base, the questions asked of a person, and the error trap
// report of a play.
#pragma once

#include <exception>
#include <string>
#include <string_view>

// The position digit of a fielder as a message-key part ("0".."9"; any other
// value gives "0"). The text is static: no string is built.
std::string_view PositionDigit(long position);

// Queues a message-file line (category, fielder, step, detail) naming the
// player in `slot` of `team`, only while narration is on.
void Say(std::string_view category, std::string_view fielder, std::string_view step,
         std::string_view detail, long slot, long team);
// Queues a fixed line for `team`, only while narration is on.
void SayText(long team, std::string_view text);
// Plays a sound effect of a play: only while narration is on and the sound
// effects are on.
void PlayPlaySound(void (*effect)());

// The current pitcher (CurrentPitcher of the fielding team) counts as
// left-handed when his hand, upper-cased, is "L".
bool PitcherThrowsLeft();

// Puts the batter on a base (1-3) with the current pitcher responsible for
// him: `unearned` makes that pitcher's slot negative (his run will be
// unearned).
void BatterToBase(long base, bool unearned = false);

// Asks a person a yes/no question of a play: shows the queued narration
// (flashing the fielder after the first line when `flashFielder`), empties
// the queue, pauses `pauseMs`, then shows `text` in a pop-up at row
// ScreenTop + 10, column ScreenLeft + `col` and waits for a key. TRUE only for
// "Y" or "y".
bool AskPlayQuestion(std::string_view text, int col, int pauseMs, bool flashFielder);

// After a run has scored for the batting team, the pitchers in line for the
// decisions follow the new lead: a tie clears the winning, losing and save
// pitchers (and the save chances, a blown save charged to the current pitcher
// late in the game); a one-run lead makes the batting team's pitcher the
// winner and `losingPitcher` of the fielding team the loser.
void FollowDecisionsAfterRun(long losingPitcher);

// The error number a play's error trap shows for a run-time error: 9 for an
// index out of a table's range, 5 for any other.
int PlayErrorNumber(const std::exception& e);
// The trap's line: its label and the error number as the messages print a
// number (" 9").
std::string PlayErrorText(std::string_view label, const std::exception& e);
// Prints the trap's line at (row, col) and waits for a key, with the cursor
// at (keyRow, col) when keyRow is given; the caller then leaves its
// procedure and play goes on.
void ReportPlayError(std::string_view label, const std::exception& e, int row, int col,
                     int keyRow = 0);
