#include "shell/main_menu.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <utility>

#include "console/file_chooser.h"
#include "console/pick_list.h"
#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_setup.h"
#include "game/game_state.h"
#include "game/interactive_setup.h"
#include "game/player_panels.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "platform/files.h"
#include "season/managed_teams.h"
#include "season/run_setup.h"
#include "shell/globals.h"
#include "shell/preferences.h"
#include "shell/quick_play.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "shell/title_screen.h"
#include "stats/box_score.h"
#include "stats/highlights.h"
#include "stats/report_options.h"
#include "stats/standings.h"
#include "stats/stat_files.h"
#include "text/format.h"

FrameState frame;

namespace {

int Top() {
  return screen.ScreenTop;
}
int Left() {
  return screen.ScreenLeft;
}

// A fresh line buffer with room for `capacity` lines (indexed from 1).
void NewListLines(size_t capacity) {
  frame.ListLines.assign(capacity + 1, std::string(kListLineWidth, ' '));
}

// --- The main menu's lines ---------------------------------------------------

struct MenuLine {
  const char* text;
  char letter;
};

constexpr MenuLine kMenuLines[] = {
    {"% ", 0},
    {"Manual [Single Game] Mode", 'M'},
    {"%  Challenge a friend or the computer manager", 0},
    {"% ", 0},
    {"Two Team Multi-Game Mode", 'T'},
    {"%  Quick-Play computer-managed simulation", 0},
    {"% ", 0},
    {"Schedule Mode", 'S'},
    {"%  Replay a season", 0},
    {"% ", 0},
    {"Series Mode", 'E'},
    {"%  Run a predetermined sequence of games", 0},
    {"% ", 0},
    {"Statistics Reports", 'A'},
    {"%  Create report for sims-in-progress", 0},
    {"% ", 0},
    {"File Viewer", 'F'},
    {"%  View documentation and report files", 0},
    {"% ", 0},
    {"Edit BASEBALL.CFG", 'P'},
    {"%  Edit game preferences", 0},
};
constexpr int kMenuLineCount = 21;

// --- "P": editing the preferences ---------------------------------------------

NextStep EditPreferences() {
  RunEditor(platform::ResolvePath(platform::JoinPath(startup.HomeFolder, "baseball.cfg"))
                .value_or(platform::PathForWrite(
                    platform::JoinPath(startup.HomeFolder, "BASEBALL.CFG"))));
  Sleep(1000);
  const int t = Top(), l = Left();
  DrawWindowFrame(t + 10, l + 8, t + 21, l + 75, colors.TextColor, "Editing BASEBALL.CFG", "",
                  false, false, 0);
  PrintAt(t + 12, l + 10, " Changes to settings are made in the \"Preferences Section.\"",
          colors.MutedColor);
  PrintAt(t + 13, l + 10, " Save the file (File / Save) after you make your changes",
          colors.MutedColor);
  PrintAt(t + 14, l + 10, " and close Notepad.", colors.MutedColor);
  PrintAt(t + 16, l + 10, " If you made changes, do you wish to apply them now? [y/N] ",
          colors.TextColor);
  PrintAt(t + 18, l + 10, " Note: Changes to the console window size require closing ",
          colors.MutedColor);
  PrintAt(t + 19, l + 10, " and restarting VLM before they become effective.", colors.MutedColor);
  LocateCursor(t + 16, l + 69);
  const std::string answer =
      AskYesNo(colors.SelectFore, colors.SelectBack, colors.TextFore, colors.TextBack, "N");
  return answer == "Y" ? NextStep::ReadPreferences : NextStep::MainMenuLoop;
}

// --- "F": the file viewer -----------------------------------------------------

constexpr int kViewerLimit = 1500;

// Documents the viewer never deletes.
bool ProtectedDocument(const std::string& name) {
  const std::string n = Upper(TrimRight(name));
  return n == "BASEBALL.DOC" || n == "BASEBALL.RTF" || n == "STADIUM.TXT" || n == "READ_ME.TXT" ||
         n == "WHATSNEW.TXT";
}

// Collects the viewer's files; `folders` receives, for each line, the folder
// its file was found in, so that viewing and deleting act on that very file.
int CollectViewerFiles(std::vector<std::string>& folders) {
  NewListLines(kViewerLimit);
  folders.assign(kViewerLimit + 1, std::string());
  int count = 0;
  const std::pair<std::string, std::string> sources[] = {{settings.WritePath, "*.PRN"},
                                                         {settings.WritePath, "*.LOG"},
                                                         {settings.WritePath, "*.TXT"},
                                                         {settings.WritePath, "*. "},
                                                         {"", "*.RTF"},
                                                         {"", "*.DOC"}};
  for (const auto& [folder, mask] : sources) {
    const int before = count;
    CollectFileNames(folder + mask, frame.ListLines, kViewerLimit, count);
    if (count > kViewerLimit) count = kViewerLimit;
    for (int i = before + 1; i <= count; ++i) folders[static_cast<size_t>(i)] = folder;
    if (count >= kViewerLimit) break;
  }
  // Descending by the first 20 characters.
  std::vector<std::pair<std::string, std::string>> rows;
  for (int i = 1; i <= count; ++i)
    rows.emplace_back(frame.ListLines[static_cast<size_t>(i)], folders[static_cast<size_t>(i)]);
  std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
    return a.first.compare(0, 20, b.first, 0, 20) > 0;
  });
  for (int i = 1; i <= count; ++i) {
    frame.ListLines[static_cast<size_t>(i)] = rows[static_cast<size_t>(i - 1)].first;
    folders[static_cast<size_t>(i)] = rows[static_cast<size_t>(i - 1)].second;
  }
  return count;
}

