/*
 * Holds one project's settings in plain fields and moves them between the project record and the
 * user's system values. serialise picks the object whose record helpers are used and
 * serialise_with does the reading or writing, while refresh_settings overwrites eight fields from
 * the system values. The setters that mark a change do so through the owning project, and the work
 * hours are also pushed into the shared locale. The two window methods turn the look-ahead text
 * and the plan date with its day count into date slots for planning and display.
 */
#include "ririzsettings.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omsrlvalue.h"
#include "lookahead.h"
#include "zizev.h"

#include <cstdint>
#include <ostream>

// These strings are the keys under which omparam looks up the user's values. A value stored under
// an old spelling is no longer found once a key is renamed.
const std::string RirizSettings::C_ReminderTimeTag = "ReminderTime";
const std::string RirizSettings::C_PlanDaysTag = "PlanDays";
const std::string RirizSettings::C_EditPasteAsTag = "EditPasteAs";
const std::string RirizSettings::C_DisplayAllSlots = "DisplayAllSlots";
const std::string RirizSettings::C_DisplayPlanTime = "DisplayPlanTime";
const std::string RirizSettings::C_FutureWarnings = "FutureWarnings";
const std::string RirizSettings::C_RecalcActivity = "RecalcActivity";
const std::string RirizSettings::C_RecalcIdle = "RecalcIdle";

namespace
{
// The project's feature bits: tasks, journal, several people per task.
constexpr std::int64_t C_Task = 1;
constexpr std::int64_t C_Journal = 2;
constexpr std::int64_t C_MultiUser = 4;

std::string system_value(const std::string& key)
{
    return omparam()->get_system_value(key);
}
// Empty or not a number gives 0, "12abc" gives 12.
int system_int(const std::string& key, int def)
{
    return om_string_to_int(system_value(key), def);
}
} // namespace

RirizSettings::RirizSettings()
{
    // The initialisers in the header give m_planDate no date of its own; this call sets it to the
    // start of the current week.
    set_defaults(false);
}

RirizSettings::RirizSettings(const RirizSettings& other) : OmDBObjectChild<Zizev>(other)
{
    // The defaults come first because the assignment that follows replaces all of them; in the
    // other order the copied values would be lost.
    set_defaults(false);
    *this = other;
}

// Copies the values only. The base class is not assigned, so the target keeps its own
// m_ownerObject and a project's settings stay tied to that project after a copy. The owner is not
// marked changed either. A new field has to be added here, in operator==, in set_defaults and in
// dump.
RirizSettings& RirizSettings::operator=(const RirizSettings& other)
{
    if (this != &other) {
        m_lookahead = other.m_lookahead;
        m_workHours = other.m_workHours;
        m_sortOrder = other.m_sortOrder;
        m_daySortOrder = other.m_daySortOrder;
        m_summarySortOrder = other.m_summarySortOrder;
        m_reminderTime = other.m_reminderTime;
        m_planDate = other.m_planDate;
        m_planDays = other.m_planDays;
        m_editPasteAs = other.m_editPasteAs;
        m_displaySlots = other.m_displaySlots;
        m_displayPlans = other.m_displayPlans;
        m_futureWarnings = other.m_futureWarnings;
        m_recalcActivity = other.m_recalcActivity;
        m_recalcIdle = other.m_recalcIdle;
        m_isSetUp = other.m_isSetUp;
        m_features = other.m_features;
    }
    return *this;
}

RirizSettings::~RirizSettings() = default;

// Compares the same sixteen fields that assignment copies and leaves the owner out, so the
// settings of two different projects can be equal. Work hours are compared exactly, without a
// tolerance.
bool RirizSettings::operator==(const RirizSettings& other) const
{
    return m_lookahead == other.m_lookahead && m_workHours == other.m_workHours &&
           m_sortOrder == other.m_sortOrder && m_daySortOrder == other.m_daySortOrder &&
           m_summarySortOrder == other.m_summarySortOrder &&
           m_reminderTime == other.m_reminderTime && m_planDate == other.m_planDate &&
           m_planDays == other.m_planDays && m_editPasteAs == other.m_editPasteAs &&
           m_displaySlots == other.m_displaySlots && m_displayPlans == other.m_displayPlans &&
           m_futureWarnings == other.m_futureWarnings &&
           m_recalcActivity == other.m_recalcActivity && m_recalcIdle == other.m_recalcIdle &&
           m_isSetUp == other.m_isSetUp && m_features == other.m_features;
}

