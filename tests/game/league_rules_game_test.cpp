// The shipped league plays by its leagues' rules on every road: under the
// home team's rules (a schedule, a series list, "/DH:H") a park of league A
// has the designated hitter and in a park of league N the pitchers bat, and
// the designated-hitter questions of the menus offer the same. The games are
// set up through the real loader from the shipped team files and played out.
#include <gtest/gtest.h>

#include <string>

#include "game_fixture.h"
#include "support/books.h"

namespace {

class LeagueRulesGameTest : public GameFixture {
 protected:
  // Plate appearances of the team's pitchers (stat ids of its staff): a
  // pitcher who bats is booked under his own stat id.
  static long PitcherPlateAppearances(long team) {
    long n = 0;
    for (long id = 10; id <= teams.LastPitcherSlot[team]; ++id)
      n += game.GameAtBats(id, team) + game.GameWalks(id, team) + game.GameHitByPitch(id, team) +
           game.GameSacHits(id, team) + game.GameSacFlies(id, team);
    return n;
  }
  static bool LineupHasADesignatedHitter(long team) {
    for (long s = 1; s <= 9; ++s)
      if (Player(s, team).PlayerPosition == 10) return true;
    return false;
  }
};

TEST_F(LeagueRulesGameTest, HomeTeamRulesLetLeagueNsPitchersBat) {
  struct Case {
    const char* visitor;
    const char* home;
    const char* option;
    bool designatedHitter;
  } cases[] = {
      {"2021NMIL", "2021NMON", "H", false},  // league N at home: the pitchers bat
      {"2021AHAR", "2021NHIG", "H", false},  // a league A club visiting league N too
      {"2021NSAL", "2021ACOL", "H", true},   // and a league N club at a league A park not
      {"2021ASTO", "2021ARED", "H", true},
      {"2021NMIL", "2021NMON", "Y", true},  // the rule named outright holds in any park
      {"2021AHAR", "2021ACOL", "N", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.visitor) + " at " + c.home + ", /DH:" + c.option);
    GameFixture::SetUp();
    platform::SeedRandom(21);
    settings.DHOption = c.option;
    SetUpGame(c.visitor, c.home);
    EXPECT_EQ(rules.DHInUse, c.designatedHitter);
    for (long team = 1; team <= 2; ++team)
      EXPECT_EQ(LineupHasADesignatedHitter(team), c.designatedHitter) << "team " << team;
    PlayPreparedGame();
    EXPECT_EQ(testing_support::UnbalancedBooks(), "");
    for (long team = 1; team <= 2; ++team) {
      if (c.designatedHitter) {
        EXPECT_EQ(PitcherPlateAppearances(team), 0) << "team " << team;
      } else {
        EXPECT_GT(PitcherPlateAppearances(team), 0) << "team " << team;
      }
    }
  }
}

// The designated-hitter question offers the home team's rule of its league and
// season for a single game or a two-team series, and "H" for a schedule or a
// series list.
TEST_F(LeagueRulesGameTest, TheQuestionOffersTheHomeLeaguesRule) {
  struct Case {
    const char* home;
    const char* mode;
    const char* offered;
  } cases[] = {
      {"2021NMON", "M", "N"}, {"2021NPIN", "T", "N"}, {"2021ACOL", "M", "Y"},
      {"2021AWES", "T", "Y"}, {"2021NMON", "S", "H"}, {"2021ACOL", "E", "H"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.home) + " in mode " + c.mode);
    GameFixture::SetUp();
    SetUpGame("2021ASTO", c.home);
    frame.ModeLetter = c.mode;
    EXPECT_EQ(DHDefault(), c.offered);
    // No extra inning of the season starts with a runner on second.
    EXPECT_EQ(AutoRunnerDefault(), std::string(c.offered) == "H" ? "H" : "N");
  }
}

}  // namespace
