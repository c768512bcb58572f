// The teams the user manages in person during a schedule or series run: a
// list of team-file stems (a file name up to its first "."), in the order the
// "/VM:+" and "/HM:+" switches added them. Every game without one of them is
// simulated.
#pragma once

#include <string>

#include "shell/table.h"

constexpr int kManagedTeamLimit = 100;

struct ManagedTeams {
  Table<std::string, 0, kManagedTeamLimit> ManagedTeamList;  // 1..ManagedTeamCount, 8 characters
  long ManagedTeamCount = 0;
};
extern ManagedTeams managedTeams;

// Empties the list (a new run).
void ClearManagedTeams();

// True when the team of that file (with or without its extension) is on the
// list. Names are compared without regard to case, as team files are found.
bool IsHumanTeam(const std::string& name);
// Puts the team on the list (its stem cut to 8 characters); nothing when the
// list is full. The caller checks IsHumanTeam first.
void AddHumanTeam(const std::string& name);
// Takes the first entry of that team off the list; nothing when it is not on it.
void RemoveHumanTeam(const std::string& name);
