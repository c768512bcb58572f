#include "season/run_setup.h"

#include "console/file_chooser.h"
#include "console/forms.h"
#include "console/pick_list.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "manager/rotation.h"
#include "platform/files.h"
#include "season/game_options.h"
#include "season/managed_teams.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "season/series.h"
#include "season/stat_recording.h"
#include "shell/option_dialogs.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "text/format.h"

void ClearRunTables() {
  ClearRotationTable();
  ClearManagedTeams();
  ClearStandings();
}

namespace {

constexpr int kFileLimit = 150;

void NewListLines() {
  frame.ListLines.assign(kFileLimit + 1, std::string(kListLineWidth, ' '));
}

void HomeFolderAgain() {
  platform::ChangeFolder(startup.HomeFolder);
}

// The statistics-recording form; its exit key is not examined.
void StatRecording() {
  FormArrays form;
  int fields = 0, exitKey = 0;
  StatRecordingForm(fields, form);
  StatRecordingSetup(exitKey, fields, 3, form);
}

// "Stat Files for this .SCH": one of the statistics files that earlier runs
// of the schedule used; F10 empties the list in the header.
void ChooseScheduleStatFile() {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  NewListLines();
  for (long i = 1; i <= schedule.ScheduleStatFileCount; ++i)
    frame.ListLines[static_cast<size_t>(i)] = ListLine(schedule.ScheduleStatFiles[i]);
  DrawWindowFrame(t + 8, l + 22, t + 16, l + 60, colors.TextColor, "Stat Files for this .SCH",
                  "Dbl-click selection or ENTER", true, false, 1);
  PrintAt(t + 15, l + 31, "F10:Reset  ESC:None", colors.MutedColor);
  SetCurrentColor(colors.TextFore, colors.TextBack);
  int index = 0, key = 0;
  bool mouseUsed = false;
  std::string mouseChar;
  PickList(frame.ListLines, static_cast<int>(schedule.ScheduleStatFileCount), 5, 2, 16, t + 8,
           l + 22, t + 16, l + 60, colors.MutedColor, colors.SelectColor, index, key, "", mouseUsed,
           mouseChar);
  if (index > 0 && index <= schedule.ScheduleStatFileCount)
    settings.StatFileBase = TrimRight(frame.ListLines[static_cast<size_t>(index)]);
  frame.ListLines.clear();
  if (key == KEY_F10) ClearScheduleStatList();
}

// Both teams to the computer and, with no delay and no pause, standings mode.
void BeginGames() {
  game.ClearScreenAtStart = true;
  frame.RedrawGameScreen = true;
  frame.GameDisplayOn =
      !(game.PlayDelay == 0 && settings.PauseAfterGame == "N" && settings.PauseAfterDate == "N");
  SetBothComputerManaged();
}

// The run's count of games from its series file, with a message when the
// file asks for more than can be counted.
void CountTheSeries() {
  bool cut = false;
  frame.RunGameCount = CountSeriesGames(&cut);
  if (cut) ReportGameCountCut("The series file " + settings.SeriesFile);
}

// The run could not start: back to the menu without its state.
NextStep Abandon() {
  ResetSeasonPlay();
  ResetRun();
  return NextStep::MainMenuLoop;
}

}  // namespace

void ResetSeasonPlay() {
  CloseScheduleFile();
  CloseSeriesFile();
  schedule.ScheduleFinished = false;
  schedule.FilterLeague.clear();
  schedule.FilterTeam.clear();
  schedule.FilterDateFrom.clear();
  schedule.FilterDateTo.clear();
}

NextStep StartRun() {
  FormArrays form;
  int fields = 0;
  MoreSimulationOptions(8, fields, form);
  LoadNormAverages();
  BeginGames();
  return NextStep::NextGameSetup;
}

