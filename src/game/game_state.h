// The state of the game in progress: where the game stands (inning, teams,
// outs, runners, batter and pitcher), the game totals, the per-game pitcher
// tables, the play-by-play queue, and the pace of the game.
//
// The game driver and play resolution keep it up to date; the managers, the
// narration and the screens read it. Team indexes are 1 (visitors) and 2
// (home), element 0 empty; runners and batters are batting slots 1-9 (0 =
// none); pitchers are roster slots 10..35.
//
// State lives in `game` (one instance; a test resets it with
// `game = GameState{}`).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/globals.h"
#include "shell/table.h"

// Three-dimensional table with the game's index ranges, checked like Table2:
// (stat id, team, position).
template <typename T, long Lo1, long Hi1, long Lo2, long Hi2, long Lo3, long Hi3>
class Table3 {
 public:
  T& operator()(long i, long j, long k) {
    if (i < Lo1 || i > Hi1) ThrowTableIndexError(i, Lo1, Hi1);
    if (j < Lo2 || j > Hi2) ThrowTableIndexError(j, Lo2, Hi2);
    if (k < Lo3 || k > Hi3) ThrowTableIndexError(k, Lo3, Hi3);
    return items_[(static_cast<size_t>(i - Lo1) * (Hi2 - Lo2 + 1) + static_cast<size_t>(j - Lo2)) *
                      (Hi3 - Lo3 + 1) +
                  static_cast<size_t>(k - Lo3)];
  }
  const T& operator()(long i, long j, long k) const {
    return const_cast<Table3*>(this)->operator()(i, j, k);
  }
  void Clear() { items_.fill(T{}); }

 private:
  std::array<T, static_cast<size_t>(Hi1 - Lo1 + 1) * (Hi2 - Lo2 + 1) * (Hi3 - Lo3 + 1)> items_{};
};

// One entry of the game's score-card log (45 bytes on file; the listing and
// "SCORECRD.LOG" read it). Texts are kept at exactly their widths.
struct ScoreCardRecord {
  int16_t Inning = 0;
  int16_t Team = 0;
  int16_t PlayerId = 0;                     // stat id of the batter (or runner) of the entry
  std::string Code = " ";                   // event code: " ", "0"-"9", "A", "X"
  std::string Text = std::string(30, ' ');  // the scorebook text
  std::string OnFirst = " .";               // " X" a runner on the base after the play, " ." none
  std::string OnSecond = " .";
  std::string OnThird = " .";
  std::string Runs = "  ";  // runs scored on the play, blank when none
  bool operator==(const ScoreCardRecord&) const = default;
};
constexpr long ScoreCardLimit = 300;  // entries the game's log holds; later ones are dropped

constexpr long InningLimit = 30;           // innings kept in InningRuns (1..30)
constexpr long PitchersPerGameLimit = 20;  // pitchers a team can use in one game (iyp)
constexpr long PlayByPlayQueueSize = 12;   // lines the play-by-play queue holds
constexpr long PlayByPlayLineWidth = 50;   // characters of one queued line

struct GameState {
  // --- Where the game stands ---------------------------------------------------
  long Inning = 0;         // 1 upward; past RegulationInnings in extra innings
  long TeamAtBat = 0;      // 1 top half, 2 bottom half; also the set-up steps' team loop
  long TeamInField = 0;    // 3 - TeamAtBat during play
  long Outs = 0;           // outs of the half-inning
  long RunnerOnFirst = 0;  // batting slot of the runner there, 0 = empty
  long RunnerOnSecond = 0;
  long RunnerOnThird = 0;
  long BattingSlot = 0;     // the batter's batting slot 1-9
  long BatterId = 0;        // the batter's stat id
  long CurrentPitcher = 0;  // roster slot of the fielding team's pitcher

  // --- The current play --------------------------------------------------------
  // Position number 1..9 of the fielder who has the ball; 0 when none.
  long BallLocation = 0;
  bool HomeRunHit = false;  // a home run was hit on this pitch

  // --- Game totals ---------------------------------------------------------------
  Table<long, 0, 2> TeamRuns, TeamHits, TeamErrors;
  Table2<long, 0, 2, 0, InningLimit> InningRuns;  // (team, inning 1..30)
  long WinningTeam = 0;                           // 1 or 2 once the game is over; 0 before

