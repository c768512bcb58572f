/*
 * Plays a game as a chain of steps, from the first line-up entry to the last out, and then hands
 * it to EndOfGame. PlayGames calls PlayGameThrough, which calls PlayInnings; that prepares the
 * game once and feeds the result of RunGameStep back into it until the step is GameOver. A turn at
 * bat passes through PassStart, BatterDisplay, PassResets and Pitch in that order, and the outs
 * and runs are examined at PitchLoopHead between turns. The score, bases and flags live in `game`,
 * while `driver` holds bookkeeping such as error counts and the results file.
 */
#include "game/game_loop.h"

#include <exception>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/end_of_game.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "game/next_game.h"
#include "game/pitch_events.h"
#include "game/pitch_input.h"
#include "game/play_by_play.h"
#include "game/score_card.h"
#include "manager/computer_defense.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "media/sounds.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "season/managed_teams.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "shell/title_screen.h"
#include "stats/season_values.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

// Partly per game (StartGame resets those fields) and partly longer-lived: the results file stays
// open from one game to the next.
GameDriverState driver;

namespace {

long AtBat() {
  return game.TeamAtBat;
}
long InField() {
  return game.TeamInField;
}
long Regulation() {
  return settings.RegulationInnings;
}

// Finds where the next result record goes before opening the file. When opening fails the flag
// stays unset, so the next StartGame tries again.
void OpenResultsFile() {
  const std::string path = settings.WritePath + settings.StatFileBase + ".STS";
  const std::string target = platform::ResolvePath(path).value_or(path);
  std::string bytes;
  // Stays 0 for a missing or unreadable file, which makes the next record number 1.
  uint64_t length = 0;
  if (platform::FileExists(target) && platform::ReadFileBytes(target, bytes).ok())
    length = bytes.size();
  // Releases a handle left from before, so the same object can be opened anew.
  if (driver.ResultsFile.IsOpen()) (void)driver.ResultsFile.Close();
  if (driver.ResultsFile.Open(target, GameResultRecordLength, platform::RecordFile::Mode::ReadWrite)
          .ok()) {
    driver.ResultsNextRecord = ResultsRecordPosition(length);
    startup.ResultsFileOpen = true;
  } else {
    ShowMessageWindow("The game-results file " + target + " could not be opened.");
  }
}

// The batter's cells in the line-up panel: the batter in the panel colour,
// the batter before him back in the selection colour.
void MarkBatterInPanel() {
  // On 80 columns the home team's cells start at column 64.
  const int col = AtBat() == 1 ? 3 : screen.ConsoleCols - 16;
  const long s = game.LastBattingSlot[AtBat()];
  // The order is circular: before slot 1 comes slot 9.
  const long previous = s == 1 ? 9 : s - 1;
  // Slot s lies s rows below the panel's top edge: on 25 rows slot 1 is row 14 and slot 9 is row
  // 22.
  ColorAt(screen.ConsoleRows - 12 + static_cast<int>(s), col, 15, colors.PanelColor);
  ColorAt(screen.ConsoleRows - 12 + static_cast<int>(previous), col, 15, colors.SelectColor);
}

// Shows a temporary window over the field and puts the covered cells back afterwards. The screen
// must be saved before the frame is drawn, or the frame itself would be restored.
void InningSummary() {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  if (screen.GraphicsOn) OpenTextHole(5, top + 7, left + 30, top + 19, left + 53);
  const std::string saved = SaveScreenRect(top + 7, left + 30, top + 19, left + 53);
  DrawWindowFrame(top + 7, left + 30, top + 19, left + 53, colors.TextColor, "Inning Summary", "",
                  false, false, 0);
  HalfInningTotals(top + 9, left + 34);
  game.PendingPlayByPlay = 0;
  AddPlayByPlay(AtBat(), InningSummaryLine(game.HalfRuns, game.HalfHits, game.HalfErrors,
                                           game.HalfLeftOnBase));
  ShowPlayByPlay(true, false);
  game.PendingPlayByPlay = 0;
  // PlayDelay is in seconds and Sleep takes milliseconds, so 1.5 waits 1500 ms.
  Sleep(static_cast<int>(1000 * game.PlayDelay));
  RestoreScreenRect(saved, top + 7, left + 30, top + 19, left + 53);
  if (screen.GraphicsOn) {
    CloseTextHole(5);
    GfxRefreshWindow();
  }
}

// Reads KeepBatterNarration and SameBatterContinues, which PassResets clears right after, so the
// two steps cannot be swapped. It is also re-entered from the Pitch step without PassStart, to
// show the same batter again.
void BatterDisplay() {
  ShowPlayerPanel();
  if (!frame.GameDisplayOn) return;
  DrawLineScore(driver.LineScoreFullRequest, driver.LineScoreRedrawRequest);
  // The requests are used up by the drawing above; left set, they would force a full redraw at the
  // next batter too.
  driver.LineScoreFullRequest = driver.LineScoreRedrawRequest = false;
  const PlayerRecord& batter = Player(game.BattingSlot, AtBat());
  const std::string surname = LastName(batter.PlayerName);
  // Narration still to be read survives when the flag is set; otherwise the batter starts with an
  // empty list.
  if (!game.KeepBatterNarration) game.PendingPlayByPlay = 0;
  game.BatterId = batter.PlayerStatId;
  // Skipped for two computer managers without a delay, where nobody would have time to read it.
  const bool introduce = game.PlayDelay > 0 || !game.ComputerManages[1] || !game.ComputerManages[2];
  if (introduce) {
    if (game.SameBatterContinues) {
      PlayByPlayMessage(MSG_BATTER_STILL_UP, "0", "0", "00", game.BattingSlot, AtBat(), 0, 0);
    } else {
      PlayByPlayMessage(MSG_BATTER_UP, "0", "0", "00", game.BattingSlot, AtBat(), 0, 0);
      if (!game.KeepBatterNarration) {
        const long id = game.BatterId, t = AtBat();
        // The hitting streak is looked up only in a run with a statistics file; otherwise 0 is
        // passed and no streak line appears.
        const bool statRun = IsSet(settings.StatFileBase);
        for (const std::string& line : DaySoFarLines(
                 surname, game.GameAtBats(id, t), game.GameHits(id, t), game.GameRbi(id, t),
                 game.GameHomeRuns(id, t), statRun ? game.SimHitStreak(id, t) : 0, statRun))
          AddPlayByPlay(t, line);
      }
    }
  }
  ShowPlayByPlay(true, false);
  game.PendingPlayByPlay = 0;
  if (game.PlayDelay != 0 && game.KeepBatterNarration) Sleep(500);
  ShowBattingSide();
}

// Clears what the last play and the manager's orders left behind, so that the pitch starts from a
// neutral state. Must run after BatterDisplay, which still needs some of these flags.
void PassResets() {
  GameState& g = game;
  g.BatterId = Player(g.BattingSlot, AtBat()).PlayerStatId;
  driver.RememberedColorScheme = settings.ColorScheme;
  g.BallLocation = g.FirstFielder = g.RunnerOutId = 0;
  g.KeepBatterNarration = g.RunAnnounced = g.BoxScoreViewOn = g.DocsViewOn = false;
  g.ScoreCardViewOn = g.SameBatterContinues = false;
  g.PinchHitOn = g.PinchRunOn = g.CallBullpenOn = g.IntentionalWalkOn = false;
  g.VisitMoundOn = g.SubstitutionOn = g.SwapPositionsOn = false;
  g.PitchingChangeDue = g.RelieverNeeded = g.PitcherSlotToFill = 0;
  // Orders such as bunt and steal survive only when carried over from the last pass.
  if (!g.CarryOverStrategy)
    g.PitchOutOn = g.PitchAroundOn = g.BuntOn = g.StealOn = g.HitAndRunOn = false;
  // Copied after the clearing above, so the copies are false unless the orders were really carried
  // over.
  g.CarriedBuntOn = g.BuntOn;
  g.CarriedStealOn = g.StealOn;
  g.CarriedHitAndRunOn = g.HitAndRunOn;
}

// Moves the batting order on by one. This happens only here, so a return to BatterDisplay keeps
// the same man at bat.
void PassStart() {
  GameState& g = game;
  // A reference: the step below changes the stored slot itself, which MarkBatterInPanel then
  // reads.
  long& last = g.LastBattingSlot[AtBat()];
  last += 1;
  // Slot 9 is followed by slot 1. A new game starts from 0, so its first batter is slot 1.
  if (last == 10) last = 1;
  if (frame.GameDisplayOn && g.PlayDelay > 0) MarkBatterInPanel();
  g.BattingSlot = last;
  if (!g.CarryOverStrategy) g.InfieldTightOn = false;
  g.KeepBatterNarration = g.HomeRunHit = g.ErrorOnPlay = g.NoRbiOnPlay = false;
  g.FieldingErrorMade = g.ReachedOnError = g.ReachedOnCoverError = false;
  // The score before the play, so that runs scored on it can be told from earlier ones.
  g.RunsBeforePlay = g.TeamRuns[AtBat()];
}

// The third out: runners left on base and the summary.
void EndOfHalfInning() {
  // Occupied bases are counted while the runners are still there; HalfInningStart empties the
  // bases. It also zeroes HalfLeftOnBase, so nothing is counted twice.
  for (long r : {game.RunnerOnFirst, game.RunnerOnSecond, game.RunnerOnThird})
    if (r != 0) game.HalfLeftOnBase += 1;
  game.TeamLeftOnBase[AtBat()] += game.HalfLeftOnBase;
  if (frame.GameDisplayOn && game.PlayDelay != 0) InningSummary();
}

// Puts the man who batted last on second. It has to follow the clearing of bases and responsible
// pitchers in HalfInningStart, or its entries would be wiped.
void TheAutomaticRunner() {
  // Slot 0 means the team has not batted yet; the man before the leadoff batter is then slot 9.
  const long runner = game.LastBattingSlot[AtBat()] == 0 ? 9 : game.LastBattingSlot[AtBat()];
  game.RunnerOnSecond = runner;
  // Stored negated, so code reading this table must allow for values below zero.
  game.ResponsiblePitcher[runner] = -game.CurrentPitcher;
  game.RunsBeforePlay = game.TeamRuns[AtBat()];
  AddScoreCardEntry(AtBat(), Player(runner, AtBat()).PlayerStatId, " ", "Auto-R");
  if (frame.GameDisplayOn && game.PlayDelay != 0) {
    DrawBaseRunners();
    if (settings.SpokenCommentaryOn) {
      game.PendingPlayByPlay = 0;
      AddPlayByPlay(AtBat(),
                    "Automatic runner, " + DisplayNameBySlot(runner, AtBat()) + " is on second.");
      ShowPlayByPlay(false, false);
      game.PendingPlayByPlay = 0;
      Sleep(2000);
    }
  }
}

// Expects CurrentPitcher to be the new man already; HalfInningStart reads it again after the slot
// check for this reason.
void AnnounceNewPitcher() {
  game.PendingPlayByPlay = 0;
  AddPlayByPlay(InField(), "Now pitching for '" + TrimRight(teams.TeamName[InField()]) + ":");
  PlayByPlayMessage(MSG_MISC, "0", "0", "13", game.CurrentPitcher, InField(), 0, 0);
  ShowPlayByPlay(true, false);
  Sleep(static_cast<int>(1500 * game.PlayDelay));
}

}  // namespace

