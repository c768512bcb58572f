/*
 * Holds the program's single set of simulation counters, resets most of it on request and lays it
 * out as one page of fixed positions. Showing only reads the counters: totals, shares and averages
 * are worked out at each call and not stored. After the page is cleared, every print passes one
 * bounds test, so the layout can name rows up to 31 whatever the console's height. A reset wipes
 * the figures the page needs, so show them first.
 */
#include "game/sim_counters.h"

#include <string>

#include "console/screen.h"
#include "text/format.h"

SimCounters simCounters;

void ClearDebugCounters() {
  // The copy must be taken before the assignment below, which zeroes everything. A counter added
  // to the struct is therefore cleared by default and survives only if it is copied back here.
  const SimCounters kept = simCounters;
  simCounters = SimCounters{};
  simCounters.WildPitchCount = kept.WildPitchCount;
  simCounters.PassedBallCount = kept.PassedBallCount;
  simCounters.ShutoutCount = kept.ShutoutCount;
}

namespace {

// A number as a field of the counters screen: a blank or the minus sign,
// the digits and one trailing blank.
std::string Field(long n) {
  return StrText(n) + " ";
}

// Prints only what fits the console.
void Put(int row, int col, const std::string& text) {
  // On a 25-row console this drops rows 26 to 31.
  if (row < 1 || row > screen.ConsoleRows || col < 1) return;
  PrintAt(row, col, text, colors.TextColor);
}

// The value follows the label directly, so values line up only where labels are padded to equal
// length, as "Walk Adj:   " and "No Walk Adj:" are.
void Line(int row, int col, const std::string& label, long value) {
  Put(row, col, label + Field(value));
}

// Blanks from the end of `text` (at column `col`) to the next print zone.
std::string ToNextZone(int col, const std::string& text) {
  const int end = col + static_cast<int>(text.size());  // the cursor after the text
  // "< 40%" at column 45 ends with the cursor at 50, giving zone 57 and 7 blanks; "40-50:" gets 6,
  // so both values start at 57. A cursor already on a zone start moves a full 14 columns on, so at
  // least one blank is added.
  const int zone = ((end - 1) / 14 + 1) * 14 + 1;       // zones at 1, 15, 29, 43, 57, ...
  return text + std::string(static_cast<size_t>(zone - end), ' ');
}

std::string Average(double sum, long count) {
  // No game counted yet: show 0 rather than divide by zero.
  const float value = count == 0 ? 0.0f : static_cast<float>(sum / static_cast<double>(count));
  return " " + RealText(value) + " ";
}

}  // namespace

