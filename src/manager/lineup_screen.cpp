/*
 * Runs the screen on which a person looks over a team's players and swaps two of them.
 * BuildRosterView turns the roster into text lines in the shared lineupScreen and
 * PrintLineupListing prints sections of them, so the lines must be built before printing and built
 * again after players move. LineUp loops between scrolling, a swap and an automatic line-up.
 * SwapPlayers checks the two numbers, exchanges the players and, once the game is on, records a
 * substitution and may offer a double switch.
 */
#include "manager/lineup_screen.h"

#include <algorithm>
#include <array>

#include "console/forms.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "manager/auto_lineup.h"
#include "manager/batting_order.h"
#include "manager/stats_services.h"
#include "media/photos.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"
#include "text/format.h"

LineupScreenState lineupScreen;

namespace {

constexpr long kTextHole = 30;
constexpr long kSwapHole = 32;

void Put(std::string& line, long col, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const size_t at = static_cast<size_t>(col - 1) + i;
    if (at < line.size()) line[at] = text[i];
  }
}

std::string Trim(std::string text) {
  text = TrimRight(text);
  const size_t first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Abbrev(long position) {
  if (position < 0 || position > 11) return "  ";
  return constants.PositionAbbrev[position];
}

bool IsBlankText(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

// `!` is the first printable character after the blank, so a name that is empty or starts with a
// blank counts as no player.
bool NameEmpty(const std::string& name) {
  return name.empty() || name < "!";
}

// A heading is shown without its "~" in TextColor; other rows in MutedColor.
int MarkListingRow(std::string& text) {
  // The caller passes only the fixed left part of a row. Dropping the mark moves `Name` from
  // column 6 to column 5, above the names, and the added blank restores the width, so the scrolled
  // part beside it stays in line.
  if (!text.empty() && text[0] == '~') {
    text = text.substr(1) + " ";
    return colors.TextColor;
  }
  return colors.MutedColor;
}

bool IsPitcherLineSlot(long slot, long team) {
  return Player(slot, team).PlayerPosition == PosPitcher && slot >= 10 &&
         slot <= teams.LastPitcherSlot[team];
}

std::string PaddedLine(long n) {
  std::string line = lineupScreen.RosterViewLines[n];
  line.resize(RosterViewLineWidth, ' ');
  return line;
}

// --- The screen ------------------------------------------------------------

struct Window {
  int top, bottom, left, right;
};

// On a screen of 25 rows by 80 columns this gives rows 1 to 25 and columns 1 to 80. The size stays
// 25 by 80 on a larger screen, where the window is centred.
Window LineupWindow() {
  Window w{};
  w.top = (screen.ConsoleRows - 23) / 2;
  w.bottom = w.top + 24;
  w.left = (screen.ConsoleCols - 78) / 2;
  w.right = w.left + 79;
  return w;
}

void DrawLineupFrame(const Window& w, long team) {
  const bool shadow = screen.ConsoleRows > 25 && screen.ConsoleCols > 81;
  DrawWindowFrame(w.top, w.left, w.bottom, w.right, colors.TextColor,
                  "Lineup for '" + TrimRight(teams.TeamName[team]),
                  glyphs.GlyphLeftRight + ":SCROLL  [S]wap  [M]ore Lineups  ESC:Continue", shadow,
                  false, 1);
  PrintAt(w.bottom - 4, w.left, "\xC3" + std::string(w.right - w.left - 1, '\xC4') + "\xB4",
          colors.TextColor);
  PrintAt(w.bottom - 4, w.left + 36,
          "\xB4 " + glyphs.GlyphTriLeft + " " + glyphs.GlyphTriRight + " \xC3", colors.TextColor);
  const int r = screen.ScreenCenterRow + 3;
  PrintAt(r, w.right, "\xC1", colors.TextColor);
  PrintAt(r + 1, w.right, glyphs.GlyphTriUp, colors.TextColor);
  PrintAt(r + 2, w.right, glyphs.GlyphTriDown, colors.TextColor);
  PrintAt(r + 3, w.right, "\xC2", colors.TextColor);
}

void PrintCard(const Window& w, long team, int rowOffset, int colOffset) {
  const long width = w.right - w.left - 3;
  PrintLineupListing(1, 10, rowOffset, colOffset, w.top + 2, w.left + 2, 10, 20, width);
  PrintAt(w.top + 12, w.left + 1, std::string(35, '\xC4') + " Bench " + std::string(36, '\xC4'),
          colors.TextColor);
  PrintLineupListing(teams.LastPitcherSlot[team] + 4, w.bottom - w.top - 17, rowOffset, colOffset,
                     w.top + 13, w.left + 2, 0, 20, width);
}

void ShowOpposingPitcher(const Window& w, long team) {
  const long other = 3 - team;
  if (game.PitcherOfTeam[other] > 0) {
    DrawWindowFrame(w.bottom - 3, w.left + 1, w.bottom - 1, w.right - 1, colors.TextColor,
                    "Opposing Pitcher                     W  L   ERA    SIM:  W   L   ERA", "",
                    false, false, 0);
    PrintAt(w.bottom - 2, w.left + 5, OpposingPitcherLine(team), colors.MutedColor);
  } else {
    DrawWindowFrame(w.bottom - 3, w.left + 1, w.bottom - 1, w.right - 1, colors.TextColor,
                    "Opposing Pitcher not determined", "", false, false, 0);
  }
}

// Compares names, since one player can stand in two batting slots. LineUp calls this on each pass
// of its key loop, so the warning comes back after each scroll until the double entry is gone.
void CheckPitcherInLineup(long team) {
  for (long s = 1; s <= 9; ++s) {
    if (Player(s, team).PlayerPosition != PosPitcher) continue;
    for (long o = 1; o <= 9; ++o) {
      if (o != s && Player(o, team).PlayerName == Player(s, team).PlayerName) {
        int key = 0;
        PopupMessage(screen.ScreenTop + 20, screen.ScreenLeft + 6,
                     " WARNING: The current pitcher is also in the lineup! Please correct. ",
                     colors.MessageBoxColor, 4, key);
        return;
      }
    }
  }
}

// Cuts two characters, the length of one entry: `ABCD` becomes `AB`, and a shorter history becomes
// empty.
void DropLastHistoryEntry(long slot, long team) {
  std::string& h = teams.BattingSlotHistory(slot, team);
  h = h.size() >= 2 ? h.substr(0, h.size() - 2) : std::string();
}

// Step 10: after a substitution s, the offer to put the new pitcher into the
// substitute's batting slot.
void OfferDoubleSwitch(long team, long s) {
  GameState& g = game;
  const int top = screen.ScreenTop + 12, left = screen.ScreenLeft + 13;
  const int bottom = screen.ScreenTop + 14, right = screen.ScreenLeft + 67;
  const std::string saved = SaveScreenRect(top, left, bottom, right);
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "", "", false, false, 0);
  PrintAt(screen.ScreenTop + 13, screen.ScreenLeft + 15,
          "Want to Double-Switch with the new pitcher? [y/N]", colors.TextColor);
  LocateCursor(screen.ScreenTop + 13, screen.ScreenLeft + 65);
  const std::string answer =
      AskYesNo(colors.TextFore, colors.TextBack, colors.TextFore, colors.TextBack, "N");
  RestoreScreenRect(saved, top, left, bottom, right);
  // Any answer but Y leaves NewPitcherIn set, so the offer can come again after a later
  // substitution.
  if (answer != "Y") return;
  long p = 0;
  for (long k = 1; k <= 9 && p == 0; ++k)
    if (Player(k, team).PlayerPosition == PosPitcher) p = k;
  if (p == 0) {
    // No pitcher's slot to trade with: the double switch is skipped.
    ShowMessageWindow("ERROR(LineUp): No Pitcher Found in Lineup|" + teams.TeamFile[team]);
    return;
  }
  g.NewPitcherIn = false;
  // SwapPlayers has just added the substitute to slot s, so that entry is taken back before each
  // slot gets the other man's id. With s = 4 and p = 9, slot 4 receives the pitcher's id. Ids and
  // names are read while both men still stand in their old slots, so PlayerSwitch has to come
  // last.
  DropLastHistoryEntry(s, team);
  DropLastHistoryEntry(p, team);
  AddSlotHistory(s, team, Player(p, team).PlayerStatId);
  AddSlotHistory(p, team, Player(s, team).PlayerStatId);
  AddScoreCardEntry(0, 0, "X",
                    "[DBL-SW]" + DisplayNameBySlot(s, team) + " bats #" + std::to_string(p));
  AddScoreCardEntry(
      0, 0, "X", std::string(8, ' ') + DisplayNameBySlot(p, team) + " bats #" + std::to_string(s));
  PlayerSwitch(s, p, team);
}

// Leave closes the whole line-up screen; after the other two, LineUp builds a fresh card and goes
// on.
enum class SwapResult { Cancelled, Leave, Done };

// Step 8 and 9: the swap form, its checks and the exchange.
SwapResult SwapPlayers(long team, long lastSlot, bool& changed) {
  GameState& g = game;
  const int extra = screen.ConsoleRows > 25 ? 1 : 0;
  const int top = screen.ScreenTop + 22 + extra, bottom = screen.ScreenTop + 24 + extra;
  const int left = screen.ScreenLeft + 23, right = screen.ScreenLeft + 61;
  static constexpr std::array<FormFieldDescription, 2> kFields{{
      {"23", "36", "", "23", "37", "2", "X "},
      {"23", "42", "", "23", "43", "2", "X "},
  }};
  const std::string saved = SaveScreenRect(top, left, bottom, right);
  if (screen.GraphicsOn) OpenTextHole(kSwapHole, top, left, bottom, right);
  auto removeWindow = [&] {
    RestoreScreenRect(saved, top, left, bottom, right);
    if (screen.GraphicsOn) CloseTextHole(kSwapHole);
  };
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "Player Numbers to Swap",
                  "ESC:Continue F3:Cancel", false, false, 0);
  PrintAt(top + 1, screen.ScreenLeft + 40, glyphs.GlyphArrowLeft + glyphs.GlyphArrowRight,
          colors.TextColor);
  FormArrays form;
  LoadFormTable(kFields, form, screen.ScreenTop + extra, screen.ScreenLeft, true);
  form.Values[1] = "  ";
  form.Values[2] = "  ";
  const long lastPitcher = teams.LastPitcherSlot[team];
  auto inOrder = [](long n) { return n >= 1 && n <= 9; };
  // Staff slots fall in neither group and are refused as out of range: with 19 as the last
  // pitcher, 12 is refused and 20 accepted. lastSlot is the last slot BuildRosterView listed, so
  // an empty slot behind it can't be chosen.
  auto onBench = [&](long n) { return n > lastPitcher && n <= lastSlot; };
  int startField = 1;
  while (true) {
    int exitKey = 0;
    EditForm(exitKey, KEY_F3, 0, KEY_ESC, 2, startField, form);
    startField = 1;
    if (exitKey == KEY_F3) {
      ErrorBeep();
      removeWindow();
      return SwapResult::Cancelled;
    }
    if (IsBlankText(form.Values[1]) && IsBlankText(form.Values[2])) {
      removeWindow();
      return SwapResult::Leave;
    }
    const long a = FormNumber(Trim(form.Values[1]));
    const long b = FormNumber(Trim(form.Values[2]));
    auto refuse = [&](int col, std::string_view text) {
      int key = 0;
      PopupMessage(top - 1, screen.ScreenLeft + col, text, colors.MessageBoxColor, 2, key);
    };
    if (!inOrder(a) && !onBench(a)) {
      refuse(33, " Out of range! ");
      continue;
    }
    if (!inOrder(b) && !onBench(b)) {
      refuse(33, " Out of range! ");
      startField = 2;
      continue;
    }
    // After the start the order of the nine is fixed, but a bench player may still enter it.
    if (g.Inning > 0 && inOrder(a) && inOrder(b)) {
      refuse(11, " Can't change the batting order after the game starts! ");
      continue;
    }
    if (Player(a, team).PlayerUsed || Player(b, team).PlayerUsed) {
      refuse(15, " You already sent that player to the showers. Try again. ");
      continue;
    }
    // This exchange does none of the bookkeeping of a pitching change, so the bench can't supply a
    // pitcher here. The check also ensures that the slot later given to OfferDoubleSwitch isn't
    // the pitcher's own.
    if ((Player(a, team).PlayerPosition == PosPitcher && onBench(b)) ||
        (Player(b, team).PlayerPosition == PosPitcher && onBench(a))) {
      refuse(15, " Select [Bullpen] option to change pitchers! ");
      continue;
    }
    const bool oneBench = onBench(a) != onBench(b);
    // PlayerUsed belongs to one slot, while a pitcher of this game may also be listed on the
    // bench, hence the second check by name.
    if (oneBench && IsUsedPitcherName(Player(onBench(a) ? a : b, team).PlayerName, team)) {
      refuse(15, " The bench player seems to be a used pitcher. Try again. ");
      continue;
    }
    // The exchange.
    const long orderSlot = inOrder(b) ? b : a;
    const long benchSlot = orderSlot == a ? b : a;
    const long position = Player(orderSlot, team).PlayerPosition;
    if (g.Inning > 0 && oneBench) {
      AddScoreCardEntry(0, 0, "X",
                        "[SUB]" + DisplayNameBySlot(benchSlot, team) + "(" +
                            TrimRight(Abbrev(position)) + ") for " +
                            DisplayNameBySlot(orderSlot, team));
    }
    // The note above looks the men up by slot, so it has to be written before they move.
    PlayerSwitch(a, b, team);
    // Only an exchange that touches the batting order changes the line-up
    // (two bench players trading places is nothing to narrate).
    if (inOrder(a) || inOrder(b)) changed = true;
    removeWindow();
    if (!oneBench) return SwapResult::Done;
    // The newcomer takes over the fielding position of the man he replaces, which was read before
    // the exchange.
    Player(orderSlot, team).PlayerPosition = position;
    if (g.Inning > 0) {
      // benchSlot now holds the man taken out, and the mark keeps him from returning. Before the
      // first inning nobody is marked, so he can still go back in.
      Player(benchSlot, team).PlayerUsed = true;
      AddSlotHistory(orderSlot, team, Player(orderSlot, team).PlayerStatId);
      if (!rules.DHInUse && g.NewPitcherIn) OfferDoubleSwitch(team, orderSlot);
    }
    return SwapResult::Done;
  }
}

}  // namespace

