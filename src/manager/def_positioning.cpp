/*
 * Shows batting slots 1 to 9 on a card and swaps the fielding positions of the two slots a person
 * types; the players themselves stay in their slots. DefPositioning draws the card, edits the
 * form, checks the numbers and swaps, until both fields are left blank. When one of the two is the
 * pitcher, the other needs an entry on the staff, and BringInFromField then records a pitching
 * change in the shared game state. DefChangePrompt is a separate question that returns its answer
 * in the caller's form.
 */
#include "manager/def_positioning.h"

#include <array>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "manager/rotation.h"
#include "media/photos.h"
#include "shell/globals.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

constexpr long kCardWidth = 75;
constexpr long kTextHole = 30;

// Columns count from 1, so text at column 44 starts at index 43. Characters past column 75 are
// dropped, which keeps long text inside the line.
void Put(std::string& line, long col, const std::string& text) {
  for (size_t i = 0; i < text.size() && col - 1 + static_cast<long>(i) < kCardWidth; ++i)
    line[col - 1 + i] = text[i];
}

std::string Abbrev(long position) {
  if (position < 0 || position > 11) return "";
  return constants.PositionAbbrev[position];
}

long Occupied() {
  return (game.RunnerOnFirst != 0) + (game.RunnerOnSecond != 0) + (game.RunnerOnThird != 0);
}

// Slots 1 to 9 go on rows top + 5 to top + 13. Card column 1 lies at left + 3, so column 17, where
// the position starts, lies at left + 19; the two cells coloured there must move with that column.
void DrawCard(int top, long team) {
  const int left = screen.ScreenLeft;
  PrintAt(top + 4, left + 3, DefensiveCardHeading(team), colors.TextColor);
  for (long s = 1; s <= 9; ++s) {
    PrintAt(top + 4 + static_cast<int>(s), left + 3, DefensiveCardLine(s, team), colors.MutedColor);
    ColorAt(top + 4 + static_cast<int>(s), left + 19, 2, colors.SelectColor);
  }
  PrintAt(top + 15, left + 9, "Enter the player numbers whose POSITION you want to switch.",
          colors.TextColor);
  PrintAt(top + 16, left + 39, "-", colors.TextColor);
}

// The pitching change of an exchange that sent the player to the mound:
// `staffSlot` is his entry on the staff, `formerPitcher` the name of the
// player who left the mound.
void BringInFromField(long team, long staffSlot, const std::string& formerPitcher) {
  GameState& g = game;
  g.CurrentPitcher = staffSlot;
  g.PitcherOfTeam[team] = staffSlot;
  // The count goes up first because it is also the index of the new entry: after two pitchers, the
  // third is stored at 3.
  g.np[team] += 1;
  g.iyp(g.np[team], team) = staffSlot;
  g.PitchCount[team] = 0;
  SetPitcherStamina(team);
  // The save marks and the note belong to a game in progress; during the
  // set-up there is no team at bat (the team loop is left at 3).
  const bool inGame = g.Inning > 0 && (g.TeamAtBat == 1 || g.TeamAtBat == 2);
  if (inGame) {
    const long lead = g.TeamRuns[team] - g.TeamRuns[g.TeamAtBat];
    // The lead must be smaller than the runners on base plus three: a lead of 4 counts with two on
    // (5 > 4) but not with one on (4 > 4). If the team is itself at bat the lead is 0, and neither
    // save mark is set.
    if (lead > 0 && Occupied() + 3 > lead) {
      g.TyingRunSavePitcher = staffSlot;
      g.TyingRunSaveTeam = team;
    }
    if (lead >= 1 && lead <= 3 && Occupied() == 0) {
      g.ThreeRunSavePitcher = staffSlot;
      g.ThreeRunSaveTeam = team;
    }
    AddScoreCardEntry(g.TeamAtBat, 0, "X", "[Relief-DefSw]" + DisplayNameBySlot(staffSlot, team));
  }
  if (staffSlot >= 1 && staffSlot <= RosterSlots && g.PlayedPosition(staffSlot, team, 1) == 0)
    g.PlayedPosition(staffSlot, team, 1) = 1;
  // The man who left the mound stays in the batting order, but may have a second entry under his
  // name on the bench, above the pitchers. That entry is marked used, and the swap form of the
  // line-up screen refuses used players.
  const long bench =
      FindPlayerByName(teams.LastPitcherSlot[team] + 1, RosterSlots, team, formerPitcher, 0);
  if (bench > 0) Player(bench, team).PlayerUsed = true;
}

}  // namespace