// --- Pure rules ------------------------------------------------------------------

bool GameOverAtInningHead(long inning, long regulation, long visitorRuns, long homeRuns) {
  // With 9 regulation innings, 5-3 for the visitors ends the game at the head of inning 10, not of
  // inning 9. A tie plays on; a home lead is caught by the two rules below.
  return inning > regulation && homeRuns < visitorRuns;
}

// At 2-3 the home team need not bat in the ninth. The test uses >=, since the last regulation
// inning already counts.
bool HomeHalfSkipped(long inning, long regulation, long visitorRuns, long homeRuns) {
  return inning >= regulation && visitorRuns < homeRuns;
}

// The same lead as above, but gained while the home team bats. Tested before each turn at bat, it
// ends the game as soon as the winning run is in.
bool WalkOff(long inning, long regulation, long teamAtBat, long visitorRuns, long homeRuns) {
  return inning >= regulation && visitorRuns < homeRuns && teamAtBat == 2;
}

// Ten columns are reused: inning 10 is column 10 and inning 11 is column 1 again.
long ScoreboardColumnOf(long inning) {
  return ((inning - 1) % 10) + 1;
}

// Builds up to two lines: the batter's record so far and his home runs, or before his first at-bat
// his hitting streak. An empty result is possible.
std::vector<std::string> DaySoFarLines(const std::string& surname, long atBats, long hits, long rbi,
                                       long homeRuns, long hitStreak, bool statRun) {
  std::vector<std::string> lines;
  // Hitless after one or two at-bats falls through to the plain "0 for" form.
  if (atBats >= 3 && hits == 0) {
    lines.push_back(surname + "'s hitless in" + StrText(atBats) + " tries.");
  } else if (atBats >= 1) {
    std::string line = surname + "'s" + StrText(hits) + " for" + StrText(atBats);
    if (rbi == 1)
      line += " with an RBI.";
    else if (rbi > 1)
      line += " with" + StrText(rbi) + " RBI's!";
    else
      line += ".";
    lines.push_back(line);
  }
  // Draws a random number only for exactly one home run, so a change here shifts the random
  // sequence of the rest of the game.
  if (atBats >= 1 && homeRuns == 1)
    lines.push_back(platform::Uniform() < 0.7f ? "And a Home Run!" : "Including a Homer!");
  if (atBats >= 1 && homeRuns >= 2) lines.push_back("And" + StrText(homeRuns) + " Home Runs!");
  if (atBats == 0 && statRun && hitStreak > 3)
    lines.push_back("He's got a" + StrText(hitStreak) + "-game Hitting Streak.");
  return lines;
}

