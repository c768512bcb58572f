// Sets the schedule filter the way a user does: the "Schedule Filter" dialog
// over the small league's shipped schedule, with one league or one team typed
// in (both empty: no filter). The data folder and the schedule file are left
// naming it.
#pragma once

#include <string>

#include "console/forms.h"
#include "console/screen.h"
#include "platform/memory_device.h"
#include "season/schedule.h"
#include "shell/settings.h"
#include "support/shipped_data.h"

namespace testing_support {

inline void FilterShippedSchedule(platform::MemoryDevice& device, const std::string& league,
                                  const std::string& team) {
  settings.DataPath = ShippedDataPath();
  settings.ScheduleFile = "LEAGUE19.SCH";
  if (!team.empty()) {
    device.KeyCode(KEY_TAB);  // the team is the second field
    device.Type(team);
  } else {
    device.Type(league);
  }
  device.KeyCode(KEY_ESC);
  FormArrays form;
  int exitKey = 0, fields = 0;
  ScheduleFilter(exitKey, fields, form);
}

}  // namespace testing_support
