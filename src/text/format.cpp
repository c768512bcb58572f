/*
 * Builds the fixed-width texts of screens and reports from bare numbers, stored names and global
 * game data. The number functions are layered: IntText and RealText make the plain text, and
 * FormatInt and FormatReal pass it to RightJustify, which pads or cuts it so that later columns
 * never shift. Names are split at their first comma, and the display names add an initial when the
 * team model reports a shared surname. LineScoreText appends its parts from left to right, while
 * PitcherListLine overwrites fixed columns of a blank line. Both read teams, game and settings
 * afresh at each call and keep nothing between calls.
 */
#include "text/format.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "game/game_state.h"
#include "shell/settings.h"
#include "teams/team_model.h"

// --- Number texts ---------------------------------------------------------------------

std::string IntText(long value) {
  return std::to_string(value);
}

std::string RealText(float value) {
  if (value == 0.0f) return "0";  // also for -0
  char buffer[40];
  // %g drops trailing zeros and the point of a whole number, so 2.50 gives "2.5". It changes to
  // exponent form from 10000000 up ("1e+07") and below 0.0001.
  std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
  std::string s = buffer;
  // No 0 before the point of a value below 1.
  if (s.rfind("0.", 0) == 0) {
    s.erase(0, 1);
  } else if (s.rfind("-0.", 0) == 0) {
    // Erases at index 1 so that the sign stays: "-0.5" becomes "-.5".
    s.erase(1, 1);
  }
  return s;
}

std::string StrText(long value) {
  return value < 0 ? IntText(value) : " " + IntText(value);
}

// --- Fields -----------------------------------------------------------------------------

std::string RightJustify(std::string_view text, long n) {
  // Must come before the cast: a negative n would turn into a huge size_t width.
  if (n <= 0) return "";
  const size_t width = static_cast<size_t>(n);
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(width - text.size(), ' ') + std::string(text);
}

std::string LeftJustify(std::string_view text, long n) {
  if (n <= 0) return "";
  const size_t width = static_cast<size_t>(n);
  if (text.size() >= width) return std::string(text.substr(0, width));
  return std::string(text) + std::string(width - text.size(), ' ');
}

std::string ZeroPad(std::string_view text, long n) {
  if (n <= 0) return "";
  const size_t width = static_cast<size_t>(n);
  if (text.size() >= width) return std::string(text.substr(text.size() - width));
  std::string padded(width - text.size(), '0');
  padded.append(text);
  return padded;
}

float RoundTo(float value, long n) {
  long m = 1;
  for (long i = 0; i < n; ++i) m *= 10;
  // Adding 0.5 before the floor sends halves towards positive infinity: 0.125 to 2 decimals gives
  // 13 / 100 = 0.13, while -2.5 to 0 decimals gives -2. The power of ten is a long, so n must stay
  // small enough for it to fit.
  const double scaled = static_cast<double>(value) * static_cast<double>(m) + 0.5;
  return static_cast<float>(std::floor(scaled) / static_cast<double>(m));
}

std::string FormatReal(float value, std::string_view mask) {
  // 1. Width and point.
  const long w = static_cast<long>(mask.size());
  const size_t point = mask.find('.');
  // 2. Decimals, rounding and the integer part of the mask.
  long d = 0;
  std::string_view integerMask;
  if (point != std::string_view::npos) {
    d = w - static_cast<long>(point) - 1;
    value = RoundTo(value, d);
    integerMask = mask.substr(0, point);
  }
  // 3. The number's text.
  std::string s = RealText(value);
  // 4. Zero shows no digit before the point under a "#".
  if (s == "0" && integerMask == "#") s.clear();
  // 5. A "0" mask puts a 0 before the point.
  if (!s.empty() && s[0] == '.' && integerMask == "0") s.insert(0, "0");
  // 6. The decimals cut or filled to d.
  if (d > 0) {
    size_t dot = s.find('.');
    if (dot == std::string::npos) {
      // Reached for whole numbers and for a 0 cleared above. With "#.##", 0 becomes "", then ".",
      // then ".00", and is justified to " .00"; 3 becomes "3.00".
      s += '.';
      dot = s.size() - 1;
    }
    std::string decimals = s.substr(dot + 1);
    decimals.resize(static_cast<size_t>(d), '0');
    s = s.substr(0, dot + 1) + decimals;
  }
  // 7. Right-justified to the mask; a wider text keeps its first characters.
  return RightJustify(s, w);
}

std::string FormatInt(long value, std::string_view mask) {
  return RightJustify(IntText(value), static_cast<long>(mask.size()));
}

