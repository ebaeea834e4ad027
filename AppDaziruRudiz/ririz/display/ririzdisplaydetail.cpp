// The detail page of an entry: heading, a table of labelled field rows,
// the details text, the toggles, the related entries and time breakdown,
// and tables of the entry's time slots.
#include "AppDaziruRudiz/ririz/entry/entrybaseline.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryrepeat.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omgeopoint.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/textstr/extract.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/dateset/omdateset.h"
#include "LibMarkup/markup/ommarkupelement.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "LibMarkup/markup/ommarkuptextelement.h"
#include "RovOzazo/ririz/omdentry.h"
#include "ririzdisplay.h"

#include <cfloat>
#include <vector>

namespace
{
// The map search the location rows link to.
const char* const C_MapSearch = "https://www.google.com/maps/search/?api=1&query=";
// Applies to the forward and the reverse links separately, not to their sum.
const int C_LinkLimit = 20;

// One row of the field table. The link covers text only; after (a start
// date behind a linked title) follows outside the link, so no in-band
// markup is needed to end it.
struct FieldEntry {
    // Empty on a row that continues the one above it.
    std::string label;
    std::string text;
    // The background as text; empty leaves the cell's colours alone. The page builder compares
    // this text to pick the matching foreground.
    std::string colour;
    std::string anchor;
    // Drawn in front of the text, outside the link.
    std::string image;
    std::string after;
};

// The format may hold words around the number, as "Own priority: %.1f" does, so a whole cell text
// can come from one call.
std::string number_text(double value, const std::string& format)
{
    if (const OmLocale* locale = OmLocale::get_instance()) {
        return locale->to_string(value, format);
    }
    return om_double_to_string(value, format, DBL_MAX);
}

// Every date row links to its day: the text uses one date format and the anchor "Day=" the other.
// A prefix such as "Original" is put before the date as "Original: ".
FieldEntry date_row(const std::string& label, const OmDate& date, const std::string& colour,
                    const std::string& prefix)
{
    return {label,         (prefix.empty() ? std::string() : prefix + ": ") + date.to_string("%C"),
            colour,        "Day=" + date.to_string("%E"),
            std::string(), std::string()};
}

FieldEntry text_row(const std::string& label, const std::string& text,
                    const std::string& colour = std::string())
{
    return {label, text, colour, std::string(), std::string(), std::string()};
}

std::string duration_text(const OmDuration& d)
{
    return d.to_string(true);
}

// Gathers the rows of the field table before any markup is made. It keeps references to the
// project, display and entry, so it must not outlive them. Use one object per page: collect
// appends to m_rows, and a second call would double the rows.
class DetailRows
{
public:
    DetailRows(const Zizev& ririz, const RirizDisplay& display, const RirizEntry& entry,
               bool details, bool all_links)
        : m_ririz(ririz), m_display(display), m_entry(entry), m_details(details),
          m_allLinks(all_links)
    {
        // These flags cover the whole subtree, so an entry of another type with a task below it
        // still gets the task rows.
        m_hasTask = entry.has_entrytype_child('T');
        m_hasAppointment = entry.has_entrytype_child('A');
        m_hasJournal = entry.has_entrytype_child('J');
        // Kept as text because rows carry their colour as text; it stays public for the comparison
        // the page builder makes with it.
        m_entryColour = RirizDisplay::get_colour(entry, false, OmDateSlot::C_Blank).to_string();
    }

    // In display order; the position in the vector becomes the table row.
    std::vector<FieldEntry> m_rows;
    // Set when a link list is longer than the limit, even if all its links are shown, so that the
    // page can offer the way back to fewer.
    bool m_moreLinks = false;
    std::string m_entryColour;

    // The order of these calls is the order of the rows on the page. Only relation_rows reports a
    // result.
    int collect()
    {
        schedule_rows();
        variable_rows();
        return relation_rows();
    }

private:
    const Zizev& m_ririz;
    const RirizDisplay& m_display;
    const RirizEntry& m_entry;
    bool m_details;
    bool m_allLinks;
    bool m_hasTask = false;
    bool m_hasAppointment = false;
    bool m_hasJournal = false;

