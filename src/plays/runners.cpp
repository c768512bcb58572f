// Runner advancement and scoring: the only way runners move and runs are
// booked; and the helpers shared by the plays.
#include "plays/runners.h"

#include <cctype>
#include <cstdlib>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/play_by_play.h"
#include "plays/plays.h"
#include "shell/settings.h"
#include "shell/table.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

PlayState plays;

// --- Helpers ------------------------------------------------------------------------------

std::string_view PositionDigit(long position) {
  static constexpr std::string_view kDigits[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
  return position >= 0 && position <= 9 ? kDigits[position] : kDigits[0];
}

bool Narrating() {
  return game.PlayDelay != 0;
}

void Say(std::string_view category, std::string_view fielder, std::string_view step,
         std::string_view detail, long slot, long team) {
  if (!Narrating()) return;
  PlayByPlayMessage(category, fielder, step, detail, slot, team, 0, 0);
}

void SayText(long team, std::string_view text) {
  if (!Narrating()) return;
  AddPlayByPlay(team, std::string(text));
}

void PlayPlaySound(void (*effect)()) {
  if (Narrating() && settings.SoundEffectsOn) effect();
}

bool PitcherThrowsLeft() {
  const std::string& hand = Player(game.CurrentPitcher, game.TeamInField).PlayerHand;
  return hand.size() == 1 && std::toupper(static_cast<unsigned char>(hand[0])) == 'L';
}

void BatterToBase(long base, bool unearned) {
  long& target = base == 1   ? game.RunnerOnFirst
                 : base == 2 ? game.RunnerOnSecond
                             : game.RunnerOnThird;
  target = game.BattingSlot;
  game.ResponsiblePitcher[game.BattingSlot] = unearned ? -game.CurrentPitcher : game.CurrentPitcher;
}

bool BattingSideAsks() {
  return !game.ComputerManages[game.TeamAtBat] && !settings.AutoCoach;
}

bool FieldingSideAsks() {
  return !game.ComputerManages[game.TeamInField] && !settings.AutoDefense;
}

bool AskPlayQuestion(std::string_view text, int col, int pauseMs, bool flashFielder) {
  ShowPlayByPlay(true, flashFielder);
  game.PendingPlayByPlay = 0;
  Sleep(pauseMs);
  int key = 0;
  PopupMessage(screen.ScreenTop + 10, screen.ScreenLeft + col, text, colors.MessageBoxColor, 0,
               key);
  return key == 'Y' || key == 'y';
}

int PlayErrorNumber(const std::exception& e) {
  return dynamic_cast<const TableIndexError*>(&e) != nullptr ? 9 : 5;
}

std::string PlayErrorText(std::string_view label, const std::exception& e) {
  std::string line(label);
  line += StrText(PlayErrorNumber(e));
  return line;
}

void ReportPlayError(std::string_view label, const std::exception& e, int row, int col,
                     int keyRow) {
  PrintAt(row, col, PlayErrorText(label, e), colors.TextColor);
  if (keyRow > 0) LocateCursor(keyRow, col);
  WaitForKey();
}

// --- Runs --------------------------------------------------------------------------------

void FollowDecisionsAfterRun(long losingPitcher) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;
  const long lead = g.TeamRuns[bat] - g.TeamRuns[field];
  if (lead == 0) {
    g.WinningPitcher = g.WinningPitcherTeam = 0;
    g.LosingPitcher = g.LosingPitcherTeam = 0;
    g.SavePitcher = g.SavePitcherTeam = 0;
    if (g.TyingRunSavePitcher != 0 || g.ThreeRunSavePitcher != 0) {
      g.TyingRunSavePitcher = g.TyingRunSaveTeam = 0;
      g.ThreeRunSavePitcher = g.ThreeRunSaveTeam = 0;
      if (g.Inning > settings.RegulationInnings - 3) g.GameBlownSaves(g.CurrentPitcher, field) += 1;
    }
  } else if (lead == 1) {
    g.WinningPitcherTeam = bat;
    g.WinningPitcher = g.PitcherOfTeam[bat];
    g.LosingPitcherTeam = field;
    g.LosingPitcher = losingPitcher;
  }
}

