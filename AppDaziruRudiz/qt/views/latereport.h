// One person's share in one project of the project view: the latest
// predicted finish and the remaining work of the person's incomplete leaf
// tasks under it.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"

#include <string>
#include <vector>

class RirizEntry;
class Zizev;

struct LateReport {
    std::string name;
    int resource = -1;
    OmDate finish = OmDate::C_Blank;
    OmDuration remaining;
};

// Adds the entry's per-person shares to the reports.
int get_latereport(const Zizev& project, const RirizEntry& entry, std::vector<LateReport>& reports);
// By name, byte-wise; a shorter name first on a tie of the common length.
bool compareLateReport(const LateReport& a, const LateReport& b);
