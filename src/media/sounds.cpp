/*
 * Plays the WAV files that accompany the plays and draws the text-mode celebrations. The sound
 * function of each play names a list, from which PlayEffect draws one file, hands it to PlaySound
 * and then holds the caller for a fixed pause. The fireworks place their bursts by random draws of
 * their own, and the home-run banner runs them last. The banner and the fielder's flash read the
 * players and positions from the shared game state, so that must be current when they are called.
 */
#include "media/sounds.h"

#include <cctype>
#include <cmath>
#include <map>

#include "console/screen.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "game/play_by_play.h"
#include "media/photos.h"
#include "platform/files.h"
#include "platform/random.h"
#include "platform/sound.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "teams/team_model.h"
#include "text/format.h"
#include "text/narration.h"

namespace {

constexpr int kEffectPauseMs = 400;

// Rounds to the nearest integer, halves to the even neighbour.
long RoundEven(double x) {
  return static_cast<long>(std::nearbyint(x));
}

// With the effects off, nothing is drawn and nothing waits. With them on, the draw and the pause
// happen even when PlaySound finds no file. The drawn number is used as 1-based, hence k - 1.
void PlayEffect(std::string_view effect) {
  if (!settings.SoundEffectsOn) return;
  const std::vector<std::string>& files = SoundEffectFiles(effect);
  const int k = RandomInt(static_cast<int>(files.size()));
  PlaySound(files[static_cast<size_t>(k - 1)]);
  Sleep(kEffectPauseMs);
}

}  // namespace

// Does not look at settings.SoundEffectsOn, so callers bound by that setting test it first.
// Without a home folder the name is used as it stands.
void PlaySound(const std::string& file) {
  const std::string path =
      startup.HomeFolder.empty() ? file : platform::JoinPath(startup.HomeFolder, file);
  if (!platform::FileExists(path)) return;
  platform::PlaySoundFile(path);
}

const std::vector<std::string>& SoundEffectFiles(std::string_view effect) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. The length of a list is the range of PlayEffect's draw: Bunt names one file twice and
  // so still draws from two.
  static const std::map<std::string, std::vector<std::string>, std::less<>> lists = {
      {"Bunt", {"57435.wav", "57435.wav"}},
      {"PopUp", {"3017.wav", "37979.wav"}},
      {"LineDrive", {"37880.wav", "3017.wav"}},
      {"FlyBall", {"3017.wav", "57430.wav", "37979.wav", "hit.wav"}},
      {"DeepDrive", {"37830.wav", "37830.wav", "57430.wav", "hit.wav"}},
      {"InfieldLiner", {"57430.wav", "hit.wav"}},
      {"BaseHit", {"57430.wav", "57430.wav", "3017.wav", "hit.wav"}},
      {"Fielding", {"57435.wav", "37906.wav"}},
      {"Throw", {"61400.wav", "61714.wav", "hit.wav"}},
      {"SwingMiss", {"21904.wav", "61817.wav"}},
      {"Mitt", {"37909.wav", "37910.wav", "37910.wav", "60290.wav"}},
  };
  return lists.find(effect)->second;
}

void PlayBuntSound() {
  PlayEffect("Bunt");
}
void PlayPopUpSound() {
  PlayEffect("PopUp");
}
void PlayLineDriveSound() {
  PlayEffect("LineDrive");
}
void PlayFlyBallSound() {
  PlayEffect("FlyBall");
}
void PlayDeepDriveSound() {
  // PlayEffect makes the same test, but the home-run file goes straight to PlaySound and would
  // sound with the effects off without this return.
  if (!settings.SoundEffectsOn) return;
  PlayEffect("DeepDrive");
  if (game.HomeRunHit && IsSet(settings.HomeRunWav)) PlaySound(settings.HomeRunWav);
}
void PlayInfieldLinerSound() {
  PlayEffect("InfieldLiner");
}
void PlayBaseHitSound() {
  PlayEffect("BaseHit");
}
void PlayFieldingSound() {
  PlayEffect("Fielding");
}
void PlayThrowSound() {
  PlayEffect("Throw");
}
void PlaySwingMissSound() {
  PlayEffect("SwingMiss");
}
void PlayMittSound() {
  PlayEffect("Mitt");
}