namespace {

// Books one run of the runner in batting slot `runner`. FALSE when the run
// does not count because the home team has already won the game: the caller
// then stops moving runners at once.
bool ScoreRun(long runner) {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  const long field = g.TeamInField;

  // Walk-off: once the home team leads in its last half-inning, no further
  // run of the play counts (a home run excepted).
  if (!g.HomeRunHit && bat == 2 && g.Inning >= settings.RegulationInnings &&
      g.TeamRuns[1] < g.TeamRuns[2]) {
    return false;
  }

  g.TeamRuns[bat] += 1;
  g.LineScore(bat, g.ScoreboardColumn) += 1;
  if (g.Inning < 31) g.InningRuns(bat, g.Inning) += 1;

  if (!g.ErrorOnPlay && !g.NoRbiOnPlay) g.GameRbi(g.BatterId, bat) += 1;
  g.GameRuns(Player(runner, bat).PlayerStatId, bat) += 1;

  // Every runner carries the pitcher charged with him. A runner without one
  // would index no pitcher at all; the pitcher on the mound takes such a run,
  // unearned.
  long responsible = g.ResponsiblePitcher[runner];
  if (responsible == 0) responsible = -g.CurrentPitcher;
  const long charged = std::labs(responsible);
  g.GameRunsAllowed(charged, field) += 1;
  if (responsible > 0 && g.HalfErrors - g.HalfAdvanceErrors + g.Outs < 3 && !g.ErrorOnPlay) {
    g.GameEarnedRuns(charged, field) += 1;
  }

  // The pitchers in line for the decisions follow the lead.
  FollowDecisionsAfterRun(charged);

  g.HalfRuns += 1;

  if (!g.HomeRunHit && !g.RunAnnounced && Narrating()) {
    PlayByPlayMessage(MSG_RUNNER_SAFE, "0", "0", "07", runner, bat, 0, 0);
  }
  return true;
}

void AdvanceRunners(long first, long second, long third) {
  GameState& g = game;
  // Third base first, so that nobody lands on a base still taken.
  if (third != 0 && g.RunnerOnThird != 0) {
    if (g.Outs < 3) {
      if (!ScoreRun(g.RunnerOnThird)) return;
    } else {
      g.HalfLeftOnBase = 1;
    }
    g.RunnerOnThird = 0;
  }
  if (second != 0 && g.RunnerOnSecond != 0) {
    if (second == 1) {
      g.RunnerOnThird = g.RunnerOnSecond;
    } else if (!ScoreRun(g.RunnerOnSecond)) {
      return;
    }
    g.RunnerOnSecond = 0;
  }
  if (first != 0 && g.RunnerOnFirst != 0) {
    if (first == 1) {
      g.RunnerOnSecond = g.RunnerOnFirst;
    } else if (first == 2) {
      g.RunnerOnThird = g.RunnerOnFirst;
    } else if (!ScoreRun(g.RunnerOnFirst)) {
      return;
    }
    g.RunnerOnFirst = 0;
  }
}

}  // namespace

void Advance(long first, long second, long third) {
  try {
    AdvanceRunners(first, second, third);
  } catch (const std::exception& e) {
    ReportPlayError("ERROR: Advance ", e, 10, 30, 11);
  }
}

void RunnerScoresMessage(long runner) {
  if (runner == 0) return;
  // The line is queued only while the play is narrated; the run counts as
  // announced either way, so that no later run of the play gets a line.
  if (Narrating()) PlayByPlayMessage(MSG_RUNNER_SAFE, "0", "0", "07", runner, game.TeamAtBat, 0, 0);
  game.RunAnnounced = true;
}

long RunnersOnBase() {
  return (game.RunnerOnFirst != 0 ? 1 : 0) + (game.RunnerOnSecond != 0 ? 1 : 0) +
         (game.RunnerOnThird != 0 ? 1 : 0);
}

void CreditHit() {
  GameState& g = game;
  const long bat = g.TeamAtBat;
  g.GameHitsAllowed(g.CurrentPitcher, g.TeamInField) += 1;
  g.GameHits(g.BatterId, bat) += 1;
  if (PitcherThrowsLeft()) {
    g.GameHitsVsLeft(g.BatterId, bat) += 1;
  } else {
    g.GameHitsVsRight(g.BatterId, bat) += 1;
  }
  g.TeamHits[bat] += 1;
  g.HalfHits += 1;
}