    void schedule_rows()
    {
        const RirizEntry& e = m_entry;
        if (m_details) {
            m_rows.push_back(text_row("ID", id_text(e.get_id())));
            if (e.get_create_time().is_ok()) {
                m_rows.push_back(text_row("Created", e.get_create_time().to_string("%C")));
            }
            m_rows.push_back(text_row("Modified", e.get_modify_time().to_string("%C")));
        }
        if (m_hasTask) {
            priority_rows();
        }
        const OmDateSlot& calc = e.get_etime().get_calc_date();
        // Journals and appointments show their calculated times here. An entry that also has tasks
        // below it gets the task dates as well, so both sets can appear.
        if (m_hasJournal || m_hasAppointment) {
            m_rows.push_back(date_row("Time", calc.m_start, "", ""));
            // Start and end at the same moment give one row; otherwise the end follows under an
            // empty label.
            if (calc.m_end != calc.m_start) {
                m_rows.push_back(date_row("", calc.m_end, "", ""));
            }
        }
        if (m_hasTask) {
            task_date_rows();
        }
        // An entry without work keeps at most its id and time stamps; durations and effort would
        // say nothing about it.
        if (!m_hasTask && !m_hasAppointment && !m_hasJournal) {
            return;
        }
        // Entries with only journal work skip the repeat rows but still get their durations.
        if (m_hasTask || m_hasAppointment) {
            repeat_rows();
        }
        duration_rows();
        effort_rows();
    }

    // The id with the locale's digit groups.
    static std::string id_text(int id)
    {
        if (const OmLocale* locale = OmLocale::get_instance()) {
            return locale->to_string(static_cast<long>(id), "");
        }
        return om_int_to_string(id, "");
    }

    // Where a calculated value came from, linked to that entry.
    void source_row(const std::string& name, const std::string& prefix)
    {
        const OmMarkupParagraph source =
            m_display.get_source_description(m_entry, m_entry.get_source_id(name));
        const OmMarkupElement* first = source.get_element_by_index(0);
        // An empty description means there is no source to name, and no row is added.
        if (first == nullptr) {
            return;
        }
        FieldEntry row = text_row("", prefix + first->get_raw_text());
        row.anchor = first->get_anchor();
        m_rows.push_back(row);
    }

    // The value entered on the entry when the calculation changed it.
    void entered_row(const OmDate& entered, const OmDate& calculated)
    {
        // Equal dates add nothing. When they differ, a blank entered date means the value was
        // taken over from elsewhere, and a set one is shown as "Original".
        if (entered == calculated) {
            return;
        }
        m_rows.push_back(entered.is_blank() ? text_row("", "Inherited.")
                                            : date_row("", entered, "", "Original"));
    }

    // The priority of the subtree's tasks takes the entry's alert colour. Nine decimals appear
    // with details on, one without, and the explanatory rows are for details only.
    void priority_rows()
    {
        const EntryPriority& priority = m_entry.get_priority();
        const double calc = priority.get_calc_priority();
        m_rows.push_back(
            text_row("Priority", number_text(calc, m_details ? "%.9f" : "%.1f"), m_entryColour));
        if (!m_details) {
            return;
        }
        // Limited to entries that are tasks themselves; another entry with tasks below it shows
        // only the calculated value.
        if (m_entry.get_entrytype() == 'T' && calc != priority.get_priority()) {
            m_rows.push_back(
                text_row("", number_text(priority.get_priority(), "Own priority: %.1f")));
        }
        if (priority.get_non_due_priority() != calc) {
            m_rows.push_back(text_row("", number_text(priority.get_non_due_priority(),
                                                      "Without adjusting for due date: %.9f")));
        }
        source_row(OmDEntry::C_SysPriority, "Priority came from: ");
    }

