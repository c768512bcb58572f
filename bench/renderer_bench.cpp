// What the terminal device costs and sends: a whole repaint, a present with
// nothing changed, and a present after one pitch's worth of drawing (the line
// score, a few panel lines, three play-by-play lines). The device writes to a
// temporary file as its terminal (xterm-256color, UTF-8); the bytes it sent
// per present are reported as a counter.
#include <benchmark/benchmark.h>
#include <sys/types.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <memory>
#include <string>

#include "console/screen.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "platform/terminal_device.h"

namespace {

// A terminal device on a temporary file, hooked up as the console's device.
class BenchTerminal {
 public:
  BenchTerminal(int rows, int cols) {
    std::setlocale(LC_CTYPE, "C.UTF-8");
    out_ = std::tmpfile();
    in_ = std::fopen("/dev/null", "r");
    std::string error;
    if (out_ && in_)
      device_ = platform::TerminalDevice::Open(out_, in_, "xterm-256color", error, rows, cols);
    error_ = error;
    if (device_) platform::SetDevice(device_.get());
    InitConsole(rows, cols);
  }
  ~BenchTerminal() {
    platform::SetDevice(nullptr);
    device_.reset();
    if (out_) std::fclose(out_);
    if (in_) std::fclose(in_);
  }
  bool ok() const { return device_ != nullptr; }
  const std::string& error() const { return error_; }

  // Bytes sent since the last call; the file starts over so it never grows.
  int64_t TakeBytes() {
    int fd = fileno(out_);
    off_t n = lseek(fd, 0, SEEK_CUR);
    if (ftruncate(fd, 0) != 0) return -1;
    lseek(fd, 0, SEEK_SET);
    return n;
  }

