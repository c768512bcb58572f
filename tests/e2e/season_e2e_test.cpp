// The real program in a real terminal, on the shipped sample season: a
// schedule started from the command line, stopped at a pause after its first
// date and started again, plays every game once and then forgets where it
// stood; the shipped series list plays to its end.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/files.h"
#include "support/shipped_data.h"
#include "support/temp_folder.h"
#include "support/tmux.h"

namespace {

constexpr size_t kScheduleRecord = 430, kResultRecord = 112;

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// A home folder with the preferences, the texts and the sixteen clubs; the
// team label of each club by its file name.
class SeasonInTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::Tmux::Available()) GTEST_SKIP() << "tmux is not installed";
    testing_support::CopyShippedFiles(
        home, {"BASEBALL.CFG", "BASEBALL.MSG", "STADIUM.TXT", "SEASON.SER"});
    for (const std::string& file : platform::ListFolder(VELLAMORE_HOME_DATA, "2021*.DAT")) {
      const std::string bytes = testing_support::ShippedFileBytes(file);
      home.Write(file, bytes);
      const size_t header = bytes.find("\n*");
      ASSERT_NE(header, std::string::npos) << file;
      labels[file.substr(0, file.size() - 4)] = Trimmed(bytes.substr(header + 1 + 12, 12));
    }
    ASSERT_EQ(labels.size(), 16u);
  }

  // Runs the program with `args` until it ends (keys sent at the pauses).
  void Run(const std::vector<std::string>& args, const std::vector<std::string>& atPause = {},
           int timeoutMs = 120000) {
    testsupport::Tmux tmux;
    std::vector<std::string> argv{VELLAMORE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    ASSERT_TRUE(tmux.Start("season", 25, 80, home.path(), argv, {{"TERM", "xterm-256color"}}));
    if (!atPause.empty()) {
      ASSERT_TRUE(tmux.WaitForText("Hit ENTER to continue", timeoutMs));
      for (const std::string& key : atPause) {
        ASSERT_TRUE(tmux.SendKeys({key}));
        if (key == "q") {
          ASSERT_TRUE(tmux.WaitForText("Return to Main Menu?"));
        }
      }
    }
    EXPECT_EQ(tmux.WaitForExit(timeoutMs), 0);
  }

  // The games of the results file as "visitor@home" by team label.
  std::vector<std::string> PlayedGames(const std::string& base) const {
    const std::string bytes = home.Read(base + ".STS");
    std::vector<std::string> games;
    for (size_t at = 0; at + kResultRecord <= bytes.size(); at += kResultRecord) {
      const std::string visitor = Trimmed(bytes.substr(at + 2, 12));
      if (visitor.empty()) continue;
      games.push_back(visitor + "@" + Trimmed(bytes.substr(at + 36, 12)));
    }
    return games;
  }

  testing_support::TempFolder home;
  std::map<std::string, std::string> labels;
};

TEST_F(SeasonInTmux, ScheduleStoppedAfterADateResumesWhereItStood) {
  // The first three dates of the season, a doubleheader on the second.
  std::string schedule = testing_support::ShippedFileBytes("SEASON.SCH").substr(0, 4 * kScheduleRecord);
  std::vector<std::string> expected;
  for (size_t r = 1; r < 4; ++r) {
    for (size_t k = 0; k < 15; ++k) {
      const size_t at = r * kScheduleRecord + 10 + 28 * k;
      const std::string visitor = Trimmed(schedule.substr(at, 8));
      if (visitor.empty()) continue;
      const std::string game = labels[visitor] + "@" + labels[Trimmed(schedule.substr(at + 8, 8))];
      const bool doubleheader = schedule.substr(at + 16, 12).find("/N:2") != std::string::npos;
      expected.push_back(game);
      if (doubleheader) expected.push_back(game);
      if (r == 2 && k == 0 && !doubleheader) {
        schedule.replace(at + 16, 4, "/N:2");  // one doubleheader at least
        expected.push_back(game);
      }
    }
  }
  home.Write("SEASON.SCH", schedule);
  ASSERT_GT(expected.size(), 16u);

  Run({"/SCH:SEASON", "/ST:RUN", "/DEL:0", "/PD:Y"}, {"q", "n"});
  ASSERT_TRUE(home.Exists("RUN.RES")) << "the run was left at its pause";
  const std::vector<std::string> firstDate(expected.begin(), expected.begin() + 8);
  EXPECT_EQ(PlayedGames("RUN"), firstDate);

  Run({"/SCH:SEASON", "/ST:RUN", "/DEL:0", "/X"});
  EXPECT_EQ(PlayedGames("RUN"), expected);
  for (const char* ext : {".RES", ".ROT", ".STD"})
    EXPECT_FALSE(home.Exists(std::string("RUN") + ext)) << "the schedule is over: " << ext;
}

TEST_F(SeasonInTmux, SeriesListPlaysToItsEnd) {
  Run({"/SER:SEASON", "/ST:LIST", "/DEL:0", "/X"});
  const std::vector<std::string> games = PlayedGames("LIST");
  ASSERT_EQ(games.size(), 25u);  // 3 + 3 + 2 + 2 + 4 + 3 + 3 + 3 + 1 + 1
  EXPECT_EQ(games.front(), labels["2021ACOL"] + "@" + labels["2021AHAR"]);
  EXPECT_EQ(games.back(), labels["2021AASH"] + "@" + labels["2021ARED"]);
}

}  // namespace
