#include "game/game_screen.h"

#include <algorithm>
#include <string>

#include "console/screen.h"
#include "console/windows.h"
#include "game/field_diagram.h"
#include "game/game_state.h"
#include "game/play_by_play.h"
#include "game/player_panels.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "shell/globals.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/title_screen.h"
#include "teams/league.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

// Code-page-437 frame characters.
constexpr char kVertical = '\xB3';
constexpr char kDoubleHorizontal = '\xCD';
constexpr char kTopLeft = '\xD5', kTopRight = '\xB8', kBottomLeft = '\xD4', kBottomRight = '\xBE';
constexpr char kTeeDown = '\xD1', kTeeUp = '\xCF';
constexpr char kJoinRight = '\xB5', kJoinLeft = '\xC6';
constexpr char kBlock = '\xDB';

std::string Repeat(char c, long n) {
  return std::string(static_cast<size_t>(std::max(0L, n)), c);
}
std::string One(char c) {
  return std::string(1, c);
}

// The cell of the inning in play while its team bats: the block and the
// runs so far (a blank for none), or the two digits alone from 10 runs on.
std::string InningInPlayCell(long runs) {
  if (runs >= 10) return FormatInt(runs, "##");
  return One(kBlock) + (runs == 0 ? std::string(" ") : IntText(runs));
}

void LineScoreFrame() {
  const int cols = screen.ConsoleCols;
  const int ink = colors.ScoreboardColor;
  PrintAt(1, 1, One(kTopLeft) + Repeat(kDoubleHorizontal, 41), ink);
  PrintAt(1, 43, One(kTeeDown), ink);
  PrintAt(1, 44, Repeat(kDoubleHorizontal, cols - 44) + One(kTopRight), ink);
  PrintAt(2, 1, One(kVertical) + "             1 2 3 4 5 6 7 8 9 10 R  H  E", ink);
  for (int row = 2; row <= 4; ++row) {
    PrintAt(row, 1, One(kVertical), ink);
    PrintAt(row, 43, One(kVertical), ink);
    PrintAt(row, cols, One(kVertical), ink);
  }
  PrintAt(5, 1, std::string{kBottomLeft, kDoubleHorizontal, kJoinRight, ' '}, ink);
  PrintAt(5, 5, "Out:", colors.HotkeyColor);
  PrintAt(5, 11, std::string{' ', kJoinLeft} + Repeat(kDoubleHorizontal, 30), ink);
  PrintAt(5, 43, One(kTeeUp), ink);
  PrintAt(5, 44, Repeat(kDoubleHorizontal, cols - 44) + One(kBottomRight), ink);
  // The area right of the line score, up to the frame on the right edge.
  for (int row = 2; row <= 4; ++row) PrintAt(row, 44, Repeat(' ', cols - 44), colors.PanelColor);
}

void LineScoreCells(bool redraw) {
  const GameState& g = game;
  const long current = g.ScoreboardColumn;
  if (redraw || (current == 1 && g.TeamAtBat == 1)) {
    PrintAt(3, 14, Repeat(' ', 20), colors.PanelColor);
    PrintAt(4, 14, Repeat(' ', 20), colors.PanelColor);
  }
  // Team labels: the batting team's stands out.
  for (long t = 1; t <= 2; ++t)
    PrintAt(static_cast<int>(t + 2), 2, teams.TeamName[t].substr(0, 12),
            g.TeamAtBat == t ? colors.ScoreboardColor : colors.PanelColor);
  for (long k = 1; k <= std::min<long>(current, 10); ++k) {
    const int col = static_cast<int>(2 * k + 12);
    // Visitors.
    if (redraw || k == current) {
      const long runs = g.LineScore(1, k);
      if (k == current && g.TeamAtBat == 1)
        PrintAt(3, col, InningInPlayCell(runs), colors.SelectColor);
      else
        PrintAt(3, col, FormatInt(runs, "##"), colors.PanelColor);
    }
    // Home team: its column in play only while it bats.
    if (redraw || k == current || k == current - 1) {
      const long runs = g.LineScore(2, k);
      if (k == current) {
        if (g.TeamAtBat == 2) PrintAt(4, col, InningInPlayCell(runs), colors.SelectColor);
      } else {
        PrintAt(4, col, FormatInt(runs, "##"), colors.PanelColor);
      }
    }
  }
  for (long t = 1; t <= 2; ++t)
    PrintAt(static_cast<int>(t + 2), 34,
            FormatInt(g.TeamRuns[t], "###") + FormatInt(g.TeamHits[t], "###") +
                FormatInt(g.TeamErrors[t], "###"),
            colors.PanelColor);
}

// A team logo's size in graphics units.
constexpr long kLogoWidth = 96, kLogoHeight = 64;

