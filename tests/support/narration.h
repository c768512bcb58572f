// The play-by-play lines queued so far, as the panel would show them.
#pragma once

#include <string>
#include <vector>

#include "game/game_state.h"

namespace testing_support {

// The queued narration lines without their padding.
inline std::vector<std::string> QueuedNarration() {
  std::vector<std::string> out;
  for (long i = 1; i <= game.PendingPlayByPlay; ++i) {
    std::string s = game.PlayByPlayQueue[i];
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out.push_back(s);
  }
  return out;
}

}  // namespace testing_support
