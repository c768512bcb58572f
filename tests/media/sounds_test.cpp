/*
 * Checks which files the sound code picks for anthems and effects, and what its effects, fireworks
 * and home run banner do to the random stream, the clock and the screen. Each test starts from
 * fresh game, team and settings globals, fills in what it needs, and then reads the virtual clock
 * and the console cells, so no sound has to be heard.
 */
#include "media/sounds.h"

#include <gtest/gtest.h>

#include <string>

#include "game/game_loop.h"
#include "game/game_state.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "teams/team_model.h"

namespace {

class SoundsTest : public ConsoleFixture {
 protected:
  // These globals outlive a test; without the reset, the batting slot or sound setting of one test
  // would carry over into the next.
  void SetUp() override {
    ConsoleFixture::SetUp();
    game = GameState{};
    teams = TeamModel{};
    settings = Settings{};
  }
};

TEST_F(SoundsTest, CanadianClubs) {
  struct Case {
    const char* label;
    bool canadian;
  };
  // Letter case does not matter, and a label may carry a two-character prefix, a single one or
  // none: "84expos", "xTORONTO" and "Montvale" all count.
  const Case cases[] = {{"19Blue Jays", true}, {"84expos", true},    {"xTORONTO", true},
                        {"Montvale", true},    {"21MoNTrose", true}, {"99 ALLIGATOR", false},
                        {"19GAATOR", true},    {"19EDNMON", true},   {"19Cinder Bay", false},
                        {"", false},           {"19Lakeport", false}};
  for (const Case& c : cases) EXPECT_EQ(IsCanadianTeam(c.label), c.canadian) << c.label;
}

TEST_F(SoundsTest, AnthemOrder) {
  using V = std::vector<std::string>;
  // Two clubs of one country share a single anthem; otherwise the first argument's anthem comes
  // first.
  EXPECT_EQ(AnthemFiles("19Blue Jays", "19Expos"), V{"canada.mid"});
  EXPECT_EQ(AnthemFiles("19Blue Jays", "19Cinder Bay"), (V{"canada.mid", "usan.mid"}));
  EXPECT_EQ(AnthemFiles("19Cinder Bay", "19Expos"), (V{"usan.mid", "canada.mid"}));
  EXPECT_EQ(AnthemFiles("19Cinder Bay", "19Lakeport"), V{"usan.mid"});
}

// With the sound effects off an effect neither draws nor waits; with them on
// (and no player or file on this machine) it draws once and waits 400 ms
// all the same, so that games play out alike with and without sound.
TEST_F(SoundsTest, EffectsDrawAndWaitAsIfHeard) {
  settings.SoundEffectsOn = false;
  platform::SeedRandom(7);
  const float next = platform::Uniform();
  // Seeding again with 7 rewinds the stream, so the next draw equals `next` only if the effect
  // took none.
  platform::SeedRandom(7);
  PlayMittSound();
  EXPECT_EQ(clock.TotalSleptMs(), 0);
  EXPECT_EQ(platform::Uniform(), next);

  settings.SoundEffectsOn = true;
  platform::SeedRandom(7);
  PlayBuntSound();
  EXPECT_EQ(clock.TotalSleptMs(), 400);
  EXPECT_NE(platform::Uniform(), next) << "one draw was made";

  EXPECT_EQ(SoundEffectFiles("Mitt"),
            (std::vector<std::string>{"37909.wav", "37910.wav", "37910.wav", "60290.wav"}));
  EXPECT_EQ(SoundEffectFiles("Bunt"), (std::vector<std::string>{"57435.wav", "57435.wav"}));
}

TEST_F(SoundsTest, FireworksStayInsideTheConsole) {
  Fireworks(0);
  for (int r = 1; r <= 25; ++r) EXPECT_EQ(Row(r), std::string(80, ' '));
  Fireworks(20);
  int drawn = 0;
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c)
      if (CharAt(r, c) != ' ') {
        ++drawn;
        EXPECT_LT(r, 25);
        EXPECT_LT(c, 80);
      }
  // Guards against passing the edge checks with nothing drawn.
  EXPECT_GT(drawn, 100);
}

TEST_F(SoundsTest, HomeRunBannerFlashesAndNamesTheBatter) {
  game.TeamAtBat = 1;
  game.TeamInField = 2;
  game.BattingSlot = 4;
  // The name is stored as "Last,First" and shown as "First Last".
  Player(4, 1).PlayerName = "Marshstead,Grady";
  settings.FireworksOption = "N";
  HomeRunBanner();
  // Five drawings 200 ms apart, the last one light red, then 3 seconds.
  EXPECT_EQ(clock.TotalSleptMs(), 5 * 200 + 3000);
  EXPECT_EQ(Row(8, 17, 49), "   HHHH  HHHH   OOOOOO    MMMM  MMMM   EEEEEEEE  ");
  EXPECT_EQ(AttrAt(8, 20), ColorAttr(12, 0));
  EXPECT_EQ(Row(20, 35, 22), "...by Grady Marshstead");
  EXPECT_EQ(CharAt(6, 16), 0xDA);
}

}  // namespace
