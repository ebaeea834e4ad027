// The time an appointment takes: every occurrence of its repeat rule within
// a window, so that a weekly meeting is busy every week and not only on the
// date it was entered with.
#pragma once

#include "LibDate/date/omdateslot.h"

#include <vector>

class OmDateSet;
class OmRepeatConfig;
class RirizEntry;

// The appointment's occurrences within the window, or its date when its
// rule makes none there; appended to out. The rule asks the config about
// working days, the entry itself when none is given.
int appointment_slots(const RirizEntry& entry, const OmDateSlot& window,
                      std::vector<OmDateSlot>& out, const OmRepeatConfig* config = nullptr);
// Takes a Blocking appointment's time out of the set: every occurrence
// within the set's extent, when the appointment is the resource's (a
// negative resource matches any). Other entries change nothing.
int remove_blocking(const RirizEntry& entry, OmDateSet& set, int resource);
