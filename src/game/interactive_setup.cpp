#include "game/interactive_setup.h"

#include <algorithm>
#include <filesystem>

#include "console/file_chooser.h"
#include "console/forms.h"
#include "console/pick_list.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_loop.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "manager/pitcher_picker.h"
#include "manager/rotation.h"
#include "media/photos.h"
#include "platform/files.h"
#include "season/series.h"
#include "season/stat_recording.h"
#include "shell/option_dialogs.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_file.h"
#include "teams/team_model.h"
#include "text/format.h"

InteractiveSetupState interactiveSetup;

namespace {

constexpr int kTeamListLimit = 1500;
constexpr int kFileCellWidth = 12;
// The mark the folder pane puts before a sub-folder's name.
const std::string kTreeMark = std::string("\xC0\xC4") + " ";

// The folder a line of the folder pane leads to; empty when none.
std::string FolderOfLine(const std::string& line) {
  namespace fs = std::filesystem;
  std::string text = TrimRight(line);
  if (text.rfind(kTreeMark, 0) == 0) text = text.substr(kTreeMark.size());
  if (text.empty()) return "";
  std::error_code ec;
  const fs::path base =
      fs::absolute(frame.BrowseFolder.empty() ? fs::path(".") : fs::path(frame.BrowseFolder), ec)
          .lexically_normal();
  fs::path target;
  if (text == "..") {
    std::string b = base.string();
    while (b.size() > 1 && b.back() == '/') b.pop_back();
    target = fs::path(b).parent_path();
  } else if (text.front() == '/') {
    target = fs::path(text);
  } else {
    target = base / text;
  }
  std::string s = target.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// The team files of the folder shown, sorted; entries 1..count.
int CollectTeamFiles(FileList& files) {
  files.assign(1, std::string());
  int count = 0;
  CollectFileNames(frame.BrowseFolder + "*.DAT", files, kTeamListLimit, count);
  count = std::min(count, kTeamListLimit);
  if (static_cast<int>(files.size()) > count + 1) files.resize(static_cast<size_t>(count) + 1);
  std::sort(files.begin() + 1, files.begin() + count + 1);
  return count;
}

const char* PaneTitle(long team) {
  return team == 1 ? "  Dbl-click (or Enter) VISITING TEAM "
                   : "  Dbl-click (or Enter) HOME TEAM     ";
}

void DrawFilePane(long team, bool active) {
  const auto& w = interactiveSetup;
  DrawWindowFrame(w.PickerTop, w.PickerLeft, w.PickerBottom, w.PickerRight - 21, colors.TextColor,
                  PaneTitle(team), "[V]iew [E]dit [A]ux  PgUp/PgDn", false, active, 1);
  // The word VISIT or HOME of the title stands out.
  const std::string word = team == 1 ? "VISIT" : "HOME";
  const std::string titleRow = TextAt(w.PickerTop, w.PickerLeft, w.PickerRight - 21 - w.PickerLeft);
  const size_t at = titleRow.find(word);
  if (at != std::string::npos)
    ColorAt(w.PickerTop, w.PickerLeft + static_cast<int>(at), static_cast<int>(word.size()),
            colors.SelectColor);
}

void DrawFolderPane(bool active) {
  const auto& w = interactiveSetup;
  DrawWindowFrame(w.PickerTop, w.PickerRight - 20, w.PickerBottom, w.PickerRight, colors.TextColor,
                  "Dbl-click folder", "F4", false, active, 0);
}

int PaneRows() {
  return std::max(0, interactiveSetup.PickerBottom - interactiveSetup.PickerTop - 1);
}

// The folder pane with the keyboard: a chosen folder is shown and its
// folders listed again; leaving the pane without a choice returns.
void RunFolderPane(long team) {
  const auto& w = interactiveSetup;
  for (;;) {
    DrawFolderPane(true);
    const int count = ListTeamDirs();
    int chosen = 0, key = 0;
    bool mouseUsed = false;
    std::string mouseChar;
    PickList(frame.ListLines, count, PaneRows(), 1, 18, w.PickerTop, w.PickerRight - 20,
             w.PickerBottom, w.PickerRight, colors.MutedColor, colors.SelectColor, chosen, key, "",
             mouseUsed, mouseChar);
    if (chosen <= 0) return;
    const std::string target = FolderOfLine(frame.ListLines[static_cast<size_t>(chosen)]);
    if (!target.empty() && platform::FolderExists(target))
      frame.BrowseFolder = platform::WithTrailingSlash(target);
    // The file pane follows the folder.
    FileList files;
    const int fileCount = CollectTeamFiles(files);
    DrawFilePane(team, false);
    int drawKey = KEY_DRAW_ONLY, ignored = 0;
    const int columns = std::max(1, (w.PickerRight - 21 - w.PickerLeft - 2) / (kFileCellWidth + 2));
    PickList(files, fileCount, PaneRows(), columns, kFileCellWidth, w.PickerTop, w.PickerLeft,
             w.PickerBottom, w.PickerRight - 21, colors.MutedColor, colors.SelectColor, ignored,
             drawKey, "", mouseUsed, mouseChar);
  }
}

// One team picker. TRUE with the file's name when a team was chosen.
bool PickOneTeam(long team, std::string& fileName) {
  const auto& w = interactiveSetup;
  const int columns = std::max(1, (w.PickerRight - 21 - w.PickerLeft - 2) / (kFileCellWidth + 2));
  for (;;) {
    // The folder pane without the keyboard, then the file pane.
    DrawFolderPane(false);
    {
      const int count = ListTeamDirs();
      int drawKey = KEY_DRAW_ONLY, ignored = 0;
      bool mouseUsed = false;
      std::string mouseChar;
      PickList(frame.ListLines, count, PaneRows(), 1, 18, w.PickerTop, w.PickerRight - 20,
               w.PickerBottom, w.PickerRight, colors.MutedColor, colors.SelectColor, ignored,
               drawKey, "", mouseUsed, mouseChar);
    }
    FileList files;
    const int count = CollectTeamFiles(files);
    DrawFilePane(team, true);
    int chosen = 0, key = 0;
    bool mouseUsed = false;
    std::string mouseChar;
    PickList(files, count, PaneRows(), columns, kFileCellWidth, w.PickerTop, w.PickerLeft,
             w.PickerBottom, w.PickerRight - 21, colors.MutedColor, colors.SelectColor, chosen, key,
             "", mouseUsed, mouseChar);

    const bool closeMark = mouseUsed && mouseChar == glyphs.GlyphClose;
    const bool dotMark = mouseUsed && mouseChar == glyphs.GlyphDot;
    const int upper = (key >= 'a' && key <= 'z') ? key - 'a' + 'A' : key;
    if (closeMark || key == KEY_F3 || (key == KEY_ESC && (!mouseUsed || dotMark)) || upper == 'Q')
      return false;
    if (key == KEY_F4 || (key == KEY_ESC && mouseUsed)) {
      RunFolderPane(team);
      continue;
    }
    if (upper == 'V' || upper == 'E' || upper == 'A' || upper == 'N') {
      // The actions on a file; the list is collected again afterwards (a
      // new file may have been made).
      if (upper != 'N' && chosen <= 0) continue;
      DataFileAction(files, chosen, key);
      continue;
    }
    if (key == KEY_ENTER && chosen > 0) {
      fileName = TrimRight(files[static_cast<size_t>(chosen)]);
      if (!fileName.empty()) return true;
    }
    if (chosen <= 0 && key == KEY_ENTER) return false;  // nothing there to choose
  }
}

void SetStarter(long team, long pitcher) {
  game.PitcherOfTeam[team] = pitcher;
  game.np[team] = 1;
  game.iyp(1, team) = pitcher;
  SetPitcherStamina(team);
}

// The line-up screen of a person's team, then the offer to change the
// defensive positions; F3 on the offer goes back to the line-up screen.
void LineupScreens(long team) {
  SetCurrentColor(15, 3);
  CopyPage(BackgroundPage, 1);
  LineupWithPositioning(team);
}

std::string AskInWindow(int top, int bottom, int row, const std::string& question, int answerCol,
                        const std::string& defaultAnswer) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + top, l + 22, t + bottom, l + 56, colors.TextColor, "", "", false, false, 0);
  PrintAt(t + row, l + 23, question, colors.TextColor);
  LocateCursor(t + row, l + answerCol);
  return AskYesNo(colors.SelectFore, colors.SelectBack, colors.TextFore, colors.TextBack,
                  defaultAnswer);
}

