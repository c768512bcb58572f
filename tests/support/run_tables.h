// What an earlier run leaves in the tables that outlive a game: a team on the
// list of managed teams, a rotation record and a row of the standings.
#pragma once

#include <string>

#include "manager/rotation.h"
#include "season/managed_teams.h"
#include "stats/standings.h"

namespace testing_support {

// Leaves the club of team file `stem` (label `label`, league A, East) in the
// managed teams, the rotation table and the standings.
inline void LeaveRunTables(const std::string& stem = "HAWKS",
                           const std::string& label = "98Hawks") {
  AddHumanTeam(stem);
  RotationRecord record;
  record.TeamKey = stem + std::string(12 - stem.size(), ' ');
  AddRotationRecord(record);
  long row = 0;
  SearchSta("A", "E", label, row);
}

}  // namespace testing_support