// The cells a logo drawn at (x, y) units covers: the photograph's area spans
// rows 6 to ConsoleRows - 1 and every column, and the kit puts a unit
// position on the nearest cell edge.
CellRect LogoCells(long x, long y) {
  const long areaRows = screen.ConsoleRows - 6, cols = screen.ConsoleCols;
  auto edge = [](long units, long cells, long span) { return (units * cells + span / 2) / span; };
  const long r0 = edge(y, areaRows, 512), c0 = edge(x, cols, 1024);
  const long r1 = std::max(r0 + 1, edge(y + kLogoHeight, areaRows, 512));
  const long c1 = std::max(c0 + 1, edge(x + kLogoWidth, cols, 1024));
  return {6 + r0, 1 + c0, 6 + r1 - 1, c1};
}

// A fielder's label (11 columns, the pitcher's 14) meets the cells.
bool FielderLabelMeets(const CellRect& cells) {
  for (long p = 1; p <= 9; ++p) {
    long row = 0, col = 0;
    DefCoordinates(p, row, col);
    if (row <= 0 || col <= 0) continue;
    const long last = col + (p == 1 ? 14 : 11) - 1;
    if (row >= cells.Top && row <= cells.Bottom && last >= cells.Left && col <= cells.Right)
      return true;
  }
  return false;
}

// The logos' top in units: their own place, or the nearest one above it,
// the same for both and as many rows high, where no fielder's label covers
// either (each photograph's camera puts the outfielders elsewhere; on a
// 35-row console the left fielder can stand on the visitors' logo). Their
// own place when none is free.
long LogoTop(const long (&xs)[3], long y) {
  const CellRect own = LogoCells(xs[1], y);
  for (long top = y; top >= 0; --top) {
    const CellRect a = LogoCells(xs[1], top), b = LogoCells(xs[2], top);
    if (a.Bottom - a.Top != own.Bottom - own.Top) continue;
    if (!FielderLabelMeets(a) && !FielderLabelMeets(b)) return top;
  }
  return y;
}

// Where the two logos are drawn, in units: the visitors' left edge at
// column 4, the home team's at the home panel's, both tops at row
// ConsoleRows - 24 of a picture of ConsoleRows - 6 rows, or raised.
struct LogoPlace {
  long x[3];
  long y;
};
LogoPlace LogoPlaces() {
  const long rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  LogoPlace p{{0, ColToPixel(4, cols), ColToPixel(cols - 15, cols)}, 0};
  p.y = LogoTop(p.x, RowToPixel(rows - 24, rows - 6));
  return p;
}

// The two game-counter texts and the date, at their places.
void PrintCounter(const std::string& text, bool withDate) {
  const int cols = screen.ConsoleCols;
  if (frame.GameDisplayOn) {
    if (screen.GraphicsOn) OpenTextHole(1, 7, 2, 7, 2 + static_cast<long>(text.size()) - 1);
    PrintAt(7, 2, text, colors.TextColor);
    if (withDate) {
      if (screen.GraphicsOn) OpenTextHole(2, 7, cols - 10, 7, cols - 3);
      PrintAt(7, cols - 10, settings.ScheduleDate, colors.TextColor);
    }
  } else {
    PrintAt(1, 1, text.substr(1), colors.TextColor);
    if (withDate) PrintAt(1, cols - 8, settings.ScheduleDate, colors.TextColor);
  }
}

}  // namespace

void DrawLineScore(bool full, bool redraw) {
  const GameState& g = game;
  ShowCursor(false);
  // 1. The frame and the heading.
  if (full) LineScoreFrame();
  // 2. The numbers, left alone after a game-ending home run.
  const bool gameEndingHomeRun = g.HomeRunHit && g.Inning >= settings.RegulationInnings &&
                                 g.TeamAtBat == 2 && g.TeamRuns[2] > g.TeamRuns[1];
  if (!gameEndingHomeRun) LineScoreCells(redraw);
  // 3. The outs.
  PrintAt(5, 9, StrText(g.Outs), colors.HotkeyColor);
}

void ShowGameCounter() {
  const long n = frame.GamesPlayed + 1;
  const bool scheduleOrList = settings.ScheduleModeOn || settings.SeriesListModeOn;
  long total = 0;
  if (scheduleOrList)
    total = frame.RunGameCount;
  else
    total = settings.GamesToPlay;
  if (total == 0) return;
  PrintCounter(" Game:" + StrText(n) + " of" + StrText(total) + " ", settings.ScheduleModeOn);
}

void ShowNormLine() {
  const std::string& norm = settings.EraNormalization;
  if (!IsSet(norm) || UpperAscii(norm) == "N") return;
  const int cols = screen.ConsoleCols;
  std::string text = "NORM YR/L = ";
  if (leagues.NormHRRate > 0) {
    text += norm;
  } else {
    const std::string target = UpperAscii(norm);
    const long t = target == "V" ? 1 : target == "H" ? 2 : game.TeamInField;
    if (t >= 1 && t <= 2) text += teams.TeamSeason[t] + teams.TeamLeague[t];
  }
  if (screen.GraphicsOn) OpenTextHole(8, 6, cols - 17, 6, cols - 1);
  PrintAt(6, cols - 17, text, colors.FieldColor);
}

