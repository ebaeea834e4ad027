/*
 * Holds the settings shared by prayers of one type, with their storage, change marking and
 * ordering. OmDPrayer::recalculate takes the maximum score and the prayer and review counts from
 * here to steer each prayer's schedule. Reviews work as a pair: mark_review stamps the current
 * time and needs_review compares that stamp with the start of today. The reminder is kept as a
 * span from midnight and turned to and from text by get_sreminder and set_sreminder. Each field is
 * repeated in assignment, equality, defaults, dump and serialise, which have to be kept in step.
 */
#include "omdprayertype.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlobject.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omprayersrl.h"

#include <algorithm>
#include <ostream>

OmDPrayerType::OmDPrayerType()
{
    set_defaults(false);
}

OmDPrayerType::OmDPrayerType(const OmDPrayerType& other) : OmDBObject(other)
{
    // The base part is already copied, so it must not be reset here. This registers the class
    // names before the assignment fills in the fields.
    set_defaults(false);
    *this = other;
}

OmDPrayerType::~OmDPrayerType() = default;

OmDPrayerType& OmDPrayerType::operator=(const OmDPrayerType& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_name = other.m_name;
        m_schedule = other.m_schedule;
        m_reviewCount = other.m_reviewCount;
        m_lastReview = other.m_lastReview;
        m_prayerCount = other.m_prayerCount;
        m_maxScore = other.m_maxScore;
        m_prayPerDay = other.m_prayPerDay;
        m_focus = other.m_focus;
        m_shortcut = other.m_shortcut;
        m_reminder = other.m_reminder;
    }
    return *this;
}

bool OmDPrayerType::operator==(const OmDPrayerType& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name &&
           m_schedule == other.m_schedule && m_reviewCount == other.m_reviewCount &&
           m_lastReview == other.m_lastReview && m_prayerCount == other.m_prayerCount &&
           m_maxScore == other.m_maxScore && m_prayPerDay == other.m_prayPerDay &&
           m_focus == other.m_focus && m_shortcut == other.m_shortcut &&
           m_reminder == other.m_reminder;
}

void OmDPrayerType::set_defaults(bool all)
{
    if (all) {
        OmDBObject::set_defaults(true);
    }
    m_name.clear();
    m_schedule.set_defaults(true);
    m_reviewCount = 0;
    m_lastReview = OmDate::C_Blank;
    // These starting values are named again as defaults in serialise: 5 for the prayer count, 20.0
    // for the maximum score and 1 for prayers per day. Change them in both places.
    m_prayerCount = 5;
    m_maxScore = 20.0;
    m_prayPerDay = 1;
    m_focus = false;
    m_shortcut.clear();
    m_reminder = OmDuration(std::int64_t(C_NoReminder));
    register_omobject();
}

void OmDPrayerType::register_omobject()
{
    register_objectname<OmDPrayerType>("PrayerType");
    register_objectname<OmDPrayerType>("OmDPrayerType");
}

int OmDPrayerType::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPrayerType>(out, from, "OmDPrayerType");
}

std::ostream& OmDPrayerType::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerType", os, indent);
    d.add("m_name", m_name);
    d.add("m_schedule", m_schedule);
    d.add("m_reviewCount", m_reviewCount);
    d.add("m_lastReview", m_lastReview);
    d.add("m_prayerCount", m_prayerCount);
    d.add("m_maxScore", m_maxScore);
    d.add("m_prayPerDay", m_prayPerDay);
    d.add("m_focus", m_focus);
    // Each shortcut id is written with its position, so the order can be seen; an empty list
    // writes nothing.
    for (std::size_t i = 0; i < m_shortcut.size(); ++i) {
        d.add("m_shortcut", m_shortcut[i], static_cast<int>(i));
    }
    d.add("m_reminder", m_reminder);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerType& type)
{
    return type.dump(os, 0);
}

