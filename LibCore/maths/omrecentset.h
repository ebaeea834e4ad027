// Recent sets score values by how often and how recently they were used, so
// choosers can offer the likely ones first (finance descriptions, foods).
// Sequence sets predict the next value of a dated series from repeated
// recent runs, falling back on a recent set (likely food quantities).
#pragma once

#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarrayindex.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"

#include <cmath>
#include <ostream>
#include <vector>

template <class T> class OmRecentSetEntry
{
public:
    OmRecentSetEntry() = default;
    explicit OmRecentSetEntry(const T& value) : m_value(value) {}
    virtual ~OmRecentSetEntry() = default;

    bool operator==(const OmRecentSetEntry& other) const
    {
        return m_value == other.m_value && m_date == other.m_date && m_score == other.m_score;
    }

    // Nonzero when a scores higher, so the array's sort puts it after b.
    static int compare_score(OmRecentSetEntry& a, OmRecentSetEntry& b)
    {
        return a.m_score > b.m_score ? 1 : 0;
    }

    virtual std::ostream& dump(std::ostream& os, int indent) const
    {
        OmDump d("OmRecentSetEntry", os, indent);
        d.add("m_value", m_value);
        for (std::size_t i = 0; i < m_date.size(); ++i) {
            d.add("m_date", m_date[i], static_cast<int>(i));
        }
        d.add("m_score", m_score);
        return d.write();
    }

    T m_value{};
    std::vector<OmDate> m_date;
    double m_score = 0.0;
};

template <class T> class OmRecentSet
{
public:
    explicit OmRecentSet(bool start_now = false)
    {
        if (start_now) {
            m_range.m_start = OmDateUtils::now();
            m_range.m_end = m_range.m_start;
        }
    }
    virtual ~OmRecentSet() = default;

    // Registers the value without a date when it is new.
    int add_value(const T& value)
    {
        if (!m_entry.contains(value)) {
            m_entry.add(value, new OmRecentSetEntry<T>(value));
        }
        return OmErrC_ok;
    }

    int add_value_date(const T& value, const OmDate& date)
    {
        OmRecentSetEntry<T>* entry = m_entry.get(value);
        if (entry == nullptr) {
            entry = new OmRecentSetEntry<T>(value);
            m_entry.add(value, entry);
        }
        widen(date);
        entry->m_date.push_back(date);
        return OmErrC_ok;
    }

    // As add_value_date for a value already present; others are ignored.
    int add_value_date_restricted(const T& value, const OmDate& date)
    {
        OmRecentSetEntry<T>* entry = m_entry.get(value);
        if (entry != nullptr) {
            widen(date);
            entry->m_date.push_back(date);
        }
        return OmErrC_ok;
    }

    // Scores every entry and returns the values from the lowest score to the
    // highest. An observation at the end of the range adds close to weight,
    // one at its start adds 1.
    std::vector<T> calculate(double weight, double exponent)
    {
        const double span = (m_range.m_end - m_range.m_start).get_as_days() + 1.0;
        const double floor = std::pow(1.0 / span, exponent);
        for (OmRecentSetEntry<T>* entry : m_entry) {
            entry->m_score = 0.0;
            for (const OmDate& date : entry->m_date) {
                const double age = (m_range.m_end - date).get_as_days() + 1.0;
                entry->m_score += (std::pow(1.0 / age, exponent) - floor) * (weight - 1.0) + 1.0;
            }
        }
        m_entry.sort(&OmRecentSetEntry<T>::compare_score);
        std::vector<T> values;
        values.reserve(static_cast<std::size_t>(m_entry.size()));
        for (const OmRecentSetEntry<T>* entry : m_entry) {
            values.push_back(entry->m_value);
        }
        return values;
    }

    virtual std::ostream& dump(std::ostream& os, int indent) const
    {
        // The fields in their order: the entries, then the range.
        OmDump d("OmRecentSet", os, indent);
        for (int i = 0; i < m_entry.size(); ++i) {
            d.write_heading("m_entry", i);
            m_entry[i]->dump(os, indent + 1);
        }
        d.write_heading("m_range");
        return m_range.dump(os, indent + 1);
    }

    OmPtrArrayIndex<OmRecentSetEntry<T>, T> m_entry;
    OmDateSlot m_range;

private:
    void widen(const OmDate& date)
    {
        OmDate& start = m_range.m_start;
        OmDate& end = m_range.m_end;
        if (!end.is_ok()) {
            end = date.is_ok() ? date : start;
        } else if (date.is_ok() && end < date) {
            end = date;
        }
        if (!start.is_ok()) {
            start = date;
        } else if (date.is_ok() && date < start) {
            start = date;
        }
    }
};

