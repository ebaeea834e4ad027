// The time part of a project entry: the appointment's slot as entered and
// every entry's calculated slot (a task's span of work, a parent's span of
// its children), both kept in the base entry's time pair, and the texts
// that stand for a blank start or end in the system values.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"
#include "LibDate/date/omdateslot.h"

#include <iosfwd>
#include <string>

class OmDate;
class RirizEntry;
class Zizev;

class EntryTime : public OmDBObjectChild<RirizEntry>
{
public:
    EntryTime() = default;
    EntryTime(const EntryTime& other) : OmDBObjectChild<RirizEntry>(other) {}
    EntryTime& operator=(const EntryTime&) { return *this; }
    ~EntryTime() override = default;

    bool operator==(const EntryTime&) const { return true; }
    bool operator!=(const EntryTime&) const { return false; }

    void set_defaults(bool) {}
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    const OmDateSlot& get_orig_date() const;
    const OmDateSlot& get_calc_date() const;
    int get_end_id() const;
    // A blank end becomes the start; a change marks the entry changed and
    // drops its predictions.
    void set_orig_date(const OmDateSlot& slot);
    void set_calc_date(const OmDateSlot& slot);
    std::string get_start_text() const;
    std::string get_end_text() const;

    int recalculate_date();
    // Pushes the calculated end of tasks later along the entries that wait
    // for this one and up to the parents. Walked with a work list: each
    // entry passes a date on once per walk and never around a circle.
    int upgrade_date(const OmDate& date, Zizev& ririz, int source, bool force);
};
