// The designated-hitter and automatic-runner rules: the user's letter for
// each, the home team's league and season and the teams' own "DH=" option
// become the two game flags; the line-ups are rebuilt with or without the
// designated hitter; the pitcher is put into the batting order with a batting
// line; and the platoon partners come in against the opposing starters.
//
// Letters: "Y" or "A" always, "N" never, "H" home-team rules, and for the
// designated hitter "E" either team (when either line-up has one).
#pragma once

#include <string>

struct DHRulesState {
  std::string AutoRunnerOption;  // "Y"/"A", "N" or "H" (the DH letter is settings.DHOption)
  bool DHInUse = false;          // the designated hitter is used in this game
  bool AutoRunnerInUse = false;  // a runner starts each extra half-inning on second
};
extern DHRulesState rules;

// The home-team rules (team 2 alone): its league letter, century and the
// season's last two digits (compared as texts). The designated hitter's
// answer does not look at the team's "DH=" option.
bool HomeRulesDH();
bool HomeRulesAutoRunner();

// The suggested answer: "H" in schedule and series-list runs, otherwise
// "Y" or "N" by the home-team rules.
std::string DHDefault();
std::string AutoRunnerDefault();

// The two questions of a schedule or series-list run; they set the letters.
void AskDH();
void AskAutoRunner();

// Sets DHInUse from the letter and rebuilds both line-ups.
void DecideDesignatedHitter();
// Sets AutoRunnerInUse from the letter.
void DecideAutomaticRunner();

// True when a batting slot 1-9 of the team has position 10.
bool LineupHasDH(long team);
void SetupDHLineup(long team);
void RemoveDHLineup(long team);

// Each team's current pitcher into the first batting slot whose position is 1
// (slot 9 when there is none).
void PutPitchersInLineups();
// The team's current pitcher into the batting slot, with a batting line.
void PutPitcherInBattingSlot(long slot, long team);

// The platoon substitution of both teams against the opposing starters.
void ApplyPlatoonPartners();
