// The pitch-count limit the manager and the plays ask for again and again is
// kept between questions: it must follow every value it is worked out from,
// asked in the order a game asks (the same pitcher pitch after pitch, then a
// change that touches one value).
#include <gtest/gtest.h>

#include <functional>

#include "game/game_state.h"
#include "shell/settings.h"
#include "teams/ratings.h"
#include "teams/team_model.h"

namespace {

class PitchCountLimitMemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    teams = TeamModel{};
    game = GameState{};
    settings = Settings{};
    // A swingman (30 G, 15 GS, 120 IP: 101 starting, 43 relieving) and a
    // pure starter on each team's staff.
    for (long t = 1; t <= 2; ++t) {
      Pitcher(10, t, {30, 15, 120, 110, 40, 90});
      Pitcher(11, t, {32, 32, 200, 180, 40, 150});
      teams.GamesPerStart[t] = 3.0f;
      game.np[t] = 1;
    }
    settings.DeadballAdj = "Y";
  }

  static void Pitcher(long slot, long team, const PitcherSeason& s) {
    PlayerRecord& p = Player(slot, team);
    p.PlayerStatId = slot;
    p.DatGames = s.games;
    p.ListedPositionGames[1] = s.starts;
    p.DatAtBatsOrInnings = s.innings;
    p.DatHits = s.hits;
    p.DatWalks = s.walks;
    p.DatStrikeouts = s.strikeouts;
  }

  // The limit worked out afresh from the model as it stands.
  static long Fresh(long slot, long team) {
    const PlayerRecord& p = Player(slot, team);
    const PitcherSeason s{p.DatGames,       p.ListedPositionGames[1], p.DatAtBatsOrInnings,
                          p.DatHits,        p.DatWalks,               p.DatStrikeouts};
    return PitchCountLimitOf(s, game.np[team] == 1, teams.GamesPerStart[team],
                             settings.DeadballAdj == "Y");
  }
};

TEST_F(PitchCountLimitMemoTest, FollowsEveryValueItIsWorkedOutFrom) {
  struct Step {
    const char* what;
    long slot, team;
    std::function<void()> change;
    bool newLimit = true;  // the change gives another limit, so that one kept too long shows
  };
  const Step steps[] = {
      {"the swingman starts", 10, 1, [] {}},
      {"a reliever has come in", 10, 1, [] { game.np[1] = 2; }},
      {"another pitcher of the team", 11, 1, [] {}},
      {"the same slot holds another line", 11, 1, [] { PlayerSwitch(10, 11, 1); }},
      {"his innings are read anew", 11, 1, [] { Player(11, 1).DatAtBatsOrInnings = 150; }},
      {"his walks", 11, 1, [] { Player(11, 1).DatWalks = 70; }},
      {"his strikeouts", 11, 1, [] { Player(11, 1).DatStrikeouts = 40; }},
      {"his hits", 11, 1, [] { Player(11, 1).DatHits = 160; }},
      {"his starts", 11, 1, [] { Player(11, 1).ListedPositionGames[1] = 5; }},
      {"his games", 11, 1, [] { Player(11, 1).DatGames = 45; }},
      {"back to the first pitcher", 11, 1, [] { game.np[1] = 1; }},
      {"a dead-ball staff", 11, 1, [] { teams.GamesPerStart[1] = 1.5f; }},
      {"the era preference off", 11, 1, [] { settings.DeadballAdj = "N"; }},
      {"a lower-case letter is no preference", 11, 1, [] { settings.DeadballAdj = "y"; }, false},
      {"the other team, same slot", 11, 2, [] {}},
  };
  long previous = -1;
  for (const Step& step : steps) {
    step.change();
    const long fresh = Fresh(step.slot, step.team);
    EXPECT_EQ(PitchCountLimit(step.slot, step.team), fresh) << step.what;
    EXPECT_EQ(PitchCountLimit(step.slot, step.team), fresh) << step.what << ", asked again";
    if (step.newLimit) {
      EXPECT_NE(fresh, previous) << step.what;
    }
    previous = fresh;
  }
}

}  // namespace