void ShowDebugCounters() {
  const SimCounters& c = simCounters;
  ClearPage();
  Put(2, 45, "SB Attempts by Succ.Rate");
  const char* bands[7] = {"< 40%", "40-50:", "50-60:", "60-70:", "70-80:", "80-90:", "90-99:"};
  const long bandValues[7] = {c.SimStealRateUnder40, c.SimStealRate40s, c.SimStealRate50s,
                              c.SimStealRate60s,     c.SimStealRate70s, c.SimStealRate80s,
                              c.SimStealRate90s};
  for (int i = 0; i < 7; ++i) Put(3 + i, 45, ToNextZone(45, bands[i]) + Field(bandValues[i]));

  Put(2, 2, "Pos  ERR  Chances    %Err    %Chances");
  // The totals need their own pass, because every row below divides by them.
  long totalErrors = 0, totalChances = 0;
  for (long p = 1; p <= 9; ++p) {
    totalErrors += c.ErrorsByPosition[p];
    totalChances += c.PutoutsByPosition[p] + c.ErrorsByPosition[p] + c.AssistsByPosition[p];
  }
  for (long p = 1; p <= 9; ++p) {
    const long errors = c.ErrorsByPosition[p];
    const long chances = c.PutoutsByPosition[p] + errors + c.AssistsByPosition[p];
    const int row = 2 + static_cast<int>(p);
    Put(row, 2, Field(p) + ":" + Field(errors) + Field(chances));
    // This is the position's share of all errors, not its error rate: 5 errors out of 20 give 25.0
    // however many chances it had.
    const float errPct =
        totalErrors == 0 ? 0.0f
                         : 100.0f * static_cast<float>(errors) / static_cast<float>(totalErrors);
    const float chPct =
        totalChances == 0 ? 0.0f
                          : 100.0f * static_cast<float>(chances) / static_cast<float>(totalChances);
    // A separate print at a fixed column keeps the percentages aligned while the counts before
    // them vary in width.
    Put(row, 23, FormatReal(errPct, "###.#") + "   " + FormatReal(chPct, "###.#"));
  }
  // "Tot:" is as wide as the position number and colon above, so the totals start in the same
  // column.
  Put(12, 2, "Tot:" + Field(totalErrors) + Field(totalChances));

  Line(16, 2, "SB:", c.SimStolenBases);
  Line(17, 2, "CS:", c.SimCaughtStealing);
  Line(18, 2, "Catcher Throw. Errs:", c.SimCatcherThrowErrors);
  Line(19, 2, "DP:", c.SimDoublePlays);
  Line(20, 2, "WP:", c.WildPitchCount);
  Line(21, 2, "PB:", c.PassedBallCount);
  Line(22, 2, "PRun:", c.SimPinchRunners);
  Line(23, 2, "Dbl-Sw:", c.SimDoubleSwitches);

  Line(3, 68, "SacOK:", c.SimSacrificeOK);
  Line(4, 68, "SacFail:", c.SimSacrificeFail);
  Line(5, 68, "I-Walk1 (desperate):", c.SimIntWalkDesperate);
  Line(6, 68, "I-Walk2 (get2pit):", c.SimIntWalkGetTwo);
  Line(7, 68, "I-Walk3:(regular)", c.SimIntWalkRegular);
  Line(8, 68, "P-Hit:", c.SimPinchHits);
  Line(9, 68, "St-Att-P:", c.SimStealAttemptsCalled);
  Line(10, 68, "St-Suc-P:", c.SimStealSuccessCalled);

  Put(16, 30, "AvgTeamSpeed:" + Average(c.SimTeamSpeedSum, c.SimTeamSpeedCount));
  Line(17, 30, "Walk Adj:   ", c.SimWalkAdj);
  Line(18, 30, "No Walk Adj:", c.SimNoWalkAdj);
  Line(19, 30, "PitchOut:", c.SimPitchOuts);
  Line(20, 30, "No PitchOut:", c.SimNoPitchOuts);
  Line(21, 30, "Tot shutouts:", c.ShutoutCount);
  Put(22, 30, "Pit-p-Game(DAT):" + Average(c.GamesPerStartSum, c.GamesPerStartGames));

  Put(15, 65, "Start. Pit. Removal");
  const char* reasons[8] = {"Bombed early",   "Bombed (7+)",       "Bombed other", "Pitch Count",
                            "C.G. Reduction", "PH - Gen Reliever", "PH - Closer",  "PH (All)"};
  for (long k = 1; k <= 8; ++k) {
    const int row = 15 + static_cast<int>(k);
    Put(row, 64, Field(k) + Field(c.StarterRemovals[k]));
    // Below 100 columns only the reason's number and count appear.
    if (screen.ConsoleCols > 99) Put(row, 75, reasons[k - 1]);
  }
  Line(24, 75, "HBP:", c.SimHitByPitch);
  Line(25, 1, "Tot MatchUps:", c.SimMatchups);
  Line(29, 1, "Pitch Arnd (get2pit):", c.SimPitchAroundGetTwo);
  Line(30, 1, "Pitch Arnd (other)  :", c.SimPitchAroundOther);
  Line(25, 50, "Tight:    ", c.SimTightMatchups);
  Line(26, 50, "Non-Tight:", c.SimNonTightMatchups);
  Line(27, 50, "R bat vs R pit:", c.SimRightVsRight);
  Line(28, 50, "R bat vs L pit:", c.SimRightVsLeft);
  Line(29, 50, "L bat vs R pit:", c.SimLeftVsRight);
  Line(30, 50, "L bar vs L pit:", c.SimLeftVsLeft);
  Line(31, 1, "BrkPt6 > .8:", c.SimBreakPoint6);
}
