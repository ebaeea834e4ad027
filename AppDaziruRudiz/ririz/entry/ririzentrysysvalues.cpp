// The system values of a project entry: the named fields that specs,
// queries, scripts and the task import read and write as text, reaching
// the entry's repeat rule and its parts.
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "ririzentry.h"
#include "ririzentryimpl.h"

#include <climits>
#include <vector>

namespace
{
std::string date_text(const OmDate& date)
{
    return date.to_string(std::string());
}

std::string sys_duration_text(const OmDuration& duration)
{
    return duration.to_string(true);
}

// A decimal integer at the start of the text, with an optional sign; 0
// for a text that does not start with one.
int number_of(const std::string& value)
{
    // The limits handed over are those of int, the type the result is cast to.
    return static_cast<int>(om_read_integer(value, INT_MIN, INT_MAX));
}

std::string flag_text(bool on)
{
    return om_bool_to_string(on);
}
} // namespace

// Names are tested one after another and the first match returns; a name not known here goes to
// the base entry, as do some known ones when the entry has nothing of its own to tell. Parts held
// lazily are read through get(), not edit(), so asking for a value does not open them for change.
std::string RirizEntry::get_sysvalue(const std::string& name, const std::string& assoc) const
{
    const Impl& d = *impl;
    const OmDateRepeat& rule = d.repeat;
    const bool task = get_entrytype() == 'T';
    if (name == C_SysRepeating) {
        return flag_text(rule.is_repeating());
    }
    if (name == C_SysChildren) {
        return om_int_to_string(get_nchildren(), std::string());
    }
    // The main expression drives a task's due date, and the offset expression gives its start; for
    // other entry types the roles are swapped. A task whose main expression is "+1 Day 11PM"
    // answers that text for the due repeat, an appointment answers it for the start repeat.
    // set_sysvalue must keep the same pairing, or a value read and written back would land in the
    // other expression.
    if (name == C_SysStartRepeat) {
        return task ? rule.get_offset_exp() : rule.get_exp();
    }
    if (name == C_SysDueRepeat) {
        return task ? rule.get_exp() : rule.get_offset_exp();
    }
    if (name == C_SysBeginRepeat) {
        return date_text(rule.get_range_start());
    }
    if (name == C_SysEndRepeat) {
        return date_text(rule.get_range_end());
    }
    if (name == C_SysExcludeRepeat) {
        return rule.get_exclude_string();
    }
    if (name == C_SysTotalDuration) {
        // The test looks at the entry's own duration while the answer is the total, so an entry
        // without one of its own gets the base entry's answer whatever the total is. Total
        // remaining works the same way.
        if (d.due.get_duration_orig() == OmDuration()) {
            return OmDEntry::get_sysvalue(name, assoc);
        }
        return sys_duration_text(d.due.get_total_duration());
    }
    if (name == C_SysTotalRemaining) {
        if (d.due.get_remaining_orig() == OmDuration()) {
            return OmDEntry::get_sysvalue(name, assoc);
        }
        return sys_duration_text(d.due.get_total_remaining());
    }
    if (name == C_SysSpent) {
        return sys_duration_text(d.spent.get().get_time_spent());
    }
    if (name == C_SysAutoProgress) {
        return om_int_to_string(d.due.get_autoprogress(), std::string());
    }
    if (name == C_SysIsComplete) {
        return flag_text(is_complete());
    }
    if (name == C_SysIsActive) {
        return flag_text(is_active());
    }
    if (name == C_SysDependTitle) {
        if (d.depend.get_ntitles() == 0) {
            return OmDEntry::get_sysvalue(name, assoc);
        }
        // Only the first title is answered, closed with the semicolon that set_sysvalue splits on:
        // titles "a" and "b" give "a;".
        return d.depend.get_title_no(0) + ";";
    }
    if (name == C_SysPreventOthers) {
        return flag_text(d.depend.get_preventothers());
    }
    if (name == C_SysPreventDepend) {
        return flag_text(d.depend.get_preventdepend());
    }
    if (name == C_SysResource) {
        const int id = d.props.get_resource_calc();
        const Zizev* ririz = get_ririz();
        const Resource* resource = ririz != nullptr ? ririz->get_resource_by_id(id) : nullptr;
        // An id that finds no resource, or an entry without a project, is answered as the number
        // itself, so id 7 gives "7". set_sysvalue takes a positive number back as an id.
        return resource != nullptr ? resource->get_username() : om_int_to_string(id, std::string());
    }
    if (name == C_SysBaselineDuration) {
        const OmDuration& duration = d.baseline.get().get_orig_duration();
        // No baseline duration gives empty text instead of a written-out zero; the blank baseline
        // dates below are treated likewise.
        return duration == OmDuration() ? std::string() : sys_duration_text(duration);
    }
    if (name == C_SysBaselineStart) {
        const OmDate& start = d.baseline.get().get_orig_startend().m_start;
        return start.is_blank() ? std::string() : date_text(start);
    }
    if (name == C_SysBaselineEnd) {
        const OmDate& end = d.baseline.get().get_orig_startend().m_end;
        return end.is_blank() ? std::string() : date_text(end);
    }
    if (name == C_SysBaselineProgress) {
        return flag_text(d.baseline.get().get_progressive());
    }
    if (name == C_SysBaselineAuto) {
        return EntryBaseline::btype_to_string(d.baseline.get().get_autobaseline());
    }
    if (name == C_SysCommand) {
        return d.command.get().get_command();
    }
    if (name == C_SysExecCommand) {
        return d.command.get().get_exec_command();
    }
    if (name == C_SysReport) {
        return flag_text(d.props.get_report());
    }
    return OmDEntry::get_sysvalue(name, assoc);
}

