// The fixture every screen test builds on: a memory console of a chosen size
// with scripted input, a virtual clock (no test waits), a seeded generator and
// the named colours at their start-up values. State is reset on entry, so no
// test depends on what an earlier one left behind.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/screen.h"
#include "platform/clock.h"
#include "platform/memory_device.h"
#include "platform/random.h"

class ConsoleFixture : public ::testing::Test {
 protected:
  void SetUp() override { Reset(25, 80); }
  void TearDown() override {
    platform::SetDevice(nullptr);
    platform::SetClock(nullptr);
    platform::ClearStopRequest();
  }

  void Reset(int rows, int cols) {
    device = platform::MemoryDevice(rows, cols);
    clock = platform::VirtualClock();
    platform::SetDevice(&device);
    platform::SetClock(&clock);
    platform::SeedRandom(12345);
    platform::ClearStopRequest();
    colors = ColorState{};
    glyphs = GlyphState{};
    screen.GraphicsOn = false;
    screen.ScreenTop = screen.ScreenLeft = 0;
    InitConsole(rows, cols);
    SetStopHandler(nullptr);
  }

  // Text of the model's output page.
  static std::string Row(int row, int col = 1, int length = -1) {
    if (length < 0) length = screen.bufferCols - col + 1;
    return TextAt(row, col, length);
  }

  platform::MemoryDevice device;
  platform::VirtualClock clock;
};
