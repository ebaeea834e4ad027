// A titled group of entry lines with a running total of their time and
// nested subsets, built afresh whenever the summary or planning page is
// drawn; nothing of it is stored.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omcolour.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDateSlot;
class RirizEntry;

// One line: an entry, the date shown and the time it accounts for.
class EntrySetLine
{
public:
    EntrySetLine(RirizEntry* entry, const OmDate& date, bool active, const OmDuration& duration);
    virtual ~EntrySetLine() = default;
    EntrySetLine(const EntrySetLine&) = default;
    EntrySetLine& operator=(const EntrySetLine&) = default;
    bool operator==(const EntrySetLine& other) const;
    bool operator!=(const EntrySetLine& other) const { return !(*this == other); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    RirizEntry* m_ririzEntry = nullptr;
    OmColour m_rowColour;
    OmDate m_entryDate;
    bool m_isActive = false;
    OmDuration m_entryDuration;
    OmColour m_entryDurColour;
};

class EntrySet
{
public:
    EntrySet();
    virtual ~EntrySet() = default;
    EntrySet(const EntrySet&) = default;
    EntrySet& operator=(const EntrySet&) = default;
    bool operator==(const EntrySet& other) const;
    bool operator!=(const EntrySet& other) const { return !(*this == other); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    const std::string& get_title() const { return m_title; }
    void set_title(const std::string& title) { m_title = title; }
    const OmColour& get_durcolour() const { return m_durColour; }
    // Negative when the set shows no total.
    const OmDuration& get_duration() const { return m_duration; }
    int size() const { return static_cast<int>(m_entry.size()); }
    const EntrySetLine& get_line(int n) const { return m_entry.at(static_cast<std::size_t>(n)); }
    int get_nsubsets() const { return static_cast<int>(m_subSet.size()); }
    const EntrySet& get_subset(int n) const { return m_subSet.at(static_cast<std::size_t>(n)); }

    // A line for the entry. With a valid range its duration is the entry's
    // time within the range, else its remaining work. Without use_budget the
    // set shows no total.
    void add(RirizEntry* entry, const OmDateSlot& range, const OmDuration& budget, bool use_budget);
    void add_set(const EntrySet& set, const OmDuration& budget, bool add_duration);

    std::string m_title;
    std::vector<EntrySetLine> m_entry;
    std::vector<EntrySet> m_subSet;
    OmDuration m_duration;
    OmColour m_durColour;
};
