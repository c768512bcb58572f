#include "game/end_of_game.h"

#include <algorithm>

#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/sim_counters.h"
#include "media/photos.h"
#include "platform/process.h"
#include "season/game_commit.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/box_score.h"
#include "stats/game_stats.h"
#include "stats/highlights.h"
#include "stats/score_card.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// The pitcher who finished the game for the team.
long Finisher(long t) {
  const long n = std::clamp(game.np[t], 0L, static_cast<long>(PitchersPerGameLimit));
  return game.iyp(n, t);
}

// 1-2. The simulation counters of the game.
void CountGame() {
  GameState& g = game;
  SimCounters& c = simCounters;
  if (settings.DebugSwitch == "Y") {
    for (long t = 1; t <= 2; ++t) {
      c.SimTeamSpeedSum += teams.TeamSpeed[t];
      c.SimTeamSpeedCount += 1;
    }
    for (long p = 1; p <= 9; ++p)
      for (long id = 1; id <= RosterSlots; ++id)
        for (long t = 1; t <= 2; ++t) {
          c.PutoutsByPosition[p] += g.GamePutouts(id, t, p);
          c.AssistsByPosition[p] += g.GameAssists(id, t, p);
        }
  }
  c.SimDoublePlays += g.TeamDoublePlays[1] + g.TeamDoublePlays[2];
  for (long t = 1; t <= 2; ++t) {
    const long f = Finisher(t);
    if (f >= 1 && f <= RosterSlots) Player(f, t).PlayerUsed = true;
  }
  c.GamesPerStartSum += (teams.GamesPerStart[1] + teams.GamesPerStart[2]) / 2.0;
  c.GamesPerStartGames += 1;
}

void ShowStarBoxNote() {
  const long n = highlights.GameHighlightCount;
  PushScreen();
  // Over the photograph the note has a hole of its own, shadow included.
  constexpr long kNoteHole = 30;
  OpenWindowHole(kNoteHole, 11, 16, 13 + n, 66, true);
  DrawWindowFrame(11, 16, 13 + static_cast<int>(n), 66, colors.TextColor, "", "", true, false, 0);
  for (long k = 1; k <= n; ++k)
    PrintAt(11 + static_cast<int>(k), 18,
            LeftJustify(highlights.GameHighlights[k], 48).substr(0, 48), colors.MutedColor);
  PrintAt(12 + static_cast<int>(n), 18,
          std::string("The Box Score will be saved in " + settings.StarBoxFile).substr(0, 48),
          colors.MutedColor);
  Sleep(1500);
  PopScreen();
  if (screen.GraphicsOn) {
    CloseTextHole(kNoteHole);
    GfxRefreshWindow();
  }
}

}  // namespace

void SettlePitchersOfRecord() {
  GameState& g = game;
  // 3. The winning team, and the pitcher who finished for it.
  g.WinningTeam = g.TeamRuns[1] < g.TeamRuns[2] ? 2 : 1;
  const long w = g.WinningTeam;
  const long f = Finisher(w);
  // 4. A starter needs five innings (15 outs) for the win; without a second
  // pitcher the win stays with him.
  const long starter = g.iyp(1, w);
  if (g.WinningPitcher == starter && g.WinningPitcherTeam == w && starter >= 10 &&
      starter <= PitcherSlotLimit && g.GameOutsPitched(starter, w) < 15 && g.np[w] >= 2 &&
      g.iyp(2, w) != 0)
    g.WinningPitcher = g.iyp(2, w);
  // 5. The save goes to the finisher who did not win: he came in with the
  // tying run on base, at bat or on deck; or with a lead of one to three
  // runs and pitched an inning; or he pitched three innings.
  if (g.WinningPitcher != f && f >= 10 && f <= PitcherSlotLimit) {
    const long o = g.GameOutsPitched(f, w);
    const bool tyingRun = g.TyingRunSavePitcher == f && g.TyingRunSaveTeam == w;
    const bool threeRun = g.ThreeRunSavePitcher == f && g.ThreeRunSaveTeam == w && o > 2;
    if (tyingRun || threeRun || o > 8) {
      g.SavePitcherTeam = w;
      g.SavePitcher = f;
    }
  }
}

