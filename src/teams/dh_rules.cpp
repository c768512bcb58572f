#include "teams/dh_rules.h"

#include <cctype>
#include <cmath>

#include "console/field_editor.h"
#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "platform/random.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "teams/team_model.h"

DHRulesState rules;

namespace {

constexpr double S(float f) {
  return static_cast<double>(f);
}
long Nearest(double v) {
  return static_cast<long>(std::nearbyint(v));
}

// A name that holds a player: it compares greater than "A".
bool RealName(const std::string& name) {
  return name > "A";
}
// An empty slot: its name is empty or begins below "!".
bool EmptyName(const std::string& name) {
  return name.empty() || name[0] < '!';
}

// The home team's season digits (the first two characters of its label).
std::string HomeYearDigits() {
  return teams.TeamName[2].substr(0, 2);
}

long FirstSlotAtPosition(long team, long position) {
  for (long s = 1; s <= 9; ++s)
    if (Player(s, team).PlayerPosition == position) return s;
  return 0;
}

long LastSlotAtPosition(long team, long position, bool realName) {
  long found = 0;
  for (long s = 1; s <= 9; ++s) {
    const PlayerRecord& p = Player(s, team);
    if (p.PlayerPosition == position && (!realName || RealName(p.PlayerName))) found = s;
  }
  return found;
}

// The blank entry a designated-hitter line-up keeps at the end of the roster.
void ClearSlot(long slot, long team) {
  PlayerRecord& p = Player(slot, team);
  p.PlayerPosition = 0;
  p.PlayerName = std::string(18, ' ');
  for (long k = 1; k <= ListedPairCount; ++k) p.ListedPosition[k] = p.ListedPositionGames[k] = 0;
}

// One question: the framed window, its two lines and the one-letter field
// holding the suggested answer, asked until the answer is one of `allowed`.
std::string AskLetter(int top, int fieldCol, const char* question, const char* choices,
                      const std::string& suggested, const std::string& allowed) {
  const int t = screen.ScreenTop, l = screen.ScreenLeft;
  DrawWindowFrame(t + top, l + 12, t + top + 3, l + 66, colors.TextColor, "", "", true, false, 1);
  for (;;) {
    PrintAt(t + top + 1, l + 14, question, colors.MutedColor);
    PrintAt(t + top + 2, l + 14, choices, colors.MutedColor);
    int key = 0, mouseCol = 0, mouseRow = 0;
    const std::string text =
        EditField(false, 0, 0, 0, key, colors.SelectFore, colors.SelectBack, t + top + 1,
                  l + fieldCol, 1, "X?", 0, 0, suggested, mouseCol, mouseRow);
    // A click on the close gadget takes the suggested answer.
    if (mouseRow == t + top && mouseCol == l + 14) return suggested;
    const char c =
        text.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (c != ' ' && allowed.find(c) != std::string::npos) return std::string(1, c);
  }
}

}  // namespace

bool HomeRulesDH() {
  const std::string& league = teams.TeamLeague[2];
  const std::string& century = teams.TeamCentury[2];
  const std::string year = HomeYearDigits();
  if (league == "A") return (century == "19" && year > "73") || century == "20";
  if (league == "N") return century == "20" && year > "21";
  return false;
}

bool HomeRulesAutoRunner() {
  const std::string& league = teams.TeamLeague[2];
  if (league != "A" && league != "N") return false;
  return teams.TeamCentury[2] == "20" && HomeYearDigits() > "21";
}

std::string DHDefault() {
  if (frame.ModeLetter == "S" || frame.ModeLetter == "E") return "H";
  return HomeRulesDH() ? "Y" : "N";
}

std::string AutoRunnerDefault() {
  if (frame.ModeLetter == "S" || frame.ModeLetter == "E") return "H";
  return HomeRulesAutoRunner() ? "Y" : "N";
}

void AskDH() {
  settings.DHOption =
      AskLetter(14, 39, " Use Designated Hitter? ",
                " [H]ome Team Rules  [A]lways  [E]ither  [N]ever ", DHDefault(), "HAEYN");
  Sleep(40);
}

void AskAutoRunner() {
  rules.AutoRunnerOption =
      AskLetter(18, 55, " Use Automatic Runner in extra innings? ",
                " [H]ome Team Rules  [Y]es  [N]o ", AutoRunnerDefault(), "HYN");
  Sleep(50);
}