std::string FieldingPctText(float fraction) {
  const long thousandths =
      static_cast<long>(std::nearbyint(1000.0 * static_cast<double>(fraction)));
  return ZeroPad(IntText(thousandths), 4);
}

// --- Plain texts ---------------------------------------------------------------------------

std::string TrimRight(std::string s) {
  s.erase(s.find_last_not_of(' ') + 1);  // npos + 1: nothing but blanks
  return s;
}

bool IsBlank(const std::string& s) {
  return s.find_first_not_of(' ') == std::string::npos;
}

std::string Upper(std::string s) {
  // The cast to unsigned char is required: std::toupper is undefined for negative values other
  // than EOF, which a plain char above 127 can be.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string UpperAscii(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

int UpperKey(int key) {
  return key >= 'a' && key <= 'z' ? key - 'a' + 'A' : key;
}

bool IsSet(const std::string& s) {
  // The comparison goes by character order, so a text with a leading blank counts as not set
  // whatever follows, while "!" with more characters after it is set.
  return s > "!";
}

// --- Names --------------------------------------------------------------------------------

namespace {

// The result points into the caller's characters, so it must not outlive them.
std::string_view TrimRightView(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string_view Trim(std::string_view s) {
  s = TrimRightView(s);
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  return s;
}

// True when the name has a comma that is not its first character.
bool HasSurnameComma(std::string_view name) {
  const size_t comma = name.find(',');
  return comma != std::string_view::npos && comma > 0;
}

}  // namespace

std::string FirstName(std::string_view name) {
  if (!HasSurnameComma(name)) return "";
  return std::string(Trim(name.substr(name.find(',') + 1)));
}

std::string LastName(std::string_view name) {
  if (!HasSurnameComma(name)) return std::string(TrimRightView(name));
  return std::string(name.substr(0, name.find(',')));
}

std::string FullName(std::string_view name) {
  if (!HasSurnameComma(name)) return std::string(TrimRightView(name));
  return FirstName(name) + " " + LastName(name);
}

namespace {

std::string ShortName(const std::string& name, bool sameLastName) {
  if (!sameLastName) return LastName(name);
  // substr(0, 1) of an empty first name is valid and gives "", so a name without a comma comes out
  // as a point and the name.
  return FirstName(name).substr(0, 1) + "." + LastName(name);
}

}  // namespace

std::string DisplayNameById(long statId, long team) {
  return ShortName(teams.StatName(statId, team), teams.SameLastName(statId, team));
}

std::string DisplayNameBySlot(long slot, long team) {
  const PlayerRecord& p = teams.Roster(slot, team);
  return ShortName(p.PlayerName, teams.SameLastName(p.PlayerStatId, team));
}

// --- Dates and angles ---------------------------------------------------------------------

namespace {

// The number a text starts with (leading blanks and a sign allowed); 0 when
// it starts with none.
long LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  bool negative = false;
  // The sign is compared before i moves on, so "+" is skipped too and leaves negative false.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  long n = 0;
  // The bound on n stops after nine digits at most, so the result cannot overflow a 32-bit long.
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100000000; ++i)
    n = n * 10 + (s[i] - '0');
  return negative ? -n : n;
}

std::string_view Columns(std::string_view s, size_t first, size_t count) {
  // substr throws when its start lies past the end; a short date gives an empty text here and so
  // the number 0.
  if (first > s.size()) return {};
  return s.substr(first, count);
}

}  // namespace

long DayOfYear(std::string_view date) {
  // Days of the months before month m of a 365-day year.
  static constexpr long kMonthLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30};
  Table<long, 0, 12> MonthDayTable;
  // Running sum: March takes February's 31 plus kMonthLengths[1] = 28, which is 59, so "03/01"
  // gives 60. December's length is not listed because no month follows it.
  for (long m = 2; m <= 12; ++m) MonthDayTable[m] = MonthDayTable[m - 1] + kMonthLengths[m - 2];

  const long month = LeadingNumber(Columns(date, 0, 2));
  const long day = LeadingNumber(Columns(date, 3, 2));
  // A schedule record is edited by hand: a month outside the year is no date.
  if (month < 1 || month > 12) return 0;
  // The day is not checked against the month: "02/30" gives 61.
  return day + MonthDayTable[month];
}

float WrapAngle(float& angle) {
  constexpr float kFullTurn = 6.2831853071f;
  if (angle > kFullTurn || angle < -kFullTurn) {
    const float turns = angle / kFullTurn;
    // Only the fraction of a turn is kept, with the sign of the angle. For -7, turns is about
    // -1.114, the fraction gives -0.717, and adding a full turn gives 5.566. A negative angle
    // within one turn never gets here and stays negative.
    float wrapped = kFullTurn * (turns - std::trunc(turns));
    if (wrapped < 0) wrapped += kFullTurn;
    angle = wrapped;
  }
  return angle;
}

