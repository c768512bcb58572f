// The play-by-play panel at the top right of the game screen: the queued
// narration lines (`game.PlayByPlayQueue`), three at a time, paced by the
// play delay, with the walk-off lines and the spoken commentary.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Prints the queued lines (the queue is left as it is: the callers empty it).
// `pause`: wait between lines; `first`: flash the fielder of the play after
// the first line.
void ShowPlayByPlay(bool pause, bool first);

// The speech program of the spoken commentary: "voxlo" (or "voxlo.exe"),
// else "gabbex" (or "gabbex.exe") in the home folder; empty when none is there.
std::string SpeechProgram();

// The text a speech program is given for a shown line: three dots at the end
// dropped, "-" read as a blank, "0 for " as "oh for ".
std::string SpokenText(const std::string& shown);

// How the speech program is started: by default detached from an argument
// vector (program, text). Tests put a recorder here; an empty function puts
// the default back.
using SpeechLauncher = std::function<void(const std::vector<std::string>& argv)>;
void SetSpeechLauncher(SpeechLauncher launcher);