void FindGameHighlights() {
  GameState& g = game;
  const Settings& s = settings;
  HighlightState& h = highlights;
  h.StarBoxGame = false;
  h.GameHighlightCount = 0;
  h.GameHighlights.Clear();
  auto record = [](long id, long t, const std::string& detail) {
    FormatHighlight(id, t, detail);
    RecordHighlight();
  };
  // 1. Pitchers' strikeouts.
  for (long t = 1; t <= 2; ++t) {
    const long last = std::min<long>(teams.LastPitcherSlot[t], PitcherSlotLimit);
    for (long slot = 10; slot <= last; ++slot) {
      const long k = g.GamePitcherStrikeouts(slot, t);
      if (k >= s.HiliteStrikeouts) record(slot, t, StrText(k) + " K's");
    }
  }
  // 2. Batters (the pitching staff's ids are passed over).
  auto batter = [&](long id, long t) {
    const long hits = g.GameHits(id, t), rbi = g.GameRbi(id, t), d = g.GameDoubles(id, t),
               tr = g.GameTriples(id, t), hr = g.GameHomeRuns(id, t), sb = g.GameStolenBases(id, t);
    if (hits >= s.HiliteHits) record(id, t, StrText(hits) + " hits");
    if (rbi >= s.HiliteRbi) record(id, t, StrText(rbi) + " RBI's");
    if (hr >= 1 && tr >= 1 && d >= 1 && d + tr + hr < hits) record(id, t, " hit for cycle");
    if (hr >= s.HiliteHomeRuns) record(id, t, StrText(hr) + " HR's");
    if (sb >= s.HiliteSteals) record(id, t, StrText(sb) + " SB's");
  };
  for (long t = 1; t <= 2; ++t) {
    for (long id = 1; id <= 9; ++id) batter(id, t);
    for (long id = std::max<long>(teams.LastPitcherSlot[t] + 1, 10); id <= RosterSlots; ++id)
      batter(id, t);
  }
  // 3. Low-hit games, credited to the pitching side.
  for (long t = 1; t <= 2; ++t) {
    const long hits = g.TeamHits[t];
    if (hits > s.HiliteLowHits) continue;
    const long f = 3 - t;
    const std::string c = hits == 0 ? "No" : IntText(hits);
    if (g.np[f] == 1) {
      const long p = g.iyp(1, f);
      if (p < 0 || p > RosterSlots) continue;
      h.HighlightText = FullName(teams.StatName(p, f)) + ", " + c + "-Hitter";
      RecordHighlight();
    } else if (g.np[f] > 1 && hits == 0) {
      h.HighlightText = TrimRight(teams.TeamName[f]) + ", multi-pit. " + "No" + "-Hitter";
      RecordHighlight();
    }
  }
}

void DecidePause() {
  const std::string& m = frame.ModeLetter;
  if ((m == "E" || m == "T") && game.PlayDelay > 0) frame.PausePending = true;
  if (settings.PauseAfterGame == "Y") frame.PausePending = true;
  if (settings.PauseAfterDate == "Y" && settings.LastGameOfDate) {
    frame.PausePending = true;
    settings.LastGameOfDate = false;
  }
}

std::vector<std::string> LineScoreBlock() {
  const std::string visitor = LineScoreText(1), home = LineScoreText(2);
  return {GameHeaderLine(41),
          std::string(visitor.size() > 9 ? visitor.size() - 9 : 0, ' ') + "  R  H  E", visitor,
          home};
}

