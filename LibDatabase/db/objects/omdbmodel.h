// Base of list models over the objects of a database: one entry per row,
// refilled only when the database changed since the rows were last filled.
// A derived model chooses the rows (populate) and finds column texts that
// its entries do not hold (get_id_value).
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "omdbmodelentry.h"

#include <iosfwd>
#include <string>

class OmDatabase;

class OmDBModel
{
public:
    explicit OmDBModel(OmDatabase& db);
    OmDBModel(const OmDBModel& other);
    // The database stays this model's own.
    OmDBModel& operator=(const OmDBModel& other);
    virtual ~OmDBModel();

    bool operator==(const OmDBModel& other) const;
    bool operator!=(const OmDBModel& other) const { return !(*this == other); }

    void set_defaults();
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    virtual int update();
    virtual int populate(OmPtrArray<OmDBModelEntry>& entries);
    virtual std::string get_id_value(int id, int column) const;

    int get_nrows() const { return m_entry.size(); }
    std::string get_row_value(int row, int column) const;
    int get_row_id(int row) const;
    int get_id_row(int id) const;
    OmDatabase& get_db() const { return m_db; }
    long get_last_update() const { return m_lastUpdate; }

private:
    OmDatabase& m_db;
    long m_lastUpdate = -1;
    OmPtrArray<OmDBModelEntry> m_entry{true};
};