int OmDPrayerType::remap_id(int old_id, int new_id)
{
    const int r = OmDBObject::remap_id(old_id, new_id);
    // Each match in the list is replaced where it stands, so the order is kept: remapping 4 to 8
    // turns {4, 9} into {8, 9}.
    std::replace(m_shortcut.begin(), m_shortcut.end(), old_id, new_id);
    return r;
}

int OmDPrayerType::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                             int version)
{
    const bool current = version > 9;
    const bool reading = in != nullptr;
    // Records written before the field tags were settled hold only the
    // stored-object part, under the outer tag.
    const std::string base_tag = "D";
    // Has to be settled before the fields are read; it decides below which tag the base part is
    // read from.
    const bool early = reading && current && omprayer::is_early(*this, tag, base_tag);
    OM_PROPAGATE(serialise_string(in, out, tag, current ? "n" : "Name", m_name, false));
    OmSrlObject<OmDPrayerSchedule> schedule(m_schedule, version);
    OM_PROPAGATE(serialise_object(in, out, tag, current ? "s" : "schedule", schedule));
    auto review_count = omprayer::kept_field(m_reviewCount, 0, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "rc" : "reviewCount", review_count));
    auto last_review = omprayer::kept_field(m_lastReview, OmDate::C_Blank, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "lr" : "lastReview", last_review));
    auto prayer_count = omprayer::kept_field(m_prayerCount, 5, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "pc" : "prayerCount", prayer_count));
    auto max_score = omprayer::kept_field(m_maxScore, 20.0, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "ms" : "maxScore", max_score));
    // Records up to version 9 have no place for these two fields. Reading one leaves them
    // untouched, so a new object keeps 1 per day and no focus.
    if (current) {
        auto pray_per_day = omprayer::kept_field(m_prayPerDay, 1, reading);
        OM_PROPAGATE(serialise_value(in, out, tag, "pp", pray_per_day));
        auto focus = omprayer::kept_field(m_focus, false, reading);
        OM_PROPAGATE(serialise_value(in, out, tag, "fc", focus));
    }
    OmSrlValueVector<int> shortcuts(m_shortcut);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "sc" : "shortcut", shortcuts));
    auto reminder =
        omprayer::kept_field(m_reminder, OmDuration(std::int64_t(C_NoReminder)), reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "rm" : "reminder", reminder));
    if (current) {
        OM_PROPAGATE(OmDBObject::serialise(in, out, early ? tag : base_tag, version));
        return OmErrC_ok;
    }
    // Old records hold the base part under this long tag, and their container is remapped once it
    // has been read.
    OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
    if (reading) {
        OM_PROPAGATE(remap_container("T", ZaZorad::C_TypeTag));
    }
    return OmErrC_ok;
}

void OmDPrayerType::set_name(const std::string& name)
{
    set_value(m_name, name, OM_CHANGELOC, true);
}

OmDPrayerSchedule& OmDPrayerType::edit_schedule()
{
    // Marked up front, because changes made through the returned reference are not seen by this
    // class.
    mark_changed(OM_CHANGELOC, true);
    return m_schedule;
}

void OmDPrayerType::set_reviewcount(int count)
{
    set_value(m_reviewCount, count, OM_CHANGELOC, true);
}

bool OmDPrayerType::needs_review() const
{
    // A count of 0 turns reviews off for the type, whatever the last review date says.
    if (m_reviewCount == 0) {
        return false;
    }
    // A type never reviewed is due at once; a blank date must not reach the comparison below.
    if (!m_lastReview.is_ok()) {
        return true;
    }
    // Due again from midnight, not after 24 hours: a review at 23:50 is due ten minutes later,
    // while one at 00:10 holds for the rest of that day.
    return m_lastReview < OmDateUtils::start_day(OmDateUtils::now());
}

void OmDPrayerType::mark_review()
{
    set_value(m_lastReview, OmDateUtils::now(), OM_CHANGELOC, true);
}

