/*
 * Draws the pitcher and batter panels of the game screen and the statistics pop-up of a single
 * player. ShowPlayerPanel adds today's figures to the season's, decides whether a panel needs its
 * wide form, places both panels by console size, clears what they left elsewhere and then writes
 * them. The batter's season at-bats, hits and home runs are stored in game even when nothing is
 * drawn, so the call matters without a screen too. Forms and last places are kept in playerPanels
 * between calls. The pop-up saves the screen under it, and ClosePlayerPopup must put that back.
 */
#include "game/player_panels.h"

#include <algorithm>
#include <vector>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "media/photos.h"
#include "shell/main_menu.h"
#include "stats/stat_files.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/format.h"

PlayerPanelState playerPanels;

namespace {

constexpr long kPanelRow = 9;  // the side placements' first row

// The headings line up with the positions that PitcherLines and BatterLines pass to Put, so a
// column has to be moved in both places.
const char* const kPitcherHeadingWide = "       G  Inn  Hit   BB   SO   W   L   S   ERA";
const char* const kPitcherHeadingNarrow = "       G Inn Hit  BB  SO  W  L  S   ERA";
const char* const kBatterHeadingWide = "        G   AB  Hit   BB   SO  HR  RBI  Avg";
const char* const kBatterHeadingNarrow = "       G  AB Hit  BB  SO  HR RBI  Avg";

bool StatRun() {
  return StatRunSet();
}

// Writes the text into the line from position `pos` (from 1).
void Put(std::string& line, size_t pos, const std::string& text) {
  // Positions count from 1, so position 6 is index 5. The line is lengthened with blanks when the
  // text runs past its end, and is never shortened.
  if (pos < 1) return;
  if (line.size() < pos - 1 + text.size()) line.resize(pos - 1 + text.size(), ' ');
  line.replace(pos - 1, text.size(), text);
}

std::string Int(long value, size_t width) {
  return FormatInt(value, std::string(width, '#'));
}

// A games figure: "-" in the last column when the file gives none.
std::string Games(long games, size_t width) {
  return games > 0 ? Int(games, width) : std::string(width - 1, ' ') + "-";
}

// An average of the panels: at most .999, 0 without at-bats.
float CappedAverage(long hits, long atBats) {
  // The cap keeps a perfect record within the picture ".###", which has no digit before the point:
  // 3 hits in 3 at-bats show .999.
  if (atBats <= 0) return 0;
  return std::min(0.999f, static_cast<float>(hits) / static_cast<float>(atBats));
}

std::string AverageText(float average, bool zeroAsDigits) {
  // The season lines ask for ".000" on a zero average. The team-file lines leave a zero to
  // FormatReal.
  if (zeroAsDigits && average == 0) return ".000";
  return FormatReal(average, ".###");
}

// Pitcher-table values by stat id: a pitcher's stat id is his staff slot;
// anything else has no pitching line.
long PitcherValue(const GameState::ByPitcher& table, long id, long team) {
  // Ids outside 10 to PitcherSlotLimit never reach the table. A position player who pitches
  // therefore reads 0 in every column taken from here.
  return id >= 10 && id <= PitcherSlotLimit ? table(id, team) : 0;
}

float SimInningsOf(long id, long team) {
  return id >= 10 && id <= PitcherSlotLimit ? game.SimInnings(id, team) : 0.0f;
}

int PanelInk(long team, bool side) {
  // Beside the field a panel takes its team's colour, and the plain field colour when the team
  // number is out of range or its colour is 0.
  if (!side) return colors.FieldInkColor;
  const long c = team >= 1 && team <= 2 ? teams.TeamColor[team] : 0;
  return c != 0 ? static_cast<int>(c) : colors.FieldColor;
}

// Where a panel of one kind and form goes, and how it is cut.
struct Placement {
  // The width is that of the uncut text, and cut is the number of characters dropped at its left,
  // so width - cut columns are on the screen.
  long row = 0, col = 0, width = 0, cut = 0, hole = 0;
  bool side = false;
};

// On a large console the panels stand at the sides uncut. At 84 to 90 columns only the wide forms
// go there, and they lose their five-character label to fit: at 84 columns a pitcher panel on the
// left covers columns 2 to 42 and the batter's on the right 46 to 83. Uncut they would overlap.
// Otherwise both are placed from ScreenTop and ScreenLeft, the pitcher above the batter.
Placement PlacePanel(bool pitcher, bool wide, bool leftSide) {
  const long rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  const bool large = rows > 27 && cols > 90;
  const bool medium = rows > 27 && cols >= 84 && cols <= 90;
  Placement p;
  p.width = pitcher ? (wide ? 46 : 39) : (wide ? 43 : 37);
  if (large || (medium && wide)) {
    p.side = true;
    p.row = kPanelRow;
    p.cut = large ? 0 : 5;
    p.col = leftSide ? 2 : cols - (p.width - p.cut);
    // At the sides the hole follows the side, not the kind of panel, so pitcher and batter trade
    // holes when the teams change over. In the other placement the pitcher has 6 and the batter 7.
    p.hole = leftSide ? 6 : 7;
    return p;
  }
  p.row = screen.ScreenTop + (pitcher ? 17 : 22);
  p.col = screen.ScreenLeft + (pitcher ? (wide ? 19 : 21) : (wide ? 19 : 22));
  p.cut = pitcher && wide ? 2 : 0;
  p.hole = pitcher ? 6 : 7;
  return p;
}

PanelPlace PlaceOf(const Placement& p) {
  // Lines counts the figure lines without the heading: two in a statistics run, one otherwise.
  return {p.row, p.col, p.width - p.cut, StatRun() ? 2 : 1, p.hole};
}

// What a panel left at a place it no longer has: blanked (or its hole
// closed over the photograph).
void ClearPanelPlace(const PanelPlace& old) {
  // A width of 0 marks a place where nothing has been drawn yet.
  if (old.Width <= 0) return;
  if (screen.GraphicsOn) {
    CloseTextHole(old.Hole);
    return;
  }
  // The loop includes Row + Lines because the heading takes one row more than Lines counts.
  for (long r = old.Row; r <= old.Row + old.Lines; ++r)
    PrintAt(static_cast<int>(r), static_cast<int>(old.Col),
            std::string(static_cast<size_t>(old.Width), ' '), colors.FieldColor);
}

// Writes a panel: its heading and its lines (".DAT " first), cut as placed.
void WritePanel(const Placement& p, bool narrow, const std::string& heading,
                const std::vector<std::string>& lines, int ink) {
  const int row = static_cast<int>(p.row), col = static_cast<int>(p.col);
  const long shown = p.width - p.cut;
  if (screen.GraphicsOn)
    OpenTextHole(p.hole, p.row, p.col, p.row + static_cast<long>(lines.size()), p.col + shown - 1);
  // The narrow form ignores the cut, because PlacePanel gives the narrow forms a cut of 0.
  if (narrow) {
    PrintAt(row, col, heading, ink);
    for (size_t i = 0; i < lines.size(); ++i) {
      PrintAt(row + 1 + static_cast<int>(i), col, lines[i].substr(0, 5), ink);
      PrintAt(row + 1 + static_cast<int>(i), col + 5, lines[i].substr(5), colors.SelectColor);
    }
    return;
  }
  PrintAt(row, col, heading.substr(static_cast<size_t>(p.cut)), ink);
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string line = lines[i];
    // With a cut of 2 the five-character label is replaced by one of three characters, so the
    // figures move left by the same two columns as the heading. With a cut of 5 the label goes
    // entirely.
    if (p.cut == 2)
      line = (i == 0 ? "DT " : "Sm ") + line.substr(5);
    else if (p.cut == 5)
      line = line.substr(5);
    const int r = row + 1 + static_cast<int>(i);
    PrintAt(r, col, line, colors.SelectColor);
    // Gives the label the panel's ink again: five characters uncut, three with a cut of 2. With a
    // cut of 5 there is no label to colour.
    if (p.cut < 5) ColorAt(r, col, static_cast<int>(5 - p.cut), ink);
  }
}