// --- Composite lines --------------------------------------------------------------------------

std::string LineScoreText(long team) {
  // 1. The team's name.
  std::string line = LeftJustify(teams.TeamName[team], 12) + " ";
  // 2. One character per inning; the run table holds 30 innings, so a longer
  // regulation game shows only those.
  if (game.Inning < InningLimit + 1) {
    // In inning 3 of a 9-inning game the loop still runs to 9, so innings to come hold blanks and
    // the totals stay in the same columns. The upper bound keeps InningRuns within the table.
    const long last =
        std::min(std::max<long>(settings.RegulationInnings, game.Inning), InningLimit);
    for (long i = 1; i <= last; ++i) {
      std::string c = " ";
      const long r = game.InningRuns(team, i);
      if (i < game.Inning) c = IntText(r);
      if (i == game.Inning) {
        if (game.TeamAtBat == 1) {
          // Team 1 bats first, so team 2 keeps its blank in this inning.
          if (team == 1) c = r == 0 ? "*" : IntText(r);
        } else if (team == 1) {
          // Team 2 is at bat, so team 1's half is over and even 0 is shown as a number.
          c = IntText(r);
        } else if (r == 0 && game.WinningTeam == 2) {
          c = "-";
        } else if (r == 0 && game.WinningTeam == 0) {
          c = "*";
        } else {
          // Left for a half with runs in it, or a scoreless one when team 1 has won.
          c = IntText(r);
        }
      }
      if (c.size() > 1) c = "#";
      line += c;
      if (i % 3 == 0) line += ' ';
    }
  }
  // 3. Runs, hits and errors.
  for (long total : {game.TeamRuns[team], game.TeamHits[team], game.TeamErrors[team]}) {
    // The leading blank takes one of the three characters, so totals never touch; a total of 100
    // would show as " 10".
    line += RightJustify(" " + IntText(total), 3);
  }
  return line;
}

namespace {

// Writes the text into the line at a column (from 1), at most `width`
// characters of it.
void PutField(std::string& line, size_t column, size_t width, const std::string& text) {
  const size_t n = std::min(width, text.size());
  // Replaces as many characters as it writes, so the line keeps its length if the field fits in
  // it; a shorter text leaves the blanks behind it.
  line.replace(column - 1, n, text, 0, n);
}

}  // namespace

std::string PitcherListLine(long slot, long team, bool warmupView) {
  const PlayerRecord& p = teams.Roster(slot, team);
  std::string line(66, ' ');

  // Status mark.
  std::string mark = " ";
  // The order sets the priority: a used or current pitcher shows "x" even when he still needs
  // rest, and a needed rest day hides the warmup state.
  if (p.PlayerUsed || game.PitcherOfTeam[team] == slot) {
    mark = "x";
  } else if (game.RestDays(slot, team) > 0 && settings.DaysOffRule) {
    // Only one column is free, so 12 days show as "1".
    mark = IntText(game.RestDays(slot, team)).substr(0, 1);
  } else if (settings.WarmupRule) {
    const long state = game.WarmupState(slot, team);
    if (state > 10 || (warmupView && state > 8)) {
      mark = "T";
    } else if (state > 0) {
      mark = "W";
    } else {
      mark = "";
    }
  }
  PutField(line, 1, 1, mark);
  PutField(line, 3, 18, p.PlayerName);
  PutField(line, 22, 1, p.PlayerHand);
  PutField(line, 26, 2, FormatInt(p.DatDefenseOrWins, "##"));
  PutField(line, 29, 2, FormatInt(p.DatStolenBasesOrLosses, "##"));
  PutField(line, 32, 2, FormatInt(p.DatCaughtStealingOrSaves, "##"));
  PutField(line, 35, 2, FormatInt(p.DatGames, "##"));
  PutField(line, 39, 2, FormatInt(p.ListedPositionGames[1], "##"));
  PutField(line, 43, 4, FormatInt(p.DatAtBatsOrInnings, "####"));
  PutField(line, 49, 4, FormatInt(p.DatHits, "####"));
  PutField(line, 55, 3, FormatInt(p.DatWalks, "###"));
  PutField(line, 59, 3, FormatInt(p.DatStrikeouts, "###"));
  // The stored value is in hundredths: 345 gives "3.45", 75 gives " .75", and 1012 gives "10.12",
  // cut to "10.1".
  PutField(line, 63, 4, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#.##"));
  return line;
}