// Picks the wording by number: 2 runs, 3 hits, 0 errors and 1 left give "2 runs - 3 hits - no
// errors, 1 left on base".
std::string InningSummaryLine(long runs, long hits, long errors, long leftOnBase) {
  auto piece = [](long n, const char* none, const char* one, const char* many) {
    if (n == 0) return std::string(none);
    if (n == 1) return std::string(one);
    return IntText(n) + many;
  };
  return piece(runs, "No runs - ", "1 run - ", " runs - ") +
         piece(hits, "no hits - ", "1 hit - ", " hits - ") +
         piece(errors, "no errors, ", "1 error, ", " errors, ") +
         (leftOnBase == 0 ? std::string("nobody left") : IntText(leftOnBase) + " left on base");
}

// Records count from 1: an empty file gives 1, three full records give 4. An incomplete record at
// the end is dropped by the division, so its place is written over.
int64_t ResultsRecordPosition(uint64_t fileLength) {
  return static_cast<int64_t>(fileLength / GameResultRecordLength) + 1;
}

// The visitors' anthem comes first; two teams of the same country share one, so it is not played
// twice.
std::vector<std::string> AnthemFiles(const std::string& visitorLabel,
                                     const std::string& homeLabel) {
  const std::string visitor = IsCanadianTeam(visitorLabel) ? "canada.mid" : "usan.mid";
  const std::string home = IsCanadianTeam(homeLabel) ? "canada.mid" : "usan.mid";
  if (visitor == home) return {visitor};
  return {visitor, home};
}

// --- The game ---------------------------------------------------------------------