void Fireworks(long bursts) {
  const int rows = screen.ConsoleRows;
  const int cols = screen.ConsoleCols;
  const int c0 = ColorAttr(7, 0);
  auto plot = [&](long r, long c, std::string_view ch, int attr) {
    // Bursts near an edge are cut here; the last row and the last column are left out too.
    if (r > 0 && r < rows && c > 0 && c < cols)
      PrintAt(static_cast<int>(r), static_cast<int>(c), ch, attr);
  };
  for (long burst = 0; burst < bursts; ++burst) {
    // With 25 rows, 80 columns and 0.5 from both draws, the centre is row 18 * 0.5 + 4 = 13 and
    // column 65 * 0.5 + 8 = 40.5, rounded to 40.
    const long row = RoundEven((rows - 7) * static_cast<double>(platform::Uniform()) + 4);
    const long col = RoundEven((cols - 15) * static_cast<double>(platform::Uniform()) + 8);
    plot(row, col, "*", c0);
    const long rings = RoundEven(5 * static_cast<double>(platform::Uniform()) + 5);
    long base = 7;
    if (settings.FireworksBurstOption == "C")
      base = RoundEven(6 * static_cast<double>(platform::Uniform()) + 10);
    for (long k = 1; k <= rings; ++k) {
      const double r = static_cast<double>(k + 1);
      std::string ch;
      long colour = base;
      // With base 7 and 6 rings, rings 1 to 3 get colour 7, rings 4 and 5 colour 6, and the
      // outermost colour 5.
      if (k == rings) {
        ch = "\x0F";
        colour = base - 2;
      } else if (k == 1) {
        ch = "\xFA";
      } else if (k <= 3) {
        ch = "\xF9";
      } else {
        ch = "*";
        colour = base - 1;
      }
      // Bright colours above 15 wrap into the background bits as the
      // attribute arithmetic gives them.
      const int attr = ColorAttr(static_cast<int>(colour), 0);
      // A ring is drawn in two passes that meet near its diagonals (0.707 is about the cosine of
      // 45 degrees): this one steps down the left and right arcs, the next steps across the top
      // and bottom. Heights are scaled by 0.4 because a character cell is taller than it is wide.
      // For r = 5, j runs from -4 to 4; j = 4 gives root 3, plotted two rows below the centre and
      // three columns to either side.
      const long from = RoundEven(-0.707 * r);
      const long to = RoundEven(0.707 * r);
      for (long j = from; j <= to; ++j) {
        const double root = std::sqrt(r * r - static_cast<double>(j * j));
        const long h = RoundEven(root);
        const long y = RoundEven(row + 0.4 * static_cast<double>(j));
        plot(y, col + h, ch, attr);
        plot(y, col - h, ch, attr);
      }
      for (long j = from; j <= to; ++j) {
        const double root = std::sqrt(r * r - static_cast<double>(j * j));
        const long h = RoundEven(0.4 * root);
        plot(row + h, col + j, ch, attr);
        plot(row - h, col + j, ch, attr);
      }
    }
    if (platform::Uniform() < 0.3f) Sleep(50);
  }
}

void HomeRunBanner() {
  const std::string name = FullName(Player(game.BattingSlot, game.TeamAtBat).PlayerName);
  if (settings.SoundEffectsOn) {
    game.PendingPlayByPlay = 0;
    AddPlayByPlay(game.TeamInField, "Home Run by " + name);
    ShowPlayByPlay(true, false);
  }
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  SetCurrentColor(12, 0);
  // The caller closes the hole after putting the screen back.
  if (screen.GraphicsOn) OpenTextHole(30, top + 6, left + 16, top + 22, left + 66);
  // Between the edges of the frame lie rows top + 7 to top + 21 and columns left + 17 to left +
  // 65, just the 15 lines of 49 characters below.
  DrawWindowFrame(top + 6, left + 16, top + 22, left + 66, colors.BoxColor, "", "", false, false,
                  0);
  static const char* const kLines[15] = {
      "                                                 ",
      "   HHHH  HHHH   OOOOOO    MMMM  MMMM   EEEEEEEE  ",
      "    HH    HH   OO    OO   MM MMMM MM    EE       ",
      "    HHHHHHHH   OO    OO   MM  MM  MM    EEEEE    ",
      "    HH    HH   OO    OO   MM      MM    EE       ",
      "   HHHH  HHHH   OOOOOO   MMMM    MMMM  EEEEEEEE  ",
      "                                                 ",
      "        RRRRRRR   UUUU  UUUU  NNNN   NNNN        ",
      "         RR  RR    UU    UU    NN N   NN         ",
      "         RRRRRR    UU    UU    NN  N  NN         ",
      "         RR   R    UU    UU    NN   N NN         ",
      "        RRR   RR    UUUUUU    NNNN   NNNN        ",
      "                                                 ",
      "                                                 ",
      "                                                 ",
  };
  int colour = ColorAttr(12, 0);
  // The number of passes must stay odd: bright and black take turns starting with bright, so the
  // fifth pass leaves the letters visible while the name is shown.
  for (int pass = 0; pass < 5; ++pass) {
    for (int i = 0; i < 15; ++i) PrintAt(top + 7 + i, left + 17, kLines[i], colour);
    Sleep(200);
    colour = colour == ColorAttr(12, 0) ? ColorAttr(0, 0) : ColorAttr(12, 0);
  }
  PrintAt(top + 20, left + 35, "...by " + name, ColorAttr(12, 0));
  Sleep(3000);
  if (settings.FireworksOption == "Y") Fireworks(6);
  SetCurrentColor(colors.FieldFore, colors.FieldBack);
}

bool IsCanadianTeam(std::string_view label) {
  std::string up(label);
  for (char& c : up) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* part : {"JAYS", "EXPOS", "TORON", "MONT"})
    if (up.find(part) != std::string::npos) return true;
  // The length test keeps substr within the label and makes the piece four full characters.
  // "1982nmon" holds none of the words above but matches here.
  if (up.size() >= 8) {
    const std::string mid = up.substr(4, 4);
    if (mid == "ATOR" || mid == "NMON") return true;
  }
  return false;
}

void FlashFielder(long position) {
  if (position < 1 || position > 9) return;
  long row = 0, col = 0;
  DefCoordinates(position, row, col);
  if (row <= 0 || col <= 0) return;
  long length = static_cast<long>(
      LastName(Player(SlotOfPosition(position), game.TeamInField).PlayerName).size());
  // The length is that of the last name, adjusted for two positions: 6 letters at position 1 blink
  // over 9 cells, and 11 letters at position 5 are held to 9.
  if (position == 1) length += 3;
  if (position == 5 && length > 9) length = 9;
  const int times = game.PlayDelay > 2 ? 6 : game.PlayDelay == 2 ? 4 : 2;
  FlashText(static_cast<int>(row), static_cast<int>(col), static_cast<int>(length), times, 100, 0);
}