template <class T> std::ostream& operator<<(std::ostream& os, const OmRecentSet<T>& set)
{
    return set.dump(os, 0);
}

template <class T> class OmSequenceSetEntry
{
public:
    OmSequenceSetEntry() = default;
    OmSequenceSetEntry(const T& value, const OmDate& date) : m_value(value), m_date{date} {}
    virtual ~OmSequenceSetEntry() = default;

    bool operator==(const OmSequenceSetEntry& other) const
    {
        return m_value == other.m_value && m_date == other.m_date;
    }

    // Sort compare: entries without a first date first, then the newest first.
    static int compare_date(OmSequenceSetEntry& a, OmSequenceSetEntry& b)
    {
        const bool a_ok = !a.m_date.empty() && a.m_date.front().is_ok();
        const bool b_ok = !b.m_date.empty() && b.m_date.front().is_ok();
        if (!a_ok) {
            return 0;
        }
        if (!b_ok) {
            return 1;
        }
        return a.m_date.front() < b.m_date.front() ? 1 : 0;
    }

    virtual std::ostream& dump(std::ostream& os, int indent) const
    {
        OmDump d("OmSequenceSetEntry", os, indent);
        d.add("m_value", m_value);
        for (std::size_t i = 0; i < m_date.size(); ++i) {
            d.add("m_date", m_date[i], static_cast<int>(i));
        }
        return d.write();
    }

    T m_value{};
    std::vector<OmDate> m_date;
};

// Filled by its owner one observation at a time: a new entry (value, date)
// appended to m_entry, and the same pair given to m_recent.add_value_date.
template <class T> class OmSequenceSet
{
public:
    OmSequenceSet() : m_recent(true) {}
    virtual ~OmSequenceSet() = default;

    T calculate(const T& def)
    {
        if (m_entry.size() == 0) {
            return def;
        }
        if (m_entry.size() == 1) {
            return m_entry[0]->m_value;
        }
        m_entry.sort(&OmSequenceSetEntry<T>::compare_date);
        // Merge runs of equal values into their newest entry.
        int i = 1;
        while (i < m_entry.size()) {
            OmSequenceSetEntry<T>* before = m_entry[i - 1];
            OmSequenceSetEntry<T>* entry = m_entry[i];
            if (entry->m_value == before->m_value) {
                before->m_date.insert(before->m_date.end(), entry->m_date.begin(),
                                      entry->m_date.end());
                m_entry.remove(i);
            } else {
                ++i;
            }
        }
        if (m_entry.size() == 1) {
            return m_entry[0]->m_value;
        }
        // The newest run wins with two observations, the next with three...
        for (int k = 0; k < m_entry.size() && k < 10; ++k) {
            if (static_cast<int>(m_entry[k]->m_date.size()) > k + 1) {
                return m_entry[k]->m_value;
            }
        }
        const std::vector<T> ranked = m_recent.calculate(100.0, 4.0);
        return ranked.empty() ? def : ranked.back();
    }

    virtual std::ostream& dump(std::ostream& os, int indent) const
    {
        OmDump d("OmSequenceSet", os, indent);
        for (int i = 0; i < m_entry.size(); ++i) {
            d.write_heading("m_entry", i);
            m_entry[i]->dump(os, indent + 1);
        }
        d.write_heading("m_recent");
        m_recent.dump(os, indent + 1);
        return d.write();
    }

    OmPtrArray<OmSequenceSetEntry<T>> m_entry;
    OmRecentSet<T> m_recent;
};

template <class T> std::ostream& operator<<(std::ostream& os, const OmSequenceSet<T>& set)
{
    return set.dump(os, 0);
}
