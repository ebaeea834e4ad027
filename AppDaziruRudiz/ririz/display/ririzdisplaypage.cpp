// Small pieces of the entry detail page: tables of time slots and the
// description of where a calculated value came from; the command field's
// help and the collection of the entries' notifications.
#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/textstr/number.h"
#include "LibDate/dateset/omdateset.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibGui/base/omnotifylist.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "LibMarkup/markup/ommarkuptextelement.h"
#include "ririzdisplay.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace
{
// The link of a day in the calendar, as the day view reads it.
std::string day_link(const OmDate& date)
{
    return "Day=" + date.to_string("%E");
}

void dots_row(OmMarkupTable& table, int row)
{
    for (int c = 0; c < 4; ++c) {
        table.set_cell("...", c, row);
    }
}
} // namespace

void link_cell(OmMarkupTableCell* cell, const std::string& anchor)
{
    if (cell == nullptr) {
        return;
    }
    for (int i = 0; i < cell->m_paragraph.get_nelements(); ++i) {
        cell->m_paragraph.get_element_by_index(i)->set_anchor(anchor);
    }
}

int RirizDisplay::display_dateset(const RirizEntry& entry, const OmDateSet& set,
                                  const std::string& title, int limit, OmMarkupPage& page) const
{
    const int own = entry.get_props().get_resource_calc();
    const int n = set.size();
    bool other = false;
    for (int i = 0; i < n && !other; ++i) {
        other = set[i].m_id != own;
    }
    page.append(new OmMarkupParagraph(title, 3, 0));
    auto* table = new OmMarkupTable();
    const char* titles[] = {"Date", "Start", "End", "Duration", "Resource"};
    for (int c = 0; c < (other ? 5 : 4); ++c) {
        table->set_title(titles[c], c);
    }
    int first = 0;
    int last = n;
    bool dots_before = false;
    bool dots_after = false;
    if (limit > 0) {
        last = std::min(n, limit);
        dots_after = n > limit;
    } else if (limit < 0) {
        first = std::max(0, n + limit);
        dots_before = n > -limit;
    } else {
        last = 0;
        dots_after = n > 0;
    }
    int row = 0;
    if (dots_before) {
        dots_row(*table, row++);
    }
    for (int i = first; i < last; ++i, ++row) {
        const OmDateSetEntry& s = set[i];
        link_cell(table->set_cell(s.m_date.m_start.to_string("%D"), 0, row),
                  day_link(s.m_date.m_start));
        table->set_cell(s.m_date.m_start.to_string("%T"), 1, row);
        table->set_cell(s.m_date.m_end.to_string("%T"), 2, row);
        table->set_cell((s.m_date.m_end - s.m_date.m_start).to_string(true), 3, row);
        if (other) {
            const Resource* person = m_ririz.get_resource_by_id(s.m_id);
            table->set_cell(person != nullptr ? person->get_username() : std::string(), 4, row);
        }
    }
    if (dots_after) {
        dots_row(*table, row);
    }
    page.append(table);
    return OmErrC_ok;
}

OmMarkupParagraph RirizDisplay::get_source_description(const RirizEntry& entry, int source) const
{
    const RirizEntry* from = m_ririz.get_entry_id(source);
    if (from == nullptr || source == entry.get_id()) {
        return OmMarkupParagraph("This entry.", 0, 0);
    }
    const std::string prefix = source == entry.get_parent_id() ? "Parent: " : "";
    OmMarkupParagraph paragraph;
    paragraph.set_header_level(0);
    auto* link = new OmMarkupTextElement(prefix + from->get_summary());
    link->set_anchor(om_int_to_string(source, ""));
    paragraph.add_element(link);
    return paragraph;
}

std::string RirizDisplay::command_help_text()
{
    return "This field lets you set URLs that the application opens when you run a task.\n"
           "You can control when the URLs are run (i.e. when the task starts, or when it "
           "finishes)\n@" +
           RirizCommand::C_AutoStartTag + " (start command automatically)\n@" +
           RirizCommand::C_AutoStartTag + "=0 (stop further commands running automatically)\n@" +
           RirizCommand::C_AutoEndTag + " (complete task automatically)\n";
}

namespace
{
// An object's place in the list: the items a whole pass offers for it come
// after those of the objects before it in the store.
std::uint64_t entry_order(int index)
{
    return RirizDisplay::C_EntryOrders + (static_cast<std::uint64_t>(index) << 8);
}

// The notifications of a stored object that the list shows: a live entry's.
std::vector<OmNotifyItem> shown_notices(const OmDBObject& object, int index)
{
    const auto* entry = dynamic_cast<const RirizEntry*>(&object);
    if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted) {
        return {};
    }
    return entry->get_notify(entry_order(index));
}
} // namespace

int RirizDisplay::generate_notify(OmNotifyList& list, int) const
{
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        // Most objects have nothing to say: asked first, before the cast.
        const OmDBObject* object = m_ririz.get_object_by_index(i);
        if (object == nullptr || object->get_nnotify() == 0) {
            continue;
        }
        for (const OmNotifyItem& item : shown_notices(*object, i)) {
            list.add(item);
        }
    }
    return OmErrC_ok;
}

long RirizDisplay::notices_stamp() const
{
    long latest = 0;
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        if (const OmDBObject* object = m_ririz.get_object_by_index(i)) {
            latest = std::max(latest, object->get_notify_stamp());
        }
    }
    return latest;
}

bool RirizDisplay::refresh_notify(OmNotifyList& list, long since) const
{
    // An entry of more items than its place holds, or one dated ahead, takes
    // a whole pass, and so do many changed entries (a plan that moved the
    // priorities of most), which a whole pass orders at less cost: looked at
    // before anything changes.
    constexpr std::size_t C_MaxChanged = 64;
    std::vector<std::pair<int, std::vector<OmNotifyItem>>> changed;
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        const OmDBObject* object = m_ririz.get_object_by_index(i);
        if (object == nullptr || object->get_notify_stamp() <= since) {
            continue;
        }
        if (changed.size() == C_MaxChanged) {
            return false;
        }
        std::vector<OmNotifyItem> items = shown_notices(*object, i);
        for (const OmNotifyItem& item : items) {
            if (items.size() > 255 || !item.get_schedule().is_blank()) {
                return false;
            }
        }
        changed.emplace_back(i, std::move(items));
    }
    for (const auto& [index, items] : changed) {
        std::vector<const OmNotifyItem*> offered;
        for (const OmNotifyItem& item : items) {
            offered.push_back(&item);
        }
        list.refresh_range(entry_order(index), entry_order(index + 1), offered);
    }
    return true;
}
