// A grid of numbers with one column per period of time and one row per id:
// values are added into the column whose period holds a date. Built for one
// calculation (calorie summaries and measurement series), never stored.
#pragma once

#include "LibDate/date/omdateslot.h"

#include <iosfwd>
#include <vector>

class OmDateTable
{
public:
    OmDateTable() = default;
    OmDateTable(const OmDateTable& other) = default;
    OmDateTable& operator=(const OmDateTable& other);
    virtual ~OmDateTable() = default;

    bool operator==(const OmDateTable& other) const;
    bool operator!=(const OmDateTable& other) const { return !(*this == other); }

    void set_defaults(bool full = true);
    int initialise(const std::vector<OmDateSlot>& columns, const std::vector<int>& ids);

    // The column whose period holds the date (ends included), or -1. A date
    // in a gap of at most one second between two columns (the periods of a
    // slot series end at hh:59:59) belongs to the earlier column.
    int date_index(const OmDate& date) const;

    int add(const OmDate& date, const std::vector<double>& values);
    void add(const OmDate& date, int row, double value);
    void set(const OmDate& date, int row, double value);
    void set(int column, int row, double value);
    void set_for_id(const OmDate& date, int id, double value);

    double get_value(int column, int row) const;
    OmDateSlot get_date_for_column(int column) const;
    int get_id_for_row(int row) const;
    int get_row_for_id(int id) const;

    int get_ncolumns() const { return static_cast<int>(m_header.size()); }
    int get_nrows() const { return static_cast<int>(m_id.size()); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    double* cell(int column, int row);

    std::vector<OmDateSlot> m_header;
    std::vector<int> m_id;
    std::vector<std::vector<double>> m_row;
    // The last answer of get_row_for_id, kept per table.
    mutable int m_lastId = -1;
    mutable int m_lastRow = -1;
};

std::ostream& operator<<(std::ostream& os, const OmDateTable& table);
