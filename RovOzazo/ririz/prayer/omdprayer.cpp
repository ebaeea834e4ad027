/*
 * Keeps the stored side of a prayer: making and copying it, comparing it, reading and writing it
 * in two file formats, following changed ids, and moving its text into journal entries. A format
 * above 9 uses short tags, while older files use long names and hold the updates inside the
 * record. Those are read into m_upd first, and upgrade_appfilever then files them one by one in
 * the database under the prayer. Setters must mark the change themselves, because the fields are
 * plain members. What earlier passes learned from the children lives in separate members, which
 * forget_children invalidates on every reset or assignment.
 */
#include "omdprayer.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/omjournalmgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdprayertype.h"

#include <ostream>

OmDPrayer::OmDPrayer() : m_journals(ZaZorad::C_JournalTag), m_events(ZaZorad::C_EventTag)
{
    // The base has just built itself, so only this class's own members are set here.
    set_defaults(false);
    add_containers();
}

// The child containers are made anew with their tags instead of being taken from other, since they
// list children of one particular prayer. They must be added here because the assignment that
// follows leaves containers alone.
OmDPrayer::OmDPrayer(const OmDPrayer& other)
    : OmDEntry(other), m_journals(ZaZorad::C_JournalTag), m_events(ZaZorad::C_EventTag)
{
    set_defaults(false);
    add_containers();
    *this = other;
}

OmDPrayer::~OmDPrayer() = default;

void OmDPrayer::add_containers()
{
    // Once per object: the object keeps its list of containers across resets.
    add_container(m_journals);
    add_container(m_events);
}

OmDPrayer& OmDPrayer::operator=(const OmDPrayer& other)
{
    // Returning early also keeps the remembered child counts, which forget_children would
    // otherwise drop.
    if (this == &other) {
        return *this;
    }
    OmDEntry::operator=(other);
    // Deep copies of the held updates; the child containers stay as they are.
    m_upd = other.m_upd;
    m_type = other.m_type;
    m_person = other.m_person;
    // The schedule's assignment leaves its next repeat date alone, so this prayer keeps its former
    // date until the schedule is recalculated.
    m_schedule = other.m_schedule;
    m_email = other.m_email;
    m_lastDetails = other.m_lastDetails;
    m_lastReview = other.m_lastReview;
    m_lastPrayer = other.m_lastPrayer;
    m_autoReview = other.m_autoReview;
    m_manualReview = other.m_manualReview;
    m_autoSelected = other.m_autoSelected;
    m_manualSelected = other.m_manualSelected;
    m_prayerCount = other.m_prayerCount;
    m_focus = other.m_focus;
    m_urgent = other.m_urgent;
    m_contact = other.m_contact;
    m_prayerGroup = other.m_prayerGroup;
    forget_children();
    return *this;
}

void OmDPrayer::forget_children()
{
    // An unset m_person is -1, so the mark for "nothing handed down yet" has to be another value,
    // -2. With -1, a prayer without a person would look as if it had been handed down already. The
    // counts can use -1, because a number of children is not negative.
    m_handedPerson = C_NotHanded;
    m_handedEvents = -1;
    m_handedJournals = -1;
    m_eventCount = -1;
    m_nextEventCount = -1;
}

bool OmDPrayer::operator==(const OmDPrayer& other) const
{
    return OmDEntry::operator==(other) && m_upd == other.m_upd && m_type == other.m_type &&
           m_person == other.m_person && m_email == other.m_email &&
           m_schedule == other.m_schedule && m_lastDetails == other.m_lastDetails &&
           m_lastReview == other.m_lastReview && m_lastPrayer == other.m_lastPrayer &&
           m_autoReview == other.m_autoReview && m_manualReview == other.m_manualReview &&
           m_autoSelected == other.m_autoSelected && m_manualSelected == other.m_manualSelected &&
           m_prayerCount == other.m_prayerCount && m_focus == other.m_focus &&
           m_contact == other.m_contact && m_prayerGroup == other.m_prayerGroup;
}

// With all false the base entry keeps its values, and only the members of this class are reset.
// The containers stay registered either way.
void OmDPrayer::set_defaults(bool all)
{
    if (all) {
        OmDEntry::set_defaults(true);
    }
    register_omobject();
    m_upd.clear();
    m_type = -1;
    m_person = -1;
    m_schedule.set_defaults(true);
    m_email.clear();
    m_lastDetails = OmDate::C_Blank;
    m_lastReview = OmDate::C_Blank;
    m_lastPrayer = OmDate::C_Blank;
    m_focus = OmDate::C_Blank;
    m_autoReview = false;
    m_manualReview = false;
    m_autoSelected = false;
    m_urgent = false;
    m_contact = false;
    m_manualSelected = 0;
    m_prayerCount = 0;
    m_prayerGroup = -1;
    forget_children();
}

void OmDPrayer::register_omobject()
{
    register_objectname<OmDPrayer>("Prayer");
    register_objectname<OmDPrayer>("OmDPrayer");
}

int OmDPrayer::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPrayer>(out, from, "OmDPrayer");
}