NextStep FileViewer() {
  const int top = 2, left = 4, bottom = screen.ConsoleRows - 3, right = screen.ConsoleCols - 5;
  for (;;) {
    PrintAt(screen.ScreenCenterRow, screen.ScreenCenterCol - 10, " Loading file names... ",
            colors.TextColor);
    std::vector<std::string> folders;
    const int count = CollectViewerFiles(folders);
    DrawWindowFrame(top, left, bottom, right, colors.TextColor, "View Misc. Files",
                    "ENTER:View  Del:Delete  ESC:Menu", true, false, 2);
    int key = 0, index = 0;
    bool deleted = false;
    for (;;) {
      bool mouseUsed = false;
      std::string mouseChar;
      PickList(frame.ListLines, count, bottom - top - 1, (right - left - 1) / 22, 20, top, left,
               bottom, right, colors.MutedColor, colors.SelectColor, index, key, "", mouseUsed,
               mouseChar);
      if (key == KEY_ESC || key == KEY_F3) break;
      if (index <= 0) {
        key = KEY_REFRESH;
        continue;
      }
      const std::string entry = TrimRight(frame.ListLines[static_cast<size_t>(index)]);
      const std::string path = folders[static_cast<size_t>(index)] + entry;
      if (key == KEY_DEL) {
        if (!ProtectedDocument(entry)) {
          const int t = Top(), l = Left();
          DrawWindowFrame(t + 19, l + 32, t + 21, l + 50, colors.TextColor, "", "", false, false,
                          0);
          PrintAt(t + 20, l + 33, " Are you sure? ", colors.TextColor);
          LocateCursor(t + 20, l + 48);
          // Deleted in the folder the file was listed from.
          if (AskYesNo(7, 0, colors.TextFore, colors.TextBack, "N") == "Y" &&
              platform::FileExists(path))
            platform::DeleteFile(path);
        }
        deleted = true;
        break;
      }
      PushScreen();
      const std::string ext = entry.size() >= 4 ? Upper(entry.substr(entry.size() - 4)) : "";
      if (ext == ".DOC" || ext == ".RTF")
        OpenWithWordProcessor(path);
      else
        ViewTextFile(platform::ResolvePath(path).value_or(path));
      PopScreen();
      key = KEY_REFRESH;
    }
    frame.ListLines.clear();
    if (!deleted) return NextStep::MainMenuLoop;
  }
}

