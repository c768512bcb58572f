/*
 * Keeps the user's teams as blank-padded stems packed into slots 1 up to the count. Lookup and
 * removal share one search, which ignores extension, letter case and trailing blanks, while adding
 * appends without looking for duplicates.
 */
#include "season/managed_teams.h"

#include <algorithm>
#include <cctype>

#include "text/format.h"

ManagedTeams managedTeams;

namespace {

constexpr size_t kStemWidth = 8;

// The team-file stem: the name up to its first ".".
std::string Stem(const std::string& name) {
  return name.substr(0, name.find('.'));
}

bool SameTeam(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           // The casts matter because toupper is undefined for negative char values.
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// Index 1..count of the first entry of that stem, 0 when none.
long FindTeam(const std::string& name) {
  const std::string s = TrimRight(Stem(name));
  for (long i = 1; i <= managedTeams.ManagedTeamCount; ++i)
    if (SameTeam(TrimRight(managedTeams.ManagedTeamList[i]), s)) return i;
  return 0;
}

}  // namespace

void ClearManagedTeams() {
  managedTeams = ManagedTeams{};
}

bool IsHumanTeam(const std::string& name) {
  return FindTeam(name) > 0;
}

void AddHumanTeam(const std::string& name) {
  ManagedTeams& m = managedTeams;
  if (m.ManagedTeamCount >= kManagedTeamLimit) return;
  std::string s = Stem(name);
  s.resize(kStemWidth, ' ');
  m.ManagedTeamList[++m.ManagedTeamCount] = s;
}

void RemoveHumanTeam(const std::string& name) {
  ManagedTeams& m = managedTeams;
  const long i = FindTeam(name);
  if (i == 0) return;
  // Closes the gap so the search can stop at the count: removing entry 2 of 4 moves 3 and 4 down,
  // blanks slot 4 and leaves a count of 3.
  for (long j = i; j < m.ManagedTeamCount; ++j) m.ManagedTeamList[j] = m.ManagedTeamList[j + 1];
  m.ManagedTeamList[m.ManagedTeamCount] = std::string(kStemWidth, ' ');
  --m.ManagedTeamCount;
}
