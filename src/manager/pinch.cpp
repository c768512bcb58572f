/*
 * Brings a bench player into the batting team's line-up, either for the batter due up or for a man
 * on base. PinchH and PinchR follow the same path: take the computer's slot or run the bench
 * window, check that a reliever remains if the pitcher is being replaced, exchange the two roster
 * entries with PlayerSwitch, then mark the man taken out and log the change. The bench window gets
 * its rows from BuildBenchList and BenchLine, and PickFreshBenchPlayer repeats it until the pick
 * is eligible or abandoned. Order matters around PlayerSwitch, because the same slot number names
 * a different man before and after it. A slot of 0 means that no substitution was made.
 */
#include "manager/pinch.h"

#include <algorithm>
#include <stdexcept>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/score_card.h"
#include "manager/bullpen.h"
#include "media/photos.h"
#include "plays/plays.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// The column is 1-based and the text overwrites what stands there. Nothing is clipped: text
// running past the end of the line would lengthen it, so callers keep within the 73 columns.
void Put(std::string& line, size_t column, const std::string& text) {
  line.replace(column - 1, text.size(), text);
}

// A reliever is left to take the pitcher's place. A person's team may use a
// tired pitcher, so rest does not count for it.
bool RelieverLeft(long team) {
  // The rule is a global setting, so its value is saved, switched off just for the count when a
  // person manages the team, and put back before returning. A computer-managed team is counted
  // under the rule as it stands.
  const bool rule = settings.DaysOffRule;
  if (!game.ComputerManages[team]) settings.DaysOffRule = false;
  long count = 0, last = 0;
  CountRelievers(team, count, last);
  settings.DaysOffRule = rule;
  return count > 0;
}

// The bench window with its top at layout row T. Returns the roster slot
// picked (0 for none) and the window's bottom row in `bottom`.
long PickFromBench(int T, const std::vector<SlotListEntry>& list, long n, int& bottom) {
  const long team = game.TeamAtBat;
  const int top = screen.ScreenTop + T, left = screen.ScreenLeft;
  // The frame needs its top row, a header row and one row per player, but must stop two rows short
  // of the console's end. With top at 6, 30 players and a 25-row console, B is min(38, 23) = 23,
  // which leaves 15 list rows.
  const int B = std::min(top + 2 + static_cast<int>(n), screen.ConsoleRows - 2);
  bottom = B;
  // Readable over the photograph: hole 30 for a pinch hitter, 32 for a runner.
  if (screen.GraphicsOn) OpenTextHole(T == 5 ? 30 : 32, top, left + 2, B + 1, left + 80);
  DrawWindowFrame(top, left + 2, B, left + 78, colors.TextColor,
                  "'" + TrimRight(teams.TeamName[team]) + " Bench",
                  "Dbl-click (or Enter) selection or ESC", true, false, 2);
  const int rows = B - (top + 2);
  // Fewer rows than players means that the list scrolls, so up and down marks are drawn on the
  // right border around the middle of the window.
  if (rows < n) {
    const int r = (top + B) / 2 - 1;
    PrintAt(r, left + 78, "\xC1", colors.TextColor);
    PrintAt(r + 1, left + 78, glyphs.GlyphTriUp, colors.TextColor);
    PrintAt(r + 2, left + 78, glyphs.GlyphTriDown, colors.TextColor);
    PrintAt(r + 3, left + 78, "\xC2", colors.TextColor);
  }
  std::string header = "   Name              P  AB HIT  2B 3B  HR RBI  BB  SO B  S  SB CS Def  Avg";
  if (teams.HasErrorData[team]) header.replace(66, 3, "ERR");
  PrintAt(top + 1, left + 3, header, colors.TextColor);
  int chosen = 0, key = 0;
  PickFrPL(list, static_cast<int>(n), rows, 1, 74, top + 1, left + 2, B, left + 78,
           colors.MutedColor, colors.SelectColor, chosen, key, 0);
  // Entry 0 of the list is an unused filler, so a valid choice runs from 1 to n and indexes the
  // list directly. Anything else counts as leaving the window.
  if (chosen < 1 || chosen > n) return 0;
  return list[static_cast<size_t>(chosen)].Slot;
}

void Refuse(int row, int col, const std::string& text) {
  int key = 0;
  PopupMessage(row, screen.ScreenLeft + col, text, colors.MessageBoxColor, 2, key);
}

