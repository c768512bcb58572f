/*
 * Readies the next game and, if nothing stops it, starts play. NextGameSetup clears the tables,
 * keeps what it needs of the last game, and goes either to InteractiveSetup or, when both team
 * files are set, through PrepareKnownTeams. That road has a fixed order: load, starters, automatic
 * line-ups, rules, batting orders, then the questions to a person, and last the snapshot, which so
 * takes in changes made by hand. The flags in driver.TeamUserManaged decide which steps run by
 * themselves and which are asked.
 */
#include "game/game_setup.h"

#include "console/forms.h"
#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "manager/auto_lineup.h"
#include "manager/batting_order.h"
#include "manager/def_positioning.h"
#include "manager/rotation.h"
#include "manager/stats_services.h"
#include "media/photos.h"
#include "season/managed_teams.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "stats/season_values.h"
#include "stats/stat_files.h"
#include "teams/dh_rules.h"
#include "teams/league.h"
#include "teams/lineup_checks.h"
#include "teams/team_file.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

// The hole of the set-up's own windows over a photograph.
constexpr long kSetupHole = 32;

// Between the games of a run the last game's picture is still up when the
// next game's set-up asks a person its questions: its holes are closed and
// the picture hidden, so that the set-up stands on the blank page until the
// new game shows its own photograph.
void PutLastPictureAway() {
  if (!screen.GraphicsOn) return;
  CloseAllTextHoles();
  GfxWindowCmd0();
}

// The quit offer before a user-managed game after the first of a run. Does
// not return when the user quits.
void QuitOffer() {
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  OpenWindowHole(kSetupHole, top + 19, left + 21, top + 24, left + 63, false);
  DrawWindowFrame(top + 19, left + 21, top + 24, left + 63, colors.TextColor, "", "", false, false,
                  0);
  PrintAt(top + 21, left + 23, QuoteApostrophes("The next game is 'Manually-Managed'."),
          colors.MutedColor);
  PrintAt(top + 22, left + 23, QuoteApostrophes("Hit 'Q' if you would like to quit now."),
          colors.MutedColor);
  // Drops keys typed ahead, so that a Q left over from the last game cannot end the run.
  ClearKeyboard();
  const platform::InputEvent e = ReadEvent();
  int key = KeyCodeOf(e);
  if (e.kind == platform::InputEvent::Kind::Mouse) key = ClickedChar(e, 100);
  CloseTextHole(kSetupHole);
  if (key == 'Q' || key == 'q') {
    // ExitProgram does not come back, so what is to be kept is written first: the statistics if a
    // file is set, and in mode "S" the restart files too.
    if (IsSet(settings.StatFileBase)) SaveStats();
    if (frame.ModeLetter == "S") {
      SaveRestartFiles();
      UpdateScheduleStatList(" ");
    }
    ExitProgram();
  }
}

