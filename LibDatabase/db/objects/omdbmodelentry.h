// One row of a database row model: the id of the object shown, its sort
// key (text or number) and, optionally, the texts of its columns.
#pragma once

#include <iosfwd>
#include <map>
#include <string>

class OmDBModelEntry
{
public:
    explicit OmDBModelEntry(int id = -1);
    OmDBModelEntry(const OmDBModelEntry& other) = default;
    OmDBModelEntry& operator=(const OmDBModelEntry& other) = default;
    virtual ~OmDBModelEntry() = default;

    bool operator==(const OmDBModelEntry& other) const;
    bool operator!=(const OmDBModelEntry& other) const { return !(*this == other); }
    // By this entry's own key kind: the number keys, or the text keys as
    // unsigned bytes.
    bool operator>(const OmDBModelEntry& other) const;

    void set_defaults();
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int get_id() const { return m_id; }
    bool cached() const { return !m_values.empty(); }
    std::string get_value(int column) const;
    void set_value(int column, const std::string& text) { m_values[column] = text; }
    void set_text_sort(const std::string& text);
    void set_numeric_sort(double number);

private:
    int m_id = -1;
    std::string m_sortValue;
    double m_sortNumeric = 0.0;
    bool m_isNumeric = false;
    std::map<int, std::string> m_values;
};
