// The prayer manager's recalculation and daily automatic selection, the
// per-type questions of the reminders and screens, and the selection and
// contact helpers. Runs on the GUI thread twice per ririz recalculation, so
// one pass reads the clock once and visits each prayer a fixed number of
// times, whatever the number of types.
#include "LibCore/omprefetch.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omchangedids.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omprayerdata.h"
#include "omprayermgr.h"
#include "omprayersort.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace
{
// A repeat rule can claim no days between its occurrences (an interval of
// 0): it counts as one occurrence a second rather than a division by zero.
constexpr double C_MinDaysBetween = 1.0 / OmDate::C_DaySecs;

// The daily rate of one prayer for a type of that maximum score.
double daily_rate(const OmDPrayer& prayer, double maxscore)
{
    double days = prayer.get_schedule().days_between(maxscore);
    if (!(days >= C_MinDaysBetween)) {
        days = C_MinDaysBetween;
    }
    return 1.0 / days;
}

// The larger of count and the summed rate truncated plus one, within int.
int daily_number(int count, double rate)
{
    const double made = std::floor(rate) + 1.0;
    const int number = made >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(made);
    return std::max(count, number);
}
} // namespace

int OmPrayerMgr::recalculate(OmDatabase::E_RecalcLevel)
{
    if (get_type_id(m_data.m_defaultType) == nullptr) {
        m_data.m_defaultType = 0;
        if (get_ntypes() > 0) {
            set_defaulttype(get_type_no(0)->get_id());
        }
    }
    // The types of this ririz by id, looked up once per pass.
    std::unordered_map<int, const OmDPrayerType*> types;
    types.reserve(static_cast<std::size_t>(m_data.m_types.size()));
    for (const OmDPrayerType* type : m_data.m_types.get_objects()) {
        if (type->get_obj_state() != OmDBObject::E_StateDeleted) {
            types.emplace(type->get_id(), type);
        }
    }
    // Each prayer hands its person to every event and update, unless
    // neither its person nor its children changed since the last pass. When
    // the changes are not known, every prayer reads its children: with many
    // prayers they lie far apart, so they are asked for a few prayers ahead
    // and their waits overlap.
    const bool quiet = begin_pass();
    const std::vector<OmDPrayer*>& prayers = m_data.m_prayers.get_objects();
    const std::size_t n = prayers.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * C_ReadAhead < n) {
            prayers[i + 2 * C_ReadAhead]->read_ahead(true);
        }
        if (!quiet && i + C_ReadAhead < n) {
            prayers[i + C_ReadAhead]->read_ahead(false);
        }
        OmDPrayer* prayer = prayers[i];
        const auto found = types.find(prayer->get_type());
        OM_PROPAGATE(prayer->recalculate(found != types.end() ? found->second : nullptr, quiet));
    }
    // While a shared copy is being set up, nothing is selected. The persons
    // handed down above change no event: the selection is as quiet as the
    // pass.
    if (m_ririz.get_cloud_state() != 0) {
        OM_PROPAGATE(select_all(quiet));
    }
    end_pass();
    return OmErrC_ok;
}

bool OmPrayerMgr::begin_pass()
{
    std::vector<int> changed;
    const bool whole = OmChangedIds::take(m_ririz, changed);
    if (m_data.m_passStamp < 0) {
        return false;
    }
    if (m_data.m_passStamp == OmUpdateCounter::get_counter(false)) {
        return true;
    }
    // Past one change per prayer, reading every child costs no more.
    if (!whole || changed.size() > m_data.m_prayers.get_objects().size()) {
        return false;
    }
    // A child that changed, came or went has stamped itself or its prayer
    // (a move names the old parent too).
    for (const int id : changed) {
        OmDBObject* object = m_ririz.get_object_by_id(id);
        if (object == nullptr) {
            continue;
        }
        OmDPrayer* prayer = dynamic_cast<OmDPrayer*>(object);
        if (prayer == nullptr) {
            prayer = dynamic_cast<OmDPrayer*>(m_ririz.get_object_by_id(object->get_parent_id()));
        }
        if (prayer != nullptr) {
            prayer->forget_children();
        }
    }
    return true;
}

void OmPrayerMgr::end_pass()
{
    m_data.m_passStamp = OmUpdateCounter::get_counter(false);
    // What the pass itself changed (persons handed down, selections) leaves
    // what the prayers learned from their children true.
    std::vector<int> changed;
    OmChangedIds::take(m_ririz, changed);
}

int OmPrayerMgr::update_autoselect()
{
    OM_PROPAGATE(select_all(begin_pass()));
    end_pass();
    return OmErrC_ok;
}