// Picks the field by name and hands the text to the part that owns it. Nothing is reported back:
// text that does not fit is clamped, replaced by a default or dropped, depending on the field, so
// checks on typed input belong in pre_validate_value.
void RirizEntry::set_sysvalue(const std::string& name, const std::string& assoc,
                              const std::string& value)
{
    Impl& d = *impl;
    const bool calculated = var_is_calculated(name);
    OmDateRepeat& rule = edit_repeat();
    const bool task = get_entrytype() == 'T';
    // Taken before any branch runs, so it tells the type the rule had before this write.
    const bool expression = rule.get_type() == OmDateRepeat::Repeat_Expression;
    if (name == C_SysEntryType) {
        set_entrytype(string_to_entrytype(value));
    } else if (name == C_SysStartTime || name == C_SysEndTime) {
        OmDateSlot slot = d.time.get_orig_date();
        if (name == C_SysStartTime) {
            // Writing back the very text shown for a blank start leaves it blank; without this
            // test the shown text would be read and stored as a date of the entry's own.
            if (!(slot.m_start.is_blank() && value == d.time.get_start_text())) {
                slot.m_start = OmDateUtils::read_date(value, nullptr, nullptr);
            }
        } else {
            OmDate end = OmDate::C_Blank;
            if (!(slot.m_end.is_blank() && value == d.time.get_end_text())) {
                end = OmDateUtils::read_date(value, nullptr, nullptr);
            }
            // An end that is not a valid date takes the slot's start, which is the old start here
            // since only the end is being written.
            slot.m_end = end.is_ok() ? end : slot.m_start;
        }
        // An unchanged slot is not stored again, and so the predictions survive a write that
        // alters nothing.
        if (slot != d.time.get_orig_date()) {
            d.time.set_orig_date(slot);
            clear_predicted(true);
        }
    } else if (name == C_SysCompletion) {
        double percent = omlocale()->to_double(value);
        if (percent > 100.0) {
            // The negated test below also catches a value that is not a number, for which every
            // comparison is false: 150 becomes 100, while -5 and NaN become 0.
            percent = 100.0;
        } else if (!(percent >= 0.0)) {
            percent = 0.0;
        }
        set_completion(percent, true);
    } else if (name == C_SysPriority) {
        // Through the priority part, so the plan follows.
        d.priority.set_priority(omlocale()->to_double(value));
    } else if (name == C_SysAutoProgress) {
        d.due.set_autoprogress(number_of(value));
    } else if (name == C_SysTotalDuration || name == C_SysTotalRemaining || name == C_SysSpent) {
        // Worked out by the entry; never written.
    } else if (name == C_SysStartAfter || name == C_SysDueDate) {
        const OmDate date = read_typed_date(name, value);
        if (name == C_SysStartAfter) {
            d.due.set_startafter_orig(date);
        } else {
            d.due.set_due_orig(date);
        }
        d.time.set_orig_date(d.time.get_orig_date());
    } else if (name == C_SysRepeating) {
        // Text without a leading number counts as 0 and so asks for no repeat. Unless the value is
        // calculated, that request only clears a rule of the expression type; a rule of another
        // type keeps repeating.
        if (number_of(value) == 0) {
            if (expression || calculated) {
                rule.set_norepeat(calculated);
            }
        } else if (rule.get_type() == OmDateRepeat::Repeat_None || calculated) {
            // Turning the repeat on needs some expression: one already there is set again, and an
            // empty one gets a daily default. A rule that already repeats is left alone unless the
            // value is calculated.
            if (rule.get_exp().empty()) {
                rule.set_exp("+1 Day 11PM", false);
            } else {
                rule.set_exp(rule.get_exp(), calculated);
            }
        }
    } else if (name == C_SysStartRepeat || name == C_SysDueRepeat) {
        // Expressions are taken only by a rule that already is of the expression type, so a caller
        // that fills in a fresh entry has to write the repeating flag before them.
        if (expression) {
            // True for a task's start repeat and for the due repeat of any other type, the two
            // cases where get_sysvalue reads the offset expression.
            const bool offset = (name == C_SysStartRepeat) == task;
            if (offset) {
                rule.set_offset_exp(value, calculated);
            } else {
                rule.set_exp(value, calculated);
            }
        }
    } else if (name == C_SysBeginRepeat) {
        rule.set_range_start(OmDateUtils::read_date(value, nullptr, nullptr), calculated);
    } else if (name == C_SysEndRepeat) {
        rule.set_range_end(OmDateUtils::read_date(value, nullptr, nullptr), calculated);
    } else if (name == C_SysExcludeRepeat) {
        rule.set_exclude(value, calculated);
    } else if (name == C_SysDependTitle) {
        std::vector<std::string> titles;
        om_tokenise(value, ';', titles);
        d.depend.set_titles(titles);
    } else if (name == C_SysPreventOthers) {
        d.depend.set_preventothers(number_of(value) != 0);
    } else if (name == C_SysPreventDepend) {
        d.depend.set_preventdepend(number_of(value) != 0);
    } else if (name == C_SysResource) {
        // The parent's resource is set first, so empty text, or a name that matches nothing,
        // leaves the entry inheriting.
        d.props.set_resource_orig(Resource::C_ParentResourceId);
        if (value.empty()) {
            return;
        }
        const int number = number_of(value);
        // Zero and negative numbers are not taken as ids; "-1" keeps the parent's resource unless
        // a resource bears that name.
        if (number > 0) {
            d.props.set_resource_orig(number);
        }
        const Zizev* ririz = get_ririz();
        const Resource* resource = ririz != nullptr ? ririz->get_resource_by_name(value) : nullptr;
        // The lookup by name comes last and wins over the number: with a resource named "12", the
        // text "12" selects that one and not id 12.
        if (resource != nullptr) {
            d.props.set_resource_orig(resource->get_id());
        }
    } else if (name == C_SysTimeType) {
        if (value.empty()) {
            d.props.set_timetype_orig(get_entrytype() == 'A' ? TimeType::C_BlockingTimeTypeId
                                                             : TimeType::C_ParentTimeTypeId);
        } else if (value[0] >= '0' && value[0] <= '9') {
            d.props.set_timetype_orig(number_of(value));
        } else {
            const Zizev* ririz = get_ririz();
            const TimeType* type = ririz != nullptr ? ririz->get_timetype_by_name(value) : nullptr;
            // An unknown name leaves the time type as it was, unlike the resource above, which has
            // already gone back to the parent's.
            if (type != nullptr) {
                d.props.set_timetype_orig(type->get_id());
            }
        }
    } else if (name == C_SysBaselineDuration) {
        OmDuration duration;
        duration.from_string(value, 0);
        d.baseline.edit(this).set_duration(duration);
    } else if (name == C_SysBaselineStart || name == C_SysBaselineEnd) {
        // The pair is copied from the read-only part, changed on one side and stored whole, so the
        // other date is kept.
        OmDateSlot slot = d.baseline.get().get_orig_startend();
        const OmDate date = OmDateUtils::read_date(value, nullptr, nullptr);
        if (name == C_SysBaselineStart) {
            slot.m_start = date;
        } else {
            // An unreadable end takes the start held at this moment, so when both are written the
            // start should come first.
            slot.m_end = date.is_ok() ? date : slot.m_start;
        }
        d.baseline.edit(this).set_startend(slot);
    } else if (name == C_SysBaselineProgress) {
        d.baseline.edit(this).set_progressive(number_of(value) != 0);
    } else if (name == C_SysBaselineAuto) {
        d.baseline.edit(this).set_autobaseline(EntryBaseline::string_to_btype(value));
    } else if (name == C_SysCommand) {
        d.command.edit(this).set_command(value);
    } else if (name == C_SysExecCommand) {
        d.command.edit(this).set_exec_command(value);
    } else if (name == C_SysReport) {
        d.props.set_report(number_of(value) != 0);
    } else {
        OmDEntry::set_sysvalue(name, assoc, value);
    }
}