// Gives the number shown in the error line of PinchH and PinchR: 9 for an index or string position
// out of range, 5 for any other exception.
int TrapNumber(const std::exception& e) {
  return dynamic_cast<const std::out_of_range*>(&e) != nullptr ? 9 : 5;
}

// Asks which runner is replaced when two or three are on. Returns the
// runner's batting slot, 0 when the question was left without a base.
long AskRunner() {
  GameState& g = game;
  const long team = g.TeamAtBat;
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  if (screen.GraphicsOn) OpenTextHole(30, top + 2, left + 8, top + 9, left + 74);
  DrawWindowFrame(top + 2, left + 8, top + 8, left + 72, colors.TextColor, "", "", true, false, 1);
  PrintAt(top + 3, left + 27, "The Baserunners are:", colors.TextColor);
  if (g.RunnerOnFirst != 0)
    PrintAt(top + 4, left + 27,
            "1) First Base  - " + LastName(Player(g.RunnerOnFirst, team).PlayerName),
            colors.TextColor);
  if (g.RunnerOnSecond != 0)
    PrintAt(top + 5, left + 27,
            "2) Second Base - " + LastName(Player(g.RunnerOnSecond, team).PlayerName),
            colors.TextColor);
  if (g.RunnerOnThird != 0)
    PrintAt(top + (g.RunnerOnSecond != 0 ? 6 : 5), left + 27,
            "3) Third Base  - " + LastName(Player(g.RunnerOnThird, team).PlayerName),
            colors.TextColor);
  while (true) {
    PrintAt(top + 7, left + 10,
            "Indicate by base number who you are running for [1 2 3]: ", colors.TextColor);
    int key = 0, mouseCol = 0, mouseRow = 0;
    const std::string text = EditField(false, 0, 0, 0, key, colors.SelectFore, colors.SelectBack,
                                       top + 7, left + 67, 1, "NE", 1, 3, "", mouseCol, mouseRow);
    long base = 0;
    if (mouseCol != 0) {
      // A click on one of the numbers above names its base.
      const int c = CharAt(mouseRow, mouseCol);
      // The character under the pointer decides, so clicking the digit in front of a runner's name
      // works like typing it. The digit is echoed in the answer field. A click elsewhere leaves
      // base at 0 and ends the question.
      if (c >= '1' && c <= '3') {
        PrintAt(top + 7, left + 67, std::string(1, static_cast<char>(c)),
                colors.SelectFore + 16 * colors.SelectBack);
        base = c - '0';
      }
    } else if (!text.empty() && text[0] >= '1' && text[0] <= '3') {
      base = text[0] - '0';
    }
    if (base == 0) return 0;
    const long r = base == 1 ? g.RunnerOnFirst : base == 2 ? g.RunnerOnSecond : g.RunnerOnThird;
    // The Runner fields hold batting slots, with 0 for an empty base. With men on first and third,
    // an answer of 2 finds 0, beeps and asks again.
    if (r != 0) return r;
    ErrorBeep();
  }
}

}  // namespace

std::string BenchLine(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  std::string line(73, ' ');
  // These are the same two tests by which PickFreshBenchPlayer refuses a pick, so the marks and
  // the refusals agree. Change them together.
  if (p.PlayerUsed || IsUsedPitcherName(p.PlayerName, team)) Put(line, 1, "x");
  Put(line, 3, LeftJustify(p.PlayerName, 16));
  if (p.PlayerPosition >= 1 && p.PlayerPosition <= 10)
    Put(line, 20, LeftJustify(constants.PositionAbbrev[p.PlayerPosition], 2));
  Put(line, 23, FormatInt(p.DatAtBatsOrInnings, "###"));
  Put(line, 27, FormatInt(p.DatHits, "###"));
  Put(line, 31, FormatInt(p.DatDoubles, "###"));
  Put(line, 35, FormatInt(p.DatTriples, "##"));
  Put(line, 38, FormatInt(p.DatHomeRuns, "###"));
  Put(line, 42, FormatInt(p.DatRbiOrEra, "###"));
  Put(line, 46, FormatInt(p.DatWalks, "###"));
  Put(line, 50, FormatInt(p.DatStrikeouts, "###"));
  Put(line, 54, LeftJustify(p.PlayerHand, 1));
  Put(line, 56, FormatInt(p.Speed, "##"));
  Put(line, 59, FormatInt(p.DatStolenBasesOrLosses, "###"));
  Put(line, 63, FormatInt(p.DatCaughtStealingOrSaves, "##"));
  Put(line, 66, FormatInt(p.DatDefenseOrWins, "###"));
  // Without at-bats the average is 0, which avoids a division by zero. For example, 50 hits in 200
  // at-bats give .250, right-justified in columns 70 to 73, the end of the line.
  const float average = p.DatAtBatsOrInnings > 0 ? static_cast<float>(p.DatHits) /
                                                       static_cast<float>(p.DatAtBatsOrInnings)
                                                 : 0.0f;
  Put(line, 70, RightJustify(FormatReal(average, ".###"), 4));
  return line;
}

