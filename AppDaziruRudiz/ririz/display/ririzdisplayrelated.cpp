// The related-entries table and the time breakdown of the detail page.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateslot.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "ririzdisplay.h"

#include <algorithm>
#include <cfloat>
#include <map>
#include <unordered_set>
#include <vector>

namespace
{
// A task or appointment, by its own letter.
const RirizEntry* scheduled_entry(const Zizev& ririz, int id)
{
    // An unknown id and an entry of another letter both come back as null, so the two tables need
    // one test before they give back an empty paragraph.
    const RirizEntry* entry = ririz.get_entry_id(id);
    if (entry == nullptr || (entry->get_entrytype() != 'T' && entry->get_entrytype() != 'A')) {
        return nullptr;
    }
    return entry;
}

// Read from the tree as it stands, and what they wait for from theirs: the
// pass's own lists of a task that has just got its first child (by a
// paste) are still empty, and the table came out with its titles alone.
std::vector<int> leaf_ids(const RirizEntry& entry)
{
    return entry.get_depend().calc_leaf_nodes();
}

// Gives null for an id that finds no entry and for a complete entry, so the id lists may hold
// either. Unlike scheduled_entry it doesn't look at the letter.
const RirizEntry* open_entry(const Zizev& ririz, int id)
{
    const RirizEntry* entry = ririz.get_entry_id(id);
    return entry == nullptr || entry->is_complete() ? nullptr : entry;
}

// Colours a predicted date that falls after the selected entry's due date.
void mark_late(OmMarkupTableCell* cell, const OmDate& date, const OmDate& due,
               const std::string& colour)
{
    // Both dates must be valid before they are compared, so an entry without a due date marks
    // nothing. A date equal to the due date is not late.
    if (cell != nullptr && date.is_ok() && due.is_ok() && date > due) {
        cell->set_background(colour);
    }
}

// One resource's share of the table. The lists are, by index, the selected entry's leaves, what it
// waits for, and other entries planned to start sooner; the suffixes in get_related follow the
// same order.
struct Person {
    int resource = -1;
    std::string name;
    std::vector<const RirizEntry*> lists[3];
};
} // namespace

// Works in three passes: the open leaves and dependencies settle which resources appear, a walk
// over the whole project fills those resources' lists, and the resources are then written out by
// name.
OmMarkupParagraph RirizDisplay::get_related(int id) const
{
    OmMarkupParagraph paragraph;
    const RirizEntry* entry = scheduled_entry(m_ririz, id);
    if (entry == nullptr) {
        return paragraph;
    }
    const std::string colour = get_colour(*entry, false, OmDateSlot::C_Blank).to_string();
    const OmDate due = entry->get_due().get_due_calc();
    const std::vector<int> depends = entry->get_depend().calc_dep_nodes(m_ririz);
    const std::vector<int> leaves = leaf_ids(*entry);
    // Membership through hash sets: a parent may have thousands of leaves.
    const std::unordered_set<int> leaf_set(leaves.begin(), leaves.end());
    const std::unordered_set<int> depend_set(depends.begin(), depends.end());
    const OmDate limit = entry->get_plan().end_first_planned();
    const int timetype = entry->get_props().get_timetype_calc();

    std::map<int, Person> people;
    for (const std::vector<int>* ids : {&leaves, &depends}) {
        for (const int i : *ids) {
            if (const RirizEntry* e = open_entry(m_ririz, i)) {
                // The subscript creates the person on first sight; a second entry of the same
                // resource writes the same number again. The number is stored in the value because
                // the sorted list further down points at values and has no access to the map's
                // keys.
                people[e->get_props().get_resource_calc()].resource =
                    e->get_props().get_resource_calc();
            }
        }
    }
    if (people.empty()) {
        return paragraph;
    }
    // The lists are filled from the project rather than from the id vectors, so entries come in
    // index order and an entry found in both sets is listed once.
    for (int i = 0; i < m_ririz.get_nobjects(); ++i) {
        const auto* e = dynamic_cast<const RirizEntry*>(m_ririz.get_object_by_index(i));
        if (e == nullptr || e->get_obj_state() == OmDBObject::E_StateDeleted || e->is_complete() ||
            (e->get_entrytype() != 'T' && e->get_entrytype() != 'A')) {
            continue;
        }
        // Looked up with find, not the subscript: an entry whose resource has no open leaf or
        // dependency here must not add a person.
        const auto person = people.find(e->get_props().get_resource_calc());
        if (person == people.end()) {
            continue;
        }
        const OmDate first = e->get_plan().first_planned();
        // The first list that fits wins, so a dependency that is also planned early is not shown
        // as more urgent. The third list wants a first planned date strictly before the selected
        // entry's limit, the same time type and no children; the first two ask nothing about
        // dates.
        if (leaf_set.count(e->get_id()) > 0) {
            person->second.lists[0].push_back(e);
        } else if (depend_set.count(e->get_id()) > 0) {
            person->second.lists[1].push_back(e);
        } else if (first.is_ok() && limit.is_ok() && first < limit &&
                   e->get_props().get_timetype_calc() == timetype && e->get_nchildren() == 0) {
            person->second.lists[2].push_back(e);
        }
    }
    // Pointers into the map stay good because std::map does not move its elements, and no person
    // is added after this point.
    std::vector<Person*> sorted;
    for (auto& p : people) {
        if (const Resource* r = m_ririz.get_resource_by_id(p.first)) {
            p.second.name = r->get_username();
        }
        sorted.push_back(&p.second);
    }
    // The map hands people over by resource number, and the stable sort keeps that order for equal
    // names.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Person* a, const Person* b) { return a->name < b->name; });

    auto* table = new OmMarkupTable();
    const char* titles[] = {"Related Tasks", "Due/Predicted", "Duration", "Priority"};
    for (int c = 0; c < 4; ++c) {
        table->set_title(titles[c], c);
    }
    const std::string suffixes[3] = {entry->get_nchildren() == 0 ? " (This Entry)"
                                                                 : " (Child This)",
                                     " (Dependant)", " (More Urgent)"};
    int row = 0;
    for (const Person* p : sorted) {
        // A resource number without a resource behind it has no name to show, so its whole block
        // is left out.
        if (m_ririz.get_resource_by_id(p->resource) == nullptr) {
            continue;
        }
        for (int l = 0; l < 3; ++l) {
            if (p->lists[l].empty()) {
                continue;
            }
            // The heading takes a row of its own. An entry then takes one row, or two when it has
            // a valid first planned date, which goes under the due date. With the heading in row 0
            // and two such entries, rows 1 to 4 are filled and the next heading lands in row 5.
            table->set_cell(p->name + suffixes[l], 0, row++);
            for (const RirizEntry* e : p->lists[l]) {
                link_cell(table->set_cell(e->get_summary(), 0, row),
                          om_int_to_string(e->get_id(), ""));
                table->set_cell(e->get_due().get_due_calc().to_string("%C"), 1, row);
                table->set_cell(e->get_due().get_duration_calc().to_string(false), 2, row);
                table->set_cell(
                    om_double_to_string(e->get_priority().get_calc_priority(), "%.0f", DBL_MAX), 3,
                    row);
                ++row;
                const OmDate first = e->get_plan().first_planned();
                if (first.is_ok()) {
                    mark_late(table->set_cell(first.to_string("%C"), 1, row), first, due, colour);
                    ++row;
                }
            }
        }
    }
    paragraph.add_element(table);
    return paragraph;
}

