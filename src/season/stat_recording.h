// The "Statistics Recording" form: before a run set up from the menus the
// user names the run's statistics file set and the optional line-score,
// box-score, score-card and StarBox files, each with a flag that asks to
// clear what is already there. The form refuses equal names, offers the
// existing statistics files (F4), and protects a statistics set that a
// schedule in progress owns (its restart file, the base name + ".RES",
// names that schedule).
#pragma once

#include <string>

#include "console/forms.h"

// Draws the form's window and fixed texts, fills the form arrays from its
// field list (12 fields) and sets the initial values from the current names.
void StatRecordingForm(int& fieldCount, FormArrays& form);

// Edits and checks the form until it is accepted (Esc, the close gadget) or
// cancelled (F3, the dot gadget); exitKey is the key that ended it. On F3
// nothing is stored and no file is touched. On acceptance the names are
// stored in StatFileBase, LineScoreFile, BoxScoreFile, ScoreCardFile and
// StarBoxFile, and the files whose clear flag is "Y" are deleted from
// WritePath (the eight files of the statistics set; never a printer "LPT").
void StatRecordingSetup(int& exitKey, int fieldCount, int startField, FormArrays& form);

// Deletes WritePath + name when such a file exists.
void RemoveFileIfExists(const std::string& name);

// The base name of a statistics set as typed: the name without trailing
// blanks, cut before the first "." of its last path part (a folder with a
// point in its name keeps it).
std::string StatBaseName(const std::string& typed);