// The starter's line of the Manual Manage Options (38 characters).
std::string StarterLine(long team) {
  const long s = game.PitcherOfTeam[team];
  const PlayerRecord& p = Player(s, team);
  // The pieces overwrite fixed columns of 38 blanks, counted from 0: rest at 0, name 1-20, hand
  // 23, then 26-27, 29-30 and 32-36 under the heading's W, L and ERA. A piece wider or narrower
  // than the part it replaces would shift what follows.
  std::string line(38, ' ');
  if (IsSet(settings.StatFileBase) && settings.DaysOffRule) {
    const long rest = PitcherRestDays(s, team);
    // One column is free here, so only the number's first character is shown; 0 leaves it blank.
    if (rest != 0) line.replace(0, 1, IntText(rest).substr(0, 1));
  }
  line.replace(1, 20, LeftJustify(FullName(p.PlayerName), 20));
  line.replace(23, 1, LeftJustify(p.PlayerHand, 1));
  line.replace(26, 2, FormatInt(p.DatDefenseOrWins, "##"));
  line.replace(29, 2, FormatInt(p.DatStolenBasesOrLosses, "##"));
  // The value is held in hundredths: 345 gives 3.45.
  line.replace(32, 5, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#0.##"));
  return line;
}

std::string SeasonLine(long team) {
  long w = 0, l = 0, sv = 0;
  float era = 0;
  PitcherSeasonLine(team, game.PitcherOfTeam[team], w, l, sv, era);
  // Same columns as StarterLine, so that both rows line up under one heading; the tag comes after
  // the 38 characters.
  std::string line(38, ' ');
  line.replace(26, 2, FormatInt(w, "##"));
  line.replace(29, 2, FormatInt(l, "##"));
  line.replace(32, 5, FormatReal(era, "#0.##"));
  return line + " [SIM]";
}

void ManualManageOptions(long t) {
  // Read by ShowGamePhoto, which then redraws even an unchanged picture, and by the next
  // NextGameSetup, which copies it to PreviousGameManaged before clearing it.
  frame.UserManagedGame = true;
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  CopyPage(BackgroundPage, 1);
  OpenWindowHole(kSetupHole, top + 4, left + 10, top + 21, left + 70, false);
  DrawWindowFrame(top + 4, left + 10, top + 21, left + 70, colors.TextColor,
                  "Manual Manage Options", "", false, false, 0);
  PrintAt(top + 6, left + 12, settings.ScheduleDate, colors.MutedColor);
  // A count of 0 leaves the line out. GamesPlayed does not include this game: 4 played makes this
  // game 5.
  if (frame.RunGameCount != 0)
    PrintAt(top + 6, left + 28,
            " This is game " + StrText(frame.GamesPlayed + 1) + " of" + StrText(frame.RunGameCount),
            colors.MutedColor);
  for (long team = 1; team <= 2; ++team) {
    const int row = top + (team == 1 ? 8 : 13);
    const bool own = team == t;
    const int colour = own ? colors.TextColor : colors.MutedColor;
    PrintAt(row, left + 12,
            own ? "Scheduled to start for YOUR " + TrimRight(teams.TeamName[team]) + ":"
                : "Starting for " + teams.TeamName[team] + ":",
            colour);
    PrintAt(row + 1, left + 15, "                           W  L   ERA", colour);
    PrintAt(row + 2, left + 15, StarterLine(team), colour);
    PrintAt(row + 3, left + 15, SeasonLine(team), colour);
  }
  PrintAt(top + 19, left + 12, "Want to change your starting pitcher? [y/N]", colors.TextColor);
  LocateCursor(top + 19, left + 56);
  const std::string change =
      AskYesNo(colors.TextFore, colors.TextBack, colors.TextFore, colors.TextBack, "N");
  CloseTextHole(kSetupHole);
  if (change == "Y") {
    // A return with choice still 0 brings the selection up again, so after "Y" a starter must be
    // picked.
    long choice = 0;
    while (choice == 0) SelectStartingPitcher(t, 4, choice);
    // Three records name the starter and must agree: the pitcher now in, the count of pitchers
    // used, and the first entry in the order of use.
    game.PitcherOfTeam[t] = choice;
    game.np[t] = 1;
    game.iyp(1, t) = choice;
    SetPitcherStamina(t);
    // PrepareKnownTeams settled both rules before the starter was changed, so they are worked out
    // again.
    DecideDesignatedHitter();
    DecideAutomaticRunner();
  }
  LineupWithPositioning(t);
}

// The game's photograph, when it changed since the last game (or a person
// manages a team): looked up and drawn behind the game screen.
void ShowGamePhoto() {
  if (!(screen.GraphicsOn || photos.PhotoMissing) || !frame.GameDisplayOn) return;
  // An unchanged picture can stay up between computer games, but a person's set-up has hidden it
  // through PutLastPictureAway, so it must be drawn again.
  if (photos.CurrentPhoto == driver.PreviousPhoto && !frame.UserManagedGame) return;
  SetCurrentColor(colors.FieldFore, colors.FieldBack);
  ClearPage();
  // An empty name, or one that begins with a blank, sorts below "!" and is not looked up.
  if (photos.CurrentPhoto > "!") FindStadiumLine();
  ShowStadiumPhoto();
}

}  // namespace

void LineupWithPositioning(long team) {
  for (;;) {
    bool changed = false;
    LineUp(team, changed);
    int key = 0, fields = 0;
    FormArrays form;
    DefChangePrompt(key, fields, form);
    // Tested before the answer, so F3 goes back to the line-up even if "Y" stands in the field.
    if (key == KEY_F3) continue;
    if (form.Values[1] == "Y") {
      CopyPage(BackgroundPage, 1);
      DefPositioning(4, team);
    }
    break;
  }
  LocateCursor(1, 1);
  ShowCursor(false);
}