  // --- Pitchers of the game --------------------------------------------------------
  Table<long, 0, 2> PitcherOfTeam;  // roster slot of each team's pitcher now in
  Table<long, 0, 2> np;             // pitchers the team has used (1 while the starter is in)
  Table2<long, 0, PitchersPerGameLimit, 0, 2> iyp;  // (k, team): the pitchers in order of use
  Table<long, 0, 2> LastBattingSlot;                // batting slot of the batter now up or last up
  // Bullpen warm-up state: 0 idle, 1-10 warm and ready, 11 and more still warming.
  Table2<long, 10, PitcherSlotLimit, 0, 2> WarmupState;
  // Days of rest each pitcher still needs; negative marks a tired pitcher used anyway.
  Table2<long, 10, PitcherSlotLimit, 0, 2> RestDays;

  // --- Who manages and how fast ------------------------------------------------------
  Table<bool, 0, 2> ComputerManages;  // the computer manages the team
  long PlayDelay = 0;                 // 0-7; every pause is a multiple; 0 = no narration

  // --- The score-card log ------------------------------------------------------------
  long ScoreCardCount = 0;  // entries in the game's score-card log (0 = empty)
  // The text of the last entry offered to the log begins with "HR": kept by
  // AddScoreCardEntry also for an entry that a full log drops, so that the
  // plate appearance after a home run is known in a long game too.
  bool LastEntryHomeRun = false;

  // --- The play-by-play queue ------------------------------------------------------
  // Lines 1..PendingPlayByPlay hold the queued lines in order, each cut or
  // padded to 50 characters; line 0 is unused. The game driver prints the
  // queue after each pitch and sets PendingPlayByPlay back to 0; a play may
  // lower it to replace the last lines it queued.
  Table<std::string, 0, PlayByPlayQueueSize> PlayByPlayQueue;
  long PendingPlayByPlay = 0;

  // ===========================================================================
  // The rest of the game's state. Everything below that `InitGameArrays`
  // does not name keeps its value from game to game until its own reset
  // point (given with it) comes round.
  // ===========================================================================

  // --- Where the game stands (continued) -------------------------------------
  long ScoreboardColumn = 0;         // line-score column 1-10: ((Inning - 1) mod 10) + 1
  bool SameBatterContinues = false;  // the last pass did not end the plate appearance

  // --- Half-inning totals: 0 at every half-inning start ---------------------
  long HalfRuns = 0, HalfHits = 0, HalfErrors = 0;
  long HalfAdvanceErrors = 0;  // errors that cost no out (earned-run test)
  long HalfLeftOnBase = 0;

  // --- Per-pitch play state: reset before every pitch ------------------------
  bool ErrorOnPlay = false;  // runs scoring on this play are unearned, no RBI
  bool NoRbiOnPlay = false;  // runs on this play earn no RBI
  bool FieldingErrorMade = false;
  bool ReachedOnError = false;       // the batter reached on an infielder's error
  bool ReachedOnCoverError = false;  // ... or on the covering pitcher's dropped flip
  long RunsBeforePlay = 0;           // TeamRuns of the team at bat when the pitch began

  // --- Per-pass play state: reset at every pass of the batter display --------
  long FirstFielder = 0;  // position of the first fielder to touch the ball
  long RunnerOutId = 0;   // stat id of a runner put out on the play (score card)
  bool RunAnnounced = false;
  long HitKind = 0;               // 0 none, 1 single, 2 double, 3 triple, 4 home run
  long PlayResultCode = 0;        // result code of the play
  std::string PlayNotation;       // scorebook text of the play
  std::string RunnerOutNotation;  // scorebook text of the runner put out
  long RunnerOutBase = 0;         // base (1-3) the runner was put out at

  // --- Extra balls of the plate appearance (the only balls counted) ----------
  // More than three together walk the batter; ClearExtraBalls zeroes both.
  long PitchOutsThisAtBat = 0;
  long WildPitchesThisAtBat = 0;

