// The priority part of a project entry: the entered priority (kept in the
// base entry's pair with the calculated one and its source), the working
// fields of the priority calculation and the two orders the project's
// entries are ranked by. The calculated priority reflects the entry's place
// in the tree (a child is at least as urgent as its parent), what waits for
// it (a predecessor stands above the entries that wait for it) and its state
// (complete, overdue, past its must-start date, due to start, delayed,
// inactive).
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"

#include <iosfwd>
#include <string>

class RirizEntry;
class Zizev;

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

    // The entered priority, or that of a parent whose calculated priority
    // is higher (sourceId then names it); fixed values for entries that are
    // complete or neither tasks nor appointments.
    double calc_base_priority(int& sourceId) const;
    int calc_initial_priority(Zizev& ririz);
    // Raises the calculated priority to p when p is higher, and passes the
    // rise down to the children and back to what the entry waits for.
    double upgrade_priority(double p, Zizev& ririz, int sourceId, bool addOrder);
    // Adds the order offset and the adjustment of the entry's state, then
    // takes a child's priority when it is higher.
    int recalculate_priority();
    void reset_priority_order();
    double push_priority_order(double next, double step);
    void reset_display_order();
    int push_display_order(int sortOrder, int next);

    // The calculated priority at the start of each pass.
    static constexpr double C_PriorityReset = -1e-12;
    // How far a predecessor is raised above the entry that waits for it.
    static constexpr double C_PriorityStep = 1e-6;

    static constexpr double C_PriorityNonTask = -300.0;
    static constexpr double C_PriorityComplete = -200.0;
    static constexpr double C_PriorityInactive = -100.0;
    static constexpr double C_PriorityDelayed = 100.0;
    static constexpr double C_PriorityPlanned = 200.0;
    static constexpr double C_PriorityUrgent = 300.0;
    static constexpr double C_PriorityDue = 400.0;

private:
    // The pass numbers the orders over the whole tree laid out flat.
    friend class EntryPass;
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;
    double m_nonDueEntryPriority = 0.0;
    double m_maxChildPriority = 0.0;
    int m_displayOrder = 0;
    double m_priorityOrder = 0.0;
};

std::ostream& operator<<(std::ostream& os, const EntryPriority& priority);