// --- The folder pane ----------------------------------------------------------

// The tree mark before a sub-folder's name in the pane.
const std::string kTreeMark = std::string("\xC0\xC4") + " ";

// The file window's title and footer by mode, for its inactive frame.
std::pair<std::string, std::string> FileWindowTexts() {
  if (frame.ModeLetter == "S") return {"Schedule Files", "[E]dit [N]ew  ESC:Menu"};
  if (frame.ModeLetter == "E") return {"Series Files", "[V]iew [E]dit [N]ew  ESC:Menu"};
  if (frame.ModeLetter == "A") return {"Statistics Files", "DEL:Delete  ESC:Menu"};
  return {"", ""};
}

// The folder a pane line leads to, resolved against the folder shown.
std::string PaneTarget(const std::string& line) {
  namespace fs = std::filesystem;
  std::string text = line;
  if (text.rfind(kTreeMark, 0) == 0) text = text.substr(kTreeMark.size());
  std::error_code ec;
  fs::path base = fs::absolute(fs::path(frame.BrowseFolder.empty() ? "." : frame.BrowseFolder), ec);
  fs::path target;
  if (text == "..")
    target = base.lexically_normal().parent_path();
  else if (!text.empty() && text.front() == '/')
    target = fs::path(text);
  else
    target = base / text;
  std::string s = target.lexically_normal().string();
  while (s.size() > 1 && s.back() == '/') s.pop_back();
  return s;
}

// Whether the folder shown is the root (no ".." line).
bool BrowsingRoot() {
  std::error_code ec;
  const std::filesystem::path p =
      std::filesystem::absolute(frame.BrowseFolder.empty() ? "." : frame.BrowseFolder, ec)
          .lexically_normal();
  return p == p.root_path();
}

// Every printed list and score-card file is headed by the game in progress:
// its number in the run, the schedule date and the line score.
void ConnectListHeader() {
  listHeaderSource.GamesPlayed = [] { return frame.GamesPlayed; };
  listHeaderSource.ScheduleDate = [] { return settings.ScheduleDate; };
  listHeaderSource.LineScoreText = [](int team) { return LineScoreText(team); };
}

}  // namespace

// --- The frame ----------------------------------------------------------------

void RunFrame(NextStep first) {
  // The in-game options dialog opens from the pitch input.
  ConnectQuickPlayDialog();
  ConnectListHeader();
  NextStep step = first;
  for (;;) {
    try {
      switch (step) {
        case NextStep::ReadPreferences:
          step = ReadPreferences();
          break;
        case NextStep::MainMenuLoop:
          step = MainMenuLoop();
          break;
        case NextStep::SaveStatsBeforeMenu:
          step = SaveStatsBeforeMenu();
          break;
        case NextStep::AskReturnToMainMenu:
          step = AskReturnToMainMenu();
          break;
        // The roads into the games themselves come with the game set-up, the
        // schedule and series runs; until then they lead back to the menu.
        case NextStep::NextGameSetup:
          step = NextGameSetup();
          break;
        case NextStep::LoadPickedTeams:
          step = LoadPickedTeamsStep();
          break;
        case NextStep::PregameSetup:
          step = PregameSetup();
          break;
        case NextStep::ScheduleChoice:
          step = ScheduleChoice();
          break;
        case NextStep::StartScheduleRun:
          step = StartScheduleRun();
          break;
        case NextStep::SeriesListChoice:
          step = SeriesListChoice();
          break;
        case NextStep::StartSeriesRun:
          step = StartSeriesRun();
          break;
      }
    } catch (const std::exception& e) {
      // Nothing may end the program but ExitProgram: report and go back to
      // the menu.
      ShowMessageWindow(std::string("Error: ") + e.what());
      step = NextStep::MainMenuLoop;
    }
  }
}