    // Each date is followed directly by the rows that explain it, since those have empty labels
    // and read as part of the row above.
    void task_date_rows()
    {
        const RirizEntry& e = m_entry;
        const EntryDue& due = e.get_due();
        const EntryPlan& plan = e.get_plan();
        const OmDateSlot& calc = e.get_etime().get_calc_date();
        if (!due.get_startafter_calc().is_blank()) {
            m_rows.push_back(date_row("Start After", due.get_startafter_calc(), "", ""));
            if (m_details) {
                entered_row(due.get_startafter_orig(), due.get_startafter_calc());
                source_row(OmDEntry::C_SysStartAfter, "Start After came from: ");
            }
        }
        // The must-start and ideal dates are shown only beside a due date, and ahead of it, so the
        // rows run from start to end.
        if (!due.get_due_calc().is_blank()) {
            if (m_details && plan.get_muststart().is_ok()) {
                m_rows.push_back(date_row("Must Start By", plan.get_muststart(), "", ""));
            }
            if (m_details && plan.get_plannedstart().is_ok()) {
                m_rows.push_back(date_row("Ideal Start", plan.get_plannedstart(), "", ""));
            }
            m_rows.push_back(date_row("Due By", due.get_due_calc(), m_entryColour, ""));
            if (m_details) {
                entered_row(due.get_due_orig(), due.get_due_calc());
                source_row(OmDEntry::C_SysDueDate, "Due Date came from: ");
            }
        }
        // A recorded session is enough to count as started, even if the task is still open.
        const bool started = e.is_complete() || e.get_spent().get_session().size() > 0;
        if (!calc.m_start.is_blank()) {
            // The same calculated date is a fact once work has begun and a forecast before that,
            // so only the label changes.
            m_rows.push_back(
                date_row(started ? "Started" : "Predicted Start", calc.m_start, "", ""));
        }
        if (!calc.m_end.is_blank()) {
            m_rows.push_back(
                date_row(e.is_complete() ? "Finished" : "Predicted End", calc.m_end, "", ""));
            // The alert state alone is not enough: the list must also be non-empty before its
            // front is read. Only the first problem date is shown.
            if (e.get_alert_state() == 1 && !plan.get_problem_dates().empty()) {
                m_rows.push_back(
                    date_row("Problem Date", plan.get_problem_dates().front(), m_entryColour, ""));
            }
            if (m_details) {
                source_row(OmDEntry::C_SysEndTime, "End Time came from: ");
            }
        }
    }

    void repeat_rows()
    {
        const OmDateRepeat& repeat = m_entry.get_repeat();
        if (!repeat.is_repeating()) {
            return;
        }
        // These two strings must stay alive through the loop below, because the table holds
        // pointers to them.
        const std::string offset = repeat.offset_to_natural();
        const std::string natural = repeat.to_natural(&m_entry);
        const bool task = m_entry.get_derived_entrytype() == 'T';
        // The rule describes the due side of a task but the start side of anything else, with the
        // offset giving the other end. So a task reads its start from the offset and its due from
        // the rule, and an appointment the reverse.
        const std::pair<const char*, const std::string*> texts[2] = {
            {task ? "Repeat Start After" : "Repeat Start", task ? &offset : &natural},
            {task ? "Repeat Due" : "Repeat End", task ? &natural : &offset},
        };
        for (const auto& t : texts) {
            // A rule without an offset leaves one text empty, and its row is left out.
            if (!t.second->empty()) {
                m_rows.push_back(text_row(t.first, *t.second));
            }
        }
        if (repeat.get_range_start().is_ok()) {
            m_rows.push_back(date_row("Begin Repeating", repeat.get_range_start(), "", ""));
        }
        if (repeat.get_range_end().is_ok()) {
            m_rows.push_back(date_row("End Repeating", repeat.get_range_end(), "", ""));
        }
        if (repeat.get_exclude().size() > 0) {
            m_rows.push_back(text_row("Exclude Repeatng", repeat.get_exclude_string()));
        }
        if (m_details) {
            // Looked up only for the details view, and shown only when a usable earlier slot
            // exists.
            const OmDate last = m_entry.get_erepeat().previous_slot(false);
            if (last.is_ok()) {
                m_rows.push_back(date_row("Last Completed", last, "", ""));
            }
        }
    }

    // A duration followed by another in brackets when it says more.
    static std::string with_note(const OmDuration& value, const OmDuration& other, const char* note)
    {
        std::string text = duration_text(value);
        // The second duration is added only if it is above zero and differs from the first: 4
        // hours with 3 remaining gets the bracket, 4 with 4 remaining does not. The note supplies
        // the closing bracket, so each caller's text must end with one.
        if (other > OmDuration() && other != value) {
            text += " (" + duration_text(other) + note;
        }
        return text;
    }

