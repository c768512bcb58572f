/*
 * Carries out the orders of the computer manager and the person between plays. ManagerStep first
 * lets the computer manager add its orders and settles clashes among bunt, steal and hit and run.
 * It then tests the request flags in the game state in a fixed order, performs the first one found
 * through a helper and returns true. With no request it brings the record of positions played up
 * to date and returns false. The helpers leave marks such as DefenseChanged and
 * PinchSubstituteEntered, which a later pass without an action uses for that record.
 */
#include "game/manager_step.h"

#include <algorithm>
#include <string>

#include "console/file_chooser.h"
#include "console/screen.h"
#include "console/text_viewer.h"
#include "console/windows.h"
#include "game/game_state.h"
#include "game/game_steps.h"
#include "game/play_by_play.h"
#include "game/score_card.h"
#include "game/sim_counters.h"
#include "manager/bullpen.h"
#include "manager/computer_defense.h"
#include "manager/double_switch.h"
#include "manager/pinch.h"
#include "media/graphics_kit.h"
#include "media/photos.h"
#include "platform/random.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/title_screen.h"
#include "teams/dh_rules.h"
#include "teams/ratings.h"
#include "teams/team_model.h"
#include "text/narration.h"

namespace {

// The actions' steps "with the photograph": photographs and the game screen on.
bool WithPhoto() {
  return screen.GraphicsOn && frame.GameDisplayOn;
}

// Shows the queued narration of an action and pauses on it.
void ShowActionNarration() {
  ShowPlayByPlay(true, false);
  // The pause grows with PlayDelay: a delay of 3 gives Sleep(2400), and 0 gives Sleep(0).
  Sleep(800 * static_cast<int>(game.PlayDelay));
  game.PendingPlayByPlay = 0;
}

// After a pinch hitter or runner who took the pitcher's place in the order
// (slot s): a person's team, with the warm-up rule, must get a pitcher ready.
void WarmupCheck(long s) {
  GameState& g = game;
  const long team = g.TeamAtBat;
  const PlayerRecord& p = Player(s, team);
  if (p.PlayerPosition != PosPitcher || !settings.WarmupRule || g.ComputerManages[team]) return;
  const long last = std::min<long>(teams.LastPitcherSlot[team], PitcherSlotLimit);
  // The batting order (slots 1 to 9) and the staff (slots 10 and up) hold separate records, so the
  // pitcher is matched by name. Without a match the person gets the bullpen warning instead.
  const long pitcher = FindPlayerByName(10, last, team, p.PlayerName, 0);
  if (pitcher > 0) {
    g.WarmupState(pitcher, team) = 1;  // warm and ready
    g.PitcherOfTeam[team] = pitcher;
  } else {
    BullpenWarning();
  }
}

// The outgoing pitcher is saved before Bullpen runs, because CurrentPitcher is read afterwards as
// the new man. The narration needs both.
void PitchingChange() {
  GameState& g = game;
  const long field = g.TeamInField;
  // 1.
  if (!g.ComputerManages[field]) {
    ShowPitchCount(field);
    ClearKeyboard();
  }
  // 2.
  const long outgoing = g.CurrentPitcher;
  long newPitcher = 0;
  Bullpen(newPitcher, field, 0, false);
  // 3.
  if (newPitcher == 0) {
    // Nobody was chosen, so the request is withdrawn. ManagerStep tests this flag and would open
    // the bullpen again for as long as it stayed set.
    g.VisitMoundOn = false;
    return;
  }
  // 4.
  g.NewPitcherIn = true;
  AddScoreCardEntry(g.TeamAtBat, g.CurrentPitcher, SC_PITCHER, "[Relief] ");
  // 5. The computer's double switch.
  bool done = false;
  long pitcherSlot = 0, newPlayer = 0;
  // WantsDoubleSwitch stands last because it may draw a random number, which happens only when the
  // other conditions hold.
  if (g.ComputerManages[field] && !settings.NoDoubleSwitch && !rules.DHInUse &&
      WantsDoubleSwitch(PitchCountLimit(g.CurrentPitcher, field))) {
    DoubleSwitch(done, pitcherSlot, newPlayer);
    if (done) simCounters.SimDoubleSwitches += 1;
  }
  // 6. The narration.
  if (frame.GameDisplayOn) {
    PlayByPlayMessage("26", "0", "0", "01", outgoing, field, 0, 0);
    PlayByPlayMessage("26", "0", "0", "02", g.CurrentPitcher, field, 0, 0);
    ShowPlayByPlay(true, false);
    Defens(0);
    DrawLineupPanels();
    DrawBaseRunners();
    Sleep(800 * static_cast<int>(g.PlayDelay));
    g.PendingPlayByPlay = 0;
    if (done) {
      PlayByPlayMessage("20", "0", "0", "04", 0, field, 0, 0);
      PlayByPlayMessage("20", "0", "0", "05", pitcherSlot, field, newPlayer, field);
      ShowActionNarration();
    }
  }
  // 7.
  g.DefenseChanged = true;
  // RecordFieldingPositions passes over pitchers, so the reliever is marked here. DefenseChanged
  // has the other fielders marked on the next pass without an action.
  g.PlayedPosition(g.CurrentPitcher, field, PosPitcher) = 1;
}

void PinchRunner() {
  GameState& g = game;
  const long team = g.TeamAtBat;
  // Both fields go in as Manage left them, or as zero when it did not run. A bench player of 0
  // afterwards means that no runner was sent in, and nothing is recorded.
  PinchR(g.ManageBenchPlayer, g.ManageRunner);
  if (frame.GameDisplayOn) {
    DrawLineupPanels();
    DrawBaseRunners();
  }
  if (g.ManageBenchPlayer == 0) return;
  // The messages are only queued here, not shown at once as in PitchingChange, and with a delay of
  // 0 they are not even queued.
  if (g.PlayDelay != 0) {
    PlayByPlayMessage("27", "0", "0", "03", 0, team, 0, 0);
    PlayByPlayMessage("27", "0", "0", "04", g.ManageRunner, team, g.ManageBenchPlayer, team);
    g.KeepBatterNarration = true;
  }
  g.PinchSubstituteEntered = true;
  // Column 12 marks a pinch runner and column 11 a pinch hitter. The slot is read after the
  // substitution, so the mark goes to the player now in it.
  g.PlayedPosition(Player(g.ManageRunner, team).PlayerStatId, team, 12) = 1;
  simCounters.SimPinchRunners += 1;
  WarmupCheck(g.ManageRunner);
}

void PinchHitter() {
  GameState& g = game;
  const long team = g.TeamAtBat;
  PinchH(g.ManageBenchPlayer);
  if (frame.GameDisplayOn) DrawLineupPanels();
  if (g.ManageBenchPlayer == 0) return;
  if (g.PlayDelay != 0) {
    PlayByPlayMessage("27", "0", "0", "01", 0, team, 0, 0);
    PlayByPlayMessage("27", "0", "0", "02", g.BattingSlot, team, g.ManageBenchPlayer, team);
    g.KeepBatterNarration = true;
  }
  // Makes ManagerStep pass over further pinch-hit requests while it is set.
  g.PinchHitThisAtBat = true;
  g.PinchSubstituteEntered = true;
  g.PlayedPosition(Player(g.BattingSlot, team).PlayerStatId, team, 11) = 1;
  WarmupCheck(g.BattingSlot);
}

void Substitution() {
  GameState& g = game;
  bool made = false;
  PushScreen();
  LineUp(g.TeamInField, made);
  PopScreen();
  // Set even when no substitution was made. Recording the same line-up twice changes nothing,
  // since marks already present are kept.
  g.DefenseChanged = true;
  DrawLineScore(true, true);
  DrawLineupPanels();
  DrawMenuBar(0);
  ShowNormLine();
  ShowGameCounter();
  ShowPlayerPanel();
  Defens(0);
  DrawBaseRunners();
  if (made) {
    PlayByPlayMessage("28", "0", "0", "01", 0, g.TeamInField, 0, 0);
    g.KeepBatterNarration = true;
  }
}

// The scrolling line-up card of one team, left with Esc.
void LineupView() {
  // The home team wins if both view flags are set.
  const long t = game.ViewHomeLineupOn ? 2 : 1;
  const int top = screen.ScreenTop, left = screen.ScreenLeft;
  if (screen.GraphicsOn) OpenTextHole(30, top + 1, left + 2, top + 24, left + 79);
  PushScreen();
  std::string title = teams.TeamName[t];
  while (!title.empty() && title.back() == ' ') title.pop_back();
  DrawWindowFrame(top + 1, left + 2, top + 23, left + 77, colors.TextColor, "'" + title + " Lineup",
                  glyphs.GlyphTriLeft + " " + glyphs.GlyphTriRight, true, false, 1);
  PrintAt(top + 16, left + 77, "\xC1", colors.TextColor);
  PrintAt(top + 17, left + 77, glyphs.GlyphTriUp, colors.TextColor);
  PrintAt(top + 18, left + 77, glyphs.GlyphTriDown, colors.TextColor);
  PrintAt(top + 19, left + 77, "\xC2", colors.TextColor);
  long lastLine = 0;
  BuildRosterView(t, 1, RosterSlots, true, lastLine);
  int rowOffset = 0, colOffset = 0, key = 0;
  do {
    PrintLineupListing(1, 10, top + 3, left + 4, colOffset);
    PrintAt(top + 13, left + 3,
            std::string(26, '\xC4') + " Pitchers and Bench " + std::string(28, '\xC4'),
            colors.TextColor);
    PrintLineupListing(11 + rowOffset, 9, top + 14, left + 4, colOffset);
    ScrollKey(key, rowOffset, colOffset);
  } while (key != KEY_ESC);
  ClearRosterView();
  PopScreen();
  if (screen.GraphicsOn) {
    CloseTextHole(30);
    GfxRefreshWindow();
  }
}

void SwapPositions() {
  PushScreen();
  DefPositioning(3, game.TeamInField);
  PopScreen();
  game.DefenseChanged = true;
  DrawLineupPanels();
  Defens(0);
  DrawBaseRunners();
}

}  // namespace