void StartGame() {
  // Prepares everything that lasts one game. The order matters for PlayDelay: managed teams choose
  // it first, and a run without the game display then forces it to 0.
  GameState& g = game;
  if (frame.GameDisplayOn && screen.GraphicsOn) CloseAllTextHoles();
  driver.StatsSavedThisGame = false;
  driver.CeremonyHeld = false;
  driver.ErrorsInARow = 0;
  driver.PitchesThisGame = 0;
  driver.PlateAppearances.Clear();
  ForgetBatterValues();
  g.RestDays.Clear();
  if (IsSet(settings.StatFileBase)) {
    // The tables must be emptied before both teams are loaded; clearing between the two loads
    // would lose the first team.
    for (auto* t : {&g.SimGames, &g.SimAtBats, &g.SimHits, &g.SimHomeRuns, &g.SimRbi,
                    &g.SimHitStreak, &g.SimWalks, &g.SimStrikeouts})
      t->Clear();
    for (auto* t : {&g.SimHitsAllowed, &g.SimEarnedRuns, &g.SimWins, &g.SimLosses, &g.SimSaves,
                    &g.SimWalksAllowed, &g.SimPitcherStrikeouts})
      t->Clear();
    g.SimInnings.Clear();
    LoadSIMData(1);
    LoadSIMData(2);
    // Opened once for the run and reused by later games.
    if (!startup.ResultsFileOpen) OpenResultsFile();
  }

  // Starts from simulation settings and switches to manual ones if either team has a human
  // manager, so one such team is enough to slow the whole game down.
  if (managedTeams.ManagedTeamCount > 0) {
    settings.SoundEffectsOn = false;
    g.PlayDelay = settings.SimulationDelay;
    for (long t = 1; t <= 2; ++t) {
      if (IsHumanTeam(teams.TeamFile[t])) {
        g.ComputerManages[t] = false;
        g.PlayDelay = settings.ManualModeDelay;
        settings.SoundEffectsOn = settings.ManualModeSound != "N";
      }
    }
  }

  if (frame.GameDisplayOn) {
    SetCurrentColor(colors.FieldFore, colors.FieldBack);
  } else {
    SetCurrentColor(colors.TextFore, colors.TextBack);
    // Without a display there is nothing to wait for, and a delay of 0 also switches off the
    // pauses elsewhere.
    g.PlayDelay = 0;
  }

  // The flag is used up here, so the screen is cleared for one game and not again until it is set
  // anew.
  if (g.ClearScreenAtStart) {
    g.ClearScreenAtStart = false;
    ClearPage();
    if (frame.GameDisplayOn) {
      // Given a valid team before the line score is drawn, since the innings have not started yet.
      g.TeamAtBat = 1;
      DrawLineScore(true, true);
    }
    DrawMenuBar(0);
  } else if (frame.GameDisplayOn) {
    DrawMenuBar(0);
  }
  if (settings.GamesToPlay != 0) ShowGameCounter();
  // The photograph comes into view behind the game screen.
  if (frame.GameDisplayOn && screen.GraphicsOn) {
    GfxWindowCmd5();
    GfxRefreshWindow();
  }

  // Slot 0 for both teams, so the first PassStart moves each to slot 1.
  g.LastBattingSlot.Clear();
  g.Inning = 1;

  // Extra dots for the plain text console, whose positions are fixed. The lowest pair is left out
  // in a run with a statistics file.
  if (frame.GameDisplayOn && screen.ConsoleRows == 25 && screen.ConsoleCols == 80 &&
      !screen.GraphicsOn) {
    const long r = screen.ScreenCenterRow, c = screen.ScreenCenterCol;
    PlotDiamondDot(r + 5, c - 10, 249);
    PlotDiamondDot(r + 5, c + 8, 249);
    PlotDiamondDot(r + 6, c - 7, 249);
    PlotDiamondDot(r + 6, c + 5, 249);
    if (!IsSet(settings.StatFileBase)) {
      PlotDiamondDot(r + 7, c - 4, 249);
      PlotDiamondDot(r + 7, c + 2, 249);
    }
  }

  // The shared field is itself the loop variable and ends at 3, not a team; HalfInningStart sets
  // it properly before it is used as one.
  for (g.TeamInField = 1; g.TeamInField <= 2; ++g.TeamInField) {
    const long t = g.TeamInField;
    AddScoreCardEntry(0, 0, "X", "~Lineup: " + teams.TeamName[t]);
    for (long s = 1; s <= 9; ++s) {
      const PlayerRecord& p = Player(s, t);
      g.BatterId = p.PlayerStatId;
      // Only the positions the table holds: a slot without a position (or
      // with a code the table has no place for) is not marked.
      if (p.PlayerPosition >= 2 && p.PlayerPosition <= 12 && p.PlayerStatId >= 1 &&
          p.PlayerStatId <= RosterSlots)
        g.PlayedPosition(p.PlayerStatId, t, p.PlayerPosition) = 1;
      // Two blanks keep the score-card column width for a slot whose position has no abbreviation.
      const std::string abbrev = p.PlayerPosition >= 1 && p.PlayerPosition <= 11
                                     ? constants.PositionAbbrev[p.PlayerPosition]
                                     : "  ";
      AddScoreCardEntry(t, p.PlayerStatId, "0", abbrev);
    }
    // Marked separately because the pitcher may not stand in the batting order at all.
    if (g.PitcherOfTeam[t] >= 1) g.PlayedPosition(g.PitcherOfTeam[t], t, 1) = 1;
  }
}

