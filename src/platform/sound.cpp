#include "platform/sound.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "platform/files.h"
#include "platform/process.h"

namespace platform {

namespace {

struct SoundState {
  bool enabled = true;
  pid_t player = 0;  // the player still running (its own process group), or 0

  // A player still running when the game ends is stopped with it.
  ~SoundState() {
    if (player > 0) StopSound();
  }
};
SoundState sound;

void PauseMs(int ms) {
  timespec ts{0, ms * 1000000L};
  while (::nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// True when the player has ended and has been collected.
bool Collected(pid_t pid) {
  int status;
  pid_t r;
  do {
    r = ::waitpid(pid, &status, WNOHANG);
  } while (r < 0 && errno == EINTR);
  return r == pid || (r < 0 && errno == ECHILD);
}

// Starts a player with no terminal in a process group of its own, so that
// stopping it also stops anything it started.
void StartPlayer(const std::string& program, const std::vector<std::string>& argv) {
  pid_t pid = 0;
  if (SpawnChild(program, argv, true, true, &pid) == 0) sound.player = pid;
}

// The file to play, found case-blind, as an argument no player takes for an option.
std::optional<std::string> SoundFileArgument(const std::string& path) {
  auto real = ResolvePath(path);
  if (!real || !FileExists(*real)) return std::nullopt;
  if ((*real)[0] == '-') return "./" + *real;
  return real;
}

std::optional<std::string> FindSoundFont() {
  const char* env = std::getenv("SOUNDFONT");
  if (env && *env && FileExists(env)) return std::string(env);
  for (const char* candidate :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf3/default-GM.sf3", "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
    if (FileExists(candidate)) return std::string(candidate);
  }
  return std::nullopt;
}

}  // namespace

void StopSound() {
  pid_t pid = sound.player;
  if (pid <= 0) return;
  sound.player = 0;
  if (Collected(pid)) return;
  // Until it is collected the player's pid (and group) cannot be reused.
  if (::kill(-pid, SIGTERM) != 0) ::kill(pid, SIGTERM);
  for (int waited = 0; waited < 500; waited += 10) {
    if (Collected(pid)) return;
    PauseMs(10);
  }
  if (::kill(-pid, SIGKILL) != 0) ::kill(pid, SIGKILL);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool SoundPlaying() {
  if (sound.player > 0 && Collected(sound.player)) sound.player = 0;
  return sound.player > 0;
}

void PlaySoundFile(const std::string& path) {
  if (!sound.enabled) return;
  StopSound();
  auto file = SoundFileArgument(path);
  if (!file) return;
  if (auto aplay = FindOnPath("aplay")) return StartPlayer(*aplay, {"aplay", "-q", *file});
  if (auto paplay = FindOnPath("paplay")) return StartPlayer(*paplay, {"paplay", *file});
  if (auto pwPlay = FindOnPath("pw-play")) return StartPlayer(*pwPlay, {"pw-play", *file});
}

void PlayMidiFile(const std::string& path) {
  if (!sound.enabled) return;
  StopSound();
  auto file = SoundFileArgument(path);
  if (!file) return;
  if (auto timidity = FindOnPath("timidity")) {
    return StartPlayer(*timidity, {"timidity", *file});
  }
  if (auto fluidsynth = FindOnPath("fluidsynth")) {
    // fluidsynth makes no sound without a sound font.
    if (auto font = FindSoundFont()) {
      StartPlayer(*fluidsynth, {"fluidsynth", "-n", "-i", "-q", *font, *file});
    }
  }
}

void SetSoundEnabled(bool enabled) {
  sound.enabled = enabled;
  if (!enabled) StopSound();
}

bool SoundEnabled() {
  return sound.enabled;
}

}  // namespace platform