// Sums the remaining time of the open leaves and of the open dependencies by resource. An id found
// in both lists counts in both columns.
OmMarkupParagraph RirizDisplay::get_time_breakdown(int id) const
{
    OmMarkupParagraph paragraph;
    const RirizEntry* entry = scheduled_entry(m_ririz, id);
    if (entry == nullptr) {
        return paragraph;
    }
    struct Line {
        OmDuration self;
        OmDuration depend;
        OmDate predicted = OmDate::C_Blank;
    };
    std::map<int, Line> lines;
    const auto add = [&](const std::vector<int>& ids, bool self) {
        for (const int i : ids) {
            const RirizEntry* e = open_entry(m_ririz, i);
            if (e == nullptr) {
                continue;
            }
            Line& line = lines[e->get_props().get_resource_calc()];
            (self ? line.self : line.depend) += e->get_due().get_total_remaining();
            // The latest valid end, whatever order the entries come in.
            const OmDate& end = e->get_etime().get_calc_date().m_end;
            if (end.is_ok() && (!line.predicted.is_ok() || end > line.predicted)) {
                line.predicted = end;
            }
        }
    };
    add(leaf_ids(*entry), true);
    add(entry->get_depend().calc_dep_nodes(m_ririz), false);
    // With one resource or none the table is left out, except for a parent entry when the settings
    // have multi-user on.
    if (lines.size() <= 1 &&
        !(entry->get_nchildren() > 0 && m_ririz.get_settings().has_multi_user())) {
        return paragraph;
    }
    const std::string colour = get_colour(*entry, false, OmDateSlot::C_Blank).to_string();
    const OmDate due = entry->get_due().get_due_calc();
    auto* table = new OmMarkupTable();
    const char* titles[] = {"Breakdown", "Self", "Depend", "Predicted"};
    for (int c = 0; c < 4; ++c) {
        table->set_title(titles[c], c);
    }
    // A zero time becomes an empty cell, so a resource that has only dependencies shows nothing
    // under Self.
    const auto time_text = [](const OmDuration& d) {
        return d == OmDuration() ? std::string() : d.to_string(false);
    };
    int row = 0;
    for (const auto& l : lines) {
        // The row number moves on only for a resource that was found, so a skipped one leaves no
        // gap.
        const Resource* r = m_ririz.get_resource_by_id(l.first);
        if (r == nullptr) {
            continue;
        }
        table->set_cell(r->get_username(), 0, row);
        table->set_cell(time_text(l.second.self), 1, row);
        table->set_cell(time_text(l.second.depend), 2, row);
        mark_late(table->set_cell(l.second.predicted.to_string("%C"), 3, row), l.second.predicted,
                  due, colour);
        ++row;
    }
    // The map gave the rows by resource number; sorting on the name column comes last, once all
    // rows are in.
    table->sort(0);
    paragraph.add_element(table);
    return paragraph;
}
