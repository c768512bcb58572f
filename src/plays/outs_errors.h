// Outs and errors on balls in play, and the fielding bookkeeping of the
// plays: an error charged, a putout or an assist credited to the fielder at a
// position of the fielding team (the pitcher at CurrentPitcher, the others
// at SlotOfPosition), by his stat id.
#pragma once

// The fielder at a position 1-9 of the fielding team: his roster slot.
long FielderSlot(long position);

// An error at the position: the team's, the half-inning's, the fielder's
// game errors and his played-position mark, and the run's errors by position.
// `costsNoOut` also counts it among the half-inning's errors that cost no out.
void ChargeError(long position, bool costsNoOut = false);
void CreditPutout(long position);
void CreditAssist(long position);
// Takes back a putout (an assist) credited earlier on the play, when there is one.
void TakeBackPutout(long position);
void TakeBackAssist(long position);