// The pitcher's season figures (statistics runs).
struct PitcherSeasonFigures {
  float innings = 0, era = 0;
  long hits = 0, walks = 0, strikeouts = 0, saves = 0, wins = 0, losses = 0, games = 0;
};

PitcherSeasonFigures PitcherSeasonOf(long id, long team) {
  const GameState& g = game;
  PitcherSeasonFigures s;
  // Outs count as thirds of an inning, so 7 outs today add about 2.33 to the season's innings.
  s.innings =
      SimInningsOf(id, team) + static_cast<float>(PitcherValue(g.GameOutsPitched, id, team)) / 3.0f;
  // Stands in for zero innings so that the earned run average can be divided. One earned run
  // before the first out gives 9 / 0.33, about 27.27, while the innings column still shows 0.
  if (s.innings == 0) s.innings = 0.33f;
  const long earned =
      PitcherValue(g.GameEarnedRuns, id, team) + PitcherValue(g.SimEarnedRuns, id, team);
  // The cap keeps the average within the five columns it has: four earned runs over 0.33 innings
  // would be about 109 and show as 99.99.
  s.era = std::min(99.99f, 9.0f * static_cast<float>(earned) / s.innings);
  s.hits = PitcherValue(g.GameHitsAllowed, id, team) + PitcherValue(g.SimHitsAllowed, id, team);
  s.walks = PitcherValue(g.GameWalksAllowed, id, team) + PitcherValue(g.SimWalksAllowed, id, team);
  s.strikeouts = PitcherValue(g.GamePitcherStrikeouts, id, team) +
                 PitcherValue(g.SimPitcherStrikeouts, id, team);
  // Saves, wins and losses come from the season tables alone, without a share from the game being
  // played.
  s.saves = PitcherValue(g.SimSaves, id, team);
  s.wins = PitcherValue(g.SimWins, id, team);
  s.losses = PitcherValue(g.SimLosses, id, team);
  s.games = id >= 0 && id <= RosterSlots ? g.SimGames(id, team) : 0;
  return s;
}