int OmPrayerMgr::select_all(bool quiet)
{
    OmPrayerDay day = OmPrayerDay::current();
    day.quiet = quiet;
    // Every type's prayers in container order, gathered in one pass: the
    // same lists prayer_list_by_type gives, without a pass per type.
    const std::vector<OmDPrayerType*>& types = m_data.m_types.get_objects();
    std::unordered_map<int, std::size_t> index;
    index.reserve(types.size());
    for (std::size_t i = 0; i < types.size(); ++i) {
        index.emplace(types[i]->get_id(), i);
    }
    std::vector<std::vector<OmDPrayer*>> lists(types.size());
    for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        const auto found = index.find(prayer->get_type());
        if (found != index.end()) {
            lists[found->second].push_back(prayer);
        }
    }
    for (const OmDPrayerType* type : types) {
        // Two types of one id (never in a sound file) share one list.
        const std::vector<OmDPrayer*>& list = lists[index[type->get_id()]];
        OM_PROPAGATE(select_type(*type, list.data(), static_cast<int>(list.size()), day));
    }
    return OmErrC_ok;
}

int OmPrayerMgr::select_type(const OmDPrayerType& type, OmDPrayer* const* prayers, int count,
                             const OmPrayerDay& day)
{
    const double maxscore = type.get_maxscore();
    const int review_count = type.get_reviewcount();
    const int prayer_count = type.get_prayercount();
    const std::vector<OmDPrayer*> listed(prayers, prayers + count);
    std::vector<omprayer::Ranked> ranked = omprayer::ranked(listed, day, false);
    omprayer::sort_by_score(ranked);

    // Urgency.
    for (const omprayer::Ranked& r : ranked) {
        r.prayer->reset_flags(day);
        if (r.score >= maxscore && r.prayer->is_focus(day)) {
            r.prayer->set_urgent(true);
        }
    }
    // Prayers scheduled today are selected whatever the quota.
    int scheduled = 0;
    for (std::size_t i = 0; i < ranked.size(); ++i) {
        // Today's events are looked for in score order, far apart (on a
        // quiet pass each prayer still knows its answer).
        if (!day.quiet && i + C_ReadAhead < ranked.size()) {
            ranked[i + C_ReadAhead].prayer->read_ahead(false);
        }
        OmDPrayer& prayer = *ranked[i].prayer;
        if (!prayer.scheduled_today(true, day)) {
            continue;
        }
        ++scheduled;
        if (review_count != 0 && !prayer.reviewed_today(day)) {
            prayer.set_autoreview(true);
        }
        if (prayer_count != 0 && !prayer.prayed_today(day) && prayer.get_manualselected() == 0) {
            prayer.set_autoselected(true, type.get_prayperday(), type.get_focus());
            process_contact(prayer, false, day);
        }
    }
    // The day's numbers from the same list.
    double rate = 0.0;
    if (prayer_count >= 1 || review_count >= 1) {
        for (const omprayer::Ranked& r : ranked) {
            rate += daily_rate(*r.prayer, maxscore);
        }
    }
    const int to_pray = prayer_count < 1 ? prayer_count : daily_number(prayer_count, rate);
    const int to_review = review_count <= 0 ? 0 : daily_number(review_count, rate);

    if (to_pray > 0) {
        int prayed = 0;
        for (const omprayer::Ranked& r : ranked) {
            OmDPrayer& prayer = *r.prayer;
            if (prayer.prayed_today(day) || prayer.get_manualselected() == 1) {
                ++prayed;
                if (!prayer.reviewed_today(day) && to_review > 0) {
                    prayer.set_autoreview(true);
                }
            }
        }
        int quota = to_pray - scheduled;
        if (quota <= 0) {
            quota = (to_pray + 10) / 10;
        }
        int remaining = quota - prayed;
        for (const omprayer::Ranked& r : ranked) {
            OmDPrayer& prayer = *r.prayer;
            if (remaining <= 0 && r.score < maxscore) {
                break;
            }
            if (prayer.get_manualselected() != 0 || prayer.is_regular() ||
                prayer.prayed_today(day)) {
                continue;
            }
            prayer.set_autoselected(true, type.get_prayperday(), type.get_focus());
            process_contact(prayer, false, day);
            --remaining;
            if (!prayer.reviewed_today(day) && to_review > 0) {
                prayer.set_autoreview(true);
            }
        }
    }

    // Reviews, by review score, starting from the order by score.
    for (omprayer::Ranked& r : ranked) {
        r.rscore = omprayer::rank_value(r.prayer->get_review_score(day));
    }
    omprayer::sort_by_rscore(ranked);
    if (to_review > 0) {
        int reviewed = 0;
        for (const omprayer::Ranked& r : ranked) {
            reviewed += r.prayer->reviewed_today(day) || r.prayer->get_autoreview() ? 1 : 0;
        }
        int remaining = to_review - reviewed;
        for (const omprayer::Ranked& r : ranked) {
            OmDPrayer& prayer = *r.prayer;
            if (remaining <= 0 && std::max(r.rscore, r.score) < maxscore) {
                break;
            }
            if (prayer.reviewed_today(day) || prayer.is_regular() || prayer.get_autoreview()) {
                continue;
            }
            prayer.set_autoreview(true);
            --remaining;
        }
    }
    return OmErrC_ok;
}

int OmPrayerMgr::number_for(int type_id, bool review) const
{
    const OmDPrayerType* type = get_type_id(type_id);
    if (type == nullptr) {
        return 0;
    }
    const int count = review ? type->get_reviewcount() : type->get_prayercount();
    if (count < 1) {
        return review ? 0 : count;
    }
    double rate = 0.0;
    for (const OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->get_type() == type_id) {
            rate += daily_rate(*prayer, type->get_maxscore());
        }
    }
    return daily_number(count, rate);
}