    void duration_rows()
    {
        const EntryDue& due = m_entry.get_due();
        // Uses the entry's own figures; the total row below uses the calculated ones, which may
        // include more than this entry.
        m_rows.push_back(text_row("Duration", with_note(due.get_duration_orig(),
                                                        due.get_remaining_orig(), " remaining)")));
        // A task without a rule or entries below it has no total of its
        // own: its total is its duration, whatever a pass still to come
        // holds meanwhile.
        const bool ownTotal = m_entry.get_nchildren() > 0 || m_entry.get_repeat().is_repeating();
        if (ownTotal && due.get_total_duration() != due.get_duration_orig()) {
            m_rows.push_back(
                text_row("Total Duration", with_note(due.get_total_duration(),
                                                     due.get_total_remaining(), " remaining)")));
        }
        // Needs the project, since the time comes from other entries that this one depends on.
        // Zero gives no row.
        const OmDuration depend = due.get_depend_remaining(m_ririz);
        if (depend > OmDuration()) {
            m_rows.push_back(text_row("Depend Remaining", duration_text(depend)));
        }
    }

    // Adds planned and spent time, completion, baseline and person. Entries with only journal work
    // pass through without adding a row.
    void effort_rows()
    {
        const RirizEntry& e = m_entry;
        const EntryDue& due = e.get_due();
        const bool work = m_hasTask || m_hasAppointment;
        if (m_hasTask && e.get_plan().get_planned().size() > 0) {
            m_rows.push_back(
                text_row("Planned Time", duration_text(e.get_plan().get_planned().duration())));
        }
        if (work) {
            const OmDuration spent = e.get_spent().get_time_spent();
            // Without details a zero is left out; with details "Time Spent" always appears for
            // tasks and appointments.
            if (spent > OmDuration() || m_details) {
                std::string text = duration_text(spent);
                // The prediction is spent plus remaining: 2 hours spent and 3 remaining give 5
                // predicted. With nothing spent or nothing remaining it would only repeat a
                // figure, so it is left out.
                if (due.get_total_remaining() > OmDuration() && spent > OmDuration()) {
                    text += " (" + duration_text(spent + due.get_total_remaining()) + " predicted)";
                }
                m_rows.push_back(text_row("Time Spent", text));
            }
            if (due.get_completion_calc() > 0.0) {
                std::string text = number_text(due.get_completion_calc(), "%.1f %%");
                // The total is added when it differs from the entered completion, for instance
                // when entries below contribute to it.
                if (due.get_completion_orig() != due.get_total_completion()) {
                    text += " (" + number_text(due.get_total_completion(), "%.1f %%") + " total)";
                }
                m_rows.push_back(text_row("Completion", text));
            }
        }
        if (m_hasTask) {
            baseline_rows();
        }
        if (work) {
            person_rows();
        }
    }

    // Each baseline value has its own test, so a task without a baseline adds no rows. Only time
    // and state carry the baseline colour.
    void baseline_rows()
    {
        const EntryBaseline& baseline = m_entry.get_baseline();
        const std::string colour = RirizDisplay::baseline_colour(m_entry).to_string();
        if (baseline.get_calc_duration() != OmDuration()) {
            m_rows.push_back(
                text_row("Baseline Time", duration_text(baseline.get_calc_duration()), colour));
        }
        if (baseline.get_state() != 0) {
            m_rows.push_back(text_row("Baseline State", baseline.get_text(), colour));
        }
        const OmDateSlot& dates = baseline.get_calc_startend();
        if (!dates.m_start.is_blank()) {
            m_rows.push_back(date_row("Baseline Start", dates.m_start, "", ""));
        }
        if (!dates.m_end.is_blank()) {
            m_rows.push_back(date_row("Baseline End", dates.m_end, "", ""));
        }
        if (baseline.get_progressive()) {
            m_rows.push_back(text_row("Baseline Goal", baseline.get_prog_text()));
        }
        // A separate state from the one above, with its own text; either can be shown without the
        // other.
        if (baseline.get_time_state() != 0) {
            m_rows.push_back(text_row("Baseline Time State", baseline.get_time_text()));
        }
    }

