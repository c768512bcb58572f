/*
 * Lists a team's starting pitchers with their statistics and lets the user choose one for the game
 * or several as a rotation. BuildStarterList makes the rows, and SelectStartingPitcher shows them
 * and returns one roster slot, or 0 when the window is left. PickSpotStarters calls it repeatedly
 * until it returns 0, then stores the picks in the team's rotation record on OK and hands back the
 * first as the starter. The number of picks so far is shared through `pitcherPicker`, because the
 * selection window behaves differently once something has been picked.
 */
#include "manager/pitcher_picker.h"

#include <algorithm>

#include "console/screen.h"
#include "console/windows.h"
#include "manager/rotation.h"
#include "manager/stats_services.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "stats/stat_files.h"
#include "teams/team_model.h"
#include "text/format.h"

PitcherPickerState pitcherPicker;

namespace {

constexpr long kLineWidth = 60;
// With fewer regular starters than this, BuildStarterList falls back to the first staff slots.
constexpr long kFewStarters = 5;

// Writes `text` into `line` from the 1-based column on.
void Put(std::string& line, long col, const std::string& text) {
  // Characters beyond column 60 are dropped, so the line keeps its width. Six characters written
  // at column 57 would leave four.
  for (size_t i = 0; i < text.size() && col - 1 + static_cast<long>(i) < kLineWidth; ++i)
    line[col - 1 + i] = text[i];
}

bool RestRuleShown() {
  return StatRunSet() && settings.DaysOffRule;
}

long StartsOf(long slot, long team) {
  // For a pitcher, entry 1 of the listed games is taken as his starts. It fills the St column and
  // also decides who is listed and in what order.
  return Player(slot, team).ListedPositionGames[1];
}

}  // namespace