void BuildBenchList(long team, std::vector<SlotListEntry>& list, long& count) {
  // A filler goes in first so that list indexes match the 1-based choice of the pick list.
  list.assign(1, SlotListEntry{});
  count = 0;
  for (long s = teams.LastPitcherSlot[team] + 1; s <= RosterSlots && count < BenchListLimit; ++s) {
    // A name that is empty or starts with a blank sorts below "." and ends the bench. Players
    // after such a gap would not be listed, so the roster has to be filled without holes.
    if (!(Player(s, team).PlayerName >= ".")) break;
    std::string text = BenchLine(s, team);
    text.resize(80, ' ');
    list.push_back({text, static_cast<int16_t>(s)});
    ++count;
  }
}

namespace {

// The bench window until the person picks a player who is still fresh: one
// who has left the game, or who has pitched, is refused and the window comes
// back. 0 when the window is left without a pick.
long PickFreshBenchPlayer(long team, int top, int& bottom, int refuseCol, const char* usedMessage) {
  std::vector<SlotListEntry> list;
  long n = 0;
  // Building the list once is enough: a refusal changes no player, so the rows and their marks
  // remain valid each time the window returns.
  BuildBenchList(team, list, n);
  while (true) {
    const long slot = PickFromBench(top, list, n, bottom);
    if (slot == 0) return 0;
    if (Player(slot, team).PlayerUsed) {
      Refuse(bottom, refuseCol, usedMessage);
      continue;
    }
    if (IsUsedPitcherName(Player(slot, team).PlayerName, team)) {
      Refuse(bottom, refuseCol, " Already used as a pitcher! Try again. ");
      continue;
    }
    return slot;
  }
}

}  // namespace

void PinchH(long& slot) {
  GameState& g = game;
  const long team = g.TeamAtBat;
  const bool computer = g.ComputerManages[team];
  bool pushed = false;
  try {
    // 1. The computer's pick: nothing to do unless it names a bench player.
    if (computer && slot <= teams.LastPitcherSlot[team]) {
      // This exit comes before PushScreen, so there is no saved screen to restore. If the last
      // pitcher slot is 20, picks of 0 or 18 end here and 21 goes on.
      slot = 0;
      return;
    }
    int B = screen.ScreenTop + 7;
    if (!computer) {
      // 2-5. A person picks from the bench window.
      PushScreen();
      pushed = true;
      slot =
          PickFreshBenchPlayer(team, 5, B, 16, " Player has already hit the showers! Try again. ");
    }
    if (slot != 0) {
      const long b = g.BattingSlot;
      if (Player(b, team).PlayerPosition == PosPitcher) {
        // 6. Batting for the pitcher: a reliever must be left to take over.
        if (!RelieverLeft(team)) {
          if (!computer) Refuse(B, 23, " You don't have any pitchers left! ");
          // Clearing the slot tells the caller that nothing happened, and also keeps the slot
          // history below from recording a change.
          slot = 0;
        } else {
          // The entry must precede the switch, while slot b still holds the man being replaced.
          AddScoreCardEntry(team, Player(b, team).PlayerStatId, SC_REPLACED, "(for PH)");
          PlayerSwitch(slot, b, team);
          // The newcomer inherits the pitcher's position, so this place in the batting order
          // remains the pitcher's until a reliever is brought in.
          Player(b, team).PlayerPosition = PosPitcher;
          Player(slot, team).PlayerUsed = true;
          // The slot named by PitcherOfTeam is marked separately from the batting-order entry just
          // moved to the bench, so the pitcher counts as gone in both places.
          Player(g.PitcherOfTeam[team], team).PlayerUsed = true;
        }
      } else {
        // 7. Any other batter.
        AddScoreCardEntry(team, Player(b, team).PlayerStatId, SC_REPLACED, "(for PH)");
        // Read before the switch, because afterwards slot b holds the newcomer, who must take over
        // this fielding position.
        const long position = Player(b, team).PlayerPosition;
        PlayerSwitch(slot, b, team);
        Player(b, team).PlayerPosition = position;
        Player(slot, team).PlayerUsed = true;
      }
      if (slot != 0) AddSlotHistory(b, team, Player(b, team).PlayerStatId);
    }
    // 8.
    if (pushed) {
      PopScreen();
      if (screen.GraphicsOn) {
        CloseTextHole(30);
        GfxRefreshWindow();
      }
    }
  } catch (const std::exception& e) {
    PrintAt(10, 30, "ERROR: PinchH " + std::to_string(TrapNumber(e)), colors.TextColor);
    WaitForKey();
  }
}

