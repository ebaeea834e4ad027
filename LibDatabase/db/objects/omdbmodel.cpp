/*
 * Keeps a list of rows drawn from the database and refills it when the database has changed.
 * update compares the stamp of the last fill with the database, and on a change empties the list
 * and has populate fill it. The row readers then work on that list without refreshing it, so
 * update has to run first. The populate and get_id_value given here add no rows and return empty
 * text.
 */
#include "omdbmodel.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <cmath>
#include <ostream>

// --- OmDBModelEntry ----------------------------------------------------------------

OmDBModelEntry::OmDBModelEntry(int id) : m_id(id) {}

bool OmDBModelEntry::operator==(const OmDBModelEntry& other) const
{
    // A NaN key is never equal, as with plain number comparison.
    return m_id == other.m_id && m_values == other.m_values && m_sortValue == other.m_sortValue &&
           m_sortNumeric == other.m_sortNumeric && m_isNumeric == other.m_isNumeric;
}

// This entry's kind alone picks the key, so entries sorted together must be of one kind: a text
// entry fresh from set_defaults would count as 0.0 against a numeric one.
bool OmDBModelEntry::operator>(const OmDBModelEntry& other) const
{
    if (m_isNumeric) {
        return m_sortNumeric > other.m_sortNumeric;
    }
    // std::string compares its bytes as unsigned values.
    return m_sortValue > other.m_sortValue;
}

void OmDBModelEntry::set_defaults()
{
    m_id = -1;
    m_sortValue.clear();
    m_sortNumeric = 0.0;
    m_isNumeric = false;
    m_values.clear();
}

std::string OmDBModelEntry::get_value(int column) const
{
    // A look-up with find adds no entry for a missing column; the caller gets the same empty text
    // as for a column stored empty.
    const auto it = m_values.find(column);
    return it == m_values.end() ? std::string() : it->second;
}

void OmDBModelEntry::set_text_sort(const std::string& text)
{
    // The numeric key stays as it was. Ordering ignores it once the flag is off, but operator==
    // still compares both keys.
    m_sortValue = text;
    m_isNumeric = false;
}

void OmDBModelEntry::set_numeric_sort(double number)
{
    m_sortNumeric = number;
    m_isNumeric = true;
}

std::ostream& OmDBModelEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBModelEntry", os, indent);
    d.add("m_id", m_id);
    d.add_entry("m_sortValue", m_sortValue);
    d.add("m_sortNumeric", m_sortNumeric);
    return os;
}

// --- OmDBModel -------------------------------------------------------------------------

OmDBModel::OmDBModel(OmDatabase& db) : m_db(db)
{
    set_defaults();
}

OmDBModel::OmDBModel(const OmDBModel& other) : m_db(other.m_db)
{
    *this = other;
}

OmDBModel& OmDBModel::operator=(const OmDBModel& other)
{
    if (this != &other) {
        // m_db is a reference and stays bound to the database given at construction; only the
        // stamp and the rows are taken over.
        m_lastUpdate = other.m_lastUpdate;
        m_entry = other.m_entry;
    }
    return *this;
}

OmDBModel::~OmDBModel() = default;

bool OmDBModel::operator==(const OmDBModel& other) const
{
    if (m_lastUpdate != other.m_lastUpdate || m_entry.size() != other.m_entry.size()) {
        return false;
    }
    for (int i = 0; i < m_entry.size(); ++i) {
        if (*m_entry[i] != *other.m_entry[i]) {
            return false;
        }
    }
    return true;
}

void OmDBModel::set_defaults()
{
    m_lastUpdate = -1;
    m_entry.clear();
}

int OmDBModel::update()
{
    // A negative stamp means the list was never filled, so it is filled even if the database
    // reports no change. With a stamp of 12 and no change since, the rows stay as they are.
    if (m_lastUpdate >= 0 && !m_db.db_has_changed_since(m_lastUpdate)) {
        return OmErrC_ok;
    }
    m_entry.clear();
    OM_PROPAGATE(populate(m_entry));
    // Stored only after populate succeeds: on an error the old stamp remains, and the next call
    // tries again.
    m_lastUpdate = m_db.get_last_db_update();
    return OmErrC_ok;
}

int OmDBModel::populate(OmPtrArray<OmDBModelEntry>&)
{
    return OmErrC_ok;
}

std::string OmDBModel::get_id_value(int, int) const
{
    return std::string();
}

std::string OmDBModel::get_row_value(int row, int column) const
{
    if (row < 0 || row >= m_entry.size()) {
        return std::string();
    }
    const OmDBModelEntry& entry = *m_entry[row];
    return entry.cached() ? entry.get_value(column) : get_id_value(entry.get_id(), column);
}

int OmDBModel::get_row_id(int row) const
{
    // -1 stands for a row out of range, and is also the id of an entry reset by set_defaults.
    return row >= 0 && row < m_entry.size() ? m_entry[row]->get_id() : -1;
}

int OmDBModel::get_id_row(int id) const
{
    // Searches from the top, so the first row wins if an id is listed twice.
    for (int i = 0; i < m_entry.size(); ++i) {
        if (m_entry[i]->get_id() == id) {
            return i;
        }
    }
    return -1;
}

std::ostream& OmDBModel::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBModel", os, indent);
    d.add("m_lastUpdate", m_lastUpdate);
    for (int i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry", i);
        m_entry[i]->dump(os, d.get_indent() + 1);
    }
    return os;
}