bool RirizEntry::sysval_is_calculated(const std::string& name) const
{
    if (name == C_SysIsComplete || name == C_SysIsActive) {
        return true;
    }
    if (name == C_SysStartTime || name == C_SysEndTime || name == C_SysCompletion ||
        name == C_SysDuration) {
        // With children these values count as calculated for every type; without them, only for a
        // task with automatic progress. A childless task with autoprogress 1 answers true, a
        // childless appointment with the same setting false.
        return get_nchildren() > 0 || (impl->due.get_autoprogress() != 0 && get_entrytype() == 'T');
    }
    return false;
}

OmDate RirizEntry::read_typed_date(const std::string& name, const std::string& text) const
{
    if (name != C_SysStartAfter && name != C_SysDueDate) {
        return OmDEntry::read_typed_date(name, text);
    }
    // A day typed without a time keeps the time of day of the base: the
    // start of today for a start-after date, the end of today for a due
    // date, so "15 Jan" means from the start of that day, or by its end,
    // and never the clock time of the moment it was typed.
    const OmDate now = OmDateUtils::now();
    const OmDate base =
        name == C_SysStartAfter ? OmDateUtils::start_day(now) : OmDateUtils::end_day(now);
    // Text of nothing but spaces and tabs gets no base, so no time of day is offered for a field
    // left empty.
    const bool blank = text.find_first_not_of(" \t") == std::string::npos;
    return OmDateUtils::read_date(text, this, blank ? nullptr : &base);
}

bool RirizEntry::pre_validate_value(const std::string& name, const std::string& assoc,
                                    const std::string& value, std::string& error) const
{
    // Either field may hold the main or the offset expression, depending on the entry type, and
    // both get the same date check.
    if (name == C_SysStartRepeat || name == C_SysDueRepeat) {
        return validate_date(name, value, error);
    }
    return OmDEntry::pre_validate_value(name, assoc, value, error);
}

int RirizEntry::get_source_id(const std::string& name) const
{
    if (name == C_SysPriority) {
        return impl->priority.get_source_id();
    }
    if (name == C_SysDueDate) {
        return impl->due.get_due_id();
    }
    if (name == C_SysStartAfter) {
        return impl->due.get_startafter_id();
    }
    if (name == C_SysEndTime) {
        return impl->time.get_end_id();
    }
    // No source is kept here for other names; the start time is among them although the end time
    // has one.
    return -1;
}
