// A titled group of entry lines with a running total of their time, and
// colours that tell whether an entry is late and whether the group stays
// within a time budget. Groups nest. Built afresh whenever a page is drawn;
// nothing of it is stored.
#pragma once

#include "LibDate/date/omduration.h"
#include "LibGui/base/omcolour.h"
#include "entrysetline.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDateSlot;
class RirizEntry;

class EntrySet
{
public:
    EntrySet();
    EntrySet(const EntrySet& other) = default;
    EntrySet& operator=(const EntrySet& other) = default;
    virtual ~EntrySet() = default;

    bool operator==(const EntrySet& other) const;
    bool operator!=(const EntrySet& other) const { return !(*this == other); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    const std::string& get_title() const { return m_title; }
    void set_title(const std::string& title) { m_title = title; }
    const OmColour& get_durcolour() const { return m_durColour; }
    const OmDuration& get_duration() const { return m_duration; }
    int size() const { return static_cast<int>(m_entry.size()); }
    const EntrySetLine& get_line(int n) const { return m_entry[static_cast<std::size_t>(n)]; }
    int get_nsubsets() const { return static_cast<int>(m_subSet.size()); }
    const EntrySet& get_subset(int n) const { return m_subSet[static_cast<std::size_t>(n)]; }

    // A line for the entry: over a valid range, the time it needs within the
    // range (and, for a repeating entry, the occurrence the range shows);
    // otherwise its whole remaining work. Without useBudget the total
    // becomes -1 second.
    void add(RirizEntry* entry, const OmDateSlot& range, const OmDuration& budget, bool useBudget);
    // A copy of the set as a subset; a budget of 0 or more colours the total.
    void add_set(const EntrySet& set, const OmDuration& budget, bool addDuration);

private:
    std::string m_title;
    std::vector<EntrySetLine> m_entry;
    std::vector<EntrySet> m_subSet;
    OmDuration m_duration;
    OmColour m_durColour;
};