// Handles a man who batted in the pitcher's slot but is not the current pitcher. Either he stays
// in, as pitcher or in the field, or a reliever is fetched from the bullpen. Does nothing further
// when no slot needs filling.
void PitcherSlotCheck() {
  GameState& g = game;
  const long t = InField();
  g.PitchingChangeDue = 0;
  g.RelieverNeeded = 0;
  g.PitcherSlotToFill = 0;
  long p = 0, pitchersInOrder = 0;
  for (long s = 1; s <= 9; ++s) {
    if (Player(s, t).PlayerPosition == 1) {
      ++pitchersInOrder;
      if (p == 0) p = s;
    }
  }
  if (p != 0) {
    // Compared by name, not slot number, because a pitcher's place in the batting order and his
    // place on the staff are separate records.
    const std::string& pitcherNow = Player(g.iyp(g.np[t], t), t).PlayerName;
    if (Player(p, t).PlayerName != pitcherNow) {
      if (!g.ComputerManages[t]) {
        g.PitcherSlotToFill = p;
      } else {
        // The computer first checks whether the man in the order is a pitcher himself, searching
        // the staff from slot 10 on.
        const long k =
            FindPlayerByName(10, teams.LastPitcherSlot[t], t, Player(p, t).PlayerName, 0);
        // Requiring games above 0 also keeps the division below from dividing by zero.
        if (k <= 0 || Player(k, t).DatGames <= 0) {
          g.PitcherSlotToFill = p;
        } else {
          long count = 0, last = 0;
          CountRelievers(t, count, last);
          const float starts = static_cast<float>(Player(k, t).ListedPositionGames[1]);
          // A pitcher with few listed games at position 1 gets an even chance: 10 of 40 is 0.25
          // and qualifies, 11 of 40 is 0.275 and does not.
          const bool reliever = platform::Uniform() < 0.5f &&
                                starts / static_cast<float>(Player(k, t).DatGames) < 0.26f;
          // With fewer than three relievers left he stays in regardless of the draw above, to
          // spare the staff.
          if (reliever || count < 3) {
            long preset = k;
            Bullpen(preset, t, k, false);
            // He pitches from now on: he gets his game at P and the score
            // card shows the change, as for every other reliever.
            if (preset > 0) {
              g.PlayedPosition(preset, t, 1) = 1;
              AddScoreCardEntry(AtBat(), preset, "A", "[Relief] ");
            }
          } else {
            g.PitcherSlotToFill = p;
          }
        }
      }
    }
  }
  g.PitchingChangeDue = g.PitcherSlotToFill > 0 ? 1 : 0;
  if (pitchersInOrder > 1) ShowMessageWindow("More than one pitcher in batting order! ");
  if (!g.PitchingChangeDue) return;

  // Assumed until it turns out that the batter can pitch himself.
  g.RelieverNeeded = 1;
  SetCurrentColor(colors.TextFore, colors.TextBack);
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  // The computer is never asked, so its answer stays "N" and it goes straight to the bullpen.
  std::string answer = "N";
  std::string saved;
  if (!g.ComputerManages[t]) {
    if (screen.GraphicsOn) OpenTextHole(32, top + 10, left + 2, top + 15, left + 78);
    saved = SaveScreenRect(top + 10, left + 2, top + 15, left + 78);
    DrawWindowFrame(top + 10, left + 2, top + 15, left + 78, colors.TextColor, "", "", false, false,
                    0);
    PrintAt(top + 11, left + 4, "You have pinch hit/run for your pitcher.", colors.TextColor);
    std::string positions;
    for (long k = 1; k <= ListedPairCount; ++k) {
      const long pos = Player(p, t).ListedPosition[k];
      if (pos > 0 && pos <= 11)
        positions += (positions.empty() ? "" : "/") + constants.PositionAbbrev[pos];
    }
    if (!positions.empty()) positions = " [" + positions + "]";
    // The days-off rule is lifted for this count alone, so that resting relievers are included,
    // and then put back as it was.
    const bool daysOff = settings.DaysOffRule;
    settings.DaysOffRule = false;
    long count = 0, last = 0;
    CountRelievers(t, count, last);
    settings.DaysOffRule = daysOff;
    const std::string surname = LastName(Player(p, t).PlayerName);
    if (count >= 1) {
      const std::string q = "Do you want " + surname + positions + " to remain in the game? [y/N] ";
      PrintAt(top + 12, left + 4, q, colors.TextColor);
      LocateCursor(top + 12, left + 4 + static_cast<int>(q.size()));
      answer = AskYesNo(colors.TextFore, colors.TextBack, colors.TextFore, colors.TextBack, "N");
    } else {
      PrintAt(top + 12, left + 4, surname + " will remain in the game. ", colors.TextColor);
      // With no reliever left the question would be pointless: the man has to stay.
      answer = "Y";
      Sleep(2500);
    }
  }
  if (answer == "Y") {
    // Found on the staff, he becomes the pitcher; otherwise he needs a field position and a
    // reliever is still required.
    const long k = FindPlayerByName(10, teams.LastPitcherSlot[t], t, Player(p, t).PlayerName, 0);
    if (k != 0) {
      g.RelieverNeeded = 0;
      PrintAt(top + 13, left + 4, "This player will be the new pitcher.", colors.TextColor);
      Sleep(2500);
      long preset = k;
      Bullpen(preset, t, k, false);
    } else {
      // Ask for his position until a field position is given.
      long j = 0;
      std::string abbrev;
      for (;;) {
        PrintAt(top + 13, left + 4, "At which position? ", colors.TextColor);
        PrintAt(top + 14, left + 4, "Enter a position: C 1B 2B SS 3B LF CF RF ", colors.TextColor);
        // A required two-character field: typed letters are echoed in
        // capitals and can be corrected before Enter.
        int key = 0, mouseCol = 0, mouseRow = 0;
        std::string entry = EditField(false, 0, 0, 0, key, colors.SelectFore, colors.SelectBack,
                                      top + 14, left + 49, 2, "XR", 0, 0, "", mouseCol, mouseRow);
        // Padded to two characters to match the abbreviations: "C" becomes "C ", and the lines
        // below move a letter typed after a blank.
        entry.resize(2, ' ');
        if (entry == " C") entry = "C ";
        if (entry == " P") entry = "P ";
        long pos = 0;
        // Searches positions 2 to 9 only, so P and the designated hitter are refused and the
        // question is asked again.
        for (long q = 2; q <= 9; ++q)
          if (constants.PositionAbbrev[q] == entry) pos = q;
        if (pos == 0) continue;
        abbrev = constants.PositionAbbrev[pos];
        // j is the slot now holding that position; it stays 0 when nobody does, and then nothing
        // is exchanged.
        for (long s = 1; s <= 9 && j == 0; ++s)
          if (Player(s, t).PlayerPosition == pos) j = s;
        break;
      }
      if (j != 0) {
        AddScoreCardEntry(0, 0, "X", "** " + DisplayNameBySlot(p, t) + " stays in at " + abbrev);
        AddScoreCardEntry(0, 0, "X", "** for " + DisplayNameBySlot(j, t));
        // The man staying in takes the field position, while the other slot receives position 1
        // and becomes the pitcher's place in the order.
        std::swap(Player(j, t).PlayerPosition, Player(p, t).PlayerPosition);
      }
    }
  }
  g.WarmupRuleSuspended = false;
  if (!g.ComputerManages[t]) {
    // With nobody warming up, the warm-up rule would leave a human manager without a usable
    // reliever, so it is suspended for this single change.
    if (settings.WarmupRule && g.RelieverNeeded) {
      bool warming = false;
      for (long s = 10; s <= teams.LastPitcherSlot[t] && s <= PitcherSlotLimit; ++s) {
        if (g.WarmupState(s, t) > 0 && !Player(s, t).PlayerUsed &&
            IsUnusedReserve(Player(s, t).PlayerName, t) && s != g.CurrentPitcher)
          warming = true;
      }
      if (!warming) {
        g.WarmupRuleSuspended = true;
        settings.WarmupRule = false;
      }
    }
    // Only the human branch opened a window and saved the cells, so only that branch restores
    // them.
    RestoreScreenRect(saved, top + 10, left + 2, top + 15, left + 78);
    if (screen.GraphicsOn) CloseTextHole(32);
  }
  long k = 0;
  if (g.RelieverNeeded) {
    ClearKeyboard();
    Bullpen(k, t, 0, false);
    if (k == 0 && g.ComputerManages[t]) ShowMessageWindow("AutoManager is out of pitchers!");
    // Put back right after the choice; left off, the rule would stay suspended for later changes.
    if (g.WarmupRuleSuspended) settings.WarmupRule = true;
    if (!g.ComputerManages[t] && !rules.DHInUse) g.NewPitcherIn = true;
  }
  g.DefenseChanged = true;
  if (k > 0) {
    g.PlayedPosition(k, t, 1) = 1;
    AddScoreCardEntry(AtBat(), k, "A", "[Relief] ");
  }
  // A human's dialogue leaves the whole screen to be rebuilt, while a computer's change affects
  // just the line-up panels.
  if (frame.GameDisplayOn) {
    if (!g.ComputerManages[t]) {
      SetCurrentColor(colors.FieldFore, colors.FieldBack);
      if (!screen.GraphicsOn) ClearPage();
      DrawLineScore(true, true);
      DrawLineupPanels();
      DrawMenuBar(0);
      // The cleared screen took the game counter with it.
      ShowGameCounter();
    } else {
      DrawLineupPanels();
    }
  }
}