std::string DefensiveCardHeading(long team) {
  std::string heading = "  Name         Pos Gam  Avg  AB Hit HR Def Games@Pos";
  if (teams.HasErrorData[team]) heading.replace(39, 3, "ERR");
  return heading;
}

std::string DefensiveCardLine(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  std::string line(kCardWidth, ' ');
  Put(line, 1, FormatInt(slot, "#"));
  Put(line, 3, p.PlayerName.substr(0, 13));
  Put(line, 17, Abbrev(p.PlayerPosition));
  Put(line, 20, FormatInt(p.DatGames, "###"));
  const float avg = p.DatAtBatsOrInnings > 0
                        ? static_cast<float>(p.DatHits) / static_cast<float>(p.DatAtBatsOrInnings)
                        : 0.0f;
  Put(line, 24, avg > 0 ? FormatReal(avg, ".###") : std::string(".000"));
  Put(line, 29, FormatInt(p.DatAtBatsOrInnings, "###"));
  Put(line, 33, FormatInt(p.DatHits, "###"));
  Put(line, 37, FormatInt(p.DatHomeRuns, "##"));
  Put(line, 40, FormatInt(p.DatDefenseOrWins, "###"));
  std::string pairs;
  for (long k = 1; k <= ListedPairCount; ++k) {
    if (p.ListedPositionGames[k] <= 0) continue;
    pairs += FormatInt(p.ListedPositionGames[k], "####") + " @" +
             (p.ListedPosition[k] > 9 ? std::string("DH") : FormatInt(p.ListedPosition[k], "##"));
  }
  // Column 44 leaves 32 characters; pairs that run past them are cut off by Put.
  Put(line, 44, pairs);
  return line;
}