// The window before the first pitch of a game a person manages.
void StartWindow() {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + 14, l + 7, t + 22, l + 77, colors.TextColor, "", "", false, false, 0);
  std::string visitorKey = "V", homeKey = "H";
  frame.OpenStrategyMenus = true;
  int row = t + 15;
  if (!game.ComputerManages[1] && !game.ComputerManages[2]) {
    PrintAt(row, l + 9, "The computer is not managing either team.", colors.TextColor);
    PrintAt(row + 1, l + 9, "Are there two players involved here?", colors.TextColor);
    PrintAt(row + 2, l + 9, "[i.e., do you need to conceal your strategy?] [y/N] ",
            colors.TextColor);
    LocateCursor(row + 2, l + 61);
    if (AskYesNo(colors.SelectFore, colors.SelectBack, colors.TextFore, colors.TextBack, "N") ==
        "Y") {
      frame.ShowStrategyMarks = false;
      frame.OpenStrategyMenus = false;
      visitorKey = "S";
      homeKey = "5";
    }
    row = t + 18;
  }
  if (!game.ComputerManages[1])
    PrintAt(row++, l + 9, "Visiting team: Press \"" + visitorKey + "\" to pop up Strategy window.",
            colors.TextColor);
  if (!game.ComputerManages[2])
    PrintAt(row++, l + 9, "Home team    : Press \"" + homeKey + "\" to pop up Strategy window.",
            colors.TextColor);
  PrintAt(row + 1, l + 9, "Tip: Click on any empty area on the bottom row of screen to pitch.",
          colors.TextColor);
  PrintAt(t + 22, l + 28,
          std::string(1, '\xB4') + " Hit/Click Any Key to Begin " + std::string(1, '\xC3'),
          colors.TextColor);
  SetCurrentColor(colors.TextFore, colors.TextBack);
  LocateCursor(1, 1);
  ShowCursor(false);
  ShowStadiumPhoto();
  WaitForKey();
}