void PinchR(long& slot, long& runner) {
  GameState& g = game;
  const long team = g.TeamAtBat;
  const bool computer = g.ComputerManages[team];
  bool pushed = false;
  try {
    if (computer && slot <= teams.LastPitcherSlot[team]) {
      slot = 0;
      return;
    }
    int B = screen.ScreenTop + 18;
    if (!computer) {
      PushScreen();
      pushed = true;
      // The slot stays 0 unless both a runner and an eligible bench player are chosen, so each
      // abandoned step ends without a substitution.
      slot = 0;
      // 2-4. The runner: the only one on, or the base the user names.
      const long on = RunnersOnBase();
      if (on == 0) {
        Refuse(screen.ScreenTop + 18, 27, " There are no baserunners! ");
      } else if (on == 1) {
        runner = g.RunnerOnFirst != 0    ? g.RunnerOnFirst
                 : g.RunnerOnSecond != 0 ? g.RunnerOnSecond
                                         : g.RunnerOnThird;
      } else {
        runner = AskRunner();
      }
      // 5-6. The bench window below the base window.
      if (on > 0 && runner != 0) {
        // The runner may still hold the caller's value when the bases are empty, hence the test of
        // the count as well. Starting at row 10 leaves the base question in rows 2 to 8 visible.
        slot = PickFreshBenchPlayer(team, 10, B, 17, " You've already used that guy! Try again. ");
      }
    }
    // 7. The substitution.
    if (slot != 0 && runner >= 1 && runner <= 9) {
      bool go = true;
      if (Player(runner, team).PlayerPosition == PosPitcher) {
        if (!RelieverLeft(team)) {
          if (!computer) Refuse(screen.ScreenTop + 18, 20, " You don't have any pitchers left! ");
          slot = 0;
          go = false;
        } else {
          Player(g.PitcherOfTeam[team], team).PlayerUsed = true;
        }
      }
      if (go) {
        AddScoreCardEntry(team, Player(runner, team).PlayerStatId, SC_REPLACED, "(for PR)");
        const long position = Player(runner, team).PlayerPosition;
        // The bases store batting slots, so the newcomer stands on the base as soon as he occupies
        // the runner's slot; no Runner field needs changing.
        PlayerSwitch(slot, runner, team);
        Player(runner, team).PlayerPosition = position;
        Player(slot, team).PlayerUsed = true;
        AddSlotHistory(runner, team, Player(runner, team).PlayerStatId);
        // The expression is the same as in the SC_REPLACED entry, but the switch lies between
        // them. If slot 24 runs for batting slot 3, the first entry names the old man in 3 and
        // this one names the man from 24.
        AddScoreCardEntry(team, Player(runner, team).PlayerStatId, SC_PINCH_RUNNER, "");
      }
    } else if (slot != 0) {
      slot = 0;  // no runner to replace
    }
    // 8.
    if (pushed) {
      PopScreen();
      if (screen.GraphicsOn) {
        // Both holes may be open: the base question uses 30 and the bench window at row 10 uses
        // 32.
        CloseTextHole(30);
        CloseTextHole(32);
        GfxRefreshWindow();
      }
    }
  } catch (const std::exception& e) {
    PrintAt(10, 30, "ERROR: PinchR " + std::to_string(TrapNumber(e)), colors.TextColor);
    WaitForKey();
  }
}