void StartFrame(const std::vector<std::string>& args) {
  frame = FrameState{};
  for (const std::string& word : args)
    frame.CommandLine += (frame.CommandLine.empty() ? "" : " ") + word;
  RunFrame(NextStep::ReadPreferences);
}

std::string MainMenu() {
  const int left = (screen.ConsoleCols - 54) / 2;
  const int right = screen.ConsoleCols - left;
  const int top = (screen.ConsoleRows - 21) / 2 - 1;
  const int bottom = screen.ConsoleRows - top;
  // The menu readable over the field photograph.
  if (screen.GraphicsOn) OpenTextHole(32, top, left, bottom, right);
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "VLM Main Menu",
                  "Make Selection or [Q]uit", false, false, 1);
  std::vector<std::string> lines(kMenuLineCount + 1, std::string(kListLineWidth, ' '));
  for (int i = 1; i <= kMenuLineCount; ++i)
    lines[static_cast<size_t>(i)] = ListLine(kMenuLines[i - 1].text);
  if (screen.GraphicsOn) GfxRefresh(0);

  const int savedDisabled = colors.DisabledItemColor;
  colors.DisabledItemColor = colors.MutedColor;
  std::string letter;
  for (;;) {
    int index = 0, key = 0;
    bool mouseUsed = false;
    std::string mouseChar;
    PickList(lines, kMenuLineCount, kMenuLineCount, 1, right - left - 3, top, left, bottom, right,
             colors.TextColor, colors.SelectColor, index, key, "", mouseUsed, mouseChar);
    letter.clear();
    if (index > 0) {
      // The close gadget ends the program even with an entry highlighted.
      if (mouseUsed && mouseChar == glyphs.GlyphClose)
        letter = "Q";
      else if (index <= kMenuLineCount && kMenuLines[index - 1].letter)
        letter = std::string(1, kMenuLines[index - 1].letter);
    } else if (!mouseUsed) {
      letter = "Q";  // every key that ends the list without a choice
    } else if (mouseChar == "Q") {
      letter = "Q";  // the footer's "[Q]uit"
    }
    if (!letter.empty() && std::string("MTSEAFPQ").find(letter) != std::string::npos) break;
  }
  colors.DisabledItemColor = savedDisabled;
  return letter;
}

NextStep MainMenuLoop() {
  // 1-3. A clean screen: the field photograph behind the menu while the
  // photographs are on (the title screen has just drawn it), else the
  // background page.
  SetCurrentColor(15, 3);
  ClearPage();
  if (screen.GraphicsOn && !frame.FromTitleScreen) {
    CloseAllTextHoles();
    if (IsSet(settings.FieldPhoto) && PictureReadable(settings.FieldPhoto)) {
      // The field photograph with its own caption, not the last game's.
      photos.PhotoCredit = StadiumCaption(settings.FieldPhoto);
      ShowFieldPhoto();
      GfxWindowCmd5();
    } else {
      // Without a field photograph the menu stands on the blank page, as it
      // does at start-up, and not on the last game's park.
      GfxWindowCmd0();
      CopyPage(BackgroundPage, 1);
    }
  } else if (!screen.GraphicsOn) {
    CopyPage(BackgroundPage, 1);
  }

  // 4-5. What the last activity must not leave behind.
  game.ComputerManages.Clear();
  ResetPlayerPanelForms();
  CloseResultsFile();
  ResetStatTables();
  settings.DataPath = frame.StartDataPath;

  // 6-8. The menu.
  frame.ModeLetter = MainMenu();
  frame.FromTitleScreen = false;
  // 7. The game's photograph, hidden until the game screen shows it.
  if (screen.GraphicsOn) {
    SetCurrentColor(15, 3);
    ClearPage();
    CloseTextHole(32);
    ShowStadiumPhoto();
    GfxWindowCmd0();
  }
  LocateCursor(1, 1);
  ShowCursor(false);

  // 9. The letter chosen.
  const std::string& m = frame.ModeLetter;
  if (m == "Q") ExitProgram();
  if (m == "P") return EditPreferences();
  if (m == "F") return FileViewer();
  if (m == "A") {
    frame.BrowseFolder = platform::WithTrailingSlash(
        IsSet(settings.WritePath) ? settings.WritePath : startup.HomeFolder);
    for (;;) {
      CopyPage(BackgroundPage, 1);
      NewListLines(500);
      int index = 0;
      const int key = ChooseWithFolderPane("*.STS", 500, index);
      if (key == KEY_DEL) continue;  // a set was deleted: the list is collected anew
      if (key == KEY_ESC || key == KEY_F3 || index <= 0) return NextStep::MainMenuLoop;
      settings.StatFileBase = TrimRight(frame.ListLines[static_cast<size_t>(index)]);
      frame.ListLines.clear();
      StatReportOptions(frame.BrowseFolder);  // the report of the set picked in that folder
      settings.StatFileBase.clear();
      return NextStep::MainMenuLoop;
    }
  }
  CopyPage(BackgroundPage, 1);
  // A two-team series, a schedule or a series list starts with no rotations,
  // managed teams or standings of an earlier run.
  if (m == "T" || m == "S" || m == "E") ClearRunTables();
  if (m == "S") return NextStep::ScheduleChoice;
  if (m == "E") return NextStep::SeriesListChoice;
  return NextStep::NextGameSetup;  // "M" and "T": the teams are picked there
}

