// Ordered list of object ids: selections, the ids an action works on,
// highlights, viewer history. Adding refuses an id that matches one already
// held (see OmId::compare), so no two ids of a list match each other.
#pragma once

#include "omid.h"

#include <iosfwd>
#include <vector>

class OmIdList
{
public:
    using iterator = std::vector<OmId>::iterator;
    using const_iterator = std::vector<OmId>::const_iterator;
    using reverse_iterator = std::vector<OmId>::reverse_iterator;
    using const_reverse_iterator = std::vector<OmId>::const_reverse_iterator;

    OmIdList() = default;
    OmIdList(const OmIdList& other) = default;
    OmIdList& operator=(const OmIdList& other) = default;
    virtual ~OmIdList() = default;

    void set_defaults(bool all = true);
    void clear() { m_id.clear(); }

    bool operator==(const OmIdList& other) const { return m_id == other.m_id; }
    bool operator!=(const OmIdList& other) const { return !(*this == other); }
    int size() const { return static_cast<int>(m_id.size()); }

    // Two-sided match (negative sequence or group on either side is a wildcard).
    bool is_marked(int id, int seq, int group) const;
    bool is_marked(const OmId& id) const;
    // Exact equality; -1 when absent.
    int index_of(const OmId& id) const;

    const OmId& first() const;
    int first_id() const;
    int first_sequence() const;
    const OmId& operator[](int index) const;
    int sequence(int index) const;
    std::vector<int> get_ids() const;

    void add(const OmId& id);
    void add(int id, int seq, int group);
    void insert(const OmId& id);
    void append(const OmIdList& other);
    void set_ids(const std::vector<int>& ids);
    void replace(const OmId& id, int index);
    // One-sided match: only a negative sequence or group given here is a wildcard.
    void remove(const OmId& id);
    void remove(int id, int seq, int group);
    // Takes the first id off; the empty id when the list is empty.
    OmId pop();

    iterator begin() { return m_id.begin(); }
    iterator end() { return m_id.end(); }
    const_iterator begin() const { return m_id.begin(); }
    const_iterator end() const { return m_id.end(); }
    const_iterator cbegin() const { return m_id.cbegin(); }
    const_iterator cend() const { return m_id.cend(); }
    reverse_iterator rbegin() { return m_id.rbegin(); }
    reverse_iterator rend() { return m_id.rend(); }
    const_reverse_iterator rbegin() const { return m_id.rbegin(); }
    const_reverse_iterator rend() const { return m_id.rend(); }
    const_reverse_iterator crbegin() const { return m_id.crbegin(); }
    const_reverse_iterator crend() const { return m_id.crend(); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::vector<OmId> m_id;
};

std::ostream& operator<<(std::ostream& os, const OmIdList& list);

Q_DECLARE_METATYPE(OmIdList)
Q_DECLARE_METATYPE(std::string)

// Registers std::string (as "string"), OmId and OmIdList for queued and
// name-based connections; the application does it at start-up.
void om_register_metatypes();
