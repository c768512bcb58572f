#include "game/next_game.h"

#include <string_view>

#include "console/file_chooser.h"
#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/end_of_game.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/play_by_play.h"
#include "game/sim_counters.h"
#include "manager/auto_lineup.h"
#include "manager/batting_order.h"
#include "manager/rotation.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "platform/random.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "season/series.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/title_screen.h"
#include "stats/box_score.h"
#include "stats/report_options.h"
#include "stats/score_card.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/lineup_checks.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

// The hole of the end screen's questions over the photograph; the end
// screen's own window has hole 32.
constexpr long kQuestionHole = 30;

bool WaitsForUser() {
  return frame.PausePending || frame.UserManagedGame || frame.QuitRequested;
}

// The game just played counts, and a schedule keeps its place (the restart
// files are the schedule's alone: another run has no schedule header to
// write them into).
void CountGameAndKeepPlace() {
  frame.SeriesGamesPlayed += 1;
  frame.GamesPlayed += 1;
  if (settings.ScheduleModeOn) {
    SaveRestartFiles();
    UpdateScheduleStatList(" ");
  }
}

// One view of the end screen or the closing screen; FALSE for any other key.
bool ShowViewOf(int key) {
  switch (key) {
    case 'B':
      PushScreen();
      BoxScore();
      ViewTextFile(settings.WritePath + "~BOX.PRN");
      PopScreen();
      return true;
    case 'C':
      PushScreen();
      ShowScoreCard();
      PopScreen();
      return true;
    case 'R':
      PushScreen();
      SetCurrentColor(colors.TextFore, colors.TextBack);
      ClearPage();
      Standings(true);
      DrawMenuBar(1);
      PopScreen();
      return true;
    case 'S':
      PushScreen();
      if (StatRunSet()) {
        StatReportOptions();
      } else {
        int ignored = 0;
        PopupMessage(screen.ScreenTop + 18, screen.ScreenLeft + 15,
                     " You didn't specify a statistics file during setup. ", colors.MessageBoxColor,
                     2, ignored);
      }
      PopScreen();
      return true;
    case 'D':
      PushScreen();
      OpenDocumentation();
      PopScreen();
      return true;
    default:
      return false;
  }
}

// The views the end screen and the closing screen share. TRUE when the key
// was one of them.
bool ShowView(int key) {
  // The box score, the standings and the documentation take the whole
  // screen: the photograph is hidden meanwhile. The report options come up
  // in a hole of their own over it and hide it only for the report itself.
  const bool overGame = screen.GraphicsOn && frame.GameDisplayOn;
  const bool fullScreen = key == 'B' || key == 'R' || key == 'D';
  if (overGame && fullScreen) GfxWindowCmd0();
  const bool shown = ShowViewOf(key);
  if (overGame && (fullScreen || key == 'S')) {
    GfxWindowCmd5();
    GfxRefreshWindow();
  }
  return shown;
}

// A key of the end screens: a click on the bottom row is the character
// under the pointer (flashed twice); a click elsewhere is no key (0).
int ReadEndScreenKey() {
  for (;;) {
    const platform::InputEvent e = ReadEvent();
    if (e.kind == platform::InputEvent::Kind::Mouse) {
      if (e.release) continue;
      if (e.row != screen.ConsoleRows) return 0;
      return ClickedChar(e, 100);
    }
    int key = KeyCodeOf(e);
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    return key;
  }
}

enum class EndScreenResult { NextGame, Leave };

