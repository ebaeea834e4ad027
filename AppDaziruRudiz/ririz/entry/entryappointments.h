// The time an appointment takes: every occurrence of its repeat rule within
// a window, so that a weekly meeting is busy every week and not only on the
// date it was entered with.
#pragma once

#include "LibDate/date/omdateslot.h"

#include <vector>

class OmDateSet;
class RirizEntry;

// The appointment's occurrences within the window, or its date when its
// rule makes none there; appended to out.
int appointment_slots(const RirizEntry& entry, const OmDateSlot& window,
                      std::vector<OmDateSlot>& out);
// Takes a Blocking appointment's time out of the set: every occurrence
// within the set's extent, when the appointment is the resource's (a
// negative resource matches any). Other entries change nothing.
int remove_blocking(const RirizEntry& entry, OmDateSet& set, int resource);
