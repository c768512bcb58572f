// The outfielder's throw on the runners of a single or a double, and the
// small pieces of bookkeeping that the hits, the steals and the bunts share:
// putouts, assists and errors by position, the extra-base-hit counters, the
// game situation a manager weighs (is this the tying or the go-ahead run?)
// and the yes/no pop-up of a runner's decision.
//
// `THROWOUT` itself is declared with the other plays in plays/plays.h.
#pragma once

#include <string>
#include <string_view>

#include "plays/outs_errors.h"

namespace hitplay {

// The throw of THROWOUT, returning TRUE when it put a runner out (the runner
// is then off his base and `RunnerOutId` is his stat id). Has THROWOUT's
// error trap.
bool ThrowOutRunners(long firstBases, long secondBases, long firstOutPct, long secondOutPct,
                     bool throwToThird, bool concede);

// The stat id of the player in a roster slot of a team.
long StatIdOf(long slot, long team);
// The speed rating of the player in a roster slot of a team.
long SpeedOf(long slot, long team);

// Fielding-team credits and errors at a position 1-9 (the player there now):
// the same bookkeeping as every other play (plays/outs_errors.h).
using ::ChargeError;
using ::CreditAssist;
using ::CreditPutout;

// Runs the fielding team leads by (negative when the team at bat leads).
long Deficit();
// `runs` scoring would tie the game or put the team at bat ahead by one.
bool TyingOrGoAheadRuns(long runs);

// The batter's double (delta +1) or triple taken back (-1), with the split by
// the pitcher's hand and the pitcher's count allowed.
void BookDouble(long delta);
void BookTriple(long delta);
// Takes back the at-bat that the after-pitch step is about to count for the
// batter (a sacrifice is no at-bat), with its split by the pitcher's hand.
void TakeBackAtBat();

// A decision question with the odds, as the runner questions print it:
// text, the odds in two places, "%)".
std::string OddsQuestion(std::string_view text, long odds);
// A plain yes/no pop-up at ScreenTop + 10, ScreenLeft + `col`: TRUE only for
// "Y" or "y".
bool AskPopup(std::string_view text, int col);

// The message detail "01".."04" of a long hit's direction, from the
// fielder's position and one draw: centre field 1-3, left field 1, 3 or 4,
// right field 1, 2 or 4.
std::string_view DirectionDetail(long position);

}  // namespace hitplay