// B. The end screen; `leave` gets the step when the run is left.
EndScreenResult EndScreen(NextStep& leave) {
  const int r = screen.ScreenCenterRow, c = screen.ScreenCenterCol - 19;
  const bool waiting = frame.PausePending || frame.UserManagedGame;
  const int bottom = waiting ? r + 4 : r + 3;
  const long w = game.WinningTeam >= 1 && game.WinningTeam <= 2 ? game.WinningTeam : 1;
  CloseTextHole(32);
  if (screen.GraphicsOn) OpenTextHole(32, r - 1, c - 5, bottom, c + 44);
  DrawWindowFrame(r - 1, c - 5, bottom, c + 44, colors.TextColor, "", "", false, false, 0);
  PrintAt(r, c + 10, "That's the ballgame!", colors.MutedColor);
  PrintAt(r + 1, c + 10, "WINNER: '" + LeftJustify(teams.TeamName[w], 12), colors.TextColor);
  PrintAt(r + 2, c, "Select an Option from the Menu Bar below.", colors.MutedColor);
  if (settings.SoundEffectsOn) {
    game.PendingPlayByPlay = 0;
    AddPlayByPlay(w, "That's the ballgame!");
    AddPlayByPlay(w, TrimRight(teams.TeamName[w]) + " takes this one.");
    ShowPlayByPlay(false, false);
    game.PendingPlayByPlay = 0;
  }
  if (waiting) PrintAt(r + 3, c, "Hit ENTER to continue your simulation.", colors.MutedColor);
  DrawMenuBar(1);
  if (StatRunSet()) CloseResultsFile();

  for (;;) {
    const int key = ReadEndScreenKey();
    if (ShowView(key)) continue;
    if (key == 'N' || key == KEY_ESC || key == KEY_ENTER || key == ' ') {
      if (frame.PausePending) {
        frame.PausePending = false;
        game.ClearScreenAtStart = true;
        return EndScreenResult::NextGame;
      }
      if (frame.UserManagedGame || frame.QuitRequested) {
        if (AskOnButton(screen.ScreenTop + 17, screen.ScreenLeft + 20, colors.MessageBoxColor,
                        " Want to continue the Simulation? [Y/n]   ", screen.ScreenLeft + 60,
                        "Y") == "N") {
          CountGameAndKeepPlace();
          ResetRun();
          leave = NextStep::MainMenuLoop;
          return EndScreenResult::Leave;
        }
        frame.QuitRequested = false;
        game.ClearScreenAtStart = true;
        return EndScreenResult::NextGame;
      }
      if (StatRunSet()) CloseResultsFile();
      PushScreen();
      FormArrays form;
      int exitKey = 0, fields = 0;
      AskPlayAgain(exitKey, fields, form);
      if (exitKey == KEY_F3) {
        PopScreen();
        continue;
      }
      if (form.Values[1] == "Y") {
        RESTFRSNAP();
        InitGameArrays();
        platform::SeedRandomFromClock();
        game.ComputerManages[1] = game.ComputerManages[2] = false;
        PopScreen();
        // The set-up is drawn on the blank page, the last game's picture
        // hidden until the new game shows its own.
        CloseTextHole(32);
        GfxWindowCmd0();
        CopyPage(BackgroundPage, 1);
        // The same two teams are set up again, from the pre-game options on.
        leave = NextStep::PregameSetup;
        return EndScreenResult::Leave;
      }
      ResetRun();
      PopScreen();
      leave = NextStep::MainMenuLoop;
      return EndScreenResult::Leave;
    }
    if (key == 'Q') {
      if (WaitsForUser()) CountGameAndKeepPlace();
      leave = NextStep::SaveStatsBeforeMenu;
      return EndScreenResult::Leave;
    }
  }
}

// D. The end of a run.
NextStep EndOfRun() {
  game.ClearScreenAtStart = true;
  if (settings.DebugSwitch == "Y") {
    ShowDebugCounters();
    WaitForKey();
    ClearPage();
  }
  ClearDebugCounters();
  const std::string complete =
      "Your" + StrText(frame.GamesPlayed) + " game simulation is complete! ";
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  if (frame.GameDisplayOn) {
    SetCurrentColor(colors.TextFore, colors.TextBack);
    CloseTextHole(32);
    OpenWindowHole(32, t + 11, l + 16, t + 14, l + 65, true);
    DrawWindowFrame(t + 11, l + 16, t + 14, l + 65, colors.TextColor, "", "", true, false, 0);
    PrintAt(t + 12, l + 21, complete, colors.MessageBoxColor);
    PrintAt(t + 13, l + 21, "Select an Option from the list below.", colors.MessageBoxColor);
  } else if (settings.ExitAfterRunSwitch != "Y") {
    PrintAt(t + 19, l + 21, complete, colors.MessageBoxColor);
    Sleep(1000);
    GfxWindowCmd0();
    Standings(false);
  }
  if (settings.ExitAfterRunSwitch != "Y") DrawMenuBar(1);
  if (StatRunSet()) {
    CloseResultsFile();
    SaveStats();
  }
  if (settings.ExitAfterRunSwitch == "Y") ExitProgram();
  for (;;) {
    const int key = ReadEndScreenKey();
    if (ShowView(key)) continue;
    if (key == 'N' || key == KEY_ESC || key == ' ') {
      ResetRun();
      return NextStep::MainMenuLoop;
    }
    if (key == 'Q') return NextStep::AskReturnToMainMenu;
  }
}

// A game's commit failed (the message has been shown): the run stops where
// its last commit left the files, to the main menu, or with "/X" to the end.
NextStep StopAfterFailedSave() {
  if (settings.ExitAfterRunSwitch == "Y") ExitProgram();
  ResetRun();
  return NextStep::MainMenuLoop;
}

