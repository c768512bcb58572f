// Runs started from the command line, as a person plays them: the program's
// own start-up (WINMAIN) in a home folder of its own, the memory console as
// the terminal, and a person who reads each screen and answers it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "console/screen.h"
#include "game/game_loop.h"
#include "game/game_state.h"
#include "manager/rotation.h"
#include "media/photos.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/random.h"
#include "season/managed_teams.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"
#include "support/person_at_console.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "teams/dh_rules.h"
#include "teams/team_model.h"
#include "text/format.h"

namespace {

using testing_support::NoAnswerFor;
using testing_support::CopyShippedFiles;
using testing_support::PersonAtConsole;
using testing_support::ShippedFileBytes;
using testing_support::TempFolder;
using Event = platform::InputEvent;

constexpr int kEsc = 27, kEnter = 13, kF3 = 61;

std::string TrimText(std::string s) {
  while (!s.empty() && s.front() == ' ') s.erase(s.begin());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

class CommandLineRun : public ::testing::Test {
 protected:
  void SetUp() override {
    CopyShippedFiles(home,
                     {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "MARROW.DAT", "EASTMOOR.DAT"});
    platform::SetDevice(&person);
    platform::SetClock(&person.Clock());
    // A person who lets the anthems play out, goes on after each game of a
    // series, and ends the program from the main menu.
    person.When("Click or hit any key to continue...", {PersonAtConsole::Key('x')}, 0);
    person.When("Hit ENTER to continue your simulation.", {PersonAtConsole::Key(kEnter)}, 0);
    person.When("VLM Main Menu", {PersonAtConsole::Key(kEsc)});
  }
  void TearDown() override {
    platform::SetDevice(nullptr);
    platform::SetClock(nullptr);
    // The teams a series line handed to the person stay with the process:
    // a later test starts without them.
    managedTeams = ManagedTeams{};
  }

  // The program from its start to its end; its exit code.
  int Run(const std::vector<std::string>& args) {
    try {
      return WINMAIN(args);
    } catch (const NoAnswerFor& e) {
      ADD_FAILURE() << "the program waited on this screen:\n" << e.screen;
    }
    return -1;
  }

  // The shipped photographs in the home folder, and `big` at the console: a
  // terminal that shows pictures.
  void WatchThePhotographs(PersonAtConsole& big) {
    for (const auto& e : std::filesystem::directory_iterator(VELLAMORE_HOME_DATA))
      if (e.path().extension() == ".PNG")
        home.Write(e.path().filename().string(), ShippedFileBytes(e.path().filename().string()));
    big.SetShowsPictures(true);
    platform::SetDevice(&big);
    platform::SetClock(&big.Clock());
  }

  // The first page shown from `from` on that holds the text; -1 when none.
  int PageWith(const std::string& text, int from = 0) const {
    const auto& pages = person.Presented();
    for (size_t i = static_cast<size_t>(from); i < pages.size(); ++i)
      if (pages[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  // A manager who takes the game as it is set up: the scheduled starter, the
  // positions and the line-ups, and no look at the opponent's line-up.
  void AcceptTheSetUp() {
    person.When("Want to change your starting pitcher? [y/N]", {PersonAtConsole::Key(kEnter)}, 0);
    person.When("Want to change defensive positioning? [y/N]", {PersonAtConsole::Key(kEsc)}, 0);
    person.When(" Want to access your opponent's lineup? ", {PersonAtConsole::Key(kEnter)}, 0);
    person.When("[M]ore Lineups  ESC:Continue", {PersonAtConsole::Key(kEsc)}, 0);
  }

  // How many times the text came into view (runs of pages that show it).
  int Appearances(const std::string& text) const {
    int n = 0;
    bool before = false;
    for (const std::string& page : person.Presented()) {
      const bool now = page.find(text) != std::string::npos;
      n += now && !before;
      before = now;
    }
    return n;
  }

  TempFolder home{TempFolder::Enter::Yes};
  PersonAtConsole person;
};

// "Q" then "N" in the second game of a series, both teams managed by the
// computer: the game is left for the main menu, never finished and never
// booked in the statistics.
TEST_F(CommandLineRun, MainMenuFromTheSecondGameOfASeriesLeavesItUnbooked) {
  person.WhilePlaying(" Game: 2 of 3", {PersonAtConsole::Key('Q')}, 0);
  person.When("Hit \"Q\" again to Quit; \"N\" for Main Menu", {PersonAtConsole::Key('n')});
  EXPECT_EQ(Run({"/V:MARROW", "/H:EASTMOOR", "/N:3", "/VAM", "/HAM", "/DEL:1", "/ST:RUN"}), 0);
  EXPECT_EQ(person.Used("VLM Main Menu"), 1);
  // After the quit in game 2 the main menu came, with no end of a game
  // before it.
  const int quit = PageWith("Hit \"Q\" again to Quit");
  ASSERT_GE(quit, 0);
  EXPECT_EQ(PageWith("That's the ballgame!", quit), -1);
  EXPECT_EQ(PageWith("Play again with same teams?", quit), -1);
  // Game 1 went on to game 2 by itself and is the only game in the
  // game-results file.
  const std::string results = home.Read("RUN.STS");
  EXPECT_EQ(results.size(), static_cast<size_t>(GameResultRecordLength));
}

// A single game that a person manages, named on the command line, plays in
// its home park's photograph with that park's caption and camera, as a game
// set up from the menu does; not with the field photograph's.
TEST_F(CommandLineRun, APersonsGameFromTheCommandLinePlaysInItsHomePark) {
  CopyShippedFiles(home, {"CINDER.DAT", "LAKEPORT.DAT"});
  PersonAtConsole big(44, 102);
  WatchThePhotographs(big);
  big.When("Click or hit any key to continue...", {PersonAtConsole::Key('x')}, 0);
  big.When("Dbl-click (or Enter) selection", {PersonAtConsole::Key(kEnter)}, 0);
  big.When("[M]ore Lineups  ESC:Continue", {PersonAtConsole::Key(kEsc)}, 0);
  big.When("Want to change defensive positioning? [y/N]", {PersonAtConsole::Key(kEsc)}, 0);
  big.When("[i.e., do you need to conceal your strategy?]", {PersonAtConsole::Key(kEnter)});
  big.When("Hit/Click Any Key to Begin", {PersonAtConsole::Key('x')});
  big.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  big.When("Home  Quit", {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run({"/V:CINDER", "/H:LAKEPORT", "/DEL:1"}), 0);
  // The home team's park, its caption on the screen and its camera.
  const std::string park = photos.CurrentPhoto;
  ASSERT_NE(Upper(park), "FIELD.PNG");
  const std::string all = big.PresentedText();
  ASSERT_NE(StadiumCaption(park), "");
  EXPECT_NE(all.find("Photo credit: " + StadiumCaption(park)), std::string::npos);
  EXPECT_EQ(all.find("Photo credit: " + StadiumCaption("FIELD.PNG")), std::string::npos);
  const CameraValues played = photos.Camera();
  FindStadiumLine();
  EXPECT_EQ(played, photos.Camera());
}

}  // namespace

// A series list whose pairing the user manages ("/VM:+"): the Manual Manage
// Options name the game of the run, F3 on the positioning offer goes back
// to the line-up screen, and the opponent's line-up comes with its own
// positioning offer. The user then quits at the first pitch.
TEST_F(CommandLineRun, ManualManageOptionsOfASeriesList) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:2 /VM:+\r\n");
  const std::string positioning = "Want to change defensive positioning? [y/N]";
  const std::string lineup = "[M]ore Lineups  ESC:Continue";
  person.When("Want to change your starting pitcher? [y/N]", {PersonAtConsole::Key(kEnter)});
  person.When(positioning, {PersonAtConsole::Scan(kF3)});
  person.When(positioning, {PersonAtConsole::Key(kEsc)}, 0);
  person.When(" Want to access your opponent's lineup? ", {PersonAtConsole::Key('y')});
  person.When(lineup, {PersonAtConsole::Key(kEsc)}, 0);
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  person.When("Visitor  Quit", {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run({"/SER:RUN.SER", "/DEL:1"}), 0);

  const int options = PageWith("Want to change your starting pitcher? [y/N]");
  ASSERT_GE(options, 0);
  EXPECT_NE(person.Presented()[static_cast<size_t>(options)].find(" This is game  1 of 2"),
            std::string::npos)
      << person.Presented()[static_cast<size_t>(options)];
  // Own line-up twice (F3 went back to it), then the opponent's; the offer
  // to change the positions after each of the three.
  EXPECT_EQ(person.Used(lineup), 3);
  EXPECT_EQ(person.Used(positioning), 3);
  bool opponentOffer = false;
  for (const std::string& page : person.Presented())
    opponentOffer = opponentOffer || (page.find("Lineup for '19Eastmoor") != std::string::npos &&
                                      page.find(positioning) != std::string::npos);
  EXPECT_TRUE(opponentOffer);
}

// The road for the pitcher's place in the batting order: a game
// without the designated hitter that the user manages; he pinch-hits for his
// pitcher, and at the next half-inning in the field keeps the pinch hitter
// in the game. The position is typed in a field that echoes the letters and
// takes a correction.
TEST_F(CommandLineRun, PinchHitterForThePitcherStaysInAtATypedPosition) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:1 /VM:+ /DH:N\r\n");
  const std::string menuBar = "Visitor  Quit";
  AcceptTheSetUp();
  // The pitcher comes up: the visitor's menu, Pinch Hit, the first man on
  // the bench.
  person.When("Bench", {PersonAtConsole::Key(kEnter)});
  person.When("Pinch Run", {PersonAtConsole::Key(kEnter)});
  person.When("Ulric Birchby", {PersonAtConsole::Key('v')});
  // Any reliever from the bullpen (the first is the pitcher leaving).
  person.When("Bullpen", {PersonAtConsole::Scan(80), PersonAtConsole::Key(kEnter)}, 0);
  person.When("to remain in the game? [y/N]", {PersonAtConsole::Key('y')});
  person.When("Enter a position: C 1B 2B SS 3B LF CF RF",
              {PersonAtConsole::Key('x'), PersonAtConsole::Key(8), PersonAtConsole::Key('l'),
               PersonAtConsole::Key('f'), PersonAtConsole::Key(kEnter)});
  // Once he shows in left field the user quits.
  person.When("LF Kingsmore", {PersonAtConsole::Key('q')});
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  person.When(menuBar, {PersonAtConsole::Key(kEnter)}, 0);
  EXPECT_EQ(Run({"/SER:RUN.SER", "/DEL:1"}), 0);

  // The question names his listed position as the game writes it.
  EXPECT_GE(PageWith("Do you want Kingsmore [C ] to remain in the game? [y/N]"), 0);
  // The field shows what was typed, letter by letter, and the correction.
  const std::string prompt = "Enter a position: C 1B 2B SS 3B LF CF RF     ";
  const int typedX = PageWith(prompt + "X ");
  ASSERT_GE(typedX, 0);
  const int typedL = PageWith(prompt + "L ", typedX);
  ASSERT_GE(typedL, 0);
  EXPECT_GE(PageWith(prompt + "LF", typedL), 0);
  EXPECT_EQ(person.Used("LF Kingsmore"), 1);
  // The score card notes the move.
  std::string notes;
  for (long i = 1; i <= game.ScoreCardCount; ++i)
    if (game.ScoreCardLog[i].Text.rfind("** ", 0) == 0) notes += game.ScoreCardLog[i].Text + "|";
  EXPECT_NE(notes.find("Kingsmore stays in at LF"), std::string::npos) << notes;
  EXPECT_NE(notes.find("** for "), std::string::npos) << notes;
}

// After a person's forced pitching change (he pinch-hit for his pitcher and
// does not keep the pinch hitter in) the game screen is drawn again with
// the game counter of the run.
TEST_F(CommandLineRun, ForcedPitchingChangeKeepsTheGameCounter) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:2 /VM:+ /DH:N\r\n");
  AcceptTheSetUp();
  person.When("Bench", {PersonAtConsole::Key(kEnter)});
  person.When("Pinch Run", {PersonAtConsole::Key(kEnter)});
  person.When("Ulric Birchby", {PersonAtConsole::Key('v')});
  person.When("to remain in the game? [y/N]", {PersonAtConsole::Key('n')});
  person.When("Bullpen", {PersonAtConsole::Scan(80), PersonAtConsole::Key(kEnter)}, 0);
  // The end of the run still shows the end screen's texts around its window.
  person.WhenFirst("game simulation is complete!", {PersonAtConsole::Key(kEsc)});
  person.When("Visitor  Quit", {PersonAtConsole::Key(kEnter)}, 0);
  EXPECT_EQ(Run({"/SER:RUN.SER", "/DEL:1"}), 0);
  // From the reliever's choice to the end of the first game the counter
  // comes back on the game screen.
  const int asked = PageWith("to remain in the game? [y/N]");
  ASSERT_GE(asked, 0);
  const int bullpen = PageWith("Bullpen", asked);
  ASSERT_GE(bullpen, 0);
  int after = bullpen;
  while (after < static_cast<int>(person.Presented().size()) &&
         person.Presented()[static_cast<size_t>(after)].find("Bullpen") != std::string::npos)
    ++after;
  const int over = PageWith("That's the ballgame!", after);
  ASSERT_GT(over, after);
  const int counter = PageWith(" Game: 1 of 2 ", after);
  EXPECT_TRUE(counter >= 0 && counter < over) << "the counter is gone after the change";
}

// Both teams managed by the computer without the designated hitter: the
// first-pitch ceremony of every game, the batter display, and a pinch hitter for a pitcher who
// does not stay in brings a reliever at the next half-inning in the field,
// announced with "Now pitching for '" and logged as a relief entry.
TEST_F(CommandLineRun, ComputerPinchHitsForItsPitcher) {
  person.When("game simulation is complete!", {PersonAtConsole::Key(kEsc)});
  EXPECT_EQ(Run({"/V:MARROW", "/H:EASTMOOR", "/N:3", "/VAM", "/HAM", "/DEL:1", "/DH:N"}), 0);
  // The ceremony before each of the three games, with the anthem that waits
  // for a key.
  EXPECT_EQ(Appearances("Our National Anthem..."), 3);
  EXPECT_EQ(person.Used("Click or hit any key to continue..."), 3);
  // The home team batted for its pitcher in the fifth: its new pitcher is
  // announced at the top of the sixth, in the play-by-play panel.
  const int announced = PageWith("Now pitching for '19Eastmoor:");
  ASSERT_GE(announced, 0);
  const std::string& page = person.Presented()[static_cast<size_t>(announced)];
  EXPECT_EQ(page.substr(81 * 1 + 43, 29), "Now pitching for '19Eastmoor:") << page;
  // The batter display tells a batter's day so far under his introduction.
  const std::regex day(
      "^[A-Z][a-z]+'s( [0-9]+ for [0-9]+(\\.| with an RBI\\.| with [0-9]+ "
      "RBI's!)| hitless in [0-9]+ tries\\.)");
  bool told = false;
  for (const std::string& shown : person.Presented())
    for (int row = 2; row <= 4 && !told; ++row)
      told = std::regex_search(shown.substr(static_cast<size_t>(81 * (row - 1) + 43), 36), day);
  EXPECT_TRUE(told);
}

// In a game the user manages, the first key after the score card or a
// strategy menu is closed acts, once the game waits for it: "v" opens the
// visitor's menu at once, "q" the quit offer.
TEST_F(CommandLineRun, FirstKeyAfterAViewOrAMenuActs) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:1 /VM:+ /DEL:3\r\n");
  const std::string ready = "Visitor  Quit";
  AcceptTheSetUp();
  person.When("ESC PgUp PgDown [P]rint [F]ile", {PersonAtConsole::Key(kEsc)});  // the score card
  person.When("Pinch Run", {PersonAtConsole::Key(kEsc)});                       // the menu
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  person.When(ready, {PersonAtConsole::Key('c')});
  person.When(ready, {PersonAtConsole::Key('v')});
  person.When(ready, {PersonAtConsole::Key('h')});  // not his team: nothing
  person.When(ready, {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run({"/SER:RUN.SER"}), 0);
  EXPECT_EQ(person.Used("ESC PgUp PgDown [P]rint [F]ile"), 1);
  EXPECT_EQ(person.Used("Pinch Run"), 1);
  EXPECT_EQ(person.Used("Hit \"Q\" again to Quit"), 1);
  EXPECT_EQ(person.Used(ready), 4);
  // The menu came up after the score card.
  const int card = PageWith("ESC PgUp PgDown [P]rint [F]ile");
  ASSERT_GE(card, 0);
  EXPECT_GT(PageWith("Pinch Run", card), card);
}

// A series the user manages: the first game never offers to quit; before the
// second, "Q" at the offer saves the statistics and ends the program.
TEST_F(CommandLineRun, QuitOfferBeforeTheSecondManagedGame) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:2 /VM:+\r\n");
  const std::string offer = "Hit \"Q\" if you would like to quit now.";
  AcceptTheSetUp();
  person.When(" Want to continue the Simulation? [Y/n]", {PersonAtConsole::Key(kEnter)});
  person.WhenFirst(offer, {PersonAtConsole::Key('q')});             // over game 1's end screen
  person.When("Visitor  Quit", {PersonAtConsole::Key(kEnter)}, 0);  // every pitch
  EXPECT_EQ(Run({"/SER:RUN.SER", "/DEL:1", "/ST:RUN"}), 0);
  EXPECT_EQ(person.Used(offer), 1);
  EXPECT_EQ(Appearances("Manual Manage Options"), 1);  // game 2's never came
  // The offer came after the end of game 1, in its window.
  const int over = PageWith("That's the ballgame!");
  ASSERT_GE(over, 0);
  const int shown = PageWith(offer);
  EXPECT_GT(shown, over);
  const std::string& page = person.Presented()[static_cast<size_t>(shown)];
  EXPECT_EQ(page.substr(81 * 20 + 22, 36), "The next game is \"Manually-Managed\".") << page;
  // Game 1 is booked, and the totals were saved before the end.
  EXPECT_EQ(home.Read("RUN.STS").size(), static_cast<size_t>(GameResultRecordLength));
  EXPECT_TRUE(home.Exists("RUN.STB"));
}

// The same road over the photographs, at 44 x 102 on a terminal that shows
// pictures: the end screen's question, and between the games the quit
// offer, the Manual Manage Options and the offer of the opponent's line-up,
// can each be read over the first game's park.
TEST_F(CommandLineRun, SetUpBetweenManagedGamesIsReadableOverThePhotograph) {
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:2 /VM:+\r\n");
  PersonAtConsole big(44, 102);
  WatchThePhotographs(big);
  const std::string offer = "Hit \"Q\" if you would like to quit now.";
  big.WhenFirst(" Game: 2 of 2 ", {PersonAtConsole::Key('q')});  // game 2 has begun
  big.When("Click or hit any key to continue...", {PersonAtConsole::Key('x')}, 0);
  big.When("Hit ENTER to continue your simulation.", {PersonAtConsole::Key(kEnter)});
  big.When(" Want to continue the Simulation? [Y/n]", {PersonAtConsole::Key(kEnter)});
  big.When(offer, {PersonAtConsole::Key('x')});
  big.When("Want to change your starting pitcher? [y/N]", {PersonAtConsole::Key(kEnter)}, 0);
  big.When("Want to change defensive positioning? [y/N]", {PersonAtConsole::Key(kEsc)}, 0);
  big.When(" Want to access your opponent's lineup? ", {PersonAtConsole::Key(kEnter)}, 0);
  big.When("[M]ore Lineups  ESC:Continue", {PersonAtConsole::Key(kEsc)}, 0);
  big.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  big.When("Visitor  Quit", {PersonAtConsole::Key(kEnter)}, 0);  // every pitch
  // A "q" that came during a pause of game 2 is cleared before its next
  // pitch: the end screen of game 2 is then left with Q.
  big.When("New  Box  Card  Results  Stats  Doc  Quit", {PersonAtConsole::Key('q')}, 0);
  big.When("VLM Main Menu", {PersonAtConsole::Key(kEsc)});
  EXPECT_EQ(Run({"/SER:RUN.SER", "/DEL:1"}), 0);
  ASSERT_TRUE(screen.GraphicsOn);
  auto seenFrom = [&big](const std::string& text, size_t from) {
    for (size_t i = from; i < big.Presented().size(); ++i)
      if (big.Presented()[i].find(text) != std::string::npos) return true;
    return false;
  };
  size_t over = 0;
  while (over < big.Presented().size() &&
         big.Presented()[over].find("That's the ballgame!") == std::string::npos)
    ++over;
  ASSERT_LT(over, big.Presented().size());
  for (const std::string& text :
       {std::string(" Want to continue the Simulation? [Y/n]"), offer,
        std::string("Manual Manage Options"), std::string(" This is game  2 of 2"),
        std::string(" Want to access your opponent's lineup? ")}) {
    SCOPED_TRACE(text);
    EXPECT_TRUE(seenFrom(text, over)) << "under the picture";
  }
}

// A single game set up from the main menu, both teams managed by people:
// the designated-hitter and automatic-runner windows, the manager options
// and the start window that names each side's key.
TEST_F(CommandLineRun, InteractiveSingleGameForTwoPlayers) {
  person.When("Version 4.9.4", {PersonAtConsole::Key(' ')});
  person.WhenFirst("VLM Main Menu", {PersonAtConsole::Key(kEnter)});  // Manual [Single Game] Mode
  person.When("Statistics Recording", {PersonAtConsole::Key(kEsc)});
  person.When("Dbl-click (or Enter) VISITING TEAM", {PersonAtConsole::Key(kEnter)});
  // The pick list reads one key at a time (it clears what is pending).
  person.When("Dbl-click (or Enter) HOME TEAM", {PersonAtConsole::Scan(80)});
  person.When("Dbl-click (or Enter) HOME TEAM", {PersonAtConsole::Key(kEnter)});
  person.When("Select Starting Pitcher for", {PersonAtConsole::Key(kEnter)}, 2);
  person.When(" Use Designated Hitter? [y/N] ", {PersonAtConsole::Key('y')});
  person.When(" Use Automatic Runner? [Y/N] ", {PersonAtConsole::Key('n')});
  person.When("Want to change defensive positioning? [y/N]", {PersonAtConsole::Key(kEsc)}, 0);
  person.When("[M]ore Lineups  ESC:Continue", {PersonAtConsole::Key(kEsc)}, 0);
  person.When("Manager Options and other Preferences", {PersonAtConsole::Key(kEsc)});
  person.When("[i.e., do you need to conceal your strategy?] [y/N]",
              {PersonAtConsole::Key(kEnter)});
  person.When(" Hit/Click Any Key to Begin ", {PersonAtConsole::Key(' ')});
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  person.When("Visitor  Home  Quit", {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run({}), 0);
  EXPECT_EQ(person.Used("Visitor  Home  Quit"), 1);

  // Each question in its window, at its place in the 80 x 25 area.
  auto at = [&](int page, int row, int col, size_t length) {
    return person.Presented()[static_cast<size_t>(page)].substr(
        static_cast<size_t>(81 * (row - 1) + col - 1), length);
  };
  const int dh = PageWith(" Use Designated Hitter? [y/N] ");
  ASSERT_GE(dh, 0);
  EXPECT_EQ(at(dh, 14, 23, 30), " Use Designated Hitter? [y/N] ");
  const int runner = PageWith(" Use Automatic Runner? [Y/N] ", dh);
  ASSERT_GT(runner, dh);
  EXPECT_EQ(at(runner, 16, 23, 29), " Use Automatic Runner? [Y/N] ");
  EXPECT_TRUE(rules.DHInUse);
  EXPECT_FALSE(rules.AutoRunnerInUse);
  // The start window of two people: the question, then each side's key.
  const int start = PageWith(" Hit/Click Any Key to Begin ");
  ASSERT_GE(start, 0);
  EXPECT_EQ(at(start, 15, 9, 41), "The computer is not managing either team.");
  EXPECT_EQ(at(start, 16, 9, 36), "Are there two players involved here?");
  EXPECT_EQ(at(start, 18, 9, 51), "Visiting team: Press \"V\" to pop up Strategy window.");
  EXPECT_EQ(at(start, 19, 9, 51), "Home team    : Press \"H\" to pop up Strategy window.");
  EXPECT_EQ(at(start, 21, 9, 66),
            "Tip: Click on any empty area on the bottom row of screen to pitch.");
  EXPECT_EQ(at(start, 22, 28, 30), "\xB4 Hit/Click Any Key to Begin \xC3");
  EXPECT_TRUE(frame.OpenStrategyMenus);
  EXPECT_EQ(game.PlayDelay, 3);
}

// The actions of a manager's menus, as a person picks them, in a game he
// manages: at bat the line-up view and the bullpen call; in the field a
// substitution and a swap of positions. The half-innings end with their
// summary.
TEST_F(CommandLineRun, ManagerMenuActions) {
  std::string cfg = ShippedFileBytes("BASEBALL.CFG");
  const size_t warmup = cfg.find("; WARMUP-RULE=Y");
  ASSERT_NE(warmup, std::string::npos);
  cfg.replace(warmup, 15, "WARMUP-RULE=Y");
  home.Write("BASEBALL.CFG", cfg);
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:1 /VM:+ /DEL:1\r\n");
  const Event down = PersonAtConsole::Scan(80), enter = PersonAtConsole::Key(kEnter),
              esc = PersonAtConsole::Key(kEsc);
  const std::string ready = "Visitor  Quit", atBatMenu = "Pinch Run", fieldMenu = "Visit Mound",
                    fielding = "[R]Birchby";
  AcceptTheSetUp();
  // The menus and screens first: the menu bar stays in view under them.
  // At bat: "View Lineup" (the third item), then "Call Bullpen" (the fifth):
  // the pitch count, then the bullpen, left without a pick.
  for (int i = 0; i < 2; ++i) person.When(atBatMenu, {down});
  person.When(atBatMenu, {enter});
  person.When(" Pitchers and Bench ", {esc});
  for (int i = 0; i < 4; ++i) person.When(atBatMenu, {down});
  person.When(atBatMenu, {enter});
  person.When("Current pitcher's pitch-count:", {PersonAtConsole::Key(' ')});
  person.When("Bullpen", {esc});
  // In the field: "Player Substitution" (the second item; the line-up screen
  // is left as it is), then "Swap Positions" (the third).
  person.When(fieldMenu, {down});
  person.When(fieldMenu, {enter});
  for (int i = 0; i < 2; ++i) person.When(fieldMenu, {down});
  person.When(fieldMenu, {enter});
  person.When("ESC (or close window) to Continue", {esc});
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  // The game screen waiting for the pitch.
  person.When(fielding, {PersonAtConsole::Key('v')}, 2);
  person.When(fielding, {PersonAtConsole::Key('q')});
  person.When(ready, {PersonAtConsole::Key('v')}, 2);
  person.When(ready, {enter}, 0);
  EXPECT_EQ(Run({"/SER:RUN.SER"}), 0);

  EXPECT_EQ(person.Used(" Pitchers and Bench "), 1);
  EXPECT_EQ(person.Used("Current pitcher's pitch-count:"), 1);
  EXPECT_EQ(person.Used("Bullpen"), 1);
  EXPECT_EQ(person.Used(fieldMenu), 5);
  EXPECT_EQ(person.Used("ESC (or close window) to Continue"), 1);
  EXPECT_EQ(person.Used("Hit \"Q\" again to Quit"), 1);
  // The line-up view of the visitors, the swap screen of the visitors.
  EXPECT_GE(PageWith("'19Marrowfld Lineup"), 0);
  // The top of the first ended with its summary window and line.
  const int summary = PageWith("Inning Summary");
  ASSERT_GE(summary, 0);
  const std::string& page = person.Presented()[static_cast<size_t>(summary)];
  EXPECT_NE(page.substr(81 * 6 + 29, 24).find("Inning Summary"), std::string::npos) << page;
  // While it is up, the play-by-play panel gives the half's totals (cut at
  // the panel's edge), the runs as the line score counts them.
  int totals = -1;
  for (int p = summary; p >= 0 && totals < 0; p = PageWith("Inning Summary", p + 1))
    if (person.Presented()[static_cast<size_t>(p)].substr(81 * 1 + 43, 36).find(" - ") !=
        std::string::npos)
      totals = p;
  ASSERT_GE(totals, 0);
  const std::string& shown = person.Presented()[static_cast<size_t>(totals)];
  const std::string line = shown.substr(81 * 1 + 43, 36);
  EXPECT_TRUE(std::regex_search(line, std::regex("^(No runs|1 run|[0-9]+ runs) - (no hits|1 hit|"
                                                 "[0-9]+ hits) - (no errors|1 error|[0-9]+ "
                                                 "errors), (nobody left|[0-9]+ left)")))
      << line;
  const std::string runs = TrimText(shown.substr(81 * 2 + 33, 3));
  EXPECT_EQ(line.rfind(runs == "0" ? "No runs" : runs + (runs == "1" ? " run " : " runs "), 0), 0u)
      << shown;
}

// A game a person manages in a series list named on the command line plays
// at the delay of the games a person manages, with their sound: the command
// line's "/DEL:" when it gives one (the series lines' options do not undo
// it), else M-MODE-DELAY and M-MODE-SOUND, as from the main menu.
struct ManagedDelayCase {
  const char* name;
  std::vector<std::string> args;
  const char* preferences;  // the M-MODE lines of BASEBALL.CFG
  long delay;
  bool sound;
};

class SeriesListManagedDelay : public CommandLineRun,
                               public ::testing::WithParamInterface<ManagedDelayCase> {};

TEST_P(SeriesListManagedDelay, PersonsGamePlaysAtTheManagersDelay) {
  const ManagedDelayCase& c = GetParam();
  std::string cfg = ShippedFileBytes("BASEBALL.CFG");
  const std::string shipped = "M-MODE-SOUND=Y\r\nM-MODE-DELAY=3";
  const size_t at = cfg.find(shipped);
  ASSERT_NE(at, std::string::npos);
  cfg.replace(at, shipped.size(), c.preferences);
  home.Write("BASEBALL.CFG", cfg);
  home.Write("RUN.SER", "/V:MARROW /H:EASTMOOR /N:2 /VM:+\r\n");
  AcceptTheSetUp();
  person.When("Hit \"Q\" again to Quit", {PersonAtConsole::Key('q')});
  person.When("Visitor  Quit", {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run(c.args), 0);
  EXPECT_EQ(person.Used("Visitor  Quit"), 1);  // the person's first pitch
  EXPECT_EQ(game.PlayDelay, c.delay);
  EXPECT_EQ(settings.SoundEffectsOn, c.sound);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, SeriesListManagedDelay,
    ::testing::Values(
        ManagedDelayCase{"DelayGiven", {"/SER:RUN.SER", "/DEL:2"}, "M-MODE-SOUND=Y\r\nM-MODE-DELAY=3",
                         2, true},
        ManagedDelayCase{"PreferredDelay", {"/SER:RUN.SER"}, "M-MODE-SOUND=Y\r\nM-MODE-DELAY=5", 5,
                         true},
        ManagedDelayCase{"PreferredSilence", {"/SER:RUN.SER"}, "M-MODE-SOUND=N\r\nM-MODE-DELAY=4",
                         4, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A number of games past what can be counted, on the command line or on a
// series line, is cut to the most games that can be, after a message that
// says so; the game counter then shows that number, never a wrapped one.
struct GameCountCase {
  const char* name;
  std::vector<std::string> args;
  const char* seriesLine;  // nullptr: no series file
  const char* named;       // what the message names
};

class GameCountPastTheBound : public CommandLineRun,
                              public ::testing::WithParamInterface<GameCountCase> {};

TEST_P(GameCountPastTheBound, IsCutWithAMessage) {
  const GameCountCase& c = GetParam();
  if (c.seriesLine) home.Write("RUN.SER", c.seriesLine);
  const std::string message = "than can be counted: at most 2000000000 are played.";
  person.When(message, {PersonAtConsole::Key(' ')});
  // Quit in the first game whatever its counter shows.
  person.WhilePlaying(" Game: 1 of", {PersonAtConsole::Key('Q')}, 0);
  person.When("Hit \"Q\" again to Quit; \"N\" for Main Menu", {PersonAtConsole::Key('q')});
  EXPECT_EQ(Run(c.args), 0);
  const int shown = PageWith(message);
  ASSERT_GE(shown, 0);
  EXPECT_NE(person.Presented()[static_cast<size_t>(shown)].find(std::string(c.named) +
                                                                " asks for more games"),
            std::string::npos)
      << person.Presented()[static_cast<size_t>(shown)];
  EXPECT_GT(PageWith(" Game: 1 of 2000000000", shown), shown);
  EXPECT_EQ(person.Used(message), 1);
  EXPECT_EQ(settings.GamesToPlay, 2000000000);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, GameCountPastTheBound,
    ::testing::Values(GameCountCase{"CommandLine",
                                    {"/V:MARROW", "/H:EASTMOOR", "/N:99999999999999999999",
                                     "/DEL:1"},
                                    nullptr,
                                    "/N:99999999999999999999"},
                      GameCountCase{"SeriesList",
                                    {"/SER:RUN.SER", "/DEL:1"},
                                    "/V:MARROW /H:EASTMOOR /N:99999999999999999999\r\n",
                                    "The series file RUN.SER"}),
    [](const auto& p) { return std::string(p.param.name); });