  // --- Action requests: cleared at every pass of the batter display ----------
  bool PinchHitOn = false, PinchRunOn = false, CallBullpenOn = false, IntentionalWalkOn = false;
  bool VisitMoundOn = false, SubstitutionOn = false, SwapPositionsOn = false,
       BoxScoreViewOn = false;
  bool DocsViewOn = false, ScoreCardViewOn = false;
  // --- Strategy: cleared at every pass unless CarryOverStrategy --------------
  bool PitchOutOn = false, PitchAroundOn = false, BuntOn = false, StealOn = false,
       HitAndRunOn = false;
  bool InfieldTightOn = false;  // cleared before every pitch unless CarryOverStrategy
  // Cleared at the start of each pitch input.
  bool ViewHomeLineupOn = false, ViewVisitorLineupOn = false;
  // BuntOn, StealOn and HitAndRunOn as they stood before this pitch's input.
  bool CarriedBuntOn = false, CarriedStealOn = false, CarriedHitAndRunOn = false;

  // --- Pitchers of record and save candidates: 0 by InitGameArrays -----------
  long WinningPitcherTeam = 0, WinningPitcher = 0;
  long LosingPitcherTeam = 0, LosingPitcher = 0;
  long SavePitcherTeam = 0, SavePitcher = 0;
  long TyingRunSavePitcher = 0, TyingRunSaveTeam = 0;
  long ThreeRunSavePitcher = 0, ThreeRunSaveTeam = 0;
  // The designated-hitter and automatic-runner decisions of the game live in
  // `rules` (teams/dh_rules.h: DHInUse, AutoRunnerInUse).
  bool NewPitcherIn = false;  // a pitching change, until the end of the next pitch

  // --- The game driver's own variables ----------------------------------------
  bool CarryOverStrategy = false;    // the strategy choices survive to the next pitch
  bool KeepBatterNarration = false;  // a manager action queued narration to keep
  long HalfInningCode = 0;           // 10 x Inning + TeamAtBat of the half in play
  long LastHalfInningCode = 0;       // the manager step's copy
  bool PinchSubstituteEntered = false;
  bool PinchHitThisAtBat = false;  // a pinch hitter came up in this plate appearance
  bool DefenseChanged = false;     // a defensive change since the last fielding marks
  // Outcome of the pitcher's batting-slot check at a half-inning start; the
  // first three are 0 again at every pass of the batter display.
  long PitchingChangeDue = 0;
  long RelieverNeeded = 0;
  long PitcherSlotToFill = 0;
  bool WarmupRuleSuspended = false;
  // The game-results file ".STS" is open: `startup.ResultsFileOpen`.
  bool ClearScreenAtStart = false;  // the next game start clears the screen
  long RandomPick4 = 0;             // a 1..4 draw of the manager step, read by the plays
  bool WalkOffLinesQueued = false;  // "Gone!" / "Game over!" already queued in this game
  // Manage's three results of the pass.
  long ManageBenchPlayer = 0, ManageSecondResult = 0, ManageRunner = 0;
  // The current batter's season-to-date values including this game (0
  // without a statistics file); worked out at every batter display.
  long BatterSeasonAB = 0, BatterSeasonHits = 0, BatterSeasonHR = 0;

  // --- Per-game tables: created afresh by InitGameArrays ----------------------
  // By stat id (0..51) and team (0..2).
  using ByStatId = Table2<long, 0, RosterSlots, 0, 2>;
  ByStatId GameAtBats, GameRuns, GameHits, GameRbi, GameDoubles, GameTriples, GameHomeRuns,
      GameWalks, GameHitByPitch, GameStrikeouts, GameStolenBases, GameCaughtStealing, GameErrors,
      GameGidp, GameSacHits, GameSacFlies;
  // Split by the pitcher's hand: "L" (upper-cased) counts as left, all else right.
  ByStatId GameAtBatsVsRight, GameAtBatsVsLeft, GameHitsVsRight, GameHitsVsLeft, GameDoublesVsRight,
      GameDoublesVsLeft, GameTriplesVsRight, GameTriplesVsLeft, GameHomeRunsVsRight,
      GameHomeRunsVsLeft, GameWalksVsRight, GameWalksVsLeft, GameStrikeoutsVsRight,
      GameStrikeoutsVsLeft;
  ByStatId StealAttempts;
  // `PlayerUsed` lives in the player record (teams/team_model.h) so that it
  // moves with the player; InitGameArrays clears it there.