void DecideDesignatedHitter() {
  const std::string& option = settings.DHOption;
  if (option == "Y" || option == "A") {
    rules.DHInUse = true;
  } else if (option == "N") {
    rules.DHInUse = false;
  } else if (option == "H") {
    rules.DHInUse = HomeRulesDH();
    // The home team's own file has the last word.
    if (teams.DHRule[2] == -1) rules.DHInUse = true;
    if (teams.DHRule[2] == 1) rules.DHInUse = false;
  } else if (option == "E") {
    rules.DHInUse = LineupHasDH(1) || LineupHasDH(2);
  }
  for (long t = 1; t <= 2; ++t) {
    if (rules.DHInUse)
      SetupDHLineup(t);
    else
      RemoveDHLineup(t);
  }
}

void DecideAutomaticRunner() {
  const std::string& option = rules.AutoRunnerOption;
  if (option == "Y" || option == "A")
    rules.AutoRunnerInUse = true;
  else if (option == "N")
    rules.AutoRunnerInUse = false;
  else if (option == "H")
    rules.AutoRunnerInUse = HomeRulesAutoRunner();
}

bool LineupHasDH(long team) {
  return FirstSlotAtPosition(team, PosDesignatedHitter) > 0;
}

void SetupDHLineup(long team) {
  const long last = teams.LastPitcherSlot[team];
  // 1. A designated hitter already in the order: nothing to do.
  if (LastSlotAtPosition(team, PosDesignatedHitter, true) > 0) return;
  // Without a pitcher in the order, or without a bench player to bat for
  // him, the line-up stays as it is (rotating it first would leave the order
  // shuffled and the first bench player blanked).
  if (FirstSlotAtPosition(team, PosPitcher) == 0) {
    ShowMessageWindow("No Pitcher Found in .DAT");
    return;
  }
  if (last < 10 || last >= RosterSlots || EmptyName(Player(last + 1, team).PlayerName)) {
    ShowMessageWindow("No Bench Player Found in .DAT");
    return;
  }
  // 2. The 9th batter moves up to 5th, batters 5-8 down one place.
  MovePlayerRecord(9, 5, team);
  // 3. The first bench player takes the pitcher's place as designated hitter.
  const long p = FirstSlotAtPosition(team, PosPitcher);
  PlayerSwitch(p, last + 1, team);
  Player(p, team).PlayerPosition = PosDesignatedHitter;
  // 4. The pitcher's batting entry goes to the end of the roster, the bench
  // moves up one place.
  MovePlayerRecord(last + 1, RosterSlots, team);
  // 5. The last slot is the blank entry that ends every name search.
  ClearSlot(RosterSlots, team);
}

void RemoveDHLineup(long team) {
  const long last = teams.LastPitcherSlot[team];
  const long d = LastSlotAtPosition(team, PosDesignatedHitter, true);
  const long p = LastSlotAtPosition(team, PosPitcher, false);
  if (d == 0) {
    PutPitcherInBattingSlot(p > 0 ? p : 9, team);
    return;
  }
  if (last < 10 || last >= RosterSlots) return;  // no staff, no bench: nothing to rebuild
  // A full roster has no blank entry to become the pitcher's batting entry:
  // the last bench player sits this game out to make room, rather than a
  // player being written over in the batting order.
  if (!EmptyName(Player(RosterSlots, team).PlayerName)) ClearSlot(RosterSlots, team);
  // The bench moves down one place, the blank entry to its head.
  MovePlayerRecord(RosterSlots, last + 1, team);
  // The designated hitter goes to the head of the bench, the blank entry
  // into his batting slot; it sinks to 9th and the pitcher bats there.
  PlayerSwitch(d, last + 1, team);
  Player(last + 1, team).PlayerPosition = PosLeftField;
  MovePlayerRecord(d, 9, team);
  PutPitcherInBattingSlot(9, team);
}

void PutPitchersInLineups() {
  for (long t = 1; t <= 2; ++t) {
    const long s = FirstSlotAtPosition(t, PosPitcher);
    PutPitcherInBattingSlot(s > 0 ? s : 9, t);
  }
}

