// The batting team's half of the computer manager (see computer_defense.h):
// in this order a pinch hitter, a bunt or squeeze, a steal, a hit and run and
// a pinch runner. A pinch hitter, a bunt, a steal and a pinch runner end the
// call; a hit and run does not, so a pinch runner may follow it.
#pragma once

// The batting team's half (when the computer manages it). benchPlayer: the
// slot of the pinch hitter or pinch runner chosen; runner: the batting slot
// of the runner to replace (set whenever the pinch-run step looks at one).
void ManageOffense(long& benchPlayer, long& runner);

// Scores the bench slot as a pinch hitter for the batter now up and adds it
// to the candidate list; does nothing once the list holds 15.
void ScoreManageCandidate(long slot);

// The steal attempt rate of the runner (batting slot) before the situation's
// factors: from his steals, caught stealing, walks and singles, or by his
// speed when he was never caught.
float StealAttemptRate(long runner, long team);