std::string StartingPitcherLine(long slot, long team) {
  const PlayerRecord& p = Player(slot, team);
  std::string line(kLineWidth, ' ');
  if (RestRuleShown()) {
    const long rest = PitcherRestDays(slot, team);
    // Column 1 stays blank for a rested pitcher, so a digit there means that he still has days off
    // to come.
    if (rest > 0) Put(line, 1, FormatInt(rest, "#"));
  }
  Put(line, 3, p.PlayerName.substr(0, 17));
  Put(line, 22, p.PlayerHand.substr(0, 1));
  Put(line, 26, FormatInt(p.DatDefenseOrWins, "##"));
  Put(line, 29, FormatInt(p.DatStolenBasesOrLosses, "##"));
  Put(line, 32, FormatInt(p.DatGames, "##"));
  Put(line, 36, FormatInt(StartsOf(slot, team), "##"));
  Put(line, 39, FormatInt(p.DatAtBatsOrInnings, "####"));
  Put(line, 44, FormatInt(p.DatHits, "####"));
  Put(line, 49, FormatInt(p.DatWalks, "###"));
  Put(line, 53, FormatInt(p.DatStrikeouts, "###"));
  // The earned run average is kept as a whole number of hundredths: 345 is shown as 3.45.
  Put(line, 57, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#.##"));
  return line;
}

std::vector<SlotListEntry> BuildStarterList(long team) {
  const long last = teams.LastPitcherSlot[team];
  struct Candidate {
    std::string key;
    long slot;
  };
  std::vector<Candidate> starters;
  // Slots 1 to 9 are the batting order, so the staff is searched from 10 on.
  for (long s = 10; s <= last && s <= RosterSlots; ++s) {
    if (static_cast<long>(starters.size()) >= StarterListLimit) break;
    const PlayerRecord& p = Player(s, team);
    if (p.PlayerPosition == PosPitcher && StartsOf(s, team) > 0)
      starters.push_back({ZeroPad(std::to_string(StartsOf(s, team)), 4), s});
  }
  std::vector<long> slots;
  if (static_cast<long>(starters.size()) >= kFewStarters) {
    // Most starts come first. The keys are compared as text, which works because they are padded
    // to four digits: "0012" sorts above "0009", whereas "12" would sort below "9". Pitchers with
    // equal starts keep their roster order.
    std::stable_sort(starters.begin(), starters.end(),
                     [](const Candidate& a, const Candidate& b) { return a.key > b.key; });
    for (const Candidate& c : starters) slots.push_back(c.slot);
  } else {
    // The fallback takes slots 10 to 14 at most, whatever their starts. A last slot of 12 gives 10
    // to 12, and 0 (no staff recorded) gives 10 and 11.
    long l = last == 0 ? 11 : std::min<long>(last, 14);
    for (long s = 10; s <= l; ++s) slots.push_back(s);
  }
  std::vector<SlotListEntry> list(1);
  for (long s : slots) list.push_back({StartingPitcherLine(s, team), static_cast<int16_t>(s)});
  return list;
}

void SelectStartingPitcher(long team, long row, long& chosen) {
  chosen = 0;
  const std::vector<SlotListEntry> list = BuildStarterList(team);
  const long n = static_cast<long>(list.size()) - 1;
  // The window needs a title row, a header row and one row per pitcher, but ends at row 23 at the
  // latest. From row 3, five pitchers give b = 10 and five list rows; 25 would give b = 23 and 18
  // rows, with scrolling.
  const long b = std::min<long>(n + row + 2, 23);
  const int top = static_cast<int>(screen.ScreenTop + row);
  const int bottom = static_cast<int>(screen.ScreenTop + b);
  const int left = screen.ScreenLeft + 7, right = screen.ScreenLeft + 71;

  std::string title = "Select Starting Pitcher for '";
  std::string footer;
  int gadgets = 2;
  int keep = 0;
  if (frame.ModeLetter == "M") {
    footer = "Dbl-click (or Enter) selection or ESC to Abort";
  } else if (managedTeams.ManagedTeamCount > 0) {
    footer = "Dbl-click (or Enter) selection";
    gadgets = 1;
  } else {
    title = "Select Pitching Rotation for '";
    footer = "Dbl-click (or Enter) selection -- ESC When Done";
    keep = pitcherPicker.SpotStarterPicks > 0 ? 1 : 0;
  }
  title += teams.TeamName[team];

  const bool restWarning =
      managedTeams.ManagedTeamCount > 0 && StatRunSet() && settings.DaysOffRule;
  while (true) {
    DrawWindowFrame(top, left, bottom, right, colors.TextColor, title, footer, true, false,
                    gadgets);
    PrintAt(top + 1, screen.ScreenLeft + 10,
            "  Name              L/R   W  L  G  St  Inn Hits  BB  SO  ERA", colors.MutedColor);
    int pick = 0, key = 0;
    PickFrPL(list, static_cast<int>(n), static_cast<int>(b - row - 2), 1,
             static_cast<int>(kLineWidth), top + 1, left + 1, bottom, right, colors.MutedColor,
             colors.SelectColor, pick, key, keep);
    if (pick < 1 || pick > n) {
      chosen = 0;
      return;
    }
    const long slot = list[pick].Slot;
    if (restWarning && PitcherRestDays(slot, team) > 0) {
      // The question is asked just when the list offers a rested pitcher. If everyone is tired
      // there is no better choice, and the pick is accepted silently.
      bool anyRested = false;
      for (long i = 1; i <= n; ++i)
        if (PitcherRestDays(list[i].Slot, team) == 0) anyRested = true;
      if (anyRested) {
        int answer = 0;
        PopupMessage(screen.ScreenCenterRow + 8, screen.ScreenCenterCol - 20,
                     " That pitcher seems to have the day off. | Start this pitcher anyway? [Y/n] ",
                     colors.MessageBoxColor, 0, answer);
        // N alone goes back to the list; any other key, Enter included, accepts the tired pitcher.
        if (answer == 'N' || answer == 'n') continue;
      }
    }
    chosen = slot;
    return;
  }
}

namespace {

// The "Selected" window under the list, with the names picked so far.
void ShowSelectedStarters(long team, const std::vector<long>& picks) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + 18, l + 30, t + 24, l + 50, colors.TextColor, "Selected", "", false, false,
                  0);
  // The frame has five inner rows, t + 19 to t + 23, which matches the five picks a rotation
  // holds.
  for (size_t i = 0; i < picks.size(); ++i)
    PrintAt(t + 19 + static_cast<int>(i), l + 32, Player(picks[i], team).PlayerName.substr(0, 18),
            colors.MutedColor);
}