// The field of the "Play again" dialog.
constexpr FormFieldDescription kPlayAgainFields[] = {
    {"20", "24", "Play again with same teams? [y/N] ", "20", "58", "1", "X "},
};

}  // namespace

int AskPlayAgain(int& exitKey, int& fieldCount, FormArrays& form) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  // Readable over the game's photograph.
  OpenWindowHole(kQuestionHole, t + 18, l + 22, t + 22, l + 61, false);
  DrawWindowFrame(t + 18, l + 22, t + 22, l + 61, colors.TextColor, "", "ESC:Continue  F3:Cancel",
                  false, false, 2);
  fieldCount = LoadFormTable(kPlayAgainFields, form, t, l, true);
  form.Values[1] = "N";
  for (;;) {
    const int text = colors.TextColor;
    colors.TextColor = colors.MutedColor;
    EditForm(exitKey, KEY_F3, 0, KEY_ESC, fieldCount, 1, form);
    colors.TextColor = text;
    if (exitKey == KEY_F3) break;
    std::string& v = form.Values[1];
    if (!v.empty())
      v = std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(v[0]))));
    if (v == "Y" || v == "N") break;
  }
  CloseTextHole(kQuestionHole);
  return exitKey;
}

void QuickGameReset() {
  RESTFRSNAP();
  InitGameArrays();
  ChooseStartingPitchers();
  for (long t = 1; t <= 2; ++t) {
    driver.AutoLineupChanged[t] = false;
    if (settings.AutoLineupOn[t]) {
      bool changed = false;
      AUTOLINEUP(t, changed);
      driver.AutoLineupChanged[t] = changed;
    }
  }
  if (!rules.DHInUse) PutPitchersInLineups();
  ApplyPlatoonPartners();
  for (long t = 1; t <= 2; ++t) {
    const std::string& order = settings.OptimizeOrder[t];
    // A team without an automatic line-up has no change to report: "C"
    // keeps the restored order.
    if (order == "Y" || order == "F" || (order == "C" && driver.AutoLineupChanged[t]))
      AdjustBattingOrder(t);
  }
  lineups.StartingLineup.Clear();
  for (long t = 1; t <= 2; ++t)
    for (long s = 1; s <= RosterSlots; ++s)
      lineups.StartingLineup(s, t) = {static_cast<int16_t>(Player(s, t).PlayerStatId),
                                      static_cast<int16_t>(Player(s, t).PlayerPosition)};
  ResetSlotHistory();
}

AfterGame NextGameDecision() {
  // 1. A single interactive game.
  if (settings.GamesToPlay <= 0) return AfterGame::EndScreen;
  // 2. The game counts.
  frame.SeriesGamesPlayed += 1;
  frame.GamesPlayed += 1;
  // 3. The pairing goes on.
  if (settings.GamesToPlay > frame.SeriesGamesPlayed)
    return frame.UserManagedGame ? AfterGame::FullSetup : AfterGame::QuickGame;
  // 4. A series list: its next line with text sets up the next pairing.
  if (settings.SeriesListModeOn) {
    frame.SeriesGamesPlayed = 0;
    return NextSeriesLine() ? AfterGame::FullSetup : AfterGame::EndOfRun;
  }
  // 5. A schedule: its next slot with a game that passes the filter (the
  // restart files kept before each slot; removed at the schedule's end).
  if (settings.ScheduleModeOn)
    return NextScheduleGame() ? AfterGame::FullSetup : AfterGame::EndOfRun;
  // 6. A two-team series or a game count is complete.
  return AfterGame::EndOfRun;
}

NextStep NextGameStep() {
  if (statFiles.SaveFailed) return StopAfterFailedSave();
  AfterGame next = WaitsForUser() ? AfterGame::EndScreen : NextGameDecision();
  for (;;) {
    switch (next) {
      case AfterGame::QuickGame:
        QuickGameReset();
        if (!PlayGameThrough()) return NextStep::MainMenuLoop;
        if (statFiles.SaveFailed) return StopAfterFailedSave();
        next = WaitsForUser() ? AfterGame::EndScreen : NextGameDecision();
        break;
      case AfterGame::FullSetup:
        return NextStep::NextGameSetup;
      case AfterGame::EndOfRun:
        return EndOfRun();
      case AfterGame::EndScreen: {
        NextStep leave = NextStep::MainMenuLoop;
        if (EndScreen(leave) == EndScreenResult::Leave) return leave;
        next = NextGameDecision();
        break;
      }
    }
  }
}