// Writes the fields directly instead of through the setters, so a reset neither marks the project
// changed nor touches the work hours held by the locale.
void RirizSettings::set_defaults(bool)
{
    m_lookahead.clear();
    m_workHours = 24.0;
    m_sortOrder = 0;
    m_daySortOrder = 2;
    m_summarySortOrder = 0;
    m_reminderTime = 15;
    m_planDate = OmDateUtils::start_week(OmDateUtils::now());
    m_planDays = 7;
    m_editPasteAs = true;
    m_displaySlots = false;
    m_displayPlans = false;
    m_futureWarnings = false;
    m_recalcActivity = 300;
    m_recalcIdle = 1800;
    m_isSetUp = false;
    m_features = 0;
}

void RirizSettings::changed(const std::string& location)
{
    // Settings that stand alone, outside a project, have no owner; their changes are kept but
    // reported to nobody.
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(location, true);
    }
}

// The text is not judged here. get_lookahead_date reads it as a period later and falls back to one
// year when it does not give a usable window.
void RirizSettings::set_lookahead(const std::string& text)
{
    set_value(m_lookahead, text, OM_CHANGELOC);
}

void RirizSettings::set_workhours(double hours)
{
    if (m_workHours != hours) {
        m_workHours = hours;
        // The locale holds the hours for the whole program, so it must follow the field. An equal
        // value skips this too and leaves the locale as it is.
        omlocale()->set_workhours(hours);
        changed(OM_CHANGELOC);
    }
}

void RirizSettings::set_sortorder(int order)
{
    set_value(m_sortOrder, order, OM_CHANGELOC);
}

void RirizSettings::set_daysortorder(int order)
{
    set_value(m_daySortOrder, order, OM_CHANGELOC);
}

void RirizSettings::set_summarysortorder(int order)
{
    set_value(m_summarySortOrder, order, OM_CHANGELOC);
}

void RirizSettings::set_plandate(const OmDate& date)
{
    // Another moment of the same day differs from the stored start of day,
    // so it stores that start again and marks the project.
    if (m_planDate != date) {
        m_planDate = OmDateUtils::start_day(date);
        changed(OM_CHANGELOC);
    }
}

void RirizSettings::set_plandays(int days)
{
    set_value(m_planDays, days, OM_CHANGELOC);
}

void RirizSettings::set_issetup(bool done)
{
    set_value(m_isSetUp, done, OM_CHANGELOC);
}

// One matching bit is enough. With the features at 3 (tasks and journal), asking for 6 (journal
// and several people) gives 3 & 6 = 2, which is true although the bit 4 is missing.
bool RirizSettings::has_feature(std::int64_t bits) const
{
    return (m_features & bits) > 0;
}

// Switching several bits at once is possible, and the other bits stay: 7 with 4 switched off
// leaves 3. A word brought down to 0 does not survive a save and a read, because serialise_with
// then puts the default features in its place.
void RirizSettings::enable_feature(std::int64_t bits, bool on)
{
    if (on) {
        m_features |= bits;
    } else {
        m_features &= ~bits;
    }
}

bool RirizSettings::has_multi_user() const
{
    return has_feature(C_MultiUser);
}