// Plays the anthems when sound is on and there is a delay; with a delay but no sound it shows a
// short message instead, and without a delay it draws the line score alone.
void FirstPitchCeremony() {
  GameState& g = game;
  DrawLineScore(true, true);
  driver.LineScoreFullRequest = driver.LineScoreRedrawRequest = false;
  const bool sound = settings.SoundEffectsOn;
  if (g.PlayDelay != 0) {
    g.PendingPlayByPlay = 0;
    AddPlayByPlay(AtBat(), sound ? "Our National Anthem..." : "We're set for the first pitch...");
    ShowPlayByPlay(true, false);
    g.PendingPlayByPlay = 0;
    Sleep(sound ? 1000 : 1500);
  }
  if (g.PlayDelay > 0 && sound) {
    const int row = screen.ConsoleRows - 2, from = screen.ScreenLeft + 24,
              to = screen.ScreenLeft + 59;
    if (screen.GraphicsOn) OpenTextHole(30, row, from, row, to);
    const std::string strip = SaveScreenRect(row, from, row, to);
    PrintAt(row, from, "Click or hit any key to continue...", colors.MessageBoxColor);
    // An empty home folder means the current directory.
    const std::string home = startup.HomeFolder.empty() ? "." : startup.HomeFolder;
    for (const std::string& anthem : AnthemFiles(teams.TeamName[1], teams.TeamName[2])) {
      platform::PlayMidiFile(platform::JoinPath(home, anthem));
      WaitForKey();
      // Stops the music at the key press, so a second anthem does not start while the first still
      // plays.
      platform::StopSound();
    }
    RestoreScreenRect(strip, row, from, row, to);
    if (screen.GraphicsOn) {
      CloseTextHole(30);
      GfxRefreshWindow();
    }
    Sleep(1000);
    PlaySound(FirstPitchCrowdSound);
    Sleep(1000);
  }
}