// The single game's photograph (the home team's, or the field photograph)
// looked up with its camera and caption; photographs stay off without one,
// on the plain console and for "--NONE--".
void LookUpGamePhoto() {
  screen.GraphicsOn = false;
  if (screen.ConsoleRows == 25 || screen.ConsoleCols == 80 || !(photos.CurrentPhoto > "!") ||
      photos.CurrentPhoto == "--NONE--")
    return;
  if (!game.ComputerManages[1] || !game.ComputerManages[2])
    PrintAt(screen.ScreenTop + 17, screen.ScreenLeft + 20,
            " One moment please, stretching photograph... ", colors.TextColor);
  FindStadiumLine();
}

}  // namespace

long PitcherFromOption(const std::string& option, long team) {
  const std::string o = TrimRight(option);
  if (o.empty() || o.size() > 2) return 0;
  for (char c : o)
    if (c < '0' || c > '9') return 0;
  const long slot = 9 + std::stol(o);
  if (slot < 10 || slot > teams.LastPitcherSlot[team] || slot > PitcherSlotLimit) return 0;
  return slot;
}

bool PickTeams() {
  auto& w = interactiveSetup;
  w.PickerTop = 1 + (screen.ConsoleRows - 20) / 5;
  w.PickerBottom = screen.ConsoleRows - w.PickerTop;
  w.PickerLeft = (screen.ConsoleCols - 78) / 2;
  w.PickerRight = screen.ConsoleCols - w.PickerLeft;
  settings.GamesToPlay = 0;
  frame.ListLines.assign(kTeamListLimit + 1, ListLine(""));
  SetTeamDir();
  w.TeamsPicked = 0;
  const int nameRow = w.PickerBottom + 2;
  while (w.TeamsPicked < 2) {
    const long team = w.TeamsPicked + 1;
    std::string name;
    if (!PickOneTeam(team, name)) return false;
    w.TeamsPicked = team;
    teams.TeamFile[team] = name;
    teams.TeamFolder[team] = frame.BrowseFolder;
    if (team == 1)
      PrintAt(nameRow, w.PickerLeft + 12, "Visiting Team: " + name + " ", colors.HotkeyColor);
    else
      PrintAt(nameRow, w.PickerLeft + 39, "   Home Team: " + name, colors.HotkeyColor);
  }
  return true;
}