 private:
  FILE* out_ = nullptr;
  FILE* in_ = nullptr;
  std::unique_ptr<platform::TerminalDevice> device_;
  std::string error_;
};

// A screen of the kind a game shows: a title bar, a framed line score, a
// panel, play-by-play, in several colours.
void DrawGameScreen(int rows, int cols) {
  std::string bar(static_cast<size_t>(cols), ' ');
  PrintAt(1, 1, bar, 15 + 16 * 1);
  PrintAt(1, 3, "Vellamore Baseball Simulator - Harbor City at Ridgeport", 15 + 16 * 1);
  PrintAt(3, 2, "\xC9" + std::string(60, '\xCD') + "\xBB", 14);
  PrintAt(4, 2, "\xBA Harbor City  0  1  0  0  2  0  0  0  0     3  7  1   \xBA", 15);
  PrintAt(5, 2, "\xBA Ridgeport    0  0  0  1  0  0  0  0        1  4  0   \xBA", 15);
  PrintAt(6, 2, "\xC8" + std::string(60, '\xCD') + "\xBC", 14);
  for (int r = 8; r <= rows - 2; ++r) {
    std::string line = "Line " + std::to_string(r) + ": the pitcher checks the runner at first, ";
    line += "the batter steps out \xFA\xFA\xFA";
    PrintAt(r, 1, line.substr(0, static_cast<size_t>(std::min(cols, 64))), (r % 7) + 16 * (r % 3));
    PrintAt(r, 66, "\xB3 Panel " + std::to_string(r), 0 + 16 * 7);
  }
  PrintAt(rows, 1, bar, 0 + 16 * 3);
  PrintAt(rows, 2, "F1 Help  F2 Options  F10 Quit", 0 + 16 * 3);
}

// One pitch: the line score, the count and base panel, and three new lines
// of play-by-play (about forty runs of changed cells).
void DrawPitch(int pitch, int rows) {
  char text[64];
  int inning = 5 + pitch % 4;
  std::snprintf(text, sizeof text, "%2d", pitch % 10);
  PrintAt(4, 5 + 3 * inning, text, 15);
  PrintAt(5, 5 + 3 * inning, text, 15);
  std::snprintf(text, sizeof text, "%2d %2d %2d", pitch % 13, 4 + pitch % 9, pitch % 3);
  PrintAt(4, 47, text, 14);
  PrintAt(5, 47, text, 14);
  const char* counts[] = {"Balls 0  Strikes 0", "Balls 1  Strikes 0", "Balls 1  Strikes 1",
                          "Balls 2  Strikes 1", "Balls 3  Strikes 2"};
  PrintAt(8, 68, counts[pitch % 5], 15 + 16 * 1);
  PrintAt(9, 68, pitch % 2 ? "Outs 1" : "Outs 2", 15 + 16 * 1);
  PrintAt(10, 68, pitch % 3 ? "1B \xFE" : "1B \xF9", 14 + 16 * 1);
  PrintAt(11, 68, pitch % 4 ? "2B \xFE" : "2B \xF9", 14 + 16 * 1);
  PrintAt(12, 68, pitch % 5 ? "3B \xFE" : "3B \xF9", 14 + 16 * 1);
  std::snprintf(text, sizeof text, "Pitches %3d", 40 + pitch % 60);
  PrintAt(13, 68, text, 7);
  std::snprintf(text, sizeof text, "Speed %2d mph", 84 + pitch % 14);
  PrintAt(14, 68, text, 7);
  for (int i = 0; i < 3; ++i) {
    std::snprintf(
        text, sizeof text, "%-50.50s",
        (std::to_string(pitch + i) + (i == 0   ? ": Fastball, low and away, taken for a ball."
                                      : i == 1 ? ": The runner leads off first base, watching."
                                               : ": Curve ball fouled back into the stands."))
            .c_str());
    PrintAt(rows - 5 + i, 2, text, 7 + 16 * (i % 2));
  }
}

void BM_FullRepaint(benchmark::State& state) {
  BenchTerminal term(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!term.ok()) {
    state.SkipWithError(term.error().c_str());
    return;
  }
  DrawGameScreen(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  FlushScreen();
  term.TakeBytes();
  int64_t bytes = 0;
  for (auto _ : state) {
    platform::NotifyScreenLost();  // every cell again
    FlushScreen();
    bytes += term.TakeBytes();
  }
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

void BM_PresentUnchanged(benchmark::State& state) {
  BenchTerminal term(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!term.ok()) {
    state.SkipWithError(term.error().c_str());
    return;
  }
  int rows = static_cast<int>(state.range(0));
  DrawGameScreen(rows, static_cast<int>(state.range(1)));
  FlushScreen();
  term.TakeBytes();
  int64_t bytes = 0;
  for (auto _ : state) {
    // Drawing the same text again marks the page changed; nothing differs.
    PrintAt(rows - 4, 2, "the pitcher checks the runner", 7);
    FlushScreen();
    bytes += term.TakeBytes();
  }
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// The bytes of a pitch's present (the line score, a few panel lines, three
// play-by-play lines), over the plain field or over a ballpark photograph
// (the shipped photograph of a park; the text the pitch writes stands in
// holes of the picture, as the panels and the play-by-play do). With
// `runner` a runner's label also moves between two bases every other pitch:
// over the picture its hole is closed and opened again at the new place; on
// the plain field the old place is blanked.
void PitchPresents(benchmark::State& state, bool photograph, bool runner) {
  const int rows = static_cast<int>(state.range(0)), cols = static_cast<int>(state.range(1));
  BenchTerminal term(rows, cols);
  if (!term.ok()) {
    state.SkipWithError(term.error().c_str());
    return;
  }
  // The shipped photograph of a park.
  const std::string name = std::string(VELLAMORE_HOME_DATA) + "/HARBOR.PNG";
  DrawGameScreen(rows, cols);
  if (photograph) {
    screen.GraphicsOn = true;
    ConsoleGfx(1, 6, cols, rows - 1);
    StretchImage(name, 1024, 512);
    OpenTextHole(3, 8, 68, 14, cols);
    OpenTextHole(4, rows - 5, 2, rows - 3, 52);
  }
  FlushScreen();
  term.TakeBytes();
  int64_t bytes = 0;
  int pitch = 0;
  for (auto _ : state) {
    DrawPitch(++pitch, rows);
    if (runner) {
      const int labelRow = pitch % 4 < 2 ? 30 : 24, oldRow = pitch % 4 < 2 ? 24 : 30;
      if (photograph) {
        CloseTextHole(14);
        OpenTextHole(14, labelRow, 70, labelRow, 80);
      } else {
        PrintAt(oldRow, 70, "           ", 15 + 16 * 3);
      }
      PrintAt(labelRow, 70, "Stancombe/8", 15 + 16 * 1);
    }
    FlushScreen();
    bytes += term.TakeBytes();
  }
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
  if (photograph) state.counters["conversions"] = graphicsKit.Conversions;
  CloseAllTextHoles();
  screen.GraphicsOn = false;
  graphicsKit = GraphicsKitState{};
}

void BM_PresentAfterPitch(benchmark::State& state) {
  PitchPresents(state, false, false);
}

void BM_PresentAfterPitchWithPhotograph(benchmark::State& state) {
  PitchPresents(state, state.range(2) != 0, state.range(3) != 0);
}

BENCHMARK(BM_FullRepaint)->Args({25, 80})->Args({44, 102});
BENCHMARK(BM_PresentUnchanged)->Args({25, 80})->Args({44, 102});
BENCHMARK(BM_PresentAfterPitch)->Args({25, 80})->Args({44, 102});
BENCHMARK(BM_PresentAfterPitchWithPhotograph)
    ->Args({44, 102, 1, 0})
    ->Args({44, 102, 0, 1})
    ->Args({44, 102, 1, 1});

}  // namespace