// With none out in the ninth, a limit below 22 rules the switch out and any other limit leaves it
// to an even chance. At other times a limit above 32 settles it. So 35 in the seventh gives true,
// 20 in the seventh is a coin toss, and 20 at the start of the ninth gives false.
bool WantsDoubleSwitch(long pitchCountLimit) {
  if (game.Inning == 9 && game.Outs == 0) {
    if (pitchCountLimit < 22) return false;
  } else if (pitchCountLimit > 32) {
    return true;
  }
  return platform::Uniform() < 0.5f;
}

void RecordFieldingPositions(long team) {
  for (long s = 1; s <= 9; ++s) {
    const PlayerRecord& p = Player(s, team);
    if (p.PlayerPosition == 0 || p.PlayerPosition == PosPitcher) continue;
    // Keeps the indexes within the table: the player needs a statistics number of at least 1, and
    // columns above 12 are not used.
    if (p.PlayerStatId < 1 || p.PlayerPosition > 12) continue;
    int8_t& mark = game.PlayedPosition(p.PlayerStatId, team, p.PlayerPosition);
    // Only an empty mark is filled, so a value already stored is never overwritten.
    if (mark == 0) mark = 1;
  }
}

// The order of the tests below is the order of priority, with one action a pass. If a mound visit
// and a pinch runner are both requested, the mound visit is handled first.
bool ManagerStep() {
  GameState& g = game;
  // 1. Standings mode plays without pauses.
  if (!frame.GameDisplayOn) g.PlayDelay = 0;
  // 2-3. The computer manager, except on the pass after a pickoff throw.
  g.ManageBenchPlayer = g.ManageSecondResult = g.ManageRunner = 0;
  // The flag is used up here, so the computer manager is skipped for one pass only.
  if (g.CarryOverStrategy) {
    g.CarryOverStrategy = false;
  } else if (g.ComputerManages[1] || g.ComputerManages[2]) {
    Manage(g.ManageBenchPlayer, g.ManageSecondResult, g.ManageRunner);
  }
  // 4. New orders win over carried ones; bunt over steal over hit and run.
  if (g.BuntOn && !g.CarriedBuntOn) g.StealOn = g.HitAndRunOn = false;
  // These tests run in sequence. A new bunt and a new steal together leave the bunt, as the steal
  // is already off when this line is reached. A carried steal does not pass this test, so a new
  // hit and run can still replace it below.
  if (g.StealOn && !g.CarriedStealOn) g.HitAndRunOn = g.BuntOn = false;
  if (g.HitAndRunOn && !g.CarriedHitAndRunOn) g.StealOn = g.BuntOn = false;
  // 5.
  g.RandomPick4 = RandomInt(4);
  // 6. The infield drawn in.
  if (g.InfieldTightOn && frame.GameDisplayOn && g.PlayDelay > 0) {
    PlayByPlayMessage("20", "0", "0", "01", 0, g.TeamInField, 0, 0);
    ShowActionNarration();
  }
  // 7. The first action requested.
  // The views that take the whole screen hide the photograph meanwhile.
  if (g.DocsViewOn) {
    PushScreen();
    if (WithPhoto()) GfxWindowCmd0();
    OpenDocumentation();
    if (WithPhoto()) GfxWindowCmd5();
    PopScreen();
    return true;
  }
  if (g.ScoreCardViewOn) {
    PushScreen();
    ShowScoreCard();
    PopScreen();
    if (WithPhoto()) GfxRefreshWindow();
    return true;
  }
  if (g.BoxScoreViewOn) {
    BoxScore();
    if (WithPhoto()) GfxWindowCmd0();
    PushScreen();
    ViewTextFile(settings.WritePath + "~BOX.PRN");
    PopScreen();
    if (WithPhoto()) GfxWindowCmd5();
    return true;
  }
  if (g.CallBullpenOn) {
    ShowPitchCount(g.TeamAtBat);
    ClearKeyboard();
    // The batting team is only visiting its bullpen, so the pitcher handed back is dropped and
    // none of the steps of PitchingChange follow.
    long ignored = 0;
    Bullpen(ignored, g.TeamAtBat, 0, true);
    if (WithPhoto()) GfxRefreshWindow();
    return true;
  }
  if (g.VisitMoundOn) {
    PitchingChange();
    return true;
  }
  if (g.PinchRunOn) {
    PinchRunner();
    return true;
  }
  // Once a pinch hitter has batted for this turn, the request is passed over and the later
  // requests still get their chance.
  if (g.PinchHitOn && !g.PinchHitThisAtBat) {
    PinchHitter();
    return true;
  }
  if (g.SubstitutionOn) {
    Substitution();
    return true;
  }
  if (g.ViewHomeLineupOn || g.ViewVisitorLineupOn) {
    LineupView();
    return true;
  }
  if (g.SwapPositionsOn) {
    SwapPositions();
    return true;
  }
  // 8. No action: the positions played after a change of the defence.
  if (g.DefenseChanged) {
    // Several changes in a row are recorded once, as they finally stand, because passes that
    // perform an action return before this point.
    RecordFieldingPositions(g.TeamInField);
    g.DefenseChanged = false;
  }
  if (g.HalfInningCode != g.LastHalfInningCode) {
    if (g.PinchSubstituteEntered) {
      RecordFieldingPositions(g.TeamInField);
      // While PinchHitThisAtBat is set the mark is kept, and it is looked at again when the
      // half-inning code next changes.
      if (!g.PinchHitThisAtBat) g.PinchSubstituteEntered = false;
    }
    g.LastHalfInningCode = g.HalfInningCode;
  }
  return false;
}
