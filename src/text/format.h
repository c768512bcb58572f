// Number and name texts: fixed-width fields, the number texts that every
// screen and report shows, the parts of a player's stored name, and the two
// composite lines built from the game state (a team's line score and a
// pitcher's line of the bullpen list).
//
// Number texts are the game's own plain form: "-" for a negative value and
// nothing for others; a real value has at most 7 significant digits, no 0
// before the point of a value below 1 (".25", "-.5"), no trailing zeros and
// no point when it is whole ("3", "2.5").
//
// Everything here is pure except RandomInt (platform/random.h, one draw of
// the game's generator) and the two composite lines, which read the team
// model, the game state and the settings.
#pragma once

#include <string>
#include <string_view>

#include "platform/random.h"  // RandomInt(n): 1..n

// --- Number texts ------------------------------------------------------------------

// "3", "-12".
std::string IntText(long value);
// ".25", "-.5", "2.5", "3": at most 7 significant digits.
std::string RealText(float value);
// A number as the messages print it: a blank in front of a value that is not
// negative (" 0", " 52", "-1").
std::string StrText(long value);

// --- Fields ------------------------------------------------------------------------

// Right-justified in n characters, blank-padded on the left; a longer text
// gives its first n characters.
std::string RightJustify(std::string_view text, long n);
// Left-justified in n characters, blank-padded on the right; a longer text
// gives its first n characters.
std::string LeftJustify(std::string_view text, long n);
// "0"s added on the left up to n characters; a text of n or more characters
// gives its last n characters ("7" -> "007", "123" to 2 -> "23", "" -> "00").
std::string ZeroPad(std::string_view text, long n);

// The value rounded to n decimals, halves up: the integer part (rounded down)
// of value x 10^n + 0.5, divided by 10^n (n <= 0 rounds to an integer).
float RoundTo(float value, long n);

// The value by a mask of "#", "0" and at most one ".", right-justified to the
// mask's length. With a point the value is rounded to the decimals of the
// mask; without one it is not rounded. An integer mask of exactly "#" shows
// no digit for 0, exactly "0" puts a 0 before the point (0.25). A text wider
// than the mask keeps its first characters ("9.999" with "#.##" gives "10.0").
std::string FormatReal(float value, std::string_view mask);
// The integer's text right-justified to the mask's length (only the length
// counts; 123 with "##" gives "12").
std::string FormatInt(long value, std::string_view mask);

// 1000 x the fraction, rounded to the nearest integer (halves to even),
// zero-padded to 4 characters: .975 -> "0975", 1 -> "1000".
std::string FieldingPctText(float fraction);

// --- Plain texts -----------------------------------------------------------------------

// The text without its trailing blanks (only blanks; tabs and other
// characters stay).
std::string TrimRight(std::string s);
// The text is empty or only blanks.
bool IsBlank(const std::string& s);
// Every character through std::toupper, so it follows the locale's character
// type (a Latin-1 locale also raises accented letters).
std::string Upper(std::string s);
// Only "a".."z" raised to "A".."Z"; every other byte stays as it is.
std::string UpperAscii(std::string s);
// A key code with "a".."z" raised to "A".."Z"; every other code (also the
// negative codes of extended keys) stays as it is.
int UpperKey(int key);
// A setting text "is set" when it compares greater than "!" (an empty text,
// blanks and "!" are not set).
bool IsSet(const std::string& s);

// --- Names ---------------------------------------------------------------------------
// Stored names are "Surname, First" (blanks after the comma and trailing
// blanks allowed).

// The text after the first comma without leading and trailing blanks; empty
// when the name has no comma or begins with one.
std::string FirstName(std::string_view name);
// The text before the first comma, unchanged; when the name has no comma or
// begins with one, the whole name without trailing blanks.
std::string LastName(std::string_view name);
// FirstName, a blank and LastName; when the name has no comma or begins with
// one, the whole name without trailing blanks.
std::string FullName(std::string_view name);

// The short display name of the player with the stat id: his surname, or
// "J.Smith" when another player of his team has the same surname.
std::string DisplayNameById(long statId, long team);
// The same for the player now in the roster slot.
std::string DisplayNameBySlot(long slot, long team);

// --- Dates and angles -------------------------------------------------------------------

// The day of the year (365-day year) of a date text "MM/DD...": the day in
// characters 4-5 plus the days of the months before the month in characters
// 1-2. A month outside 1..12 gives 0.
long DayOfYear(std::string_view date);

// An angle outside minus one full turn .. one full turn (both included) is
// brought into 0 .. one full turn and written back; the result is the angle.
float WrapAngle(float& angle);

// --- Composite lines -----------------------------------------------------------------------

// The team's line-score text: its name in 12 characters, a blank, one
// character per inning (a blank after every third inning; "#" for 10 runs or
// more; "*" for the half in play while no run has scored in it; "-" for the
// home half not needed), then runs, hits and errors in 3 characters each.
std::string LineScoreText(long team);

// The 66-character line of the bullpen list for the pitcher in the slot:
// status mark (x used or pitching, days of rest still needed, T warming up,
// W warm), name, hand, won, lost, saves, games, starts, innings, hits, walks,
// strikeouts and ERA. `warmupView` marks "T" already above a state of 8.
std::string PitcherListLine(long slot, long team, bool warmupView);
