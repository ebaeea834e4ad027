// Object identifier: object number, sequence (sub-item) and group (database
// load number). Choice lists, tables, widgets and link texts key rows by it.
#pragma once

#include <QMetaType>

#include <iosfwd>
#include <string>

class QLine;

class OmId
{
public:
    constexpr OmId(int id = -1, int seq = -1, int group = -1) : m_id(id), m_seq(seq), m_group(group)
    {
    }
    OmId(const OmId& other) = default;
    OmId& operator=(const OmId& other) = default;
    virtual ~OmId() = default;

    void set_defaults(bool all = true);

    // Exact equality of all three numbers.
    bool operator==(const OmId& other) const
    {
        return m_id == other.m_id && m_seq == other.m_seq && m_group == other.m_group;
    }
    bool operator!=(const OmId& other) const { return !(*this == other); }
    // Compares the object number only.
    bool operator==(int id) const { return m_id == id; }

    // Matching rule: equal object numbers; a negative sequence or group on
    // either side matches any value. Not an ordering.
    bool compare(const OmId& other) const;

    std::string to_string() const;
    static OmId from_string(const std::string& text);

    // Packing into a toolkit item's data: the line (id, seq) - (group, 0).
    QLine to_qline() const;
    static OmId from_qline(const QLine& line);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    static const OmId C_Empty;
    static constexpr char C_Sep = '/';

    int m_id;
    int m_seq;
    int m_group;
};

std::ostream& operator<<(std::ostream& os, const OmId& id);
std::istream& operator>>(std::istream& is, OmId& id);

Q_DECLARE_METATYPE(OmId)