// Builds the team-file line, and a second line when season figures are given. A null pointer means
// no season line. The shared record fields are read in their pitching sense here: innings, wins,
// losses, saves and earned run average.
std::vector<std::string> PitcherLines(bool wide, const PlayerRecord& p,
                                      const PitcherSeasonFigures* s) {
  std::vector<std::string> lines;
  const size_t n = wide ? 46 : 39;
  std::string dat(n, ' ');
  Put(dat, 1, ".DAT ");
  if (wide) {
    Put(dat, 6, Games(p.DatGames, 3));
    Put(dat, 10, Int(p.DatAtBatsOrInnings, 4));
    Put(dat, 15, Int(p.DatHits, 4));
    Put(dat, 20, Int(p.DatWalks, 4));
    Put(dat, 25, Int(p.DatStrikeouts, 4));
    Put(dat, 30, Int(p.DatDefenseOrWins, 3));
    Put(dat, 34, Int(p.DatStolenBasesOrLosses, 3));
    Put(dat, 38, Int(p.DatCaughtStealingOrSaves, 3));
    // The team file holds the earned run average in hundredths: 345 is shown as 3.45.
    Put(dat, 42, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#0.##"));
  } else {
    Put(dat, 6, Games(p.DatGames, 3));
    Put(dat, 10, Int(p.DatAtBatsOrInnings, 3));
    Put(dat, 14, Int(p.DatHits, 3));
    Put(dat, 18, Int(p.DatWalks, 3));
    Put(dat, 22, Int(p.DatStrikeouts, 3));
    Put(dat, 26, Int(p.DatDefenseOrWins, 2));
    Put(dat, 29, Int(p.DatStolenBasesOrLosses, 2));
    Put(dat, 32, Int(p.DatCaughtStealingOrSaves, 2));
    Put(dat, 35, FormatReal(static_cast<float>(p.DatRbiOrEra) / 100.0f, "#0.##"));
  }
  lines.push_back(dat);
  if (s == nullptr) return lines;
  std::string sim(n, ' ');
  Put(sim, 1, " Sim ");
  // Part innings are dropped for display only: 12.67 shows as 12, while the average was worked out
  // with the fraction.
  const long innings = static_cast<long>(s->innings);
  if (wide) {
    // The season count leaves out the game being played, hence one more.
    Put(sim, 6, Int(s->games + 1, 3));
    Put(sim, 10, Int(innings, 4));
    Put(sim, 15, Int(s->hits, 4));
    Put(sim, 20, Int(s->walks, 4));
    Put(sim, 25, Int(s->strikeouts, 4));
    Put(sim, 30, Int(s->wins, 3));
    Put(sim, 34, Int(s->losses, 3));
    Put(sim, 38, Int(s->saves, 3));
    Put(sim, 42, FormatReal(s->era, "#0.##"));
  } else {
    Put(sim, 6, Int(s->games + 1, 3));
    Put(sim, 10, Int(innings, 3));
    Put(sim, 14, Int(s->hits, 3));
    Put(sim, 18, Int(s->walks, 3));
    Put(sim, 22, Int(s->strikeouts, 3));
    Put(sim, 26, Int(s->wins, 2));
    Put(sim, 29, Int(s->losses, 2));
    Put(sim, 32, Int(s->saves, 2));
    Put(sim, 35, FormatReal(s->era, "#0.##"));
  }
  lines.push_back(sim);
  return lines;
}

// At-bats, hits and home runs are missing here because BatterLines takes them from game, where
// ShowPlayerPanel must have stored them first.
struct BatterSeasonFigures {
  long games = 0, walks = 0, strikeouts = 0, rbi = 0;
  float average = 0;
};

std::vector<std::string> BatterLines(bool wide, const PlayerRecord& p,
                                     const BatterSeasonFigures* s) {
  std::vector<std::string> lines;
  const size_t n = wide ? 43 : 37;
  const float datAverage = CappedAverage(p.DatHits, p.DatAtBatsOrInnings);
  std::string dat(n, ' ');
  Put(dat, 1, ".DAT ");
  if (wide) {
    Put(dat, 6, Games(p.DatGames, 4));
    Put(dat, 11, Int(p.DatAtBatsOrInnings, 4));
    Put(dat, 16, Int(p.DatHits, 4));
    Put(dat, 21, Int(p.DatWalks, 4));
    Put(dat, 26, Int(p.DatStrikeouts, 4));
    Put(dat, 31, Int(p.DatHomeRuns, 3));
    Put(dat, 35, Int(p.DatRbiOrEra, 4));
    Put(dat, 40, AverageText(datAverage, false));
  } else {
    Put(dat, 6, Games(p.DatGames, 3));
    Put(dat, 10, Int(p.DatAtBatsOrInnings, 3));
    Put(dat, 14, Int(p.DatHits, 3));
    Put(dat, 18, Int(p.DatWalks, 3));
    Put(dat, 22, Int(p.DatStrikeouts, 3));
    Put(dat, 26, Int(p.DatHomeRuns, 3));
    Put(dat, 30, Int(p.DatRbiOrEra, 3));
    Put(dat, 34, AverageText(datAverage, false));
  }
  lines.push_back(dat);
  if (s == nullptr) return lines;
  const GameState& g = game;
  std::string sim(n, ' ');
  Put(sim, 1, " Sim ");
  if (wide) {
    Put(sim, 6, Int(s->games + 1, 4));
    Put(sim, 11, Int(g.BatterSeasonAB, 4));
    Put(sim, 16, Int(g.BatterSeasonHits, 4));
    Put(sim, 21, Int(s->walks, 4));
    Put(sim, 26, Int(s->strikeouts, 4));
    Put(sim, 31, Int(g.BatterSeasonHR, 3));
    Put(sim, 35, Int(s->rbi, 4));
    Put(sim, 40, AverageText(s->average, true));
  } else {
    Put(sim, 6, Int(s->games + 1, 3));
    Put(sim, 10, Int(g.BatterSeasonAB, 3));
    Put(sim, 14, Int(g.BatterSeasonHits, 3));
    Put(sim, 18, Int(s->walks, 3));
    Put(sim, 22, Int(s->strikeouts, 3));
    Put(sim, 26, Int(g.BatterSeasonHR, 3));
    Put(sim, 30, Int(s->rbi, 3));
    Put(sim, 34, AverageText(s->average, true));
  }
  lines.push_back(sim);
  return lines;
}

}  // namespace

