// The manager's settings, current day, achievements and module hooks.
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

// Holds the manager's general state: plain settings, the day on show, the achievements, and the
// work done on start, on recalculation and when data is pulled from another module. Setters write
// into m_data and mark it as changed. set_date and recalculate share m_pass: a completed pass is
// remembered with its stamp, day and time, and set_date offers it to the next recalculate, which
// skips its work if all three still match.
const std::string OmCalMgr::C_ParamEditTransferredFood = "EditTransferredFood";
const std::string OmCalMgr::C_ParamWebSearch = "WebSearch";
const std::string OmCalMgr::C_ParamExtDB = "ExtDB";
const std::string OmCalMgr::C_ParamDetails = "ShowDetails";

// The leading "---" entry with id -1 stands for no choice. Empty slots in m_value are passed over.
OmIdString OmCalMgr::get_values() const
{
    OmIdString list;
    list.add(OmId(-1, -1, -1), "---");
    for (const OmDCalValue* kind : m_data.m_value) {
        if (kind != nullptr) {
            list.add(OmId(kind->get_id(), -1, -1), kind->get_name());
        }
    }
    return list;
}

const std::string& OmCalMgr::get_name() const
{
    return m_data.m_name;
}

void OmCalMgr::set_name(const std::string& name)
{
    m_data.m_name = name;
    mark_ririz();
}

bool OmCalMgr::get_setup() const
{
    return m_data.m_setUp;
}

void OmCalMgr::set_setup(bool setup)
{
    m_data.m_setUp = setup;
    mark_ririz();
    m_ririz.complete_operation("Set User Details");
}

bool OmCalMgr::has_user_data() const
{
    return m_data.m_setUp;
}

const OmDCalFast& OmCalMgr::get_fast() const
{
    return m_data.m_fast;
}

// Marks the data as changed up front, since writes through the reference cannot be seen here. Use
// get_fast for reading, or a mere look counts as an edit.
OmDCalFast& OmCalMgr::edit_fast()
{
    mark_ririz();
    return m_data.m_fast;
}

namespace
{

// Lets a setter mark the data only for a real change: writing 5 over 5 returns false and leaves it
// unmarked.
template <class T> bool assign_changed(T& member, const T& value)
{
    if (member == value) {
        return false;
    }
    member = value;
    return true;
}

} // namespace

bool OmCalMgr::get_targetgoals() const
{
    return m_data.m_targetGoals;
}

void OmCalMgr::set_targetgoals(bool on)
{
    if (assign_changed(m_data.m_targetGoals, on)) {
        mark_ririz();
    }
}

int OmCalMgr::get_suggectcount() const
{
    return m_data.m_suggestCount;
}

void OmCalMgr::set_suggectcount(int count)
{
    if (assign_changed(m_data.m_suggestCount, count)) {
        mark_ririz();
    }
}

int OmCalMgr::get_homedays() const
{
    return m_data.m_homeDays;
}

void OmCalMgr::set_homedays(int days)
{
    if (assign_changed(m_data.m_homeDays, days)) {
        mark_ririz();
    }
}

int OmCalMgr::get_mainhome() const
{
    return m_data.m_mainHome;
}

void OmCalMgr::set_mainhome(int id)
{
    if (assign_changed(m_data.m_mainHome, id)) {
        mark_ririz();
    }
}

const OmDCalPage& OmCalMgr::day() const
{
    return m_data.m_day;
}

int OmCalMgr::set_date(const OmDate& date)
{
    m_data.m_day.set_date(date);
    if (isomwarn(recalculate(OmDatabase::E_RecalcChanges))) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // The window redisplays right after moving the day, and its pass would
    // repeat this one. Not while an edit is open: a cancelled edit puts
    // values back without drawing a stamp.
    m_pass.offered = m_pass.whole && !m_ririz.object_edited();
    return OmErrC_ok;
}

// An offer counts once: it is cleared here whatever the outcome, so a second recalculate runs in
// full. Unless the pass is a repeat, whole turns false and is set again only at the end of
// recalculate, so a pass that breaks off with an error is not offered.
bool OmCalMgr::repeats_pass()
{
    const bool same = m_pass.offered && m_pass.stamp == OmUpdateCounter::get_counter(false) &&
                      m_pass.day == m_data.m_day.get_date() && m_pass.now == OmDateUtils::now();
    m_pass.offered = false;
    m_pass.whole = same;
    return same;
}

int OmCalMgr::get_achievement(int inputId, int targetId) const
{
    for (const OmDCalAchievement* a : m_data.m_achievements) {
        if (a != nullptr && a->m_inputId == inputId && a->m_targetId == targetId) {
            return a->m_ranking;
        }
    }
    return 0;
}