// Resets the half-inning before anything is drawn or checked, then settles the pitcher, draws the
// field and places an automatic runner. The helpers called here read TeamInField and
// CurrentPitcher, so both are set before them.
void HalfInningStart() {
  GameState& g = game;
  // One number for inning and side: the home half of the seventh is 72, the visitors' tenth 101.
  g.HalfInningCode = 10 * g.Inning + g.TeamAtBat;
  g.PitcherBattedLastTurn[AtBat()] = false;
  g.SameBatterContinues = false;
  g.CarryOverStrategy = false;
  ClearExtraBalls();
  g.PendingPlayByPlay = 0;
  g.HalfRuns = g.HalfHits = g.HalfErrors = g.HalfAdvanceErrors = 0;
  g.Outs = 0;
  g.RunnerOnFirst = g.RunnerOnSecond = g.RunnerOnThird = 0;
  g.HalfLeftOnBase = 0;
  g.ResponsiblePitcher.Clear();
  // The fielding team is the other one (also for the panels drawn here).
  g.TeamInField = 3 - g.TeamAtBat;
  if (frame.GameDisplayOn) {
    DrawLineupPanels();
    // The bases are empty by now, so this removes the old runner labels at their old places,
    // before Defens stores new ones.
    DrawBaseRunners();
  }
  g.ScoreboardColumn = ScoreboardColumnOf(g.Inning);
  // Innings 1, 11 and 21 begin a new set of ten columns, so the old figures must go before the
  // visitors bat.
  if (g.Inning % 10 == 1 && g.TeamAtBat == 1) g.LineScore.Clear();
  // Set before the slot check, which compares relievers with it, and read again afterwards because
  // the check may have changed the pitcher.
  g.CurrentPitcher = g.PitcherOfTeam[InField()];
  // Both halves of the first inning pass here, so each team's starter gets one entry.
  if (g.Inning == 1) AddScoreCardEntry(AtBat(), g.CurrentPitcher, "A", "[Starter] ");

  PitcherSlotCheck();
  g.CurrentPitcher = g.PitcherOfTeam[InField()];

  if (frame.GameDisplayOn) {
    Defens(60);
    // Larger text consoles have two strips, 41 columns wide, at the left and right; blanking them
    // removes leftovers of the last half-inning.
    if (!screen.GraphicsOn && screen.ConsoleRows > 27 && screen.ConsoleCols > 83) {
      const std::string blank(41, ' ');
      for (int r = 9; r <= 11; ++r) {
        PrintAt(r, 2, blank, colors.FieldColor);
        PrintAt(r, screen.ConsoleCols - 41, blank, colors.FieldColor);
      }
    }
    if (IsSet(settings.EraNormalization) && settings.EraNormalization != "N") ShowNormLine();
    // The flag keeps the ceremony from being repeated should this step run again in the same game.
    if (g.Inning == 1 && g.TeamAtBat == 1 && !driver.CeremonyHeld) {
      driver.CeremonyHeld = true;
      FirstPitchCeremony();
    }
  }
  if (g.PitchingChangeDue && frame.GameDisplayOn && g.PlayDelay > 0) AnnounceNewPitcher();
  if (frame.GameDisplayOn && g.PlayDelay > 0) CheckLineup(settings.OutOfPositionMsg);
  // Begins in the first inning after regulation: the tenth when that is nine.
  if (rules.AutoRunnerInUse && g.Inning > Regulation()) TheAutomaticRunner();
}

// Books the finished pitch and shows its result. When the same batter continues, his turn is not
// complete, so no score-card entry or plate appearance is written and his pinch-hit mark is kept.
void AfterPitch() {
  GameState& g = game;
  if (!g.SameBatterContinues) {
    AddScoreCardEntry(AtBat(), g.BatterId, g.PinchHitThisAtBat ? "8" : " ", g.PlayNotation);
    // A runner put out on the play gets his own entry after the batter's. His number is then
    // cleared so that he is not entered again.
    if (g.RunnerOutId != 0) {
      g.RunsBeforePlay = g.TeamRuns[AtBat()];
      AddScoreCardEntry(AtBat(), g.RunnerOutId, IntText(g.RunnerOutBase), g.RunnerOutNotation);
      g.RunnerOutId = 0;
    }
    g.PinchHitThisAtBat = false;
    driver.PlateAppearances[AtBat()] += 1;
  }
  g.GameAtBats(g.BatterId, AtBat()) += 1;
  // Exactly one of the two splits grows along with the at-bats above, so they keep adding up.
  if (PitcherIsLeftHanded())
    g.GameAtBatsVsLeft(g.BatterId, AtBat()) += 1;
  else
    g.GameAtBatsVsRight(g.BatterId, AtBat()) += 1;
  if (frame.GameDisplayOn) {
    ShowPlayByPlay(true, true);
    DrawLineScore(driver.LineScoreFullRequest, driver.LineScoreRedrawRequest);
    driver.LineScoreFullRequest = driver.LineScoreRedrawRequest = false;
    DrawBaseRunners();
  }
  if (g.PlayDelay != 0) Sleep(static_cast<int>(1000 * g.PlayDelay));
  if (g.HomeRunHit && g.PlayDelay > 0) {
    // The banner covers the screen, so the picture is saved before it and brought back after it.
    PushScreen();
    HomeRunBanner();
    PopScreen();
    if (screen.GraphicsOn) {
      CloseTextHole(30);
      GfxRefreshWindow();
    }
  }
  // Cleared once a pitch is complete; PitcherSlotCheck may have set it for a human manager's
  // reliever.
  g.NewPitcherIn = false;
}