// The way back to the narrow forms: ShowPlayerPanel only ever widens a panel. The places are
// forgotten without blanking them, so the screen has to be cleared or redrawn by other means.
void ResetPlayerPanelForms() {
  playerPanels.PitcherPanelWide = playerPanels.BatterPanelWide = false;
  playerPanels.PitcherPlace = playerPanels.BatterPlace = PanelPlace{};
}

void ShowPlayerPanel() {
  GameState& g = game;
  PlayerPanelState& st = playerPanels;
  const bool statRun = StatRun();
  const long field = g.TeamInField, bat = g.TeamAtBat;

  // 1. The pitcher's season figures, for the panel only: not while the game
  // screen is off (the panel widens, if it must, when it is next drawn).
  const PlayerRecord& pitcher = Player(g.CurrentPitcher, field);
  const long p = pitcher.PlayerStatId;
  PitcherSeasonFigures ps;
  if (statRun && frame.GameDisplayOn) {
    ps = PitcherSeasonOf(p, field);
    // These are the limits of the narrow columns: three digits for innings, walks and strikeouts,
    // two for saves. Once widened, the panel stays wide for later pitchers too.
    if (!st.PitcherPanelWide &&
        (ps.innings > 999 || ps.walks > 999 || ps.strikeouts > 999 || ps.saves > 99)) {
      st.PitcherPanelWide = true;
      // The hole of the old place is closed at once, before the wide form is given its new place
      // below.
      if (screen.GraphicsOn) CloseTextHole(st.PitcherPlace.Hole);
    }
  }

  // 4. The batter's season at-bats, hits and home runs, on every call (the
  // plays weigh his season by them); the rest of his figures for the panel
  // only.
  const PlayerRecord& batter = Player(g.BattingSlot, bat);
  const long b = batter.PlayerStatId;
  BatterSeasonFigures bs;
  // Cleared first, so that a run without statistics or an id outside the roster leaves zeros and
  // not the previous batter's figures.
  g.BatterSeasonAB = g.BatterSeasonHits = g.BatterSeasonHR = 0;
  if (statRun && b >= 0 && b <= RosterSlots) {
    g.BatterSeasonAB = g.GameAtBats(b, bat) + g.SimAtBats(b, bat);
    g.BatterSeasonHits = g.GameHits(b, bat) + g.SimHits(b, bat);
    g.BatterSeasonHR = g.GameHomeRuns(b, bat) + g.SimHomeRuns(b, bat);
    // At-bats alone are tested, since hits and home runs cannot exceed them. Unlike the pitcher's
    // test, this one also runs with the game screen off.
    if (!st.BatterPanelWide && g.BatterSeasonAB > 999) {
      st.BatterPanelWide = true;
      if (screen.GraphicsOn) CloseTextHole(st.BatterPlace.Hole);
    }
    if (frame.GameDisplayOn) {
      bs.walks = g.GameWalks(b, bat) + g.SimWalks(b, bat);
      bs.strikeouts = g.GameStrikeouts(b, bat) + g.SimStrikeouts(b, bat);
      bs.rbi = g.GameRbi(b, bat) + g.SimRbi(b, bat);
      bs.games = g.SimGames(b, bat);
      bs.average = CappedAverage(g.BatterSeasonHits, g.BatterSeasonAB);
    }
  }

  // 3, 5. The panels, with the game screen only.
  if (!frame.GameDisplayOn) return;
  // The visitors' player stands on the left and the home player on the right, whichever of them is
  // pitching.
  const Placement pp = PlacePanel(true, st.PitcherPanelWide, field == 1);
  const Placement bp = PlacePanel(false, st.BatterPanelWide, bat == 1);
  // What the panels left where they no longer stand goes first, so that
  // neither blanks the other's new place.
  const PanelPlace newPitcher = PlaceOf(pp), newBatter = PlaceOf(bp);
  if (!(st.PitcherPlace == newPitcher)) ClearPanelPlace(st.PitcherPlace);
  if (!(st.BatterPlace == newBatter)) ClearPanelPlace(st.BatterPlace);
  st.PitcherPlace = newPitcher;
  st.BatterPlace = newBatter;

  WritePanel(pp, !st.PitcherPanelWide,
             st.PitcherPanelWide ? kPitcherHeadingWide : kPitcherHeadingNarrow,
             PitcherLines(st.PitcherPanelWide, pitcher, statRun ? &ps : nullptr),
             PanelInk(field, pp.side));
  WritePanel(
      bp, !st.BatterPanelWide, st.BatterPanelWide ? kBatterHeadingWide : kBatterHeadingNarrow,
      BatterLines(st.BatterPanelWide, batter, statRun ? &bs : nullptr), PanelInk(bat, bp.side));
}

