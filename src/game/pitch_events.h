// The pitch step: one pitch of the plate appearance. It tries, in this order,
// the ordered intentional walk, the pre-pitch chatter, a pickoff throw, the
// pitch-out, the bunt, the steal, the hit and run, the wild pitch and the
// passed ball, and a long foul drive; when none of them ends the pass the
// plate appearance is decided by the plays.
#pragma once

#include <functional>

// The pitch did not end the plate appearance: the same batter comes up again
// and the at-bat that the after-pitch step is about to count is taken back
// (SameBatterContinues, the team's LastBattingSlot one back, GameAtBats and
// the at-bats against the pitcher's hand one less).
void CancelAtBat();

// Throws one pitch (the pass had no manager action). Always continues with
// the after-pitch step, which the caller runs.
void PitchStep();

// The pitcher now in (CurrentPitcher of the fielding team) throws left-handed.
bool PitcherIsLeftHanded();

// Where the pitch events draw their own chances from: the game's generator
// by default. Tests script the draws here; an empty function puts the
// generator back. (The plays called from the pitch step draw their own.)
void SetPitchDrawSource(std::function<float()> source);