  // By pitcher slot (10..35) and team (0..2): the pitcher's line of this game.
  using ByPitcher = Table2<long, 10, PitcherSlotLimit, 0, 2>;
  ByPitcher GameOutsPitched, GamePitcherStrikeouts, GameHitsAllowed, GameWalksAllowed,
      GameRunsAllowed, GameBattersFaced, GameEarnedRuns, GameDoublesAllowed, GameTriplesAllowed,
      GameHomeRunsAllowed, GameHitBatsmen, GameBlownSaves;

  // Team totals (team 0..2).
  Table<long, 0, 2> TeamLeftOnBase, TeamDoublePlays, TeamStealAttempts;
  Table<bool, 0, 2> CloserUsed;
  // The computer manager let the team's pitcher bat for himself in its latest
  // turn at bat; FALSE again when the team comes to bat.
  Table<bool, 0, 2> PitcherBattedLastTurn;
  Table<long, 0, 2> PitchCount;  // pitches thrown by the team's current pitcher
  // Two-digit numbers of the pitchers (catchers) charged with each wild pitch
  // (passed ball), and pitcher and batter of each hit batsman, in order.
  Table<std::string, 0, 2> WildPitchList, PassedBallList, HitBatsmanList;

  // (stat id 1..51, team 1..2, position 1..12): 0 did not play it, 1 played
  // it, 1 + n played it and made n errors there (11 pinch hitter, 12 pinch runner).
  Table3<int8_t, 1, RosterSlots, 1, 2, 1, 12> PlayedPosition;
  // (stat id 1..51, team 1..2, position 1..10).
  Table3<int8_t, 1, RosterSlots, 1, 2, 1, 10> GamePutouts, GameAssists;

  // --- Tables the driver creates itself ----------------------------------------
  // Season-to-date values (statistics runs only; read only while StatFileBase is set).
  ByStatId SimGames, SimAtBats, SimHits, SimHomeRuns, SimRbi, SimHitStreak, SimWalks, SimStrikeouts;
  ByPitcher SimHitsAllowed, SimEarnedRuns, SimWins, SimLosses, SimSaves, SimWalksAllowed,
      SimPitcherStrikeouts;
  Table2<float, 10, PitcherSlotLimit, 0, 2> SimInnings;
  // For each runner of the team at bat (batting slot 0..9): the signed roster
  // slot of the pitcher charged if he scores, negative when unearned. New at
  // every half-inning start.
  Table<long, 0, 9> ResponsiblePitcher;
  // Runs per line-score column (team 0..2, column 0..10); new at the top of
  // innings 1, 11, 21, ...
  Table2<long, 0, 2, 0, 10> LineScore;
  // The starting line-ups live in `lineups.StartingLineup` (teams/lineup_checks.h).

  // --- The score-card log (entries 1..ScoreCardCount) ------------------------
  Table<ScoreCardRecord, 0, ScoreCardLimit> ScoreCardLog;
};
extern GameState game;

// Creates every per-game table afresh (all 0, FALSE or empty) and clears
// `PlayerUsed` of every roster slot of both teams; sets the pitchers of
// record, the save candidates, WinningTeam, Inning and ScoreCardCount to 0
// and PinchSubstituteEntered, HomeRunHit and CarryOverStrategy to FALSE.
void InitGameArrays();
// Zeroes the two extra-ball counters of the plate appearance.
void ClearExtraBalls();
// Clears the extra balls only when the plate appearance has ended: after a
// play that kept the same batter up (CancelAtBat), the pitch-outs and wild
// pitches already thrown still count toward ball four.
void ClearExtraBallsIfEnded();
// Hands both teams to the computer manager.
void SetBothComputerManaged();

// Declared here too for the plays, which call them on every kind of pitch:
// CancelAtBat (game/pitch_events.h), AddScoreCardEntry (game/score_card.h)
// and ShowPlayByPlay (game/play_by_play.h).
void CancelAtBat();
void AddScoreCardEntry(long team, long player, std::string_view code, std::string_view text);
void ShowPlayByPlay(bool pause, bool first);