std::string BatterHeading(long team) {
  std::string h =
      "~    Name           Pos AB Hit  2B 3B HR RBI  BB  SO B S  SB CS Def  Avg Games@Pos";
  // Index 64 is column 65, where BatterLine puts this figure. The `~` in front marks the row as a
  // heading for MarkListingRow.
  if (teams.HasErrorData[team]) h.replace(64, 3, "ERR");
  return h;
}

std::string PitcherHeading() {
  return "~    Name             L/R   W  L  S  G  St   Inn  Hits HR  BB  SO  ERA";
}

std::string BatterLine(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  // Number, used mark and name end at column 19, inside the 20 columns that stay put on the
  // line-up screen; the scrolled part begins with the position at column 21. Put drops what runs
  // past column 114.
  std::string line(114, ' ');
  Put(line, 1, FormatInt(slot, "##"));
  if (p.PlayerUsed) Put(line, 4, "x");
  Put(line, 5, p.PlayerName.substr(0, 15));
  Put(line, 21, Abbrev(p.PlayerPosition));
  Put(line, 24, FormatInt(p.DatAtBatsOrInnings, "###"));
  Put(line, 28, FormatInt(p.DatHits, "###"));
  Put(line, 32, FormatInt(p.DatDoubles, "###"));
  Put(line, 36, FormatInt(p.DatTriples, "##"));
  Put(line, 39, FormatInt(p.DatHomeRuns, "##"));
  Put(line, 42, FormatInt(p.DatRbiOrEra, "###"));
  Put(line, 46, FormatInt(p.DatWalks, "###"));
  Put(line, 50, FormatInt(p.DatStrikeouts, "###"));
  Put(line, 54, p.PlayerHand.substr(0, 1));
  Put(line, 56, FormatInt(p.Speed, "#"));
  Put(line, 58, FormatInt(p.DatStolenBasesOrLosses, "###"));
  Put(line, 62, FormatInt(p.DatCaughtStealingOrSaves, "##"));
  Put(line, 65, FormatInt(p.DatDefenseOrWins, "###"));
  const float avg = p.DatAtBatsOrInnings > 0
                        ? static_cast<float>(p.DatHits) / static_cast<float>(p.DatAtBatsOrInnings)
                        : 0.0f;
  Put(line, 69, avg > 0 ? FormatReal(avg, ".###") : std::string(".000"));
  std::string pairs;
  for (long k = 1; k <= ListedPairCount; ++k) {
    if (p.ListedPositionGames[k] <= 0) continue;
    pairs += FormatInt(p.ListedPositionGames[k], "####") + " at" +
             (p.ListedPosition[k] == PosDesignatedHitter ? std::string(" DH")
                                                         : FormatInt(p.ListedPosition[k], "###"));
  }
  Put(line, 73, pairs);
  return line;
}