OmDateSlot RirizSettings::get_lookahead_date(bool from_now) const
{
    // Fills both ends from a period text. Without from_now the start is the same period counted
    // backwards, so "2 weeks" spans about four weeks with now in the middle.
    const auto window = [from_now](const std::string& period, OmDate& start, OmDate& end) {
        start = from_now ? OmDateUtils::now()
                         : OmDateUtils::read_date("now +-" + period, nullptr, nullptr);
        end = OmDateUtils::read_date("now +" + period, nullptr, nullptr);
    };
    // The window ends with the day it reaches (at the midnight after it):
    // its end stands in for a missing due date, which would otherwise carry
    // the clock's seconds of each full pass and move with every one.
    const auto to_day_end = [](const OmDate& start, const OmDate& end) {
        // An end of 5 March 14:30 becomes 6 March 00:00: the end of the day plus one second
        // crosses midnight, and start_day settles on the start of the new day.
        return OmDateSlot(start, OmDateUtils::start_day(OmDateUtils::end_day(end) + OmDuration(1)),
                          true);
    };
    OmDate start;
    OmDate end;
    if (!m_lookahead.empty()) {
        // A look-ahead that is no period ahead counts as empty: a negative
        // one would give a window with no end. Judged on the dates already
        // read, so the clock is read no more often than before.
        window(m_lookahead, start, end);
        // A bound on the window's length, not a calendar step.
        const OmDuration longest(static_cast<std::int64_t>(C_LongestLookaheadDays) * 86400 *
                                 (from_now ? 1 : 2));
        // The limit is doubled when the window also reaches back, since it then holds the period
        // twice. The test uses the dates as read, before the end is moved to midnight, so the slot
        // returned can be up to a day longer than the limit. A period of zero fails on start < end
        // and takes the fallback as well.
        if (start.is_ok() && end.is_ok() && start < end && end - start <= longest) {
            return to_day_end(start, end);
        }
    }
    // Used for an empty look-ahead and for one that was turned down above; the start and end read
    // there are overwritten.
    window("1 year", start, end);
    return to_day_end(start, end);
}

// With a plan date of Monday 00:00 and 7 days, the span is 604800 seconds, less 7200 gives Sunday
// 22:00, and the slot ends with that Sunday. A clock change of one hour moves the middle step to
// 21:00 or 23:00, still on Sunday. Counts up to 24855 days fit the 32-bit product.
OmDateSlot RirizSettings::get_planperiod() const
{
    // The product is formed in 32 bits as the stored form's range allows;
    // unsigned arithmetic keeps an out-of-range count from being undefined.
    const auto span = static_cast<std::int32_t>(static_cast<std::uint32_t>(m_planDays) *
                                                static_cast<std::uint32_t>(OmDate::C_DaySecs));
    // Two hours short of the whole days keeps the last day whatever clock change
    // lies between.
    const OmDate last = m_planDate + OmDuration(static_cast<std::int64_t>(span) - 7200);
    return OmDateSlot(m_planDate, OmDateUtils::end_day(last), true);
}

// Assigns the fields directly, so a refresh does not mark the project changed. The plan days,
// paste mode, display switches and future warnings also travel in the project record; whatever was
// read from there is replaced here by the user's values.
int RirizSettings::refresh_settings()
{
    m_reminderTime = system_int(C_ReminderTimeTag, 0);
    m_planDays = system_int(C_PlanDaysTag, 0);
    m_editPasteAs = system_int(C_EditPasteAsTag, 0) != 0;
    m_displaySlots = system_int(C_DisplayAllSlots, 0) != 0;
    m_displayPlans = system_int(C_DisplayPlanTime, 0) != 0;
    m_futureWarnings = system_int(C_FutureWarnings, 0) != 0;
    m_recalcActivity = system_int(C_RecalcActivity, 300);
    m_recalcIdle = system_int(C_RecalcIdle, 1800);
    return OmErrC_ok;
}

int RirizSettings::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                             int version)
{
    // The field helpers live on OmObject; standing alone the settings use a
    // plain one, which holds no lines to read.
    OmObject plain;
    return serialise_with(m_ownerObject != nullptr ? *m_ownerObject : plain, in, out, tag, version);
}