std::ostream& OmDPrayer::dump(std::ostream& os, int indent) const
{
    OmDump d("Prayer", os, indent);
    d.write_heading("m_upd");
    // The array can hold null entries, which upgrade_appfilever removes too, so each one is tested
    // before use.
    for (const OmDJournal* update : m_upd) {
        if (update != nullptr) {
            update->dump(os, indent + 1);
        }
    }
    d.add("m_type", m_type);
    d.add("m_person", m_person);
    d.add("m_schedule", m_schedule);
    for (std::size_t i = 0; i < m_email.size(); ++i) {
        d.add("m_email", m_email[i], static_cast<int>(i));
    }
    d.add("m_lastDetails", m_lastDetails);
    d.add("m_lastReview", m_lastReview);
    d.add("m_lastPrayer", m_lastPrayer);
    d.add("m_autoReview", m_autoReview);
    d.add("m_manualReview", m_manualReview);
    d.add("m_autoSelected", m_autoSelected);
    d.add("m_manualSelected", m_manualSelected);
    d.add("m_prayerCount", m_prayerCount);
    d.add("m_focus", m_focus);
    d.add("m_urgent", m_urgent);
    d.add("m_contact", m_contact);
    d.add("m_prayerGroup", m_prayerGroup);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDPrayer& prayer)
{
    return prayer.dump(os, 0);
}

// For example, remap_id(12, 40) on a prayer with person 12 and email {3, 12} gives person 40 and
// email {3, 40}. As -1 stands for an unset link, passing it as old_id would fill every unset one.
int OmDPrayer::remap_id(int old_id, int new_id)
{
    bool changed = false;
    for (int* id : {&m_type, &m_person, &m_prayerGroup}) {
        if (*id == old_id) {
            *id = new_id;
            changed = true;
        }
    }
    for (int& id : m_email) {
        if (id == old_id) {
            id = new_id;
            changed = true;
        }
    }
    // One mark covers however many links changed, and a prayer that did not use the id is not
    // marked here. The base is called in both cases, as it has ids of its own to look at.
    if (changed) {
        mark_changed(OM_CHANGELOC, true);
    }
    return OmDEntry::remap_id(old_id, new_id);
}

// The same calls serve reading and writing, so a field added here is handled in both directions.
// m_autoReview, m_autoSelected and m_urgent have no field and so do not survive a save.
int OmDPrayer::serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                         int version)
{
    const bool current = version > 9;
    const bool reading = in != nullptr;
    // Older records keep these two texts among the prayer's own fields, ahead of the updates.
    if (!current) {
        OM_PROPAGATE(serialise_string(in, out, prefix, "summary", m_summary, true));
        OM_PROPAGATE(serialise_string(in, out, prefix, "details", m_text, true));
    }
    OmSrlObjectArray<OmDJournal> updates(m_upd, version);
    OM_PROPAGATE(serialise_object(in, out, prefix, current ? "u" : "update", updates));
    OmSrlValue<int> type(m_type, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "t" : "type", type));
    OmSrlValue<int> person(m_person, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "p" : "person", person));
    // The version is passed on because the schedule chooses between its short and long tags by the
    // same limit of 9.
    OmSrlObject<OmDPrayerSchedule> schedule(m_schedule, version);
    OM_PROPAGATE(serialise_object(in, out, prefix, current ? "s" : "schedule", schedule));
    OmSrlValueVector<int> email(m_email);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "e" : "email", email));
    // The old creation field is read into a local and dropped. The null output stream makes this a
    // read only, so the field is not written back.
    if (!current && reading) {
        OmDate created;
        OmSrlValue<OmDate> dropped(created);
        OM_PROPAGATE(serialise_value(in, nullptr, prefix, "created", dropped));
    }
    OmSrlValue<OmDate> last_details(m_lastDetails, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "ld" : "lastDetails", last_details));
    OmSrlValue<OmDate> last_review(m_lastReview, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "lr" : "lastReview", last_review));
    OmSrlValue<OmDate> last_prayer(m_lastPrayer, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "lp" : "lastPrayer", last_prayer));
    OmSrlValue<bool> manual_review(m_manualReview, false, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "mr" : "manualReview", manual_review));
    OmSrlValue<int> manual_selected(m_manualSelected, 0, -1);
    OM_PROPAGATE(
        serialise_value(in, out, prefix, current ? "ms" : "manualSelected", manual_selected));
    // Older files have no such field, so reading one leaves the count as it was.
    if (current) {
        OmSrlValue<int> count(m_prayerCount, 0, -1);
        OM_PROPAGATE(serialise_value(in, out, prefix, "pc", count));
    }
    OmSrlValue<OmDate> focus(m_focus, OmDate::C_Blank, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, "fc", focus));
    OmSrlValue<bool> contact(m_contact, false, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, "cn", contact));
    OmSrlValue<int> group(m_prayerGroup, -1, -1);
    OM_PROPAGATE(serialise_value(in, out, prefix, current ? "g" : "prayerGroup", group));
    if (current && reading) {
        // Records written before the field tags were settled named the
        // person and the group in full.
        OmSrlValue<int> early_person(m_person);
        // Without a default value, an absent long name leaves what the short tag gave, so these
        // reads must come after those of "p" and "g".
        OM_PROPAGATE(serialise_value(in, nullptr, prefix, "person", early_person));
        OmSrlValue<int> early_group(m_prayerGroup);
        OM_PROPAGATE(serialise_value(in, nullptr, prefix, "group", early_group));
    }
    if (current) {
        OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
        return OmErrC_ok;
    }
    OM_PROPAGATE(OmDEntry::serialise(in, out, "OmDBObject", version));
    if (reading) {
        OM_PROPAGATE(remap_container("P", ZaZorad::C_PrayerTag));
    }
    return OmErrC_ok;
}

