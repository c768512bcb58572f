// The sample data shipped in the home folder (VELLAMORE_HOME_DATA): its path,
// the bytes of its files, its team files, and a helper that loads one of them
// into a team.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "game/game_state.h"
#include "platform/files.h"
#include "support/temp_folder.h"
#include "teams/team_file.h"
#include "teams/team_model.h"

namespace testing_support {

// The shipped home folder with a final "/", as settings.DataPath wants it.
inline std::string ShippedDataPath() {
  return std::string(VELLAMORE_HOME_DATA) + "/";
}

// The bytes of shipped file `name`; "" (and a test failure) when it cannot
// be read.
inline std::string ShippedFileBytes(const std::string& name) {
  std::string bytes;
  if (!platform::ReadFileBytes(ShippedDataPath() + name, bytes).ok()) {
    ADD_FAILURE() << "cannot read shipped file " << name;
    bytes.clear();
  }
  return bytes;
}

// Copies the shipped files `names` into `folder`, the way a home folder of
// a test is filled.
inline void CopyShippedFiles(const TempFolder& folder, std::initializer_list<const char*> names) {
  for (const char* name : names) folder.Write(name, ShippedFileBytes(name));
}

// The names of the shipped team files (".DAT" in any case), sorted.
inline std::vector<std::string> ShippedTeamFiles() {
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(VELLAMORE_HOME_DATA)) {
    std::string ext = e.path().extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), ::toupper);
    if (ext == ".DAT") files.push_back(e.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Loads team file `file` (from settings.DataPath) as team `team`; false when
// the load failed.
inline bool LoadTeamFile(const std::string& file, long team) {
  teams.TeamFile[team] = file;
  game.TeamAtBat = team;
  LoadTeamData();
  return !teams.TeamLoadFailed;
}

}  // namespace testing_support