NextStep SaveStatsBeforeMenu() {
  if (IsSet(settings.StatFileBase)) SaveStats();
  return AskReturnToMainMenu();
}

NextStep AskReturnToMainMenu() {
  const int t = Top(), l = Left();
  if (AskOnButton(t + 17, l + 25, colors.TextColor, " Return to Main Menu? [y/N]   ", l + 53,
                  "N") != "Y")
    ExitProgram();
  ResetRun();
  return NextStep::MainMenuLoop;
}

std::string AskOnButton(int row, int col, int color, const std::string& question, int answerCol,
                        std::string_view defaultAnswer) {
  // A hole of the question's own, so that it can be read over a photograph.
  constexpr long kQuestionHole = 30;
  OpenWindowHole(kQuestionHole, row, col, row, col + static_cast<long>(question.size()) - 1, false);
  ButtonText(row, col, color, question, false);
  LocateCursor(row, answerCol);
  const std::string answer = AskYesNo(colors.SelectFore, colors.SelectBack, colors.TextFore,
                                      colors.TextBack, defaultAnswer);
  CloseTextHole(kQuestionHole);
  return answer;
}

void ResetRun() {
  Settings& st = settings;
  // 2-3. Run flags and counters.
  startup.ResultsFileOpen = false;
  ResetSeasonPlay();  // the schedule or series file closed, the filter forgotten
  st.ScheduleModeOn = st.SeriesListModeOn = false;
  frame.PausePending = frame.QuitRequested = frame.UserManagedGame = false;
  frame.LastStandingsDate = "qwertyui";  // equals no date
  st.GamesToPlay = 0;
  frame.SeriesGamesPlayed = frame.GamesPlayed = frame.RunGameCount = 0;
  frame.CommandLineTeams = false;
  // 4. Names and per-team options of the run.
  for (std::string* s :
       {&st.VisitorTeamFile, &st.HomeTeamFile, &st.StatFileBase, &st.BoxScoreFile,
        &st.ScoreCardFile, &st.LineScoreFile, &st.ScheduleFile, &st.SeriesFile,
        &st.ScheduleDate, &st.EraNormalization, &st.VisitorPitcherOption, &st.HomePitcherOption,
        &st.VisitorAutoLineup, &st.HomeAutoLineup, &st.VisitorBattingOrder, &st.HomeBattingOrder,
        &st.VisitorAutoManager, &st.HomeAutoManager, &st.VisitorSpotStarters, &st.HomeSpotStarters})
    s->clear();
  st.PauseAfterGame = st.PauseAfterDate = "N";
  photos.CurrentPhoto = st.FieldPhoto;
  // 5. Tables of the run.
  st.AutoLineupOn.Clear();
  ClearHighlightLog();
  ClearStandings();
  managedTeams.ManagedTeamCount = 0;
  ForgetOutputFailures();  // the next run reports its own
}

