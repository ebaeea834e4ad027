// The summary and planning pages of the planner, without widgets: one
// resource's open work sorted into titled groups, with a control level and
// a headline for the day. Reads the project only.
#pragma once

#include <iosfwd>
#include <string>

class EntrySet;
class OmCalendar;
class OmDateSlot;
class RirizDisplay;
class Zizev;

class OmDSummaryPage
{
public:
    OmDSummaryPage() = default;
    OmDSummaryPage(const OmDSummaryPage&) = default;
    OmDSummaryPage& operator=(const OmDSummaryPage&) = default;
    virtual ~OmDSummaryPage() = default;
    bool operator==(const OmDSummaryPage&) const { return true; }
    bool operator!=(const OmDSummaryPage&) const { return false; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Today's work of the resource. level receives 0 (out of control) to
    // 100; message the headline. compact gives only today's lines, topped
    // up to five with later work, and a shorter headline.
    static int get_due_today(const Zizev& ririz, const RirizDisplay& display, int resource,
                             const OmCalendar& calendar, EntrySet& out, double& level,
                             std::string& message, bool compact);
    // One group per following day with that day's appointments.
    static int get_week_events(const Zizev& ririz, const OmCalendar& calendar, EntrySet& out);
    // The resource's open work in the slot by time type, each headed by the
    // type's free time.
    static int get_planning(const Zizev& ririz, const RirizDisplay& display, int resource,
                            const OmDateSlot& slot, EntrySet& out);
};

std::ostream& operator<<(std::ostream& os, const OmDSummaryPage& page);
