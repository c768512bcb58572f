/*
 * Shows the queued narration in a three-row panel and, when commentary is on, hands each line to
 * an outside speech program. ShowPlayByPlay first settles whether only the quick-play banner is
 * due, then adds the walk-off lines, and only then reads the queue length, so that added lines
 * appear in the same call. The launcher is one shared function object, and while it is empty
 * programs are started through the platform.
 */
#include "game/play_by_play.h"

#include <algorithm>

#include "console/screen.h"
#include "game/game_state.h"
#include "media/sounds.h"
#include "platform/files.h"
#include "platform/process.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "text/narration.h"

namespace {

constexpr int kPanelRow = 2;
constexpr int kPanelCol = 44;

SpeechLauncher& Launcher() {
  static SpeechLauncher launcher;
  return launcher;
}

void Launch(const std::vector<std::string>& argv) {
  if (Launcher()) {
    Launcher()(argv);
    return;
  }
  platform::StartProgram(argv, platform::LaunchMode::Detached);
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a replacement that contains the searched text
  // is not replaced again. The searched text must not be empty.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

}  // namespace

void SetSpeechLauncher(SpeechLauncher launcher) {
  Launcher() = std::move(launcher);
}

std::string SpeechProgram() {
  const std::string home = startup.HomeFolder.empty() ? "." : startup.HomeFolder;
  for (const char* name : {"voxlo", "voxlo.exe", "gabbex", "gabbex.exe"}) {
    const std::string path = platform::JoinPath(home, name);
    // The first name found wins, so the order of the list is the preference. If the path can't be
    // resolved, the joined one is returned.
    if (platform::FileExists(path)) return platform::ResolvePath(path).value_or(path);
  }
  return "";
}

std::string SpokenText(const std::string& shown) {
  std::string s = shown;
  if (s.size() >= 3 && s.compare(s.size() - 3, 3, "...") == 0) s.resize(s.size() - 3);
  // Hyphens go before the "0 for " replacement, so "0-for-4" becomes "0 for 4" and then "oh for
  // 4".
  std::replace(s.begin(), s.end(), '-', ' ');
  return Replace(s, "0 for ", "oh for ");
}

void ShowPlayByPlay(bool pause, bool first) {
  // The panel grows with the left margin: ScreenLeft 0 gives 36 columns, 44 to 79. The floor of 0
  // keeps a negative width out of the string constructor.
  const long width = std::max(0, screen.ScreenLeft + 36);
  const std::string blank(static_cast<size_t>(width), ' ');
  const int colour = colors.PanelColor;
  const long d = game.PlayDelay;

  // This return comes before the walk-off lines and the speech, so quick play without a delay
  // neither queues nor speaks anything here.
  if (d == 0 && game.ComputerManages[1] && game.ComputerManages[2]) {
    // The banner is cut to the panel's width: on 80 columns it would pass the
    // right edge and not be printed at all.
    const std::string banner = " Quick Play Mode                      ";
    PrintAt(kPanelRow, kPanelCol, blank, colour);
    PrintAt(kPanelRow + 1, kPanelCol,
            banner.substr(0, std::min<size_t>(banner.size(), blank.size())), colour);
    PrintAt(kPanelRow + 2, kPanelCol, blank, colour);
    return;
  }

  // The walk-off lines, once per game: every later call of the same pass
  // (and the end screen) would otherwise queue and speak them again.
  if (game.Inning >= settings.RegulationInnings && game.TeamAtBat == 2 &&
      game.TeamRuns[1] < game.TeamRuns[2] && !game.WalkOffLinesQueued) {
    game.WalkOffLinesQueued = true;
    if (game.HomeRunHit) AddPlayByPlay(game.TeamAtBat, "Gone!");
    AddPlayByPlay(game.TeamAtBat, "Game over!");
  }

  const bool speaking = settings.SoundEffectsOn && settings.SpokenCommentaryOn;
  const std::string program = speaking ? SpeechProgram() : "";

  const long n = game.PendingPlayByPlay;
  int row = kPanelRow;
  for (long i = 1; i <= n; ++i) {
    if (i % 3 == 1) {
      for (int r = 0; r < 3; ++r) PrintAt(kPanelRow + r, kPanelCol, blank, colour);
      row = kPanelRow;
    }
    std::string text = game.PlayByPlayQueue[i];
    // Cuts a long line and pads a short one, so that the printed text covers the full panel width.
    text.resize(static_cast<size_t>(width), ' ');
    PrintAt(row++, kPanelCol, text, colour);

    if (speaking && !program.empty()) {
      const std::string spoken = SpokenText(text);
      Launch({program, spoken});
      const bool dotsDropped = text.size() >= 3 && text.compare(text.size() - 3, 3, "...") == 0;
      const long chars = static_cast<long>(text.size()) - (dotsDropped ? 3 : 0);
      // The program runs detached, so this sleep holds back the next line: 30 ms for each
      // character of the padded text, 1080 ms for 36 columns.
      Sleep(static_cast<int>(30 * chars));
    }

    if (i < n && pause) {
      if (i == 1 && first) {
        // A FirstFielder of 0 leaves the ball where it was. The change to BallLocation stays in
        // the game state.
        if (game.FirstFielder != 0) game.BallLocation = game.FirstFielder;
        FlashFielder(game.BallLocation);
      }
      Sleep(static_cast<int>(200 * d));
      // A full panel stays longer before it is blanked: with a delay of 2, 400 ms and then 350 ms
      // more.
      if (i == 3 || i == 6) Sleep(static_cast<int>(175 * d));
    }
  }
}