void ShowPlayerPopup(long team, long slot) {
  PlayerPanelState& st = playerPanels;
  const bool statRun = StatRun();
  const long top = screen.ScreenTop + 8, left = screen.ScreenLeft + 9;
  // Without statistics the window ends after the team-file figures. The seven rows more are for
  // the season figures and rates.
  const long bottom = screen.ScreenTop + (statRun ? 21 : 14), right = screen.ScreenLeft + 72;
  const int t = static_cast<int>(top), l = static_cast<int>(left);

  // 1. The window, with what it covers (and its shadow) saved.
  st.PopupTop = top;
  st.PopupLeft = left;
  st.PopupBottom = bottom + 1;
  st.PopupRight = right + 2;
  st.PopupSaved = SaveScreenRect(t, l, static_cast<int>(bottom + 1), static_cast<int>(right + 2));
  st.PopupOpen = true;
  // ClosePlayerPopup closes this hole by the same number, so the two must be changed together.
  if (screen.GraphicsOn) OpenTextHole(30, top, left, bottom + 1, right + 2);
  const PlayerRecord& p = Player(slot, team);
  DrawWindowFrame(t, l, static_cast<int>(bottom), static_cast<int>(right), colors.TextColor,
                  p.PlayerName, "", true, false, 0);

  // 2. The team-file line (batting figures, also for a pitcher's slot).
  PrintAt(t + 2, l + 26, ".DAT File", colors.TextColor);
  PrintAt(t + 3, l + 2, " Avg    G    AB  Hit   2B  3B  HR  RBI   BB   SO S  SB  CS",
          colors.TextColor);
  std::string dat(58, ' ');
  const float datAverage = p.DatAtBatsOrInnings != 0 ? static_cast<float>(p.DatHits) /
                                                           static_cast<float>(p.DatAtBatsOrInnings)
                                                     : 0.0f;
  Put(dat, 1, FormatReal(datAverage, ".###"));
  Put(dat, 6, Int(p.DatGames, 4));
  Put(dat, 11, Int(p.DatAtBatsOrInnings, 5));
  Put(dat, 17, Int(p.DatHits, 4));
  Put(dat, 22, Int(p.DatDoubles, 4));
  Put(dat, 27, Int(p.DatTriples, 3));
  Put(dat, 31, Int(p.DatHomeRuns, 3));
  Put(dat, 35, Int(p.DatRbiOrEra, 4));
  Put(dat, 40, Int(p.DatWalks, 4));
  Put(dat, 45, Int(p.DatStrikeouts, 4));
  Put(dat, 50, Int(p.Speed, 1));
  Put(dat, 52, Int(p.DatStolenBasesOrLosses, 3));
  Put(dat, 56, Int(p.DatCaughtStealingOrSaves, 3));
  PrintAt(t + 4, l + 2, dat.substr(0, 58), colors.MutedColor);

  // 3. The season so far, from the player's batting record.
  if (!statRun) return;
  const long id = p.PlayerStatId;
  const std::string key = StatKey(teams.TeamLeague[team], teams.TeamName[team],
                                  id >= 0 && id <= RosterSlots ? teams.StatName(id, team) : "");
  long found = 0, position = 0;
  FindBatterRec(key, found, position);
  // Without a season record the window stays as it is, with the team-file line only, even if the
  // player has batted today.
  if (found <= 0) return;
  // This is a view into the record store, not a copy, so the store must not change while the lines
  // below read from it.
  const std::string_view r = std::as_const(statFiles.BatterStats)[found];
  const GameState& g = game;
  // Today's figure from a game table, or 0 when the id is outside the roster and must not index
  // it.
  auto game_ = [&](const GameState::ByStatId& table) {
    return id >= 0 && id <= RosterSlots ? table(id, team) : 0L;
  };
  auto f = [&](size_t offset) { return StatField(r, offset); };

  PrintAt(t + 6, l + 26, "Sim Stats", colors.TextColor);
  PrintAt(t + 7, l + 2, " Avg    G    AB  Hit   2B  3B  HR  RBI   BB   SO    SB  CS",
          colors.TextColor);
  // The lower-case ab and h include today's game. The upper-case names further down hold the
  // record alone.
  const long ab = game_(g.GameAtBats) + f(BatAtBats), h = game_(g.GameHits) + f(BatHits);
  std::string sim(58, ' ');
  Put(sim, 1, FormatReal(CappedAverage(h, ab), ".###"));
  Put(sim, 6, Int(f(BatGames) + 1, 4));
  Put(sim, 11, Int(ab, 5));
  Put(sim, 17, Int(h, 4));
  Put(sim, 22, Int(game_(g.GameDoubles) + f(BatDoubles), 4));
  Put(sim, 27, Int(game_(g.GameTriples) + f(BatTriples), 3));
  Put(sim, 31, Int(game_(g.GameHomeRuns) + f(BatHomeRuns), 3));
  Put(sim, 35, Int(game_(g.GameRbi) + f(BatRbi), 4));
  Put(sim, 40, Int(game_(g.GameWalks) + f(BatWalks), 4));
  Put(sim, 45, Int(game_(g.GameStrikeouts) + f(BatStrikeouts), 4));
  // The positions follow the team-file line above, so column 50, where that line has the speed,
  // stays blank.
  Put(sim, 52, Int(game_(g.GameStolenBases) + f(BatStolenBases), 3));
  Put(sim, 56, Int(game_(g.GameCaughtStealing) + f(BatCaughtStealing), 3));
  PrintAt(t + 8, l + 2, sim.substr(0, 58), colors.MutedColor);

  // 4. Rates of the season before this game.
  PrintAt(t + 10, l + 2, "   TB   SH   SF   HB GIDP    OB   SLG  HR%   OPS  TAvg RC/27",
          colors.TextColor);
  const long AB = f(BatAtBats), H = f(BatHits), D = f(BatDoubles), T = f(BatTriples),
             HR = f(BatHomeRuns), BB = f(BatWalks), HB = f(BatHitByPitch), SO = f(BatStrikeouts),
             SB = f(BatStolenBases), CS = f(BatCaughtStealing), GIDP = f(BatGidp),
             SH = f(BatSacHits), SF = f(BatSacFlies);
  (void)SO;
  // Hits already count one base each, so only the extra bases are added: 10 hits with 2 doubles, 1
  // triple and 1 home run make 10 + 2 + 2 + 3 = 17.
  const long TB = H + D + 2 * T + 3 * HR;
  // The three rates that follow are 0 until the record has an at-bat, so a player with nothing but
  // walks shows no on-base figure.
  const float ob = AB > 0 ? static_cast<float>(H + BB + HB) / static_cast<float>(AB + BB + HB) : 0;
  const float slg = AB > 0 ? static_cast<float>(TB) / static_cast<float>(AB) : 0;
  const float hrPct = AB > 0 ? 100.0f * static_cast<float>(HR) / static_cast<float>(AB) : 0;
  // The outs the batter made himself: 100 at-bats, 30 hits and 2 times caught stealing give 72.
  // The average sets his bases, walks and steals included, against them, and stays 0 while there
  // are no outs.
  const long tavgBase = AB - H + CS;
  const float tavg =
      tavgBase > 0 ? static_cast<float>(TB + BB + HB + SB) / static_cast<float>(tavgBase) : 0;
  std::string rates(60, ' ');
  Put(rates, 1, Int(TB, 5));
  Put(rates, 7, Int(SH, 4));
  Put(rates, 12, Int(SF, 4));
  Put(rates, 17, Int(HB, 4));
  Put(rates, 22, Int(GIDP, 4));
  Put(rates, 27, FormatReal(ob, "#.###"));
  Put(rates, 33, FormatReal(slg, "#.###"));
  Put(rates, 39, FormatReal(hrPct, "#0.#"));
  // Added from the unrounded values, so it can differ in the last digit from the sum of the two
  // figures shown.
  Put(rates, 44, FormatReal(ob + slg, "#.###"));
  Put(rates, 50, FormatReal(tavg, "#.###"));
  Put(rates, 56, FormatReal(RunsCreated(AB, H, D, T, HR, BB, HB, SH, SF, SB, CS, GIDP), "##.##"));
  PrintAt(t + 11, l + 2, rates.substr(0, 60), colors.MutedColor);
}

void ClosePlayerPopup() {
  PlayerPanelState& st = playerPanels;
  // A second call, or one without a pop-up, must not put an old saved rectangle over the present
  // screen.
  if (!st.PopupOpen) return;
  // Uses the rectangle stored at opening, because the saved text fits only that size and place.
  RestoreScreenRect(st.PopupSaved, static_cast<int>(st.PopupTop), static_cast<int>(st.PopupLeft),
                    static_cast<int>(st.PopupBottom), static_cast<int>(st.PopupRight));
  st.PopupOpen = false;
  if (screen.GraphicsOn) CloseTextHole(30);
}