    void person_rows()
    {
        const std::string type =
            m_ririz.get_timetype_name_by_id(m_entry.get_props().get_timetype_calc());
        // With a single user a person row would tell nothing, so only a named time type is shown.
        if (!m_ririz.get_settings().has_multi_user()) {
            if (!type.empty()) {
                m_rows.push_back(text_row("Time Type", type));
            }
            return;
        }
        const int id = m_entry.get_props().get_resource_calc();
        const Resource* person = m_ririz.get_resource_by_id(id);
        // A pseudo id (the parent's resource with no parent to take it from,
        // or none at all) is no one the user could look up.
        std::string text = person != nullptr ? person->get_username() : std::string("Unassigned");
        // The time type joins the person's text here instead of taking a row of its own.
        if (!type.empty()) {
            text += " (" + type + " time)";
        }
        m_rows.push_back(text_row("Person", text));
    }

    void variable_rows()
    {
        for (int i = 0; i < m_entry.get_nvars(false); ++i) {
            const OmVariable* var = m_entry.get_var_by_index(i, false);
            // System values are never listed; private ones appear only with details on.
            if (var == nullptr || var->issysvalue() || (var->get_private() && !m_details)) {
                continue;
            }
            // Underscores in the stored tag become spaces for the label.
            FieldEntry row =
                text_row(om_replace_substr(var->get_tag(), "_", " ", false), var->get_value());
            // A location is parsed and written out again, so the row shows the normalised point
            // rather than the stored text.
            if (var->get_constraint() == OmVarSpec::E_Location) {
                OmGeoPoint point;
                point.from_string(var->get_value());
                row.text = point.to_string();
                // The coordinates use the plain number form on purpose of the query: a locale with
                // a decimal comma would clash with the comma between latitude and longitude.
                row.anchor = std::string(C_MapSearch) +
                             om_double_to_string(point.get_latitude(), "", DBL_MAX) + "," +
                             om_double_to_string(point.get_longitude(), "", DBL_MAX);
            } else if (var->get_constraint() == OmVarSpec::E_Url) {
                row.anchor = var->get_value();
            }
            m_rows.push_back(row);
        }
    }

    void entry_row(const std::string& label, const RirizEntry& other, const std::string& after)
    {
        // The anchor is the bare id, with no digit grouping, so that it can be read back as a
        // number.
        FieldEntry row = text_row(label, other.get_summary());
        row.anchor = om_int_to_string(other.get_id(), "");
        // With -1 for resource and occurrence the image shows the entry's own state, never the
        // variant for another person's entry.
        row.image = RirizDisplay::get_image(other, -1, -1);
        row.after = after;
        m_rows.push_back(row);
    }

    // Called once per list, so the limit counts for each: 25 forward and 8 reverse links give 20 +
    // 8 = 28 when not all are asked for.
    void collect_links(const std::vector<int>& ids, OmPtrArray<RirizEntry>& out)
    {
        std::size_t n = ids.size();
        if (n > static_cast<std::size_t>(C_LinkLimit)) {
            m_moreLinks = true;
            if (!m_allLinks) {
                // Cuts the id list before sorting, so the links kept are the first in stored
                // order, not the first in display order.
                n = C_LinkLimit;
            }
        }
        for (std::size_t i = 0; i < n; ++i) {
            // An id with no entry in the project is skipped. It has still used up a place under
            // the limit, so fewer than 20 may appear.
            if (RirizEntry* linked = m_ririz.get_entry_id(ids[i])) {
                out.push_back(linked);
            }
        }
    }