void SetTeamDir() {
  frame.BrowseFolder = platform::WithTrailingSlash(
      IsSet(settings.DataPath) ? settings.DataPath : platform::CurrentFolder());
}

int ListTeamDirs() {
  if (frame.ListLines.size() < 21) frame.ListLines.resize(21);
  for (size_t i = 1; i <= 20; ++i) frame.ListLines[i] = ListLine(" ");
  const int capacity = static_cast<int>(frame.ListLines.size()) - 1;
  int n = 0;
  if (!BrowsingRoot()) frame.ListLines[static_cast<size_t>(++n)] = ListLine("..");
  frame.ListLines[static_cast<size_t>(++n)] = ListLine(frame.BrowseFolder);
  const int head = n;
  for (const std::string& name : platform::ListSubfolders(frame.BrowseFolder)) {
    if (n >= capacity) break;
    frame.ListLines[static_cast<size_t>(++n)] = ListLine(kTreeMark + name);
  }
  std::stable_sort(
      frame.ListLines.begin() + head + 1, frame.ListLines.begin() + n + 1,
      [](const std::string& a, const std::string& b) { return a.compare(0, 12, b, 0, 12) < 0; });
  return n;
}

int ChooseWithFolderPane(const std::string& pattern, int limit, int& index) {
  const int t = Top(), l = Left();
  int key = KEY_DRAW_ONLY;
  for (;;) {
    // 1-3. The pane, inactive (single frame) or active (double frame).
    const int count = ListTeamDirs();
    const bool active = key != KEY_DRAW_ONLY;
    DrawWindowFrame(t + 2, l + 48, t + 10, l + 78, colors.TextColor, "Dbl-click folder", "F4",
                    false, active, 0);
    PrintAt(t + 5, l + 78, std::string(1, static_cast<char>(active ? 208 : 193)), colors.TextColor);
    PrintAt(t + 6, l + 78, glyphs.GlyphTriUp, colors.TextColor);
    PrintAt(t + 7, l + 78, glyphs.GlyphTriDown, colors.TextColor);
    PrintAt(t + 8, l + 78, std::string(1, static_cast<char>(active ? 210 : 194)), colors.TextColor);

    // 4-5. A folder chosen: shown, and the keyboard goes back to the file window.
    int chosen = 0;
    bool mouseUsed = false;
    std::string mouseChar;
    PickList(frame.ListLines, count, 7, 1, 28, t + 2, l + 48, t + 10, l + 78, colors.MutedColor,
             colors.SelectColor, chosen, key, "", mouseUsed, mouseChar);
    if (chosen > 0) {
      const std::string text = TrimRight(frame.ListLines[static_cast<size_t>(chosen)]);
      if (text.empty()) {
        key = 0;
        continue;
      }
      // A folder that cannot be entered leaves the pane where it was.
      const std::string target = PaneTarget(text);
      if (platform::FolderExists(target)) frame.BrowseFolder = platform::WithTrailingSlash(target);
      key = KEY_DRAW_ONLY;
      continue;
    }

    // 6. The file window.
    key = 0;
    ChooseFile(frame.BrowseFolder + pattern, limit, frame.ListLines, key, index, mouseUsed, 1);

    // 7. F4, or a click outside the file window: the pane takes the keyboard.
    if (key == KEY_F4 || (key == KEY_ESC && mouseUsed)) {
      const auto [title, footer] = FileWindowTexts();
      const std::string inside = SaveScreenRect(t + 3, l + 2, t + 9, l + 46);
      DrawWindowFrame(t + 2, l + 1, t + 10, l + 47, colors.TextColor, title, footer, false, false,
                      0);
      RestoreScreenRect(inside, t + 3, l + 2, t + 9, l + 46);
      continue;
    }
    return key;
  }
}
