/*
 * Holds the single game state and the resets that set-up and play call on it. InitGameArrays takes
 * the per-game tables and results back to zero or empty before a game, while the small functions
 * below it change a few fields in mid-game or when control of the teams is handed over. Fields
 * that InitGameArrays does not name keep their values into the next game.
 */
#include "game/game_state.h"

#include "teams/team_model.h"

GameState game;

void InitGameArrays() {
  GameState& g = game;
  // A braced list of pointers must have one type, hence a separate loop for each table shape: by
  // stat id, by pitcher slot and by team. A new table goes into the loop of its own shape.
  for (auto* t : {&g.GameAtBats,
                  &g.GameRuns,
                  &g.GameHits,
                  &g.GameRbi,
                  &g.GameDoubles,
                  &g.GameTriples,
                  &g.GameHomeRuns,
                  &g.GameWalks,
                  &g.GameHitByPitch,
                  &g.GameStrikeouts,
                  &g.GameStolenBases,
                  &g.GameCaughtStealing,
                  &g.GameErrors,
                  &g.GameGidp,
                  &g.GameSacHits,
                  &g.GameSacFlies,
                  &g.GameAtBatsVsRight,
                  &g.GameAtBatsVsLeft,
                  &g.GameHitsVsRight,
                  &g.GameHitsVsLeft,
                  &g.GameDoublesVsRight,
                  &g.GameDoublesVsLeft,
                  &g.GameTriplesVsRight,
                  &g.GameTriplesVsLeft,
                  &g.GameHomeRunsVsRight,
                  &g.GameHomeRunsVsLeft,
                  &g.GameWalksVsRight,
                  &g.GameWalksVsLeft,
                  &g.GameStrikeoutsVsRight,
                  &g.GameStrikeoutsVsLeft,
                  &g.StealAttempts}) {
    t->Clear();
  }
  // RestDays has this shape too but is left out, so the rest still owed carries over from game to
  // game.
  for (auto* t : {&g.GameOutsPitched, &g.GamePitcherStrikeouts, &g.GameHitsAllowed,
                  &g.GameWalksAllowed, &g.GameRunsAllowed, &g.GameBattersFaced, &g.GameEarnedRuns,
                  &g.GameDoublesAllowed, &g.GameTriplesAllowed, &g.GameHomeRunsAllowed,
                  &g.GameHitBatsmen, &g.GameBlownSaves, &g.WarmupState}) {
    t->Clear();
  }
  for (auto* t :
       {&g.TeamRuns, &g.TeamHits, &g.TeamErrors, &g.TeamLeftOnBase, &g.TeamDoublePlays,
        &g.TeamStealAttempts, &g.PitcherOfTeam, &g.np, &g.LastBattingSlot, &g.PitchCount}) {
    t->Clear();
  }
  g.iyp.Clear();
  g.CloserUsed.Clear();
  g.PitcherBattedLastTurn.Clear();
  g.WildPitchList.Clear();
  g.PassedBallList.Clear();
  g.HitBatsmanList.Clear();
  g.InningRuns.Clear();
  g.PlayedPosition.Clear();
  g.GamePutouts.Clear();
  g.GameAssists.Clear();
  // The flag sits in the player records, so no table clear reaches it. Slot 0 and team 0 are reset
  // as well.
  for (long t = 0; t <= 2; ++t) {
    for (long s = 0; s <= RosterSlots; ++s) Player(s, t).PlayerUsed = false;
  }

  g.WinningPitcherTeam = g.WinningPitcher = 0;
  g.LosingPitcherTeam = g.LosingPitcher = 0;
  g.SavePitcherTeam = g.SavePitcher = 0;
  g.TyingRunSavePitcher = g.TyingRunSaveTeam = 0;
  g.ThreeRunSavePitcher = g.ThreeRunSaveTeam = 0;
  g.WinningTeam = 0;
  g.Inning = 0;
  g.ScoreCardCount = 0;
  g.PinchSubstituteEntered = false;
  g.HomeRunHit = false;
  g.CarryOverStrategy = false;
  g.WalkOffLinesQueued = false;
}

void ClearExtraBalls() {
  game.PitchOutsThisAtBat = 0;
  game.WildPitchesThisAtBat = 0;
}

// With two pitch-outs and one wild pitch the count is 3. If the same batter stays up it is kept,
// and the next extra ball makes 4, enough for a walk.
void ClearExtraBallsIfEnded() {
  if (!game.SameBatterContinues) ClearExtraBalls();
}

void SetBothComputerManaged() {
  game.ComputerManages[1] = true;
  game.ComputerManages[2] = true;
}
