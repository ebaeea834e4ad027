// A prayer: a ririz entry of the prayer module, for a person and in a group.
// The module adds its scoring and schedule; the person manager counts the
// prayers that name a person or a group.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdjournal.h"

class OmDPrayer : public OmDEntry
{
public:
    OmDPrayer();
    OmDPrayer(const OmDPrayer& other);
    OmDPrayer& operator=(const OmDPrayer& other);
    ~OmDPrayer() override = default;

    bool operator==(const OmDPrayer& other) const;

    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    int remap_id(int old_id, int new_id) override;
    void add_referenced_ids(std::vector<int>& ids) const override;
    char get_entrytype() const override { return 'Y'; }

    int get_person() const { return m_prayerPerson; }
    void set_person(int id);
    int get_prayergroup() const { return m_prayerGroup; }
    void set_prayergroup(int id);

private:
    void add_containers();

    int m_prayerPerson = -1;
    int m_prayerGroup = -1;
    // The prayer's updates and events are filed under it.
    OmDBContainer<OmDJournal> m_journal;
    OmDBContainer<OmDEvent> m_events;
};
