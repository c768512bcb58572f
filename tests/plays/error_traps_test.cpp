// The error traps of the plays: a run-time error inside a play is shown with
// the trap's label and the error number where the trap prints it, waits for
// a key, and the game goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "plays/ground_balls.h"
#include "plays/play_fixture.h"
#include "plays/plays.h"
#include "plays/runners.h"

namespace {

class ErrorTrapsTest : public PlayFixture {};

TEST_F(ErrorTrapsTest, EachTrapShowsItsLabelAndNumberAndWaits) {
  struct Case {
    const char* what;
    std::function<void()> play;  // a play that meets an index out of range
    int row, col;
    std::string line;   // the trap's line at (row, col)
    int keyRow;         // the cursor's row while the key is awaited (0: not checked)
    std::string below;  // the start of the next row at col, when the trap prints one
    std::string trace;  // the ground-ball trace at row 12, column 10
  };
  const Case cases[] = {
      {"a runner who is no batter scores",
       [] {
         game.RunnerOnThird = 60;
         Advance(0, 0, 1);
       },
       10, 30, "ERROR: Advance  9", 11, "", ""},
      {"a bunt with nobody fielding it",
       [] {
         game.RandomPick4 = 0;
         Script({0.99f});
         BUNT();
       },
       10, 30, "BUNT_Error 9", 0, "wag=", ""},
      {"a double play turned on a batter with no stat id",
       [] {
         Player(1, 1).PlayerStatId = 77;  // his double play cannot be booked
         Bases(4, 0, 0);
         game.BallLocation = 4;
         game.PlayNotation = "4";
         // No colour narration; variety; the double play (x = 10/17); its variety.
         Script({0.5f, 0.0f, 0.9f, 0.0f});
         Ground();
       },
       10, 10, "ERROR: Ground  9", 0, "wag: 3 WhoAPos: 4", "1454"},
  };
  for (const Case& c : cases) {
    SetUp();
    device.Type("x");
    c.play();
    ASSERT_EQ(device.WaitCount(), 1u) << c.what;
    EXPECT_EQ(device.PendingEvents(), 0u) << c.what;  // the key was taken
    const std::string row = device.WaitRow(0, c.row);
    EXPECT_EQ(row.substr(c.col - 1, c.line.size() + 1), c.line + " ") << c.what;
    if (c.keyRow != 0) {
      EXPECT_EQ(device.ShownCursor().row, c.keyRow) << c.what;
      EXPECT_EQ(device.ShownCursor().col, c.col) << c.what;
    }
    if (!c.below.empty()) {
      EXPECT_EQ(device.WaitRow(0, c.row + 1).substr(c.col - 1, c.below.size()), c.below) << c.what;
    }
    if (!c.trace.empty()) {
      EXPECT_EQ(device.WaitRow(0, 12).substr(9, c.trace.size() + 1), c.trace + " ") << c.what;
    }
  }
}

}  // namespace
