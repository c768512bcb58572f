// Player ratings: the handful of numbers by which the managers, the game
// driver and the plays judge players, worked out from the team-file
// statistics of the model. Every function only reads; none changes the model.
//
// Arithmetic is done in double precision with the constants held as singles
// (0.7496 is the single nearest to it); real results are singles, integers are
// taken as the nearest integer with halves to even.
#pragma once

// A batter's on-base percentage plus slugging; 0 without at-bats.
float BatterOPS(long slot, long team);

// The fielding percentage of a fielding team's (`TeamInField`) player at the
// position he plays now: from his errors or his fielding rating, carried over
// from his mix of positions to the current one, clamped to 0.8 .. 0.999, and
// cut by a quarter when he is out of position.
float FieldingPct(long slot);

// The player's percentage `base` over his mix of listed positions, carried
// over to the position he plays now.
float WeightedFieldingPct(long slot, float base, float mult);

// Pitches after which the pitcher tires in this game.
long PitchCountLimit(long slot, long team);

// Direction of the ball hit by the current batter off the current pitcher.
float SprayValue();

// The most saves of any pitcher on the team's staff, 0 for an empty staff.
long MaxSaves(long team);

// A batter's value for pinch hitting and intentional walks; in a schedule's
// statistics run it falls for a batter past his real season's at-bats.
float BatterValue(long slot, long team);
// The settings make this a schedule's statistics run, in which BatterValue
// looks up the batter's run at-bats.
bool BatterValueFollowsRun();

// Hits weighted by their bases, walks included.
float HitValue(long h, long doubles, long triples, long hr, long bb);

// Runs created per 27 outs, at most 99.99.
float RunsCreated(long ab, long h, long doubles, long triples, long hr, long bb, long hbp, long sh,
                  long sf, long sb, long cs, long gidp);

// --- The arithmetic of the ratings, from plain numbers -----------------------

// A pitcher's season, as the pitch-count limit needs it.
struct PitcherSeason {
  long games = 0, starts = 0, innings = 0, hits = 0, walks = 0, strikeouts = 0;
  bool operator==(const PitcherSeason&) const = default;
};
// His estimated pitches of the season.
long EstimatedSeasonPitches(const PitcherSeason& p);
// The limit for a pitcher who starts the game (`firstPitcher`) or relieves,
// with the era factor of the team's games per start under DEADBALL-ADJ.
long PitchCountLimitOf(const PitcherSeason& p, bool firstPitcher, float gamesPerStart,
                       bool deadballAdj);

// Direction value for a pitcher with `strikeouts` in `innings` in a league of
// `leagueStrikeoutsPerOut`, before the batter's side is taken into account.
float SprayBase(long strikeouts, long innings, float leagueStrikeoutsPerOut);
