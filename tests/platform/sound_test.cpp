#include "platform/sound.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <thread>

#include "platform/files.h"
#include "platform/process.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

using testing_support::Eventually;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using Lines = std::vector<std::string>;

// Sound tests run in a folder holding the sound files and a folder of stand-in
// players, which alone make up the PATH. A stand-in notes "pid name args..." in
// a log, one line per start, and then plays (sleeps) until it is stopped.
class SoundTest : public ::testing::Test {
 protected:
  // The members are built before this body runs, so PATH already names the bin folder that is made
  // here.
  SoundTest() {
    tmp.Write("crowd.wav", "RIFF");
    tmp.Write("Hit.WAV", "RIFF");
    tmp.Write("usan.mid", "MThd");
    tmp.MakeFolder("bin");
    SetSoundEnabled(true);
  }
  ~SoundTest() override {
    StopSound();
    SetSoundEnabled(true);
  }

  void AddPlayer(const std::string& name) {
    // The exec turns the shell into sleep without changing its pid, so the logged pid is the
    // process that plays. The name is cut from the path: ".../bin/aplay" is logged as "aplay".
    tmp.Write("bin/" + name, "#!/bin/sh\necho $$ \"${0##*/}\" \"$@\" >> " + tmp.Path("log") +
                                 "\nexec " + sleep_ + " 30\n");
    tmp.MakeExecutable("bin/" + name);
  }

  // The log's lines, once it holds `count` of them.
  Lines Starts(size_t count) {
    Lines lines;
    // The child writes its line some time after the start, hence the polling. Too few lines are
    // returned as they are, so callers check the size before indexing.
    Eventually([&] {
      lines.clear();
      if (tmp.Exists("log")) ReadTextLines(tmp.Path("log"), lines);
      return lines.size() >= count;
    });
    return lines;
  }

  static pid_t PidOf(const std::string& line) { return std::stoi(line.substr(0, line.find(' '))); }
  // Without the pid.
  static std::string CommandOf(const std::string& line) { return line.substr(line.find(' ') + 1); }

  // Declaration order matters: the folder must exist before PATH can name it, and sleep must be
  // found before PATH hides it.
  TempFolder tmp{TempFolder::Enter::Yes};
  const std::string sleep_ = FindOnPath("sleep").value_or("/bin/sleep");  // before PATH changes
  ScopedEnv path{"PATH", tmp.Path("bin")};
  ScopedEnv font{"SOUNDFONT", std::nullopt};
};

TEST_F(SoundTest, WithoutAPlayerNothingHappens) {
  auto start = std::chrono::steady_clock::now();
  PlaySoundFile("crowd.wav");
  PlayMidiFile("usan.mid");
  EXPECT_FALSE(SoundPlaying());
  StopSound();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));
  // With WNOHANG a running child gives 0; -1 with ECHILD means there is no child at all, not even
  // a zombie.
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // nothing was started
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(SoundTest, PlaysTheFileFoundCaseBlindWithTheFirstPlayer) {
  struct Case {
    Lines players;
    const char* command;
  };
  const Case cases[] = {
      {{"aplay", "paplay", "pw-play"}, "aplay -q crowd.wav"},
      {{"paplay", "pw-play"}, "paplay crowd.wav"},
      {{"pw-play"}, "pw-play crowd.wav"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    for (const std::string& name : c.players) AddPlayer(name);
    PlaySoundFile("CROWD.WAV");
    Lines starts = Starts(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(CommandOf(starts[0]), c.command);
    EXPECT_TRUE(SoundPlaying());
    StopSound();
    EXPECT_FALSE(SoundPlaying());
    // A leftover aplay would win the next row too, and a leftover log would satisfy Starts(1) with
    // the old line.
    for (const std::string& name : c.players) DeleteFile("bin/" + name);
    DeleteFile("log");
  }
}

TEST_F(SoundTest, ANewSoundStopsTheOneStillPlaying) {
  AddPlayer("aplay");
  PlaySoundFile("crowd.wav");
  Lines starts = Starts(1);
  ASSERT_EQ(starts.size(), 1u);
  const pid_t first = PidOf(starts[0]);
  EXPECT_EQ(::kill(first, 0), 0);  // playing

  PlaySoundFile("hit.wav");
  starts = Starts(2);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(CommandOf(starts[1]), "aplay -q Hit.WAV");
  // The first player is stopped and collected: its pid is gone, no zombie left.
  EXPECT_EQ(::kill(first, 0), -1);
  EXPECT_EQ(errno, ESRCH);

  const pid_t second = PidOf(starts[1]);
  StopSound();
  // There is no polling here, so StopSound must have collected the child before it returns.
  EXPECT_EQ(::kill(second, 0), -1);
  EXPECT_FALSE(SoundPlaying());
}

TEST_F(SoundTest, MissingFileOrSoundSwitchedOffStartsNothing) {
  AddPlayer("aplay");
  PlaySoundFile("57435.wav");  // not there
  EXPECT_FALSE(SoundPlaying());

  SetSoundEnabled(false);
  EXPECT_FALSE(SoundEnabled());
  PlaySoundFile("crowd.wav");
  PlayMidiFile("usan.mid");
  EXPECT_FALSE(SoundPlaying());
  // A start shows in the log only after a moment, so an immediate look would prove nothing.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(tmp.Exists("log"));

  // Switching off also stops what plays.
  SetSoundEnabled(true);
  PlaySoundFile("crowd.wav");
  ASSERT_EQ(Starts(1).size(), 1u);
  const pid_t pid = PidOf(Starts(1)[0]);
  SetSoundEnabled(false);
  EXPECT_FALSE(SoundPlaying());
  EXPECT_EQ(::kill(pid, 0), -1);
}

TEST_F(SoundTest, MidiGoesToTimidityOrToFluidsynthWithASoundFont) {
  AddPlayer("fluidsynth");
  tmp.Write("gm.sf2", "sfbk");
  {
    ScopedEnv withFont("SOUNDFONT", tmp.Path("gm.sf2"));
    PlayMidiFile("USAN.MID");
    Lines starts = Starts(1);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(CommandOf(starts[0]), "fluidsynth -n -i -q " + tmp.Path("gm.sf2") + " usan.mid");
  }
  // Fluidsynth is still installed, so this shows that timidity is preferred. The log keeps the
  // earlier line, hence two starts.
  AddPlayer("timidity");
  PlayMidiFile("usan.mid");
  Lines starts = Starts(2);
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(CommandOf(starts[1]), "timidity usan.mid");
}

TEST_F(SoundTest, APlayerThatEndsByItselfIsCollected) {
  tmp.Write("bin/aplay", "#!/bin/sh\nexit 1\n");  // no sound device: it gives up at once
  tmp.MakeExecutable("bin/aplay");
  PlaySoundFile("crowd.wav");
  // StopSound is not called, so the player's end has to be noticed without it.
  EXPECT_TRUE(Eventually([] { return !SoundPlaying(); }));
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace platform
