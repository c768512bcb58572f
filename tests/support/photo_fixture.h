// The fixture of the photograph tests: a memory console, the photograph
// state, the settings and the graphics kit reset, and a home folder of the
// test's own (where "STADIUM.TXT" and the pictures go).
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "shell/globals.h"
#include "shell/settings.h"
#include "support/console_fixture.h"
#include "support/temp_folder.h"
#include "teams/team_model.h"

class PhotoFixture : public ConsoleFixture {
 protected:
  void SetUp() override {
    ConsoleFixture::SetUp();
    photos = PhotoState{};
    settings = Settings{};
    graphicsKit = GraphicsKitState{};
    game = GameState{};
    teams = TeamModel{};
    savedHome_ = startup.HomeFolder;
    startup.HomeFolder = home_.path();
  }
  void TearDown() override {
    startup.HomeFolder = savedHome_;
    screen.GraphicsOn = false;
    graphicsKit = GraphicsKitState{};
    ConsoleFixture::TearDown();
  }
  // Writes "STADIUM.TXT" with these lines.
  void WriteList(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    home_.Write("stadium.txt", text);
  }

  testing_support::TempFolder home_;
  std::string savedHome_;
};
