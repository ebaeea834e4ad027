// The priority part of a project entry: the entered priority (kept in the
// base entry's pair with the calculated one and its source), the working
// fields of the priority calculation and the two orders the project's
// entries are ranked by. This part holds the data, its stored form of old
// files and the setters; the priority work adds the calculation.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"

#include <iosfwd>
#include <string>

class RirizEntry;

class EntryPriority : public OmDBObjectChild<RirizEntry>
{
public:
    EntryPriority() = default;
    EntryPriority(const EntryPriority& other) : OmDBObjectChild<RirizEntry>(other)
    {
        *this = other;
    }
    EntryPriority& operator=(const EntryPriority& other);
    ~EntryPriority() override = default;

    bool operator==(const EntryPriority& other) const;
    bool operator!=(const EntryPriority& other) const { return !(*this == other); }

    void set_defaults(bool);
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    double get_priority() const;
    // A change sets the calculated priority too and changes the structure.
    void set_priority(double priority);
    double get_calc_priority() const;
    int get_source_id() const;
    double get_non_due_priority() const { return m_nonDueEntryPriority; }
    double get_maxchildpriority() const { return m_maxChildPriority; }
    int get_displayorder() const { return m_displayOrder; }
    double get_priorityorder() const { return m_priorityOrder; }
    void reset_initial_priority();

    static constexpr double C_PriorityNonTask = -300.0;
    static constexpr double C_PriorityComplete = -200.0;
    static constexpr double C_PriorityInactive = -100.0;
    static constexpr double C_PriorityDelayed = 100.0;
    static constexpr double C_PriorityPlanned = 200.0;
    static constexpr double C_PriorityUrgent = 300.0;
    static constexpr double C_PriorityDue = 400.0;

private:
    double m_nonDueEntryPriority = 0.0;
    double m_maxChildPriority = 0.0;
    int m_displayOrder = 0;
    double m_priorityOrder = 0.0;
};

std::ostream& operator<<(std::ostream& os, const EntryPriority& priority);