void OmDPrayerType::set_prayercount(int count)
{
    // Zero has an effect of its own: together with a review count other than 0 it makes
    // OmDPrayer::recalculate work from the last review instead of the last prayer.
    set_value(m_prayerCount, count, OM_CHANGELOC, true);
}

void OmDPrayerType::set_maxscore(double score)
{
    // Passed by OmDPrayer::recalculate to the event adjustment of each prayer's schedule.
    set_value(m_maxScore, score, OM_CHANGELOC, true);
}

void OmDPrayerType::set_prayperday(int count)
{
    set_value(m_prayPerDay, count, OM_CHANGELOC, true);
}

void OmDPrayerType::set_focus(bool on)
{
    set_value(m_focus, on, OM_CHANGELOC, true);
}

void OmDPrayerType::add_shortcut(int id)
{
    // An id already in the list keeps its place, and the object is not marked as changed. New ids
    // go to the end.
    if (std::find(m_shortcut.begin(), m_shortcut.end(), id) != m_shortcut.end()) {
        return;
    }
    m_shortcut.push_back(id);
    mark_changed(OM_CHANGELOC, true);
}

void OmDPrayerType::delete_shortcut(int id)
{
    // std::remove only moves the kept ids forward and returns where they end; the erase then cuts
    // off the rest. Deleting 3 from {3, 5, 7} leaves {5, 7}. If nothing matched, the object is not
    // marked as changed.
    const auto end = std::remove(m_shortcut.begin(), m_shortcut.end(), id);
    if (end != m_shortcut.end()) {
        m_shortcut.erase(end, m_shortcut.end());
        mark_changed(OM_CHANGELOC, true);
    }
}

void OmDPrayerType::set_reminder(const OmDuration& reminder)
{
    set_value(m_reminder, reminder, OM_CHANGELOC, true);
}

std::string OmDPrayerType::get_sreminder() const
{
    const std::int64_t seconds = m_reminder.get_as_seconds();
    // A time of day is a span of less than a day.
    if (m_reminder < OmDuration(std::int64_t(0)) || seconds >= OmDate::C_DaySecs) {
        return std::string();
    }
    // Formatted from the span itself: a day that changes its clock would
    // move a time taken from midnight plus the span.
    return om_sprintf("%02d:%02d:%02d", static_cast<int>(seconds / OmDate::C_HourSecs),
                      static_cast<int>(seconds % OmDate::C_HourSecs / OmDate::C_MinSecs),
                      static_cast<int>(seconds % OmDate::C_MinSecs));
}

void OmDPrayerType::set_sreminder(const std::string& text)
{
    // Empty text clears the reminder and must return here, before it is read as a date.
    if (text.empty()) {
        set_reminder(OmDuration(std::int64_t(C_NoReminder)));
        return;
    }
    const OmDate date = OmDateUtils::read_date(text, nullptr, nullptr);
    OmDuration reminder;
    // Only the time of day is carried over: a date at 07:30 on any day becomes a span of seven and
    // a half hours.
    reminder.from_string(date.to_string("%H:%M:%S"), 0);
    set_reminder(reminder);
}

bool OmDPrayerType::compare_time(const OmDPrayerType& a, const OmDPrayerType& b)
{
    // Times of day are spans of at most a day.
    const OmDuration day{std::int64_t(OmDate::C_DaySecs)};
    // A type counts as timed only if it also has prayers to offer, so a reminder on a type with a
    // prayer count of 0 is ignored here.
    const bool a_timed = a.m_reminder <= day && a.m_prayerCount > 0;
    const bool b_timed = b.m_reminder <= day && b.m_prayerCount > 0;
    // Between two timed types the later reminder gives true, so 08:00 against 07:00 is true and
    // the reverse false. A timed type against an untimed one gives false.
    if (a_timed) {
        return b_timed && a.m_reminder > b.m_reminder;
    }
    // An untimed type gives true against a timed one. Two untimed types go by name in descending
    // order, and equal names give false both ways, which keeps the order strict.
    return b_timed || a.m_name > b.m_name;
}
