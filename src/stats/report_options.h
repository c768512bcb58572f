// The "Statistics Report Options" dialog: the statistics file and the
// sections of the report, then the report written and shown in the text
// viewer.
#pragma once

#include <string>

#include "console/forms.h"

// Runs the dialog on the form arrays given. The statistics file field starts
// as `folder` + StatFileBase, the folder being the one the statistics file
// was picked in; "" means WritePath. F3 cancels; ESC (or the close gadget)
// writes the report and shows it.
void StatReportOptions(int& fieldCount, FormArrays& form, const std::string& folder = "");
// The same on form arrays of its own.
void StatReportOptions(const std::string& folder = "");