// One body serves both directions, so the tags and their order are the same for reading and
// writing. They form the layout of the record: changing a tag or moving a field affects projects
// already stored.
int RirizSettings::serialise_with(OmObject& fields, std::istream* in, std::ostream* out,
                                  const std::string& tag, int version)
{

    OM_PROPAGATE(fields.serialise_string(in, out, tag, "LA", m_lookahead, false));
    OmSrlValue<double> hours(m_workHours);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "WH", hours));
    // The wrapper works on the member itself, so after a read m_workHours already holds the
    // record's value and can be passed on. Writing leaves the locale alone.
    if (in != nullptr) {
        omlocale()->set_workhours(m_workHours);
    }
    OmSrlValue<int> sort(m_sortOrder);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "S", sort));
    OmSrlValue<int> day_sort(m_daySortOrder);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "DS", day_sort));
    OmSrlValue<int> summary_sort(m_summarySortOrder);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "SS", summary_sort));
    OmSrlValue<OmDate> plan_date(m_planDate);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "PD", plan_date));
    OmSrlValue<int> plan_days(m_planDays);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "PY", plan_days));
    OmSrlValue<bool> paste(m_editPasteAs);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "EP", paste));
    OmSrlValue<bool> all_slots(m_displaySlots);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "CS", all_slots));
    OmSrlValue<bool> plans(m_displayPlans);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "DP", plans));
    OmSrlValue<bool> warnings(m_futureWarnings);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "FW", warnings));
    OmSrlValue<bool> set_up(m_isSetUp);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "SU", set_up));
    // std::int64_t need not be the same type as long long, and the wrapper is made for long long.
    // The word therefore travels through a local of that type and is copied back after a read.
    long long features = m_features;
    OmSrlValue<long long> feature_word(features);
    OM_PROPAGATE(fields.serialise_value(in, out, tag, "FT", feature_word));

    if (in != nullptr) {
        m_features = features;
        // The two recalculation periods are not part of the record; a project being read takes
        // them from the user's values.
        m_recalcActivity = system_int(C_RecalcActivity, 300);
        m_recalcIdle = system_int(C_RecalcIdle, 1800);
        // Zero stands for a word never set. It becomes 7 in project mode (1 + 2 + 4) and 3
        // otherwise, so several people per task is on by default only for projects.
        if (m_features == 0) {
            m_features =
                Zizev::is_project() ? (C_Task | C_Journal | C_MultiUser) : (C_Task | C_Journal);
        }
        // The plan date takes the time zone of the locale in use now.
        m_planDate.set_timezone(omlocale()->get_timezone());
    } else if (out != nullptr && omparam()->get_user_config() != nullptr) {
        // The user's values go to their configuration file when there is
        // one; without it (a tool, a worker) the project is still written
        // whole.
        OM_PROPAGATE(
            omparam()->set_system_value(C_RecalcActivity, om_int_to_string(m_recalcActivity, "")));
        // Of the user's values only the two periods are written back here. The reminder time is
        // neither in the record nor saved by this method.
        OM_PROPAGATE(omparam()->set_system_value(C_RecalcIdle, om_int_to_string(m_recalcIdle, "")));
    }
    return OmErrC_ok;
}

std::ostream& RirizSettings::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizSettings", os, indent);
    d.add("m_lookahead", m_lookahead);
    d.add("m_workHours", m_workHours);
    d.add("m_sortOrder", m_sortOrder);
    d.add("m_daySortOrder", m_daySortOrder);
    d.add("m_summarySortOrder", m_summarySortOrder);
    d.add("m_reminderTime", m_reminderTime);
    d.add("m_planDate", m_planDate.to_string("%E %T"));
    d.add("m_planDays", m_planDays);
    d.add("m_editPasteAs", m_editPasteAs);
    d.add("m_displaySlots", m_displaySlots);
    d.add("m_displayPlans", m_displayPlans);
    d.add("m_futureWarnings", m_futureWarnings);
    d.add("m_recalcActivity", m_recalcActivity);
    d.add("m_recalcIdle", m_recalcIdle);
    d.add("m_isSetUp", m_isSetUp);
    // The cast settles which add overload is meant on platforms where std::int64_t is not long
    // long.
    d.add("m_features", static_cast<long long>(m_features));
    return os;
}

std::ostream& operator<<(std::ostream& os, const RirizSettings& settings)
{
    return settings.dump(os, 0);
}
