// One writer per statistics set: a run that finds the set's lock held by
// another run is refused with one message naming the set and touches
// nothing of it (no replay of its journal, no file written or removed);
// with "/X" the program then ends. A reader of a set that another run
// writes reads its files as they stand and never recovers, writes or
// deletes anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "console/screen.h"
#include "platform/files.h"
#include "platform/journal.h"
#include "stats/stat_files.h"
#include "stats_fixture.h"

namespace {

class StatSetLockTest : public StatsFixture {
 protected:
  // A killed run's journal with one game in it, and the files it would change.
  void LeaveKilledRun() {
    folder.Write("RUN.STS", "old");
    journal = platform::EncodeJournalRecord(
        {{platform::JournalChange::Kind::Write, "RUN.STS", 0, "new game", 8}}, 1, 0);
    folder.Write(".RUN.STJ", journal);
  }
  // Another run holds the set's lock (a lock of its own open file, as a
  // second process has).
  void AnotherRunHoldsTheSet() {
    bool busy = false;
    platform::Status error;
    ASSERT_TRUE(other.TakeWriter(folder.Path(".RUN.STL"), busy, error)) << error.message();
  }
  // A journal of three games whose second record fails its check, beside
  // the file it would change; the journal's bytes.
  std::string LeaveDamagedJournal() {
    const std::string one = platform::EncodeJournalRecord(
        {{platform::JournalChange::Kind::Write, "RUN.STS", 0, "game one", 8}}, 1, 0);
    std::string two = platform::EncodeJournalRecord(
        {{platform::JournalChange::Kind::Write, "RUN.STS", 8, "game two", 16}}, 1,
        static_cast<int64_t>(one.size()));
    const std::string three = platform::EncodeJournalRecord(
        {{platform::JournalChange::Kind::Write, "RUN.STS", 16, "game 3!!", 24}}, 1,
        static_cast<int64_t>(one.size() + two.size()));
    two[two.size() - 3] ^= 0x20;
    folder.Write("RUN.STS", "old");
    folder.Write(".RUN.STJ", one + two + three);
    return one + two + three;
  }
  std::string journal;
  platform::FileSetLock other;
};

TEST_F(StatSetLockTest, ASecondWriterIsTurnedAwayAndTouchesNothing) {
  struct Case {
    const char* what;
    const char* exitSwitch;
    const char* next;  // the message's last line
  };
  for (const Case& c : {Case{"back to the menu", "", "Returning to the main menu."},
                        Case{"\"/X\": the program ends", "Y", "The program ends."}}) {
    SCOPED_TRACE(c.what);
    LeaveKilledRun();
    AnotherRunHoldsTheSet();
    settings.StatFileBase = "RUN";
    settings.ExitAfterRunSwitch = c.exitSwitch;
    device.ClearPresented();
    device.Key('x');
    bool ended = false;
    try {
      EXPECT_FALSE(OpenStatFiles());
    } catch (const ProgramExit&) {
      ended = true;
    }
    EXPECT_EQ(ended, std::string(c.exitSwitch) == "Y");
    EXPECT_EQ(device.Appearances("is being used by another run."), 1);
    EXPECT_NE(LastWaitScreen().find(folder.path() + "/RUN"), std::string::npos) << LastWaitScreen();
    EXPECT_NE(LastWaitScreen().find(c.next), std::string::npos) << LastWaitScreen();
    EXPECT_EQ(settings.StatFileBase, "");
    EXPECT_EQ(folder.Read("RUN.STS"), "old");
    EXPECT_EQ(folder.Read(".RUN.STJ"), journal);
    EXPECT_FALSE(folder.Exists("RUN.STB"));
    other.Release();
  }
  // Once the other run has ended, the set opens and its journal is replayed.
  settings.ExitAfterRunSwitch = "";
  StartRun();
  EXPECT_EQ(folder.Read("RUN.STS"), "new game");
  EXPECT_FALSE(folder.Exists(".RUN.STJ"));
}

TEST_F(StatSetLockTest, AReaderOfASetInProgressReadsItAsItStands) {
  LeaveKilledRun();
  AnotherRunHoldsTheSet();
  {
    platform::FileSetLock reading;
    EXPECT_TRUE(RecoverStatSetForReading(folder.path() + "/RUN", reading));
    EXPECT_EQ(folder.Read("RUN.STS"), "old");
    EXPECT_EQ(folder.Read(".RUN.STJ"), journal);
  }
  other.Release();
  // With no run on the set, the reader brings it up to date first.
  platform::FileSetLock reading;
  EXPECT_TRUE(RecoverStatSetForReading(folder.path() + "/RUN", reading));
  EXPECT_EQ(folder.Read("RUN.STS"), "new game");
  EXPECT_FALSE(folder.Exists(".RUN.STJ"));
  // While it reads, a run may start on the set (it waits for the reader
  // only to write into the files).
  bool busy = false;
  platform::Status error;
  EXPECT_TRUE(other.TakeWriter(folder.Path(".RUN.STL"), busy, error));
}

TEST_F(StatSetLockTest, AReaderThatCannotTakeTheSetsLockChangesNothing) {
  // The lock file cannot be opened to write (here a folder stands in its
  // place): the reader cannot tell that no run writes the set, so the
  // killed run's journal is neither replayed nor removed.
  LeaveKilledRun();
  ASSERT_EQ(::mkdir(folder.Path(".RUN.STL").c_str(), 0755), 0);
  platform::FileSetLock reading;
  RecoverStatSetForReading(folder.path() + "/RUN", reading);
  EXPECT_EQ(folder.Read("RUN.STS"), "old");
  EXPECT_EQ(folder.Read(".RUN.STJ"), journal);
}

TEST_F(StatSetLockTest, ADamagedJournalRefusesTheSetAndIsKept) {
  // The set is refused with the journal named; nothing is written.
  journal = LeaveDamagedJournal();
  settings.StatFileBase = "RUN";
  device.Key('x');
  EXPECT_FALSE(OpenStatFiles());
  EXPECT_NE(LastWaitScreen().find(folder.path() + "/.RUN.STJ"), std::string::npos)
      << LastWaitScreen();
  EXPECT_NE(LastWaitScreen().find("is damaged"), std::string::npos) << LastWaitScreen();
  EXPECT_EQ(folder.Read("RUN.STS"), "old");
  EXPECT_EQ(folder.Read(".RUN.STJ"), journal);
}

// A run that was to leave at its end ("/X") ends at a damaged journal, as at
// a set another run is writing, instead of waiting at the main menu.
TEST_F(StatSetLockTest, ADamagedJournalEndsARunGivenX) {
  journal = LeaveDamagedJournal();
  settings.StatFileBase = "RUN";
  settings.ExitAfterRunSwitch = "Y";
  device.Key('x');
  EXPECT_THROW((void)OpenStatFiles(), ProgramExit);
  EXPECT_NE(LastWaitScreen().find("is damaged"), std::string::npos) << LastWaitScreen();
  EXPECT_NE(LastWaitScreen().find("The program ends."), std::string::npos) << LastWaitScreen();
  EXPECT_EQ(folder.Read("RUN.STS"), "old");
  EXPECT_EQ(folder.Read(".RUN.STJ"), journal);
}

}  // namespace
