#include "manager/bullpen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "manager/manager_fixture.h"

namespace {

// Passes everything to the memory device and keeps the text of every page
// shown, so that a pop-up can be read after it was taken down.
class PageRecorder final : public platform::ConsoleDevice {
 public:
  explicit PageRecorder(platform::MemoryDevice& inner) : inner_(inner) {}
  void Present(const platform::PageView& page, const platform::CursorView& cursor,
               bool full) override {
    inner_.Present(page, cursor, full);
    std::string text;
    for (int r = 1; r <= inner_.ShownRows(); ++r) text += inner_.ShownRow(r) + "\n";
    frames.push_back(text);
  }
  platform::InputEvent Poll() override { return inner_.Poll(); }
  platform::InputEvent Wait(int timeoutMs) override { return inner_.Wait(timeoutMs); }
  void SetMouse(bool on, bool releases) override { inner_.SetMouse(on, releases); }
  void SetTitle(const std::string& title) override { inner_.SetTitle(title); }
  void Bell() override { inner_.Bell(); }
  platform::TerminalSize Size() override { return inner_.Size(); }
  void Suspend() override { inner_.Suspend(); }
  void Resume() override { inner_.Resume(); }
  void Restore() override { inner_.Restore(); }
  bool Showed(const std::string& text) const {
    for (const auto& f : frames)
      if (f.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> frames;

 private:
  platform::MemoryDevice& inner_;
};

class BullpenTest : public ManagerFixture {
 public:
  void SetUp() override {
    ManagerFixture::SetUp();
    recorder.frames.clear();
    platform::SetDevice(&recorder);
  }
  long Call(long team, long preset = 0, bool warmupOnly = false) {
    long newPitcher = -1;
    Bullpen(newPitcher, team, preset, warmupOnly);
    return newPitcher;
  }
  PageRecorder recorder{device};
};

TEST_F(BullpenTest, PresetPitcherComesInWithoutChoice) {
  EXPECT_EQ(Call(2, 18), 18);
  EXPECT_EQ(game.CurrentPitcher, 18);
  EXPECT_EQ(game.PitcherOfTeam[2], 18);
  EXPECT_EQ(game.np[2], 2);
  EXPECT_EQ(game.iyp(2, 2), 18);
  EXPECT_EQ(game.PitchCount[2], 0);
  EXPECT_FALSE(P(10, 2).PlayerUsed);  // the preset road marks nobody
  // He takes the pitcher's batting slot, with his made-up line.
  EXPECT_EQ(P(9, 2).PlayerName, P(18, 2).PlayerName);
  EXPECT_EQ(P(9, 2).PlayerStatId, 18);
  EXPECT_EQ(P(9, 2).PlayerPosition, PosPitcher);
  EXPECT_EQ(P(9, 2).DatAtBatsOrInnings, 100);
  EXPECT_EQ(teams.BattingSlotHistory(9, 2), "1018");
}

TEST_F(BullpenTest, SaveMarksForAReliefWithALead) {
  game.TeamRuns[2] = 3;
  game.RunnerOnFirst = 1;
  Call(2, 16);
  EXPECT_EQ(game.TyingRunSavePitcher, 16);  // 1 runner + 3 > lead of 3
  EXPECT_EQ(game.ThreeRunSavePitcher, 0);   // a runner is on
  game.RunnerOnFirst = 0;
  Call(2, 17);
  EXPECT_EQ(game.ThreeRunSavePitcher, 17);
}

TEST_F(BullpenTest, PinchHitterInPitchersSlotGoesBackToTheBench) {
  // The batting entry of the pitcher now sits on the bench after a pinch
  // hitter took slot 9.
  PlayerSwitch(9, 26, 2);
  P(9, 2).PlayerPosition = PosPitcher;
  P(26, 2).PlayerUsed = true;
  Call(2, 16);
  EXPECT_EQ(P(9, 2).PlayerStatId, 16);
  EXPECT_EQ(P(26, 2).PlayerStatId, 26);  // the pinch hitter, out of the game
  EXPECT_TRUE(P(26, 2).PlayerUsed);
  EXPECT_EQ(P(26, 2).PlayerPosition, 2);  // his own position back
}

TEST_F(BullpenTest, ComputerBringsInTheCloserInHisSituation) {
  game.Inning = 9;
  game.TeamRuns[2] = 1;
  platform::ScriptUniforms({0.5f});  // the closer holds 30 of the 50 saves listed
  EXPECT_EQ(Call(2), 15);
  EXPECT_TRUE(game.CloserUsed[2]);
  EXPECT_TRUE(P(10, 2).PlayerUsed);
  EXPECT_EQ(bullpen.ReliefCandidateCount, 11);
  EXPECT_FLOAT_EQ(bullpen.ReliefCandidateList[1].Weight, 0.6f);
}

TEST_F(BullpenTest, TieInNinthIsACloserSituationOnlyWithoutStrictRule) {
  game.Inning = 9;
  platform::ScriptUniforms({0.5f});
  EXPECT_EQ(Call(2), 15);
  game = GameState{};
  SetUp();
  settings.StrictCloserRule = true;
  game.Inning = 9;
  platform::ScriptUniforms({0.05f});  // the general list: the first reliever
  EXPECT_EQ(Call(2), 16);
  EXPECT_FALSE(game.CloserUsed[2]);
}

TEST_F(BullpenTest, LateInningTopRelieverIsSometimesPutBack) {
  game.Inning = 7;
  // Ten relievers of one weight each; 16 is the top one. The first pick
  // draws him, the second draw puts him back, the new pick draws 17.
  platform::ScriptUniforms({0.05f, 0.1f, 0.15f});
  EXPECT_EQ(Call(2), 17);
  EXPECT_EQ(bullpen.TopReliever, 16);
}

TEST_F(BullpenTest, EarlyTopRelieverStays) {
  game.Inning = 5;
  platform::ScriptUniforms({0.05f, 0.1f, 0.15f});
  EXPECT_EQ(Call(2), 16);
}

TEST_F(BullpenTest, SavesPerReliefGameBelowOneInFive) {
  struct Case {
    long saves;
    bool listed;
  };
  for (const Case c : {Case{3, true}, Case{4, true}, Case{5, false}}) {
    P(16, 2).DatGames = 20;
    P(16, 2).DatCaughtStealingOrSaves = c.saves;
    ReliefCandidates(2);
    bool found = false;
    for (long k = 1; k <= bullpen.GeneralCandidateCount; ++k)
      found = found || bullpen.ReliefCandidateList[k].Slot == 16;
    EXPECT_EQ(found, c.listed) << c.saves << " saves in 20 relief games";
  }
}

TEST_F(BullpenTest, RotationStartersDoNotRelieve) {
  RotationRecord r;
  r.TeamKey = "OWLS.DAT    ";
  r.Pitcher[1] = 16;
  AddRotationRecord(r);
  settings.StartersMayRelieve = true;
  EXPECT_TRUE(IsRotationStarter(16, 2));  // blank spot-starter flag
  rotation.RotationTable[1].SpotStarterFlag = "Y";
  EXPECT_FALSE(IsRotationStarter(16, 2));
  settings.StartersMayRelieve = false;
  EXPECT_TRUE(IsRotationStarter(16, 2));
}

TEST_F(BullpenTest, OutOfPitchersKeepsThePitcherInAndInTheGame) {
  for (long s = 11; s <= kLastPitcher; ++s) P(s, 2).PlayerUsed = true;
  device.Type("xx");
  EXPECT_EQ(Call(2), 0);
  EXPECT_TRUE(recorder.Showed("Bullpen Error-General: Out of Pitchers"));
  EXPECT_TRUE(recorder.Showed("OWLS.DAT"));
  // Nobody came in, so the pitcher now in is still in the game (and was never
  // chosen as his own reliever).
  EXPECT_FALSE(P(10, 2).PlayerUsed);
  EXPECT_EQ(game.PitcherOfTeam[2], 10);
  EXPECT_EQ(game.np[2], 1);
}

TEST_F(BullpenTest, DefaultCloserIsNeverThePitcherNow) {
  for (long s = 11; s <= kLastPitcher; ++s) P(s, 2).PlayerUsed = true;
  EXPECT_EQ(DefaultCloser(2), 0);
  P(12, 2).PlayerUsed = false;
  EXPECT_EQ(DefaultCloser(2), 12);
}

TEST_F(BullpenTest, NoMoreThanTwentyPitchersInAGame) {
  game.np[2] = PitchersPerGameLimit;
  long count = -1, last = -1;
  CountRelievers(2, count, last);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(last, 0);
  device.Type("x");
  EXPECT_EQ(Call(2, 16), 0);  // even a named pitcher cannot come in
  EXPECT_EQ(game.np[2], PitchersPerGameLimit);
  EXPECT_EQ(game.PitcherOfTeam[2], 10);
  EXPECT_TRUE(recorder.Showed("pitchers already used in this game"));
}

TEST_F(BullpenTest, CountRelieversLeavesOutStartersTiredAndUsed) {
  long count = 0, last = 0;
  CountRelievers(2, count, last);
  EXPECT_EQ(count, 11);  // 15-25; the starters 10-14 start every game they pitch
  EXPECT_EQ(last, 25);
  P(25, 2).PlayerUsed = true;
  settings.DaysOffRule = true;
  game.RestDays(24, 2) = 1;
  CountRelievers(2, count, last);
  EXPECT_EQ(count, 9);
  EXPECT_EQ(last, 23);
}

// --- A person's bullpen window -------------------------------------------------

class BullpenWindowTest : public BullpenTest {
 public:
  void SetUp() override {
    BullpenTest::SetUp();
    game.ComputerManages[2] = false;
  }
  // Picks line n of the window (1 = slot 15, 2 = slot 16, ...).
  void PickLine(int n) {
    for (int k = 1; k < n; ++k) device.KeyCode(KEY_DOWN);
    device.Key(KEY_ENTER);
  }
};

TEST_F(BullpenWindowTest, WindowListsRelieversFirst) {
  device.Key(KEY_ESC);
  EXPECT_EQ(Call(2), 0);
  EXPECT_TRUE(recorder.Showed("'24Owls Bullpen"));
  EXPECT_TRUE(
      recorder.Showed("  Name              L/R   W  L  S  G  St   Inn  Hits   BB  SO  ERA"));
  EXPECT_TRUE(bullpen.BullpenList.empty());  // erased when the window closed
}

TEST_F(BullpenWindowTest, UsedPitcherIsRefused) {
  P(15, 2).PlayerUsed = true;
  PickLine(1);
  device.Key(KEY_ESC);
  EXPECT_EQ(Call(2), 0);
  EXPECT_TRUE(recorder.Showed(" Sorry, that pitcher has been used and is out of the game."));
  EXPECT_FALSE(P(10, 2).PlayerUsed);
}

TEST_F(BullpenWindowTest, PitcherNowInIsRefused) {
  game.PitcherOfTeam[2] = game.CurrentPitcher = 16;
  P(9, 2).PlayerName = "someone else";  // so that the line-up test passes him
  PickLine(2);
  device.Key(KEY_ESC);
  EXPECT_EQ(Call(2), 0);
  EXPECT_TRUE(recorder.Showed(" Oops, that player seems to be pitching now! "));
}

TEST_F(BullpenWindowTest, WarmUpCycle) {
  settings.WarmupRule = true;
  PickLine(2);  // 16 is cold: he starts throwing
  PickLine(2);  // and is not warm yet
  device.Key(KEY_ESC);
  EXPECT_EQ(Call(2), 0);
  EXPECT_TRUE(recorder.Showed(" He'll get up and start throwing! "));
  EXPECT_TRUE(recorder.Showed(" He's not quite warm yet! "));
  EXPECT_EQ(game.WarmupState(16, 2), 12);

  game.WarmupState(16, 2) = 5;  // the game has counted him down: warm
  PickLine(2);
  EXPECT_EQ(Call(2), 16);
  EXPECT_EQ(game.WarmupState(16, 2), 0);
  EXPECT_TRUE(P(10, 2).PlayerUsed);
  EXPECT_EQ(game.PitcherOfTeam[2], 16);
}

TEST_F(BullpenWindowTest, OnlyTwoThrowingAtOnce) {
  settings.WarmupRule = true;
  game.WarmupState(17, 2) = 12;
  game.WarmupState(18, 2) = 11;
  PickLine(2);
  device.Key(KEY_ESC);
  EXPECT_EQ(Call(2), 0);
  EXPECT_TRUE(recorder.Showed(" You already have two people throwing! "));
  EXPECT_EQ(game.WarmupState(16, 2), 0);
}

TEST_F(BullpenWindowTest, TiredPitcherTakenAnywayWithY) {
  settings.DaysOffRule = true;
  game.RestDays(16, 2) = 2;
  PickLine(2);
  device.Key('y');
  EXPECT_EQ(Call(2), 16);
  EXPECT_EQ(game.RestDays(16, 2), -2);
  EXPECT_TRUE(recorder.Showed(" This pitcher needs the day off."));
}

TEST_F(BullpenWindowTest, WarmupViewChangesNobody) {
  settings.WarmupRule = true;
  game.ComputerManages[2] = true;  // the warm-up view opens for anyone
  PickLine(3);
  device.Key(KEY_ESC);
  Call(2, 0, true);
  EXPECT_EQ(game.WarmupState(17, 2), 10);
  EXPECT_EQ(game.PitcherOfTeam[2], 10);
  EXPECT_EQ(game.np[2], 1);
}

}  // namespace