// Does the work of one step and returns the next, so the caller can catch an error between steps
// and choose where to resume.
GameStep RunGameStep(GameStep step) {
  GameState& g = game;
  switch (step) {
    case GameStep::InningHead:
      if (GameOverAtInningHead(g.Inning, Regulation(), g.TeamRuns[1], g.TeamRuns[2])) {
        // The inning was already raised after the last third out; taking it back leaves the number
        // of the last inning played.
        g.Inning -= 1;
        return GameStep::GameOver;
      }
      g.TeamAtBat = 1;
      return GameStep::HalfInningStart;
    case GameStep::HalfInningStart:
      if (g.TeamAtBat == 2 && HomeHalfSkipped(g.Inning, Regulation(), g.TeamRuns[1], g.TeamRuns[2]))
        return GameStep::GameOver;
      HalfInningStart();
      return GameStep::PitchLoopHead;
    case GameStep::PitchLoopHead:
      // A game without a delay is silent, and the fatigue display is skipped as well.
      if (g.PlayDelay == 0)
        settings.SoundEffectsOn = false;
      else if (settings.DisplayFatigue == "Y")
        ShowPitchPct();
      // Checked before the outs, so a winning run ends the game even when the same play also made
      // the third out.
      if (WalkOff(g.Inning, Regulation(), g.TeamAtBat, g.TeamRuns[1], g.TeamRuns[2]))
        return GameStep::GameOver;
      if (g.Outs > 2) {
        // Must run before the side changes, since the runners left on base are booked for
        // TeamAtBat.
        EndOfHalfInning();
        if (g.TeamAtBat == 1) {
          g.TeamAtBat = 2;
          return GameStep::HalfInningStart;
        }
        g.Inning += 1;
        return GameStep::InningHead;
      }
      return GameStep::PassStart;
    case GameStep::PassStart:
      PassStart();
      return GameStep::BatterDisplay;
    case GameStep::BatterDisplay:
      BatterDisplay();
      return GameStep::PassResets;
    case GameStep::PassResets:
      PassResets();
      return GameStep::Pitch;
    case GameStep::Pitch:
      switch (PitchInputStep()) {
        case PitchInputResult::BatterDisplay:
          return GameStep::BatterDisplay;
        case PitchInputResult::LeaveToMainMenu:
          // GameOver merely ends the loop here; this flag tells PlayGameThrough that the game was
          // abandoned.
          driver.LeaveGameForMenu = true;
          return GameStep::GameOver;
        case PitchInputResult::ManagerStep:
          break;
      }
      // A manager's action that changes what is shown returns to the same batter without a pitch.
      if (ManagerStep()) return GameStep::BatterDisplay;
      PitchStep();
      AfterPitch();
      driver.PitchesThisGame += 1;
      // Only a completed pitch resets the count, so errors in other steps add up until one
      // succeeds.
      driver.ErrorsInARow = 0;
      return GameStep::PitchLoopHead;
    case GameStep::GameOver:
      return GameStep::GameOver;
  }
  return GameStep::GameOver;
}

void PlayInnings() {
  // Outside the try block: an error while preparing the game goes to the caller, since there is no
  // game yet to resume.
  StartGame();
  GameStep step = GameStep::InningHead;
  while (step != GameStep::GameOver) {
    try {
      step = RunGameStep(step);
    } catch (const std::exception& e) {
      // Report and go on with the next pitch; a game that fails pitch after
      // pitch is brought to its end rather than left to run for ever.
      driver.ErrorsInARow += 1;
      ShowMessageWindow(std::string("Error in the game: ") + e.what());
      // Resuming at the loop head checks score and outs again and then moves on to the next
      // batter, instead of repeating the step that failed.
      step =
          driver.ErrorsInARow >= ErrorLimitPerGame ? GameStep::GameOver : GameStep::PitchLoopHead;
    }
  }
}

bool PlayGameThrough() {
  // Cleared before play, so a flag left from an earlier abandoned game does not end this one
  // unbooked.
  driver.LeaveGameForMenu = false;
  PlayInnings();
  // A game left for the main menu is not over: it is never booked.
  if (driver.LeaveGameForMenu) return false;
  EndOfGame();
  return true;
}

// Plays one game, not a series: the returned step tells the caller whether to go on with another
// or do something else.
NextStep PlayGames() {
  if (!PlayGameThrough()) return NextStep::MainMenuLoop;
  return NextGameStep();
}