bool PrepareKnownTeams() {
  teams.TeamFile[1] = settings.VisitorTeamFile;
  teams.TeamFile[2] = settings.HomeTeamFile;
  // Cleared once, ahead of the loop: inside it, the second pass would also wipe anything that
  // loading team 1 had put there.
  teams.SameLastName.Clear();
  leagues.ParkBattingFactor.Clear();
  leagues.ParkPitchingFactor.Clear();
  leagues.ParkBattingAdjust.Clear();
  leagues.ParkPitchingAdjust.Clear();

  // The loop counts in the shared TeamAtBat because LoadTeamData takes no argument and has to find
  // its team in the state. A full loop leaves it at 3, which is no team.
  for (game.TeamAtBat = 1; game.TeamAtBat <= 2; ++game.TeamAtBat) {
    // A mark left by an earlier load must not stop this one, and this
    // load's own failure must not outlive it.
    teams.TeamLoadFailed = false;
    LoadTeamData();
    if (teams.TeamLoadFailed) {
      teams.TeamLoadFailed = false;
      return false;
    }
  }
  if (settings.ParkEffects == "Y") AdjustParkEffects();

  driver.TeamUserManaged.Clear();
  for (long t = 1; t <= 2; ++t)
    driver.TeamUserManaged[t] =
        managedTeams.ManagedTeamCount != 0 && IsHumanTeam(teams.TeamFile[t]);
  if (driver.TeamUserManaged[1] || driver.TeamUserManaged[2]) PutLastPictureAway();
  if ((driver.TeamUserManaged[1] || driver.TeamUserManaged[2]) && frame.GamesPlayed > 0)
    QuitOffer();

  // NextGameSetup has zeroed PitcherOfTeam through InitGameArrays, so a team that gets no starter
  // here still holds 0 and fails the range check below.
  ChooseStartingPitchers();
  for (long t = 1; t <= 2; ++t) {
    // A team without a pitcher to start cannot play: refuse the game rather
    // than play it with an empty mound.
    if (game.PitcherOfTeam[t] < 10 || game.PitcherOfTeam[t] > PitcherSlotLimit) {
      ShowMessageWindow("No starting pitcher for " + TrimRight(teams.TeamName[t]) + " (" +
                        teams.TeamFile[t] + ").|Hit any key to Abort.");
      return false;
    }
  }
  for (long t = 1; t <= 2; ++t) {
    // Stays false when the automatic line-up is skipped, so no mark from the previous game
    // survives in AutoLineupChanged.
    bool changed = false;
    if (settings.AutoLineupOn[t] && !driver.TeamUserManaged[t]) AUTOLINEUP(t, changed);
    driver.AutoLineupChanged[t] = changed;
  }
  DecideDesignatedHitter();
  DecideAutomaticRunner();
  ApplyPlatoonPartners();
  for (long t = 1; t <= 2; ++t) {
    if (driver.TeamUserManaged[t]) continue;
    // "Y" and "F" reorder before each game, "C" only if the automatic line-up has just changed
    // something; with other values the order stands.
    const std::string& order = settings.OptimizeOrder[t];
    if (order == "Y" || order == "F" || (order == "C" && driver.AutoLineupChanged[t]))
      AdjustBattingOrder(t);
  }

  if (managedTeams.ManagedTeamCount > 0) {
    for (game.TeamInField = 1; game.TeamInField <= 2; ++game.TeamInField)
      if (driver.TeamUserManaged[game.TeamInField]) ManualManageOptions(game.TeamInField);
    // True when exactly one team is the user's. With two, each has already had its own line-up
    // screen and there is no opponent left to offer.
    if (driver.TeamUserManaged[1] != driver.TeamUserManaged[2]) {
      const int top = screen.ScreenTop, left = screen.ScreenLeft;
      OpenWindowHole(kSetupHole, top + 11, left + 21, top + 15, left + 65, false);
      DrawWindowFrame(top + 11, left + 21, top + 15, left + 65, colors.TextColor, "", "", false,
                      false, 0);
      PrintAt(top + 13, left + 23, " Want to access your opponent's lineup? ", colors.TextColor);
      LocateCursor(top + 13, left + 63);
      const std::string access =
          AskYesNo(colors.TextFore, colors.TextBack, colors.TextFore, colors.TextBack, "N");
      CloseTextHole(kSetupHole);
      if (access == "Y") {
        CopyPage(BackgroundPage, 1);
        LineupWithPositioning(driver.TeamUserManaged[1] ? 2 : 1);
      }
    }
    if (!driver.TeamUserManaged[1] && !driver.TeamUserManaged[2]) {
      // The display goes off only if both pauses are "N"; one other setting is enough to keep it
      // on.
      frame.GameDisplayOn = !(settings.PauseAfterGame == "N" && settings.PauseAfterDate == "N");
      if (driver.PreviousGameManaged) {
        driver.PreviousGameManaged = false;
        game.ClearScreenAtStart = true;
      }
    } else {
      frame.GameDisplayOn = true;
      game.ClearScreenAtStart = true;
    }
  }
  SnapshotLineups();
  return true;
}

NextStep NextGameSetup() {
  // Must come before the teams are prepared: run later, InitGameArrays would wipe the starters
  // already chosen.
  InitTeamArrays();
  InitGameArrays();
  // Flag and photograph still belong to the last game here, so both are copied before the new
  // values replace them.
  driver.PreviousGameManaged = frame.UserManagedGame;
  frame.UserManagedGame = false;
  driver.PreviousPhoto = photos.CurrentPhoto;
  photos.CurrentPhoto = settings.FieldPhoto;
  if (!IsSet(settings.VisitorTeamFile) || !IsSet(settings.HomeTeamFile)) return InteractiveSetup();
  if (!PrepareKnownTeams()) return NextStep::SaveStatsBeforeMenu;
  ShowGamePhoto();
  return PlayGames();
}