NextStep ScheduleChoice() {
  ClearRunTables();
  for (;;) {
    // 1-4. The schedule file.
    NewListLines();
    SetTeamDir();
    int index = 0;
    const int key = ChooseWithFolderPane("*.SCH", kFileLimit, index);
    if (key == 'N' || key == 'n') continue;  // a new schedule was made: the list again
    HomeFolderAgain();
    if (key == KEY_ESC || key == KEY_F3 || index <= 0) return NextStep::MainMenuLoop;
    settings.ScheduleFile = TrimRight(frame.ListLines[static_cast<size_t>(index)]);
    settings.DataPath = frame.BrowseFolder;

    // 5. The filter.
    schedule.FilterLeague.clear(), schedule.FilterTeam.clear();
    schedule.FilterDateFrom.clear(), schedule.FilterDateTo.clear();
    FormArrays form;
    int exitKey = 0, fields = 0;
    ScheduleFilter(exitKey, fields, form);
    if (exitKey == KEY_F3) {
      frame.ListLines.clear();
      settings.ScheduleFile.clear();
      HomeFolderAgain();
      return NextStep::MainMenuLoop;
    }

    // 6-7. Schedule mode; a statistics file of the schedule's list.
    settings.ScheduleModeOn = true;
    frame.ListLines.clear();
    ReadScheduleStatList();
    if (schedule.ScheduleStatFileCount > 0 && !settings.ProtectSchedule) ChooseScheduleStatFile();

    // 8. The default rotation; cancelled, the schedule files again.
    DefaultRotationOptions(fields, form);
    if (settings.RotationCode.empty()) {
      settings.ScheduleFile.clear();
      settings.ScheduleModeOn = false;
      CopyPage(BackgroundPage, 1);
      ClearRunTables();
      continue;
    }
    break;
  }
  // 9-13.
  AskDH();
  AskAutoRunner();
  StatRecording();
  frame.RunGameCount = CountScheduleGames(schedule.FilterLeague, schedule.FilterTeam,
                                          schedule.FilterDateFrom, schedule.FilterDateTo, SlotWidth,
                                          SlotVisitorCol, SlotHomeCol, SlotOptionsCol);
  if (!ResumeSchedule()) return Abandon();
  if (StatRunSet() && !OpenStatFiles()) return Abandon();
  return StartRun();
}

NextStep SeriesListChoice() {
  ClearRunTables();
  std::string folder;
  for (;;) {
    NewListLines();
    SetTeamDir();
    int index = 0;
    const int key = ChooseWithFolderPane("*.SER", kFileLimit, index);
    HomeFolderAgain();
    if (key == KEY_ESC || key == KEY_F3 || index <= 0) return NextStep::MainMenuLoop;
    const std::string entry = TrimRight(frame.ListLines[static_cast<size_t>(index)]);
    FormArrays form;
    int fields = 0;
    DefaultRotationOptions(fields, form);
    if (settings.RotationCode.empty()) {
      CopyPage(BackgroundPage, 1);
      ClearRunTables();
      continue;
    }
    settings.SeriesFile = entry;
    folder = frame.BrowseFolder;
    settings.SeriesListModeOn = true;
    frame.ListLines.clear();
    break;
  }
  AskDH();
  AskAutoRunner();
  StatRecording();
  settings.DataPath = folder;
  CountTheSeries();
  if (!StartSeriesList()) return Abandon();
  if (StatRunSet() && !OpenStatFiles()) return Abandon();
  return StartRun();
}

namespace {

// The end of a command-line run's start: the statistics files, then the
// computer-managed games, at the delay only when one was given (on the
// command line, whose "/DEL:" a series line's options no longer show, or on
// the first line). A game a person manages in the run keeps the delay of the
// games a person manages: "/DEL:" when given, else M-MODE-DELAY.
NextStep StartCommandLineGames(bool delayGiven) {
  Settings& st = settings;
  if (StatRunSet() && !OpenStatFiles()) return Abandon();
  CopyPage(BackgroundPage, 1);
  const auto noWhenEmpty = [](std::string& option) {
    if (option.empty()) option.push_back('N');
  };
  noWhenEmpty(st.SpotStartersOption);
  noWhenEmpty(st.VisitorSpotStarters);
  noWhenEmpty(st.HomeSpotStarters);
  noWhenEmpty(st.PerformanceFocus);
  LoadNormAverages();
  game.PlayDelay = delayGiven || st.DelayOptionGiven ? st.ManualModeDelay : 0;
  // The computer's games between a person's games play at the same delay.
  st.SimulationDelay = static_cast<int>(game.PlayDelay);
  BeginGames();
  return NextStep::NextGameSetup;
}

}  // namespace

NextStep StartScheduleRun() {
  const bool delayGiven = settings.DelayOptionGiven;
  frame.RunGameCount =
      CountScheduleGames("", "", "", "", SlotWidth, SlotVisitorCol, SlotHomeCol, SlotOptionsCol);
  ClearManagedTeams();
  ClearRotationTable();
  if (!ResumeSchedule()) return Abandon();
  return StartCommandLineGames(delayGiven);
}

NextStep StartSeriesRun() {
  // The command line's own "/DEL:", before the first line's options reset it.
  const bool delayGiven = settings.DelayOptionGiven;
  CountTheSeries();
  ClearRotationTable();
  if (!StartSeriesList()) return Abandon();
  return StartCommandLineGames(delayGiven);
}