int OmPrayerMgr::number_to_pray(int type) const
{
    return number_for(type, false);
}

int OmPrayerMgr::number_to_review(int type) const
{
    return number_for(type, true);
}

bool OmPrayerMgr::type_needs_review(int type_id) const
{
    const OmDPrayerType* type = get_type_id(type_id);
    if (type == nullptr) {
        return false;
    }
    if (type->needs_review()) {
        return true;
    }
    const OmPrayerDay day = OmPrayerDay::current();
    for (const OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->get_type() == type_id &&
            (prayer->needs_review(day) || prayer->manual_review())) {
            return true;
        }
    }
    return false;
}

bool OmPrayerMgr::type_needs_prayer(int type_id, bool keep_chosen, bool keep_counted,
                                    bool with_review) const
{
    if (get_type_id(type_id) == nullptr) {
        return false;
    }
    const OmPrayerDay day = OmPrayerDay::current();
    for (const OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->get_type() == type_id && prayer->needs_prayer(keep_chosen, keep_counted, day) &&
            (with_review || !prayer->needs_review(day))) {
            return true;
        }
    }
    return false;
}

bool OmPrayerMgr::type_reminder_triggered(int type_id) const
{
    const OmDPrayerType* type = get_type_id(type_id);
    // A time of day is a span of less than a day.
    if (type == nullptr || !(type->get_reminder() < OmDuration(std::int64_t(OmDate::C_DaySecs)))) {
        return false;
    }
    const OmDate now = OmDateUtils::now();
    if (OmWallClock::at_time_of_day(now, type->get_reminder()) > now) {
        return false;
    }
    return type_needs_review(type_id) || type_needs_prayer(type_id, false, false, true);
}

bool OmPrayerMgr::review_setup() const
{
    // Within the last 24 hours: a span of time, not a calendar day.
    const OmDate day_ago = OmDateUtils::now() - OmDuration(std::int64_t(OmDate::C_DaySecs));
    for (const OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        const OmDate& review = prayer->get_lastreview();
        if ((review.is_ok() && review != prayer->get_create_time()) ||
            prayer->get_lastprayer() < day_ago) {
            return true;
        }
    }
    return false;
}

int OmPrayerMgr::skip_review(int type_id)
{
    const OmPrayerDay day = OmPrayerDay::current();
    for (OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->needs_review(day) && (type_id < 0 || prayer->get_type() == type_id)) {
            prayer->mark_review();
        }
    }
    for (OmDPrayerType* type : m_data.m_types.get_objects()) {
        if (type->needs_review()) {
            type->mark_review();
        }
    }
    return OmErrC_ok;
}

bool OmPrayerMgr::any_prayed() const
{
    for (const OmDPrayer* prayer : m_data.m_prayers.get_objects()) {
        if (prayer->get_lastprayer().is_ok() &&
            prayer->get_lastprayer() != prayer->get_create_time()) {
            return true;
        }
    }
    return false;
}

OmDate OmPrayerMgr::get_focus_end() const
{
    return OmDateUtils::read_date(om_sprintf("Now +6 Hours +%d Days 23:59", m_data.m_focusDays - 1),
                                  nullptr, nullptr);
}

void OmPrayerMgr::set_autoselected(bool on, OmDPrayer& prayer)
{
    const OmDPrayerType* type = get_type_id(prayer.get_type());
    if (type == nullptr) {
        return;
    }
    prayer.set_autoselected(on, type->get_prayperday(), type->get_focus());
    process_contact(prayer, false);
}

void OmPrayerMgr::set_manualselected(int choice, OmDPrayer& prayer)
{
    const OmDPrayerType* type = get_type_id(prayer.get_type());
    if (type == nullptr) {
        return;
    }
    if (prayer.get_manualselected() == choice &&
        OmDPrayer::get_currentgroup() == prayer.get_prayergroup()) {
        return;
    }
    prayer.set_manualselected(choice, type->get_prayperday(), type->get_focus());
    process_contact(prayer, false);
}

void OmPrayerMgr::set_contact(bool on, OmDPrayer& prayer)
{
    if (prayer.get_contact() == on) {
        return;
    }
    prayer.set_contact(on);
    process_contact(prayer, on);
}

void OmPrayerMgr::process_contact(const OmDPrayer& prayer, bool force)
{
    process_contact(prayer, force, OmPrayerDay::current());
}

void OmPrayerMgr::process_contact(const OmDPrayer& prayer, bool force, const OmPrayerDay& day)
{
    if (!prayer.get_contact() && !(m_data.m_eventContact && prayer.event_today(day))) {
        return;
    }
    if (!force && !prayer.needs_prayer(true, true, day)) {
        return;
    }
    OmDPerson* person = m_ririz.person().edit_person_id(prayer.get_person());
    if (person == nullptr) {
        return;
    }
    if (force || !person->contacted_today()) {
        person->mark_reminder();
    }
}