    // Adds the parent, the links, the children and, for tasks and appointments, the dependencies.
    // The label stands only on the first row of each group.
    int relation_rows()
    {
        if (const RirizEntry* parent = m_entry.get_parent_entry()) {
            entry_row("Parent", *parent, "");
        }
        if (!m_entry.get_tags().empty() || !m_entry.get_rtags().empty()) {
            OmPtrArray<RirizEntry> links(false);
            collect_links(m_entry.get_tags(), links);
            collect_links(m_entry.get_rtags(), links);
            // Forward and reverse links are sorted together, so the page does not tell the two
            // directions apart.
            EntryOrder::sort(links, EntryOrder::compare_of(RirizEntry::E_SortApplication));
            for (int i = 0; i < links.size(); ++i) {
                const std::string start = RirizDisplay::get_start_column(*links[i]);
                // The start date goes into the part after the link, with its own leading space; an
                // entry without a start text adds neither.
                entry_row(i == 0 ? "Links" : "", *links[i], start.empty() ? "" : " " + start);
            }
        }
        OmPtrArray<RirizEntry> children(false);
        for (int i = 0; i < m_entry.get_nchildren(); ++i) {
            if (RirizEntry* child = m_entry.get_child_no(i)) {
                children.push_back(child);
            }
        }
        EntryOrder::sort(children, EntryOrder::compare_of(RirizEntry::E_SortApplication));
        for (int i = 0; i < children.size(); ++i) {
            entry_row(i == 0 ? "Child" : "", *children[i], "");
        }
        if (m_hasTask || m_hasAppointment) {
            // Works from ids and ready-made texts instead of entries, and keeps the order in which
            // the dependency lists arrive.
            const auto pairs = [&](const std::vector<std::pair<int, std::string>>& list,
                                   const char* label) {
                for (std::size_t i = 0; i < list.size(); ++i) {
                    FieldEntry row = text_row(i == 0 ? label : "", list[i].second);
                    row.anchor = om_int_to_string(list[i].first, "");
                    row.image = RirizDisplay::get_image(m_ririz, list[i].first);
                    m_rows.push_back(row);
                }
            };
            pairs(m_entry.get_depend().get_depends(m_ririz, true, 0), "Depends On");
            pairs(m_entry.get_depend().get_blocks(m_ririz, true, 0), "Blocks");
        }
        return OmErrC_ok;
    }
};

// The key is both the visible text and the anchor, so the caller picks the action by picking the
// text. The new elements are handed on to the paragraph and the page and are not deleted here.
void toggle(OmMarkupPage& page, const std::string& key)
{
    auto* paragraph = new OmMarkupParagraph();
    auto* text = new OmMarkupTextElement(key);
    text->set_anchor(key);
    paragraph->add_element(text);
    page.append(paragraph);
}
} // namespace

