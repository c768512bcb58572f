// The steps the game loop, the set-up and the manager step call, from the
// modules that own them: the manager and the bullpen, the person's screens,
// the game screen and field diagram, the statistics, the end of a game and
// the next one, and season play.
#pragma once

#include "game/end_of_game.h"
#include "game/field_diagram.h"
#include "game/game_screen.h"
#include "game/interactive_setup.h"
#include "game/manager_step.h"
#include "game/next_game.h"
#include "game/pitch_input.h"
#include "game/player_panels.h"
#include "game/quit_pending.h"
#include "manager/bullpen.h"
#include "manager/computer_defense.h"
#include "manager/def_positioning.h"
#include "manager/double_switch.h"
#include "manager/lineup_screen.h"
#include "manager/pinch.h"
#include "manager/pitcher_picker.h"
#include "season/restart_files.h"
#include "season/schedule.h"
#include "shell/main_menu.h"
#include "stats/box_score.h"
#include "stats/score_card.h"