// The team's rotation record from the picks: found, or appended; method
// "S" + the number picked ("S0" for none), pointer 1, the picks in order.
void StoreSpotStarters(long team, const std::vector<long>& picks) {
  settings.RotationCode = "S" + std::to_string(picks.size());
  long index = FindRotationRecord(teams.TeamFile[team]);
  RotationRecord record;
  // An existing record is copied first, so that fields not set below keep their values when it is
  // written back.
  if (index > 0) record = rotation.RotationTable[index];
  // Keys are exactly 12 characters, cut or padded with blanks, so a three-letter file name gets
  // nine blanks.
  std::string key = teams.TeamFile[team].substr(0, 12);
  key.resize(12, ' ');
  record.TeamKey = key;
  record.Method = settings.RotationCode;
  record.Method.resize(2, ' ');
  const bool spot = (team == 1 && settings.VisitorSpotStarters == "Y") ||
                    (team == 2 && settings.HomeSpotStarters == "Y") ||
                    settings.SpotStartersOption == "Y";
  record.SpotStarterFlag = spot ? "Y" : " ";
  record.Pointer = 1;
  // Old entries are cleared first; otherwise two new picks over an earlier five would leave the
  // last three in place.
  for (long k = 1; k <= RotationEntryCount; ++k) record.Pitcher[k] = 0;
  for (size_t k = 0; k < picks.size(); ++k)
    record.Pitcher[static_cast<long>(k) + 1] = static_cast<int16_t>(picks[k]);
  if (index > 0) {
    rotation.RotationTable[index] = record;
  } else if (AddRotationRecord(record) == 0) {
    // The table is full: the picks still name the starter of this game.
  }
}

}  // namespace

void PickSpotStarters(long team, long& starter) {
  starter = 0;
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  while (true) {
    // Pick until ESC; the list holds five, and a pick beyond them is dropped.
    std::vector<long> picks;
    // The counter is reset together with the list, since SelectStartingPitcher reads it to tell
    // the first pick from later ones.
    pitcherPicker.SpotStarterPicks = 0;
    while (true) {
      ShowSelectedStarters(team, picks);
      long chosen = 0;
      SelectStartingPitcher(team, 3, chosen);
      if (chosen == 0) break;
      if (static_cast<long>(picks.size()) < RotationEntryCount) {
        picks.push_back(chosen);
        pitcherPicker.SpotStarterPicks += 1;
      }
    }

    // The choice: OK stores the picks, Cancel leaves without a starter, any
    // other key (Clear) starts the list again.
    const std::string covered = SaveScreenRect(t + 1, l + 33, t + 8, l + 46);
    DrawWindowFrame(t + 1, l + 33, t + 8, l + 46, 63, "", "", false, false, 0);
    ButtonText(t + 2, l + 35, colors.MessageBoxColor, " [O]K ", true);
    ButtonText(t + 4, l + 35, colors.MessageBoxColor, " C[L]ear ", true);
    ButtonText(t + 6, l + 35, colors.MessageBoxColor, " [C]ancel ", true);
    const int key = ReadKeyCode(true);
    if (key == 'O' || key == KEY_ENTER) {
      StoreSpotStarters(team, picks);
      // The first pick is also entry 1, where the stored pointer starts. OK with no picks still
      // stores a record, "S0", and leaves the starter at 0.
      if (!picks.empty()) starter = picks.front();
      return;
    }
    // Cancel returns before anything is stored, so the team's earlier rotation record stands.
    if (key == 'C') return;
    // The choice box begins above the list window, which starts at row 3, so redrawing the list
    // would not cover its upper rows. Restoring the saved area removes them before picking starts
    // again.
    RestoreScreenRect(covered, t + 1, l + 33, t + 8, l + 46);
  }
}