void DefPositioning(long rowOffset, long team) {
  GameState& g = game;
  const int top = static_cast<int>(screen.ScreenTop + rowOffset);
  const int left = screen.ScreenLeft;
  static constexpr std::array<FormFieldDescription, 2> kFields{{
      {"16", "35", "", "16", "37", "1", "X "},
      {"16", "39", "", "16", "43", "1", "X "},
  }};
  if (screen.GraphicsOn) OpenTextHole(kTextHole, top, left + 1, top + 17, left + 78);
  DrawWindowFrame(top, left + 1, top + 17, left + 78, colors.TextColor,
                  "'" + TrimRight(teams.TeamName[team]) + " Lineup",
                  "ESC (or close window) to Continue", true, false, 1);
  PrintAt(top + 2, left + 18, "Change DEFENSIVE POSITIONING in Current Lineup", colors.TextColor);
  FormArrays form;
  LoadFormTable(kFields, form, top, left, true);
  bool fresh = true;
  while (true) {
    // The card shows the positions as they now stand; the numbers start
    // blank again after an exchange or a refusal.
    if (fresh) {
      form.Values[1] = " ";
      form.Values[2] = " ";
    }
    fresh = true;
    DrawCard(top, team);
    forms.FormKind = 1;
    int exitKey = 0;
    EditForm(exitKey, 0, 0, KEY_ESC, 2, 1, form);
    forms.FormKind = 0;
    if (IsBlank(form.Values[1]) && IsBlank(form.Values[2])) break;
    const long a = FormNumber(TrimRight(form.Values[1]));
    const long b = FormNumber(TrimRight(form.Values[2]));
    if (a < 1 || a > 9 || b < 1 || b > 9) {
      fresh = false;  // shown again as it stands
      continue;
    }
    if (a == b) continue;
    // The pitcher may only trade places with a player on the staff.
    long staffA = 0, staffB = 0;
    // Looks the fielder up by name in slots 10 to the last pitcher and leaves the slot found in
    // `staff`. That number later marks the exchange as a pitching change and tells who the new
    // pitcher is.
    auto onStaff = [&](long fielder, long& staff) {
      staff = FindPlayerByName(10, teams.LastPitcherSlot[team], team,
                               Player(fielder, team).PlayerName, 0);
      if (staff > 0) return true;
      int key = 0;
      PopupMessage(screen.ScreenTop + 13, left + 28,
                   LastName(Player(fielder, team).PlayerName) + " can't pitch. ",
                   colors.MessageBoxColor, 2, key);
      return false;
    };
    bool refused = false;
    if (Player(a, team).PlayerPosition == PosPitcher) refused = !onStaff(b, staffB);
    if (!refused && Player(b, team).PlayerPosition == PosPitcher) refused = !onStaff(a, staffA);
    if (refused) continue;
    const bool pitchingChange = staffA > 0 || staffB > 0;
    // The game's table holds 20 pitchers a team: refuse a 21st change.
    if (pitchingChange && g.np[team] >= PitchersPerGameLimit) {
      int key = 0;
      PopupMessage(screen.ScreenTop + 13, left + 20, " No more pitchers can be used in this game. ",
                   colors.MessageBoxColor, 2, key);
      continue;
    }
    // If slot 9 pitches and the person types 9 and 4, staffB holds slot 4's staff entry, so a
    // (slot 9) is leaving; typed as 4 and 9, staffA is set and b leaves.
    const std::string formerPitcher =
        Player(staffB > 0 ? a : b, team).PlayerName;  // the one who leaves the mound
    // Only the positions trade places, which keeps the batting order. The notes below read them
    // after this, so each names the new position.
    std::swap(Player(a, team).PlayerPosition, Player(b, team).PlayerPosition);
    if (g.Inning > 0) {
      for (long s : {a, b})
        AddScoreCardEntry(0, 0, "X",
                          "[DEF]" + DisplayNameBySlot(s, team) + " to " +
                              TrimRight(Abbrev(Player(s, team).PlayerPosition)));
    }
    if (pitchingChange) BringInFromField(team, staffB > 0 ? staffB : staffA, formerPitcher);
  }
  if (screen.GraphicsOn) CloseTextHole(kTextHole);
}

void DefChangePrompt(int& exitKey, int& fieldCount, FormArrays& form) {
  // Screens of more than 28 rows get the window two rows lower. The form takes the same shift,
  // which keeps field row 22 between the borders at 20 and 24.
  const int shift = screen.ConsoleRows > 28 ? 2 : 0;
  const int top = screen.ScreenTop + 20 + shift, left = screen.ScreenLeft + 17;
  const int bottom = screen.ScreenTop + 24 + shift, right = screen.ScreenLeft + 66;
  static constexpr std::array<FormFieldDescription, 1> kField{{
      {"22", "19", "Want to change defensive positioning? [y/N] ", "22", "63", "1", "X "},
  }};
  const std::string saved = SaveScreenRect(top, left, bottom, right);
  DrawWindowFrame(top, left, bottom, right, colors.TextColor, "", "ESC:Continue  F3:Cancel", false,
                  false, 0);
  fieldCount = LoadFormTable(kField, form, screen.ScreenTop + shift, screen.ScreenLeft, true);
  form.Values[1] = "N";
  const int textColor = colors.TextColor;
  colors.TextColor = colors.MutedColor;
  // The answer starts as N, so ESC at once means no. F3 leaves with whatever the field holds, so
  // the caller has to look at exitKey before the answer.
  do {
    EditForm(exitKey, KEY_F3, 0, KEY_ESC, fieldCount, 1, form);
  } while (exitKey != KEY_F3 && form.Values[1] != "Y" && form.Values[1] != "N");
  colors.TextColor = textColor;
  RestoreScreenRect(saved, top, left, bottom, right);
}