// The user id only decides whether the heading image is the variant for another person's entry.
// The three show flags choose the content and also the wording of the toggles, so each link always
// offers the opposite of what is shown.
OmMarkupPage RirizDisplay::dump_markup(int id, int user, bool show_details, bool show_related,
                                       bool show_all_links, bool heading_only) const
{
    OmMarkupPage page(false);
    const RirizEntry* entry = m_ririz.get_entry_id(id);
    if (entry == nullptr) {
        return page;
    }
    std::string title;
    const OmDateSetEntry& session = entry->get_spent().get_current_session();
    // A non-blank start means a session is running; its length so far leads the title, in both the
    // page title and the heading.
    if (!session.m_date.m_start.is_blank()) {
        title =
            "Active [" + (session.m_date.m_end - session.m_date.m_start).to_string(true) + "] - ";
    }
    title += entry->get_summary();
    page.set_title(title);
    // The checker's results for this entry go in before the heading, so they stand at the top of
    // the page, in the short form too.
    m_ririz.get_checker().object_results(id, page);
    auto* heading = new OmMarkupParagraph();
    heading->set_header_level(2);
    heading->add_element(new OmMarkupImage(get_image(*entry, user, -1)));
    heading->add_element(new OmMarkupTextElement(title));
    page.append(heading);
    // Leaves before the rows are collected, so a caller that needs only the heading does not pay
    // for links, dependencies and time tables.
    if (heading_only) {
        return page;
    }
    page.append(new OmMarkupParagraph("", 0, 0));

    DetailRows rows(m_ririz, *this, *entry, show_details, show_all_links);
    // A failure gives up the whole page, heading included, and returns an empty one instead of a
    // partial table.
    if (isomwarn(rows.collect())) {
        omsysinfo_append(OMLOC);
        return OmMarkupPage(false);
    }
    // Worked out once for the table: rows carry only a background, and the foreground is derived
    // from it so that the text stays readable.
    const std::string entry_fore =
        OmColour::get_foreground(get_colour(*entry, false, OmDateSlot::C_Blank)).to_string();
    const std::string baseline = baseline_colour(*entry).to_string();
    const std::string baseline_fore = OmColour::get_foreground(baseline_colour(*entry)).to_string();
    auto* table = new OmMarkupTable();
    for (std::size_t r = 0; r < rows.m_rows.size(); ++r) {
        const FieldEntry& row = rows.m_rows[r];
        const int at = static_cast<int>(r);
        if (OmMarkupTableCell* label = table->set_cell(row.label, 0, at)) {
            label->m_paragraph.set_bold(true);
        }
        OmMarkupTableCell* value = table->set_cell(row.text, 1, at);
        // Without a value cell there is nothing to link or colour, so the row ends here.
        if (value == nullptr) {
            continue;
        }
        // The order matters: the link is set while the cell holds only its text, then the trailing
        // text is added outside it, and last the image is put in at position 0, ahead of both.
        if (!row.anchor.empty()) {
            link_cell(value, row.anchor);
        }
        if (!row.after.empty()) {
            value->m_paragraph.add_element(new OmMarkupTextElement(row.after));
        }
        if (!row.image.empty()) {
            value->m_paragraph.insert_element(new OmMarkupImage(row.image), 0);
        }
        if (!row.colour.empty()) {
            value->set_background(row.colour);
            // Colours are matched by their text. If the entry and baseline colours are the same,
            // the first branch wins, and both foregrounds come from the same background anyway.
            if (row.colour == rows.m_entryColour) {
                value->set_foreground(entry_fore);
            } else if (row.colour == baseline) {
                value->set_foreground(baseline_fore);
            }
        }
    }
    page.append(table);
    page.add_paragraphs(entry->get_text());
    if (show_details) {
        auto* trace = new OmMarkupParagraph();
        // The dependency trace is for the details view only and follows the entry's own text.
        trace->add_element(new OmMarkupTextElement(entry->get_depend().get_debug(), true));
        page.append(trace);
    }
    toggle(page, show_details ? C_HideDetails : C_ShowDetails);
    // Offered only when a list passed the limit; with 20 links or fewer in each list the toggle
    // would change nothing.
    if (rows.m_moreLinks) {
        toggle(page, show_all_links ? C_ShowFewLinks : C_ShowAllLinks);
    }
    // Built even when it is not to be shown, because the toggle should appear only if there is
    // something to reveal.
    const OmMarkupParagraph related = get_related(id);
    const char type = entry->get_entrytype();
    if (related.get_nelements() > 0 && (type == 'T' || type == 'A')) {
        toggle(page, show_related ? C_HideRelated : C_ShowRelated);
    }
    const OmMarkupParagraph breakdown = get_time_breakdown(id);
    if (breakdown.get_nelements() > 0) {
        // A copy is appended because the page takes a pointer, while this paragraph is a local
        // that ends with the function.
        page.append(breakdown.clone());
    }
    if (related.get_nelements() > 0 && show_related) {
        page.append(related.clone());
    }
    // One limit serves all the time tables below: 3 in the short view and 100 with details.
    const int limit = show_details ? 100 : 3;
    const EntryPlan& plan = entry->get_plan();
    if (plan.get_planned().size() > 0) {
        display_dateset(*entry, plan.get_planned(), "Planned Times", limit, page);
    }
    if (plan.get_predicted().size() > 0) {
        display_dateset(*entry, plan.get_predicted(), "Predicted Times", limit, page);
    }
    // The repeat slots are gathered into a date set, each under the entry's calculated resource,
    // so that the same table function can show them. Tasks are left out here even when they
    // repeat.
    if (type == 'A' && !entry->get_repeat().get_slots().empty()) {
        OmDateSet occurrences;
        for (const OmDateSlot& s : entry->get_repeat().get_slots()) {
            occurrences.add(s, entry->get_props().get_resource_calc());
        }
        display_dateset(*entry, occurrences, "Appointments", limit, page);
    }
    if (entry->get_spent().get_session().size() > 0) {
        // Spent time is the only table given the limit as a negative number; keep the sign when
        // changing the limit.
        display_dateset(*entry, entry->get_spent().get_session(), "Spent Time", -limit, page);
    }
    return page;
}