// Pitchers share the batters' fields, so wins, losses, saves and innings come from the second
// meaning in the field names. The earned run average is kept in hundredths: 345 is divided to
// 3.45.
std::string PitcherLine(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  std::string line(70, ' ');
  Put(line, 1, FormatInt(slot, "##"));
  if (p.PlayerUsed) Put(line, 4, "x");
  Put(line, 5, p.PlayerName.substr(0, 17));
  Put(line, 24, p.PlayerHand.substr(0, 1));
  Put(line, 28, FormatInt(p.DatDefenseOrWins, "##"));
  Put(line, 31, FormatInt(p.DatStolenBasesOrLosses, "##"));
  Put(line, 34, FormatInt(p.DatCaughtStealingOrSaves, "##"));
  Put(line, 37, FormatInt(p.DatGames, "##"));
  Put(line, 41, FormatInt(p.ListedPositionGames[1], "##"));
  Put(line, 45, FormatInt(p.DatAtBatsOrInnings, "####"));
  Put(line, 51, FormatInt(p.DatHits, "####"));
  Put(line, 56, FormatInt(p.DatHomeRuns, "##"));
  Put(line, 59, FormatInt(p.DatWalks, "###"));
  Put(line, 63, FormatInt(p.DatStrikeouts, "###"));
  Put(line, 67, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#.##"));
  return line;
}

std::string OpposingPitcherLine(long team) {
  const long other = 3 - team;
  const long slot = game.PitcherOfTeam[other];
  std::string line(69, ' ');
  // A slot outside the roster gives a line of blanks, before any record is read with it.
  if (slot < 1 || slot > RosterSlots) return line;
  const PlayerRecord& p = Player(slot, other);
  Put(line, 1, teams.TeamName[other].substr(0, 12));
  Put(line, 14, FullName(p.PlayerName).substr(0, 20));
  Put(line, 35, p.PlayerHand.substr(0, 1));
  Put(line, 37, FormatInt(p.DatDefenseOrWins, "##"));
  Put(line, 40, FormatInt(p.DatStolenBasesOrLosses, "##"));
  Put(line, 43, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#0.##"));
  if (StatRunSet() && settings.DaysOffRule) {
    const long rest = PitcherRestDays(slot, other);
    if (rest != 0) Put(line, 53, FormatInt(rest, "#"));
  }
  long wins = 0, losses = 0, saves = 0;
  float era = 0;
  PitcherSeasonLine(other, p.PlayerStatId, wins, losses, saves, era);
  Put(line, 56, FormatInt(wins, "###"));
  Put(line, 60, FormatInt(losses, "###"));
  Put(line, 64, FormatReal(era, "#0.##"));
  return line;
}

void BuildRosterView(long team, long first, long last, bool headings, long& lastSlot) {
  lineupScreen.RosterViewLines.Clear();
  lastSlot = first - 1;
  long n = 0;
  int kind = 0;  // 0 none yet, 1 batter, 2 pitcher
  for (long s = std::max<long>(first, 1); s <= last && s <= RosterSlots; ++s) {
    if (NameEmpty(Player(s, team).PlayerName)) break;
    const int k = IsPitcherLineSlot(s, team) ? 2 : 1;
    if (headings && k != kind) {
      if (n >= RosterViewLineCount) break;
      lineupScreen.RosterViewLines[++n] = k == 2 ? PitcherHeading() : BatterHeading(team);
    }
    kind = k;
    if (n >= RosterViewLineCount) break;
    lineupScreen.RosterViewLines[++n] = k == 2 ? PitcherLine(s, team) : BatterLine(s, team);
    lastSlot = s;
  }
}

void PrintLineupListing(long first, long rowCount, long rowOffset, long colOffset, long screenRow,
                        long screenCol, long fixedLines, long fixedWidth, long totalWidth) {
  // A batch is begun only when none is open, so this call never ends one that its caller began.
  const bool batch = screen.ConsoleRows == 25 && screen.ConsoleCols == 80 && !BatchOpen();
  if (batch) BeginScreenBatch();
  const long scrolledWidth = std::max<long>(totalWidth - fixedWidth, 0);
  long printed = 0;
  // Prints one line; returns whether its scrolled part was printed blank,
  // which ends the scrolling rows (the end of the card, or of what the lines
  // hold that far to the right).
  auto printLine = [&](long n) {
    const std::string line = PaddedLine(n);
    std::string fixed = line.substr(0, static_cast<size_t>(fixedWidth));
    // With fixedWidth 20, totalWidth 76 and colOffset 10, columns 1 to 20 stay and the other 56
    // screen columns show line columns 31 to 86. The clamp keeps substr within the line when the
    // scroll goes past its end.
    const size_t from =
        static_cast<size_t>(std::clamp<long>(colOffset + fixedWidth, 0, RosterViewLineWidth));
    std::string scrolled = line.substr(from);
    scrolled.resize(static_cast<size_t>(scrolledWidth), ' ');
    const int color = MarkListingRow(fixed);
    // Five blanks at the front make the whole part count as blank, and anything behind them is
    // wiped too.
    auto blankPrefix = [](const std::string& part) {
      return IsBlankText(std::string_view(part).substr(0, std::min<size_t>(5, part.size())));
    };
    const bool fixedBlank = blankPrefix(fixed);
    const bool scrolledBlank = blankPrefix(scrolled);
    if (fixedBlank) fixed.assign(fixed.size(), ' ');
    if (scrolledBlank) scrolled.assign(scrolled.size(), ' ');
    const int row = static_cast<int>(screenRow + printed);
    PrintAt(row, static_cast<int>(screenCol), fixed, color);
    PrintAt(row, static_cast<int>(screenCol + fixedWidth), scrolled, color);
    ++printed;
    return scrolledBlank;
  };
  // These rows ignore what printLine returns, so the batting order keeps its names even when the
  // figures are scrolled out of sight.
  for (long n = first; n < first + fixedLines && printed < rowCount; ++n) {
    if (n < 1 || n > RosterViewLineCount) break;
    printLine(n);
  }
  for (long n = first + rowOffset + fixedLines; printed < rowCount && n <= RosterViewLineCount;
       ++n) {
    if (n < 1) continue;
    if (printLine(n)) break;
  }
  // The rows after the stop are blanked: left alone they would show, beside
  // the names, what an earlier scroll printed there.
  std::string blank(static_cast<size_t>(std::max<long>(totalWidth, 0)), ' ');
  const int blankColor = MarkListingRow(blank);
  for (; printed < rowCount; ++printed)
    PrintAt(static_cast<int>(screenRow + printed), static_cast<int>(screenCol), blank, blankColor);
  if (batch) EndScreenBatch();
}

// This form has no row scroll and no fixed lines, so the first line with a blank scrolled part
// ends the list. Its arguments come in another order, screen place before column scroll, and since
// all are plain numbers the compiler won't catch a mix-up.
void PrintLineupListing(long first, long rowCount, long row, long col, long colOffset) {
  PrintLineupListing(first, rowCount, 0, colOffset, row, col, 0, 20, 72);
}

void ClearRosterView() {
  lineupScreen.RosterViewLines.Clear();
}

void LineUp(long team, bool& changed) {
  // SwapPlayers only ever sets this to true, so one exchange is remembered through later cancelled
  // ones.
  changed = false;
  const Window w = LineupWindow();
  if (screen.GraphicsOn) OpenTextHole(kTextHole, w.top, w.left, w.bottom, w.right);
  DrawLineupFrame(w, team);
  while (true) {
    // Step 2: the card afresh.
    long lastSlot = 0;
    // Built again after each swap or automatic line-up, because players may have moved; the scroll
    // then starts from the top. SwapPlayers uses lastSlot as the upper limit for bench numbers.
    BuildRosterView(team, 1, RosterSlots, true, lastSlot);
    int rowOffset = 0, colOffset = 0;
    int key = 0;
    while (true) {
      PrintCard(w, team, rowOffset, colOffset);
      ShowOpposingPitcher(w, team);
      CheckPitcherInLineup(team);
      ScrollKey(key, rowOffset, colOffset);
      if (key == KEY_ESC || key == 'S' || key == 'M') break;
    }
    if (key == KEY_ESC) break;
    if (key == 'M') {
      if (game.Inning == 0) {
        bool autoChanged = false;
        AUTOLINEUP(team, autoChanged);
        AdjustBattingOrder(team);
      } else {
        int k = 0;
        PopupMessage(w.bottom - 4, screen.ScreenLeft + 10,
                     " Sorry. Can't use this feature after the game has started. ",
                     colors.MessageBoxColor, 2, k);
      }
      continue;
    }
    if (SwapPlayers(team, lastSlot, changed) == SwapResult::Leave) break;
  }
  // The lines outlive this call in the shared state, so they are emptied on the way out.
  ClearRosterView();
  if (screen.GraphicsOn) CloseTextHole(kTextHole);
}