bool LoadPickedTeams() {
  const std::string dataPath = settings.DataPath;
  teams.SameLastName.Clear();
  leagues.ParkBattingFactor.Clear();
  leagues.ParkPitchingFactor.Clear();
  leagues.ParkBattingAdjust.Clear();
  leagues.ParkPitchingAdjust.Clear();
  if (frame.CommandLineTeams) {
    // A game named on the command line: its teams come from the data folder.
    teams.TeamFile[1] = settings.VisitorTeamFile;
    teams.TeamFile[2] = settings.HomeTeamFile;
    teams.TeamFolder[1] = teams.TeamFolder[2] = "";
  }
  for (game.TeamAtBat = 1; game.TeamAtBat <= 2; ++game.TeamAtBat) {
    const long t = game.TeamAtBat;
    if (IsSet(teams.TeamFolder[t])) settings.DataPath = teams.TeamFolder[t];
    // A mark left by an earlier load must not stop this one; this load's
    // own failure ends the set-up: the game is never played with a team
    // that is not there.
    teams.TeamLoadFailed = false;
    LoadTeamData();
    settings.DataPath = dataPath;
    if (teams.TeamLoadFailed) {
      teams.TeamLoadFailed = false;
      return false;
    }
  }
  if (settings.ParkEffects == "Y") AdjustParkEffects();
  settings.DataPath = dataPath;
  if (!frame.CommandLineTeams && interactiveSetup.PickerBottom > 0)
    PrintAt(interactiveSetup.PickerBottom, interactiveSetup.PickerLeft + 9, std::string(48, '\xCD'),
            colors.TextColor);
  return true;
}

