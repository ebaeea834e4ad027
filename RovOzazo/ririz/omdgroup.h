// A named group of persons (a prayer group). Members are the persons whose
// group lists hold the group's id; the group keeps the prayer type and
// schedule new prayers take while it is current, and the members who get its
// prayer list by e-mail.
#pragma once

#include "omdentry.h"
#include "prayer/omdprayerschedule.h"

#include <vector>

class OmDGroup : public OmDEntry
{
public:
    OmDGroup();
    OmDGroup(const OmDGroup& other);
    OmDGroup& operator=(const OmDGroup& other);
    ~OmDGroup() override;

    bool operator==(const OmDGroup& other) const;
    bool operator!=(const OmDGroup& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    char get_entrytype() const override { return 'D'; }
    int remap_id(int old_id, int new_id) override;
    void add_referenced_ids(std::vector<int>& ids) const override;

    bool get_prayergroup() const { return m_prayerGroup; }
    void set_prayergroup(bool on);
    int get_prayertype() const { return m_prayerType; }
    // Called inside the group editor's transaction, which stamps the change.
    void set_prayertype(int id) { m_prayerType = id; }
    bool get_useschedule() const { return m_useSchedule; }
    void set_useschedule(bool on);
    const std::vector<int>& get_email() const { return m_email; }
    void set_email(const std::vector<int>& ids);
    const OmDPrayerSchedule& get_schedule() const { return m_schedule; }
    OmDPrayerSchedule& edit_schedule();

private:
    bool m_prayerGroup = true;
    int m_prayerType = -1;
    bool m_useSchedule = true;
    std::vector<int> m_email;
    OmDPrayerSchedule m_schedule;
};

std::ostream& operator<<(std::ostream& os, const OmDGroup& group);