// A prayer that already has this type is left alone, so a schedule edited for this prayer is not
// overwritten by choosing the same type again.
void OmDPrayer::set_type(const OmDPrayerType& type)
{
    if (type.get_id() == m_type) {
        return;
    }
    m_type = type.get_id();
    m_schedule = type.get_schedule();
    mark_changed(OM_CHANGELOC, true);
}

// Nothing is filtered: unset links go in as -1, and a person who is also in m_email appears twice.
void OmDPrayer::add_referenced_ids(std::vector<int>& ids) const
{
    OmDEntry::add_referenced_ids(ids);
    ids.push_back(m_type);
    ids.push_back(m_person);
    ids.push_back(m_prayerGroup);
    ids.insert(ids.end(), m_email.begin(), m_email.end());
}

void OmDPrayer::set_person(int id)
{
    set_value(m_person, id, OM_CHANGELOC, true);
}

// The change is marked before the reference is handed out, as writes through it cannot be noticed
// here. Call this for each edit instead of keeping the reference.
OmDPrayerSchedule& OmDPrayer::edit_schedule()
{
    mark_changed(OM_CHANGELOC, true);
    return m_schedule;
}

void OmDPrayer::set_email(const std::vector<int>& ids)
{
    mark_changed(OM_CHANGELOC, true);
    m_email = ids;
}

void OmDPrayer::set_prayergroup(int id)
{
    set_value(m_prayerGroup, id, OM_CHANGELOC, true);
}

// The creation time must be set beforehand, since the days since the last review and prayer start
// counting from it. The group is the process-wide current one, not a parameter.
void OmDPrayer::mark_created()
{
    m_lastReview = get_create_time();
    m_lastPrayer = get_create_time();
    m_manualSelected = 1;
    m_prayerGroup = get_currentgroup();
    mark_changed(OM_CHANGELOC, true);
}

// Files the present details as a journal entry and empties them, while the summary stays on the
// prayer. The entry is made first, so a failure there leaves the text in place.
int OmDPrayer::rollover_details(ZaZorad& ririz)
{
    OmDJournal* update = nullptr;
    OM_PROPAGATE(ririz.journal().add_journal(this, update));
    update->set_summary(get_summary());
    update->set_text(get_text());
    // The entry is dated by the last change of the details, then by the prayer's creation, and by
    // the current time rounded to the hour only when both are blank.
    OmDate when = m_lastDetails;
    if (!when.is_ok()) {
        when = get_create_time();
    }
    if (!when.is_ok()) {
        when = OmDateUtils::round_hour(OmDateUtils::now());
    }
    update->set_time(OmDateSlot(when));
    // The caller, the prayer's edit page, saves the prayer in its edit.
    m_text.clear();
    return OmErrC_ok;
}

int OmDPrayer::upgrade_appfilever(int version, ZaZorad& ririz)
{
    if (version > 9) {
        return OmErrC_ok;
    }
    // Work is always on the first element: each pass either shortens the array or returns with an
    // error, so the loop ends.
    while (m_upd.size() > 0) {
        OmDJournal* update = m_upd[0];
        if (update == nullptr) {
            m_upd.remove(0);
            continue;
        }
        // Both texts are copied before the setters overwrite them, so that a refused update can
        // get them back.
        const std::string summary = update->get_summary();
        const std::string text = update->get_text();
        update->set_text(summary);
        update->set_summary("Update");
        const int r = ririz.add_object(update, this, ZaZorad::C_JournalTag, ZaZorad::C_JournalTag,
                                       -1, std::string(), -1);
        // The database is asked directly because add_object can report a fault although it has
        // stored the update. Keeping such an update in m_upd would give it two owners, so take
        // releases it without deleting it.
        if (ririz.get_object_by_id(update->get_id()) == update || !isomwarn(r)) {
            // The database holds it now, whatever else failed.
            m_upd.take(0);
        } else {
            // Refused: the prayer keeps the update as it was, and no
            // container may list it.
            update->set_summary(summary);
            update->set_text(text);
            if (update->get_parent() != nullptr) {
                ririz.resolve_containers();
            }
        }
        // The upgrade stops at the first fault, even if that update was stored. With three updates
        // and the second refused, the first is filed and the other two stay in m_upd, where
        // another call would go on from the second.
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    return OmErrC_ok;
}
