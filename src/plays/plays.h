// Play resolution: the procedures that turn a plate appearance, a steal, a
// bunt or a throw into runner moves, outs, runs, statistics, the scorebook
// notation (`game.PlayNotation`) and the play-by-play narration.
//
// The game driver calls `ResolvePlateAppearance` once the pitch has not ended
// the plate appearance some other way, and calls `Walk`, `StrikeOut`, `STEAL`,
// `BUNT` and `Advance` from its pitch events. Every play works on the game
// state (`game`), the team model (`teams`) and the league tables
// (`leagues`), and draws its chances from platform::Uniform() in a fixed
// order, so that a seeded game is replayed draw for draw.
//
// Narration: only while `PlayDelay` is not 0 does a play queue lines or build
// texts (the one exception is `RunnerScoresMessage`); sounds only when, in
// addition, the sound effects are on. Decisions, moves and counts do not
// depend on the delay, except where a play reads its own narration back, and
// a random draw stands in for the words when nothing is narrated.
//
// Questions to a person (tag-ups, the defence's throws, stretching a hit) are
// yes/no pop-ups at row ScreenTop + 10; a team the computer manages, or a
// person's team with AUTOCOACH (batting side) or AUTODEFENSE (fielding side),
// gets the computer's rule instead (see `BattingSideAsks`, `FieldingSideAsks`).
#pragma once

#include <string>
#include <string_view>

// --- State of the plays themselves ------------------------------------------------

struct PlayState {
  // The batter beat out a ball in the infield on this single (singles only).
  bool InfieldSingle = false;
  // The home run about to be played stays inside the park (set by the outcome
  // model just before `HomeRun`, FALSE again after it).
  bool InsideParkHomeRun = false;
  // Markers of the steps a ground ball went through, shown by its error trap.
  std::string GroundTrace;
  // Index in the play-by-play queue of the first line that this ball's own
  // narration queued (0 = none yet). A line queued before it (the runner
  // going on a hit-and-run) is not the ball's narration and is never read
  // back as if it were.
  long FirstBallLine = 0;
};
extern PlayState plays;

// --- Plate-appearance outcome model -----------------------------------------------

// Decides how the plate appearance ends (walk, hit batsman, single, double,
// triple, home run, or a ball that is no hit, which goes to `OUTorERR`),
// plays it, and adds its pitches to the fielding team's pitch count.
void ResolvePlateAppearance();

// --- Runner advancement and scoring ----------------------------------------------

// Moves the runner on first, second and third by that many bases (0 = stays),
// third base first. Runs go through the run-booking step (walk-off rule, runs
// batted in, earned runs, the pitchers in line for the decisions).
void Advance(long first, long second, long third);
// Queues the run-scores line of a runner (batting slot) now, whatever the
// delay, and marks the run as announced for the rest of the play.
void RunnerScoresMessage(long runner);
// The number of occupied bases, 0-3.
long RunnersOnBase();
// Books a base hit for the current batter against the current pitcher.
void CreditHit();

// --- Walks, hit batsmen and strikeouts ---------------------------------------------

void Walk();
void HitByPitch();
// The strikeout, with the dropped third strike when the bases are empty.
void StrikeOut();

// --- Outs and errors on balls in play ---------------------------------------------

// Every plate appearance that is no walk, hit batsman or base hit.
void OUTorERR();
// The outfielder at `position` may bobble the base hit he picked up: every
// runner then moves up one base (unearned) and "/E-" + position is added.
void FieldingErrorCheck(long position);
// The fielders a batted ball goes to, from the batter's spray value (low: the
// first-base side, high: the third-base side).
long PickInfielder(float spray);   // 1-6
long PickOutfielder(float spray);  // 7-9
// The outfielder who picks up a ball through the infield at `position`.
long NearestOutfielder(long position, bool centre);

// --- Ground balls, force plays and double plays --------------------------------------

// A ground ball fielded cleanly at `game.BallLocation`.
void Ground();

// --- Fly balls and line drives ------------------------------------------------------

// A ball in the air that was caught. `doubleOff`: a line drive at an
// infielder on which a runner may be doubled off; `lineDrive`: the outfield
// ball was a line drive (or a deep drive); `deep`: a deep drive, or the
// draw that stands in for the narration's words at delay 0; `detail`: "01" or
// "02", the detail of the line-drive texts.
void FLY(bool doubleOff, bool lineDrive, bool deep, std::string_view detail);

// --- Singles ------------------------------------------------------------------------

void ResolveSingle();

// --- Doubles, triples and home runs ----------------------------------------------------

void ResolveDouble();
void Triple();
void HomeRun();
// The direction variety of a long hit picked up by the fielder in that roster
// slot of the fielding team.
void ExtraBaseNarration(long fielderSlot);

// --- Throws on runners ------------------------------------------------------------------

// The throw on the runners of a single (`HitKind` 1) or double (2): the
// bases each runner tries for, the chance in percent that the lead runner
// going home and the runner from first going to third are out, and the
// defence's choices (throw to third, concede the run). Any other `HitKind`
// does nothing. An out is reported through `game.RunnerOutId`; the caller
// adds it to `Outs`.
void THROWOUT(long firstBases, long secondBases, long firstOutPct, long secondOutPct,
              bool throwToThird, bool concede);

// --- Steals ---------------------------------------------------------------------------

// A stolen-base attempt; always ends with CancelAtBat (the batter stays up).
void STEAL();
// Credits the stolen bases of a successful steal: the lead runner (batting
// slot), and, when he stole third on a double steal with a runner on first,
// that runner too, who is then returned as the trailing runner (0 = none).
void CreditStolenBase(long leadRunner, bool stoleThird, bool doubleSteal, long& trailingRunner);

// --- Bunts and squeezes --------------------------------------------------------------------

void BUNT();

// --- Shared helpers of the plays -----------------------------------------------------------

// TRUE when a person answers the batting side's questions: the team at bat
// is not managed by the computer and AUTOCOACH is off.
bool BattingSideAsks();
// TRUE when a person answers the fielding side's questions: the fielding
// team is not managed by the computer and AUTODEFENSE is off.
bool FieldingSideAsks();
// Narration is on: the plays queue lines only while this is TRUE.
bool Narrating();