// Changes a matching entry in place, so an input and target pair does not get a second one.
// Ranking 0 removes the entry. For a pair without one, 0 adds nothing, as get_achievement answers
// 0 for it already.
void OmCalMgr::set_achievement(int inputId, int targetId, int ranking)
{
    mark_ririz();
    for (OmDCalAchievement* a : m_data.m_achievements) {
        if (a != nullptr && a->m_inputId == inputId && a->m_targetId == targetId) {
            if (ranking == 0) {
                m_data.m_achievements.remove_ptr(a);
            } else {
                a->m_ranking = ranking;
            }
            // Leaves at once, because the array being walked may just have lost an element.
            return;
        }
    }
    if (ranking == 1 || ranking == 2) {
        // The constructor takes the target id first, the other way round from this method.
        m_data.m_achievements += new OmDCalAchievement(targetId, inputId, ranking);
    }
}

int OmCalMgr::initialise()
{
    if (isomwarn(resolve_targets())) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    mark_meals_complete();
    // A due date more than half a year gone no longer changes any need; it
    // is dropped without counting as an edit.
    const OmDate limit = OmDateUtils::now() - OmDuration(182, 0, 0);
    if (m_data.m_pregnantDue.is_ok() && m_data.m_pregnantDue < limit) {
        m_data.m_pregnantDue = OmDateUtils::blank_date();
    }
    // Records of the daily meal do not stay planned: the flag is cleared on each start, and only
    // where it is set.
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        if (record->get_meal() == m_data.m_dailyMeal && record->get_planned()) {
            record->set_planned(false);
        }
    }
    return OmErrC_ok;
}

int OmCalMgr::recalculate(OmDatabase::E_RecalcLevel)
{
    // The pass depends on the stored data, the day and "now" to the second
    // only, and running it again on the same gives the same results.
    if (repeats_pass()) {
        return OmErrC_ok;
    }
    // Read once, so that every use is counted against the same time; the end of the pass compares
    // the clock with it again.
    const OmDate now = OmDateUtils::now();
    for (OmDInput* item : m_data.m_inputs.get_objects()) {
        if (isomwarn(item->recalculate(*this, 50))) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        item->add_use(OmDateUtils::blank_date(), now, 1.0);
    }
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        int id = record->get_input();
        OmDInput* one_off = record->get_one_off();
        if (one_off != nullptr) {
            if (isomwarn(one_off->recalculate(*this, 50))) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
            // The one-off input takes the place of the record's stored input id, so the use goes
            // to the one-off. An id that finds no item is counted nowhere.
            id = one_off->get_id();
        }
        OmDInput* item = get_input_id(id);
        if (item != nullptr) {
            item->add_use(record->get_time().m_start, now, record->get_quantity());
        }
    }
    if (isomwarn(update_targets(m_data.m_day.get_date()))) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    rate_input();
    if (isomwarn(m_data.m_day.update(m_ririz))) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // A pass across a second's end read two different times.
    m_pass.whole = OmDateUtils::now() == now;
    m_pass.stamp = OmUpdateCounter::get_counter(false);
    m_pass.day = m_data.m_day.get_date();
    m_pass.now = now;
    return OmErrC_ok;
}

// Copies settings field by field; the targets, inputs and records are not among them. A new field
// in m_data comes across only if it gets a line here. When both modules share the same data there
// is nothing to copy.
int OmCalMgr::pull_db_data(const ZaZorad& other)
{
    const OmCalData& from = other.calC().get_data();
    if (&from == &m_data) {
        return OmErrC_ok;
    }
    m_data.m_metric = from.m_metric;
    m_data.m_name = from.m_name;
    m_data.m_male = from.m_male;
    m_data.m_birthDate = from.m_birthDate;
    m_data.m_pregnantDue = from.m_pregnantDue;
    m_data.m_activity = from.m_activity;
    m_data.m_tracker = from.m_tracker;
    m_data.m_goal = from.m_goal;
    m_data.m_fast = from.m_fast;
    m_data.m_achievements = from.m_achievements;
    m_data.m_setUp = from.m_setUp;
    m_data.m_dailyMeal = from.m_dailyMeal;
    m_data.m_dailyInput = from.m_dailyInput;
    m_data.m_day = from.m_day;
    m_data.m_homeDays = from.m_homeDays;
    m_data.m_mainHome = from.m_mainHome;
    m_data.m_targetGoals = from.m_targetGoals;
    m_data.m_suggestCount = from.m_suggestCount;
    return OmErrC_ok;
}