void BookGameInStandings() {
  long visitor = 0, home = 0;
  SearchSta(teams.TeamLeague[1], teams.TeamDivision[1], teams.TeamName[1], visitor);
  SearchSta(teams.TeamLeague[2], teams.TeamDivision[2], teams.TeamName[2], home);
  if (game.TeamRuns[1] < game.TeamRuns[2])
    BookStandings(home, visitor);
  else
    BookStandings(visitor, home);
}

bool StandingsDueAfterGame() {
  if (!IsSet(settings.ScheduleFile)) {
    const long n = frame.GamesPlayed + 1;
    return settings.RefreshStandings > 0 && n % settings.RefreshStandings == 0 &&
           n < frame.RunGameCount && settings.ExitAfterRunSwitch != "Y";
  }
  if (managedTeams.ManagedTeamCount != 0) return true;
  if (settings.ScheduleDate == frame.LastStandingsDate) return false;
  frame.LastStandingsDate = settings.ScheduleDate;
  return settings.ExitAfterRunSwitch != "Y";
}

void EndOfGame() {
  GameState& g = game;
  // 1-2. The counters; both finishing pitchers count as used.
  CountGame();
  // 3-5. Winner, win and save.
  SettlePitchersOfRecord();
  // 6. Highlights.
  FindGameHighlights();
  // 7. Stop on the end screen after this game?
  DecidePause();
  // 8. Statistics: recorded, and saved where the game stops (the notice);
  // the game's commit after the standings writes them.
  if (StatRunSet()) {
    RecordGameStats();
    const bool stopping = frame.ModeLetter == "M" || frame.UserManagedGame || frame.QuitRequested ||
                          frame.PausePending;
    if (stopping) {
      ShowSavingNotice();
      driver.StatsSavedThisGame = true;
    }
  }
  // 9-12. The output files. A write that fails is reported once in the run
  // for each kind of file (a folder that turned read-only would otherwise
  // stop every game on a message); the next games try again.
  if (frame.GamesPlayed == 0) ForgetOutputFailures();
  // 9. The line-score file.
  if (IsSet(settings.LineScoreFile)) {
    std::string error;
    if (!AppendOrPrint(settings.LineScoreFile, LineScoreBlock(), error))
      ReportOutputFailure(GameOutput::LineScore, " The line score was not saved: | " + error + " ");
  }
  // 10. StarBox: the game with a highlight gets its box score there.
  if (highlights.StarBoxGame && IsSet(settings.StarBoxFile)) {
    if (g.PlayDelay != 0) ShowStarBoxNote();
    SaveGameBoxScore(settings.StarBoxFile, true);
    highlights.GameHighlights.Clear();
    highlights.GameHighlightCount = 0;
  }
  // 11. The box-score file.
  if (IsSet(settings.BoxScoreFile)) SaveGameBoxScore(settings.BoxScoreFile, false);
  // 12. The score-card file.
  if (IsSet(settings.ScoreCardFile)) {
    std::vector<std::string> lines;
    long count = 0;
    BuildScoreCard(lines, count);
    const std::string target = platform::IsPrinterName(settings.ScoreCardFile)
                                   ? settings.ScoreCardFile
                                   : settings.WritePath + settings.ScoreCardFile;
    std::string failure;
    if (!PrintList(lines, static_cast<int>(count), target, true, &failure) && !failure.empty())
      ReportOutputFailure(GameOutput::ScoreCard,
                          " The score card was not saved to " + settings.ScoreCardFile + ": | " +
                              failure + " ");
  }
  // 13. The standings.
  BookGameInStandings();
  // Everything a later run reads of this game, as one commit.
  (void)CommitGame();
  // 14. Shutouts.
  if (g.TeamRuns[1] == 0 || g.TeamRuns[2] == 0) simCounters.ShutoutCount += 1;
  // 15. Standings mode shows the standings at its points.
  if (!frame.GameDisplayOn && StandingsDueAfterGame()) Standings(false);
}