void PutPitcherInBattingSlot(long slot, long team) {
  if (slot < 1 || slot > RosterSlots || team < 1 || team > 2) {
    ErrorBeep();
    return;
  }
  const long last = teams.LastPitcherSlot[team];
  long p = game.PitcherOfTeam[team];
  // Before a starter is chosen the first pitcher of the staff bats, so that
  // no nameless entry comes into the order.
  if (p < 10 || p > last) p = 10;
  if (p > last || p > PitcherSlotLimit) {
    ErrorBeep();
    return;
  }
  PlayerRecord& target = Player(slot, team);
  const PlayerRecord& pitcher = Player(p, team);
  target.PlayerStatId = p;
  target.PlayerPosition = PosPitcher;
  target.PlayerName = pitcher.PlayerName;

  // His own bench entry gives his real batting line.
  if (last < RosterSlots) {
    const long bench = FindPlayerByName(last + 1, RosterSlots, team, pitcher.PlayerName, 0);
    if (bench > 0) {
      CopyPlayerLine(bench, slot, team);
      return;
    }
  }

  // Otherwise a batting line made up from his hitting letter, or his own.
  long ab = 100, h, hr, bb = 5, so;
  const std::string grade = pitcher.PitcherHittingGrade;
  const char letter =
      grade.empty() ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(grade[0])));
  if (letter >= 'A' && letter <= 'E')
    h = 30 - 5 * (letter - 'A' + 1);
  else
    h = 15 + RandomInt(2);  // 16 or 17
  hr = Nearest(S(0.025f) * h);
  so = Nearest(S(49.1f) - S(0.9f) * h);
  if (teams.PitcherBatAtBats(p, team) > 0) {
    ab = teams.PitcherBatAtBats(p, team);
    h = teams.PitcherBatHits(p, team);
    hr = teams.PitcherBatHomeRuns(p, team);
    bb = teams.PitcherBatWalks(p, team);
    so = teams.PitcherBatStrikeouts(p, team);
  }
  std::string hand = pitcher.PlayerHand;
  if (hand == "r")
    hand = "L";
  else if (hand == "l")
    hand = "R";
  target.DatAtBatsOrInnings = ab;
  target.DatHits = h;
  target.DatDoubles = Nearest(S(0.14f) * h);
  target.DatTriples = Nearest(S(0.02f) * h);
  target.DatHomeRuns = hr;
  target.DatWalks = bb;
  target.DatStrikeouts = so;
  target.DatRbiOrEra = Nearest(h / S(2.4f));
  target.DatDefenseOrWins = 0;
  target.DatStolenBasesOrLosses = 1;
  target.DatCaughtStealingOrSaves = 1;
  target.Speed = 3;
  target.PlayerHand = hand;
  for (long k = 1; k <= ListedPairCount; ++k)
    target.ListedPosition[k] = target.ListedPositionGames[k] = 0;
}

void ApplyPlatoonPartners() {
  for (long t = 1; t <= 2; ++t) {
    const long o = 3 - t;
    const long starter = game.iyp(1, o);
    if (starter < 10 || starter > teams.LastPitcherSlot[o]) continue;  // no starter yet
    std::string h = Player(starter, o).PlayerHand;
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const long last = teams.LastPitcherSlot[t];
    if (last < 10) continue;  // no staff closed, no bench
    const long current = game.PitcherOfTeam[t];
    const std::string currentName =
        current >= 1 && current <= RosterSlots ? Player(current, t).PlayerName : std::string();
    for (long i = 1; i <= 9; ++i) {
      const PlayerRecord& batter = Player(i, t);
      if (batter.PlayerPosition == PosPitcher) continue;
      if (batter.PlatoonMark.empty() || batter.PlatoonMark == " ") continue;
      if (batter.PlayerHand != h) continue;
      const long position = batter.PlayerPosition;
      const std::string mark = batter.PlatoonMark;
      for (long j = last + 1; j <= RosterSlots; ++j) {
        const PlayerRecord& partner = Player(j, t);
        if (partner.PlatoonMark != mark || partner.PlayerHand == h) continue;
        bool fit = partner.ListedPosition[1] > 0
                       ? CanPlayPosition(position, j, t)
                       : PositionFallbackAllows(position, partner.PlayerPosition);
        if (partner.PlayerName == currentName) fit = false;
        if (!fit) continue;
        PlayerSwitch(i, j, t);
        Player(i, t).PlayerPosition = position;
      }
    }
  }
}