void DrawLineupPanels() {
  const GameState& g = game;
  const int rows = screen.ConsoleRows, cols = screen.ConsoleCols;
  const int r0 = rows - 12, h = cols - 16;
  const int left[3] = {0, 3, h};
  // 1. Frames and names only when they are not there yet.
  const bool whole = AttrAt(r0, 2) != colors.BoxColor || (g.Inning == 1 && g.TeamAtBat == 1);
  if (whole) {
    // 2. Logos over the photograph, raised where a fielder's label would
    // cover them.
    if (screen.GraphicsOn) {
      const LogoPlace place = LogoPlaces();
      for (long t = 1; t <= 2; ++t) {
        const std::string& logo = teams.TeamLogoFile[t];
        if (!IsSet(logo)) continue;
        DrawFrom(static_cast<int>(place.x[t]), static_cast<int>(place.y));
        StretchPicture(logo, kLogoWidth, kLogoHeight);
      }
    }
    // 3. Team names above the panels.
    const int nameCol[3] = {0, 4, h + 1};
    for (long t = 1; t <= 2; ++t) {
      const std::string name = TrimRight(teams.TeamName[t]);
      if (screen.GraphicsOn) {
        OpenTextHole(9 + t, r0 - 2, nameCol[t], r0 - 2,
                     nameCol[t] + std::max<long>(1, static_cast<long>(name.size())) - 1);
      } else {
        PrintAt(r0 - 2, nameCol[t], Repeat(' ', 14), colors.FieldColor);
      }
      PrintAt(r0 - 2, nameCol[t], name, colors.BoxColor);
    }
    // 4. The frames.
    if (screen.GraphicsOn) {
      OpenTextHole(12, r0, 2, r0 + 10, 18);
      OpenTextHole(13, r0, h - 1, r0 + 10, cols - 1);
    }
    DrawWindowFrame(r0, 2, r0 + 10, 18, colors.BoxColor, teams.TeamWonLost[1], "VISI", false, false,
                    0);
    DrawWindowFrame(r0, h - 1, r0 + 10, cols - 1, colors.BoxColor, teams.TeamWonLost[2], "HOME",
                    false, false, 0);
  }
  // 5. The batting orders.
  for (long t = 1; t <= 2; ++t) {
    for (long s = 1; s <= 9; ++s) {
      const PlayerRecord& p = Player(s, t);
      const long pos = p.PlayerPosition;
      const std::string abbrev = pos >= 0 && pos <= 11 ? constants.PositionAbbrev[pos] : "";
      std::string name = LeftJustify(DisplayNameBySlot(s, t), 12);
      const std::string hand = UpperAscii(p.PlayerHand.substr(0, 1));
      name[11] = hand.empty() ? ' ' : hand[0];
      PrintAt(r0 + static_cast<int>(s), left[t], LeftJustify(abbrev, 2) + " " + name,
              colors.BoxColor);
    }
  }
  // 6. The batter of each team.
  if (g.PlayDelay > 0) {
    const long bat = g.TeamAtBat, field = 3 - g.TeamAtBat;
    if (bat >= 1 && bat <= 2) {
      const long sb = g.LastBattingSlot[bat], sf = g.LastBattingSlot[field];
      if (sb > 0) ColorAt(r0 + static_cast<int>(sb), left[bat], 15, colors.PanelColor);
      if (sf > 0) ColorAt(r0 + static_cast<int>(sf), left[field], 15, colors.AccentColor);
    }
  }
}

CellRect TeamLogoCells(long team) {
  const LogoPlace p = LogoPlaces();
  return LogoCells(p.x[team == 2 ? 2 : 1], p.y);
}

void RedrawGameScreen() {
  GameState& g = game;
  SetCurrentColor(colors.FieldFore, colors.FieldBack);
  ClearPage();
  // The photograph back in view behind the screen.
  if (screen.GraphicsOn) GfxWindowCmd5();
  DrawLineScore(true, true);
  if (g.PlayDelay > 0)
    PlayByPlayMessage(MSG_BATTER_STILL_UP, "0", "0", "00", g.BattingSlot, g.TeamAtBat, 0, 0);
  ShowPlayByPlay(false, false);
  g.PendingPlayByPlay = 0;
  DrawMenuBar(0);
  ShowNormLine();
  ShowGameCounter();
  ShowPlayerPanel();
  Defens(0);
  DrawLineupPanels();
  DrawBaseRunners();
  ShowBattingSide();
  if (screen.GraphicsOn) GfxRefreshWindow();
}