NextStep PregameSetup() {
  SetCurrentColor(colors.TextFore, colors.TextBack);
  const bool manual = frame.ModeLetter == "M";
  const bool commandLine = frame.CommandLineTeams;

  // 1. Starting pitchers.
  for (long team = 1; team <= 2; ++team) {
    long pitcher = 0;
    if (manual) {
      pitcher = PitcherFromOption(
          team == 1 ? settings.VisitorPitcherOption : settings.HomePitcherOption, team);
      if (pitcher == 0) SelectStartingPitcher(team, 2, pitcher);
    } else {
      CopyPage(BackgroundPage, 1);
      PickSpotStarters(team, pitcher);
      settings.VisitorPitcherOption.clear();
      settings.HomePitcherOption.clear();
    }
    if (pitcher == 0) {
      // The set-up starts over; the game-results file it opened is closed
      // first, so that the next set-up opens the file it names.
      CloseResultsFile();
      CopyPage(BackgroundPage, 1);
      return NextStep::NextGameSetup;
    }
    SetStarter(team, pitcher);
  }

  // 2. The pickers' lines are no longer needed.
  if (!commandLine) frame.ListLines.clear();

  if (frame.ModeLetter == "T") {
    // 3. The two-team "Simulation Options": games, line-ups, batting orders,
    // designated hitter, automatic runner and spot starters.
    CopyPage(BackgroundPage, 1);
    int simFields = 0;
    FormArrays sim;
    SimOptionsForm(5, simFields, sim);
    SimOptionsEdit(simFields, 1, sim);
    auto value = [&](int f) { return TrimRight(sim.Values[f]); };
    settings.GamesToPlay = std::max(1, std::atoi(value(1).c_str()));
    frame.RunGameCount = settings.GamesToPlay;
    settings.AutoLineupOn[1] = value(2) == "Y";
    settings.AutoLineupOn[2] = value(3) == "Y";
    settings.OptimizeOrder[1] = value(4);
    settings.OptimizeOrder[2] = value(5);
    settings.DHOption = value(6);
    rules.AutoRunnerOption = value(7);
    settings.SpotStartersOption = value(8);
  } else {
    // 4. The designated hitter and the automatic runner.
    const std::string dhDefault = DHDefault();
    if (!commandLine)
      settings.DHOption = AskInWindow(13, 15, 14, " Use Designated Hitter? [y/N] ", 53, dhDefault);
    else if (settings.DHOption.empty())
      settings.DHOption = dhDefault;
    const std::string runnerDefault = AutoRunnerDefault();
    if (!commandLine)
      rules.AutoRunnerOption =
          AskInWindow(15, 17, 16, " Use Automatic Runner? [Y/N] ", 52, runnerDefault);
    else if (rules.AutoRunnerOption.empty())
      rules.AutoRunnerOption = runnerDefault;
    Sleep(50);
    SetCurrentColor(colors.TextFore, colors.TextBack);
  }

  // 5. The rules of the game and the platoon partners.
  DecideDesignatedHitter();
  DecideAutomaticRunner();
  ApplyPlatoonPartners();

  // 6. Line-ups of the teams a person manages.
  for (game.TeamInField = 1; game.TeamInField <= 2; ++game.TeamInField) {
    const long t = game.TeamInField;
    if (!game.ComputerManages[t] && (!settings.AutoLineupOn[t] || settings.ForceLineup))
      LineupScreens(t);
  }

  // 7. The line-ups the game starts with.
  if (manual || frame.ModeLetter == "T") SnapshotLineups();

  int fields = 0;
  FormArrays form;
  if (frame.ModeLetter == "T") {
    // 8. A computer-managed series.
    SetBothComputerManaged();
    settings.SoundEffectsOn = false;
    CopyPage(BackgroundPage, 1);
    MoreSimulationOptions(4, fields, form);
    LoadNormAverages();
    game.ClearScreenAtStart = true;
    frame.GameDisplayOn =
        !(game.PlayDelay == 0 && settings.PauseAfterGame == "N" && settings.PauseAfterDate == "N");
    return PlayGames();
  }

  // 9. A single game set up from the menu.
  if (manual && !commandLine) {
    game.PlayDelay = settings.ManualModeDelay < 2 ? 3 : settings.ManualModeDelay;
    CopyPage(BackgroundPage, 1);
    ManagerOptionsForm(fields, form);
  }

  // 10. Every single game. A game a person manages plays in its home park's
  // photograph, whether it was set up from the menu or the command line.
  if (manual) LookUpGamePhoto();
  LoadNormAverages();
  game.ClearScreenAtStart = true;
  frame.GameDisplayOn = true;
  if (commandLine || (game.ComputerManages[1] && game.ComputerManages[2])) {
    ShowStadiumPhoto();
    return PlayGames();
  }

  // 11. The start window.
  StartWindow();
  return PlayGames();
}

NextStep LoadPickedTeamsStep() {
  if (!LoadPickedTeams()) return NextStep::SaveStatsBeforeMenu;
  return PregameSetup();
}

NextStep InteractiveSetup() {
  if (!frame.CommandLineTeams) {
    // The statistics files of the run.
    CopyPage(BackgroundPage, 1);
    int fields = 0, key = 0;
    FormArrays form;
    StatRecordingForm(fields, form);
    StatRecordingSetup(key, fields, 3, form);
    if (key == KEY_F3) return NextStep::MainMenuLoop;
    CopyPage(BackgroundPage, 1);
    if (IsSet(settings.StatFileBase) && !OpenStatFiles()) return NextStep::MainMenuLoop;
  }
  if (!PickTeams()) {
    frame.ListLines.clear();
    return NextStep::MainMenuLoop;
  }
  return LoadPickedTeamsStep();
}
