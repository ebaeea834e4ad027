// The project's lists of entries for views, dialogs and reports: entries of
// a date range, the day calendar, reporting entries, bookmarks and tag
// suggestions.
#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/maths/omcountset.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/date/omdateutils.h"
#include "ririzquery.h"
#include "zizev.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{

// Builds the lists that views, dialogs and reports show, by filtering, scoring and sorting what a
// project holds. The date queries go through the project's own entries and pass the request on to
// each of them, while reporting, bookmarks and tag suggestions walk the project's whole object
// table through one shared helper. Bookmark lookups share a test of which entry types an entry's
// spec can hold. Tag suggestions first count which tags occur together, then score each object and
// keep the best. Arrays of entries handed out here only borrow their pointers; the project's
// objects stay where they are.
bool is_live(const OmDBObject& object)
{
    return object.get_obj_state() != OmDBObject::E_StateDeleted;
}

// Null slots and objects of other kinds fail the cast and are skipped, so fn gets a valid entry,
// though possibly a deleted one: callers test is_live themselves. The count is read once before
// the loop, so fn must not add or remove objects.
template <class Fn> void for_each_entry(const Zizev& ririz, Fn fn)
{
    const int n = ririz.get_nobjects();
    for (int i = 0; i < n; ++i) {
        auto* entry = dynamic_cast<RirizEntry*>(ririz.get_object_by_index(i));
        if (entry != nullptr) {
            fn(*entry);
        }
    }
}

} // namespace

OmQuery* Zizev::create_query()
{
    // Each call makes a new query, and the project keeps no pointer to it.
    return new RirizQuery;
}

int Zizev::query_entries(OmDateSlot& slot, OmPtrArray<RirizEntry>& out, int order, int depth) const
{
    // A negative depth ends the descent: out stays as it was, neither cleared nor checked.
    if (depth < 0) {
        return OmErrC_ok;
    }
    // The pointers put in out belong to the project; an array that manages its elements would
    // claim them as its own.
    if (out.is_managed()) {
        return omerror(OmErrC_ArrayEmpty, OMLOC, "Array is managed, should not be managed...");
    }
    out.clear();
    // A slot with both ends zero means no date filter; one zero end alone still filters.
    const bool all = slot.m_start.is_zero() && slot.m_end.is_zero();
    for (int i = 0; i < get_nentries(); ++i) {
        RirizEntry* entry = get_entry_index(i);
        if (entry == nullptr) {
            continue;
        }
        const OmDate& start = entry->get_etime().get_calc_date().m_start;
        // Both ends count as inside. Only the calculated start is compared, so an entry that began
        // before the slot and runs into it is left out.
        if (all || (start >= slot.m_start && start <= slot.m_end)) {
            out.push_back(entry);
        }
        // The descent doesn't depend on the entry's own match: an entry outside the slot may have
        // some within it. Depth 0 stays with the project's own entries; depth 2 asks each of them
        // with 1.
        if (depth != 0) {
            OM_PROPAGATE(entry->query_entries(slot, out, 7, depth - 1));
        }
    }
    RirizEntry::sort_entries(out, order);
    return OmErrC_ok;
}

int Zizev::detailed_query(const OmDateSlot& slot, OmCalendar& calendar, int resource) const
{
    calendar.remove_all();
    for (int i = 0; i < get_nentries(); ++i) {
        const RirizEntry* entry = get_entry_index(i);
        if (entry != nullptr) {
            OM_PROPAGATE(entry->detailed_query(slot, calendar, resource));
        }
    }
    // An id that names no resource just adds nothing of its own; the entries and the markers below
    // still come.
    const Resource* owner = get_resource_by_id(resource);
    if (owner != nullptr) {
        OM_PROPAGATE(owner->detailed_query(slot, calendar));
    }
    const OmDate now = OmDateUtils::now();
    // The end is exclusive here, so a slot ending exactly now gets no time marker.
    if (now >= slot.m_start && now < slot.m_end) {
        OM_PROPAGATE(calendar.add_entry(new OmCalendarEntry(
            OmId(-110, 0, -1), 110, 0, std::string(), "Current Time", std::string(),
            OmDateSlot(now, now), "Current Time", 10, 0, false)));
    }
    if (slot.m_end > now) {
        // Only time still to come counts as available: at 12:00 a slot of 9:00 to 17:00 is cut to
        // 12:00 to 17:00, while a slot that starts tomorrow keeps its own start.
        const OmDateSlot ahead(std::max(slot.m_start, now), slot.m_end);
        const OmDuration work = get_avail_time(ahead, resource);
        if (work > 0) {
            const std::string text = "Available Work Hours: " + work.to_string(true);
            OM_PROPAGATE(calendar.add_entry(new OmCalendarEntry(OmId(-100, 0, -1), 100, 0,
                                                                std::string(), text, std::string(),
                                                                ahead, text, 10, 0, false)));
        }
    }
    return OmErrC_ok;
}

OmPtrArray<RirizEntry> Zizev::get_reporting_entries() const
{
    OmPtrArray<RirizEntry> out(false);
    for_each_entry(*this, [&out](RirizEntry& entry) {
        if (is_live(entry) && entry.get_props().get_report()) {
            out.push_back(&entry);
        }
    });
    RirizEntry::sort_entries(out, RirizEntry::E_SortAlphabetical);
    return out;
}

// Tells whether the entry's spec has an array child that can hold the given type. A null typeText
// accepts an array child of whatever type.
bool Zizev::bookmark_takes(const RirizEntry& entry, const std::string* typeText) const
{
    const OmObjectSpec* spec = get_objectspec_by_id(entry.get_specid());
    if (spec == nullptr) {
        // With no spec to consult nothing can be ruled out, so the entry is accepted for every
        // type.
        return true;
    }
    for (int c = 0; c < spec->get_nchildren(); ++c) {
        const OmObjectSpecChild* child = spec->get_child_by_index(c);
        if (child == nullptr || !child->is_array()) {
            continue;
        }
        if (typeText == nullptr) {
            return true;
        }
        const OmObjectSpec* childSpec = get_objectspec_by_id(child->get_spec_id());
        const OmVarSpec* var = childSpec != nullptr
                                   ? childSpec->get_varspec_by_name(OmDEntry::C_SysEntryType)
                                   : nullptr;
        // The type is looked for as a substring of the variable's spec text. A child without a
        // spec or without that variable doesn't match, and the search goes on with the next child.
        if (var != nullptr && var->get_spec().find(*typeText) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::vector<int> Zizev::get_bookmarks(int entryType, bool withProject) const
{
    const std::string typeText =
        entryType < 0 ? std::string() : OmDEntry::entrytype_to_string(entryType);
    OmPtrArray<RirizEntry> found(false);
    for_each_entry(*this, [&](RirizEntry& entry) {
        if (is_live(entry) && entry.get_bookmark() &&
            bookmark_takes(entry, entryType < 0 ? nullptr : &typeText)) {
            found.push_back(&entry);
        }
    });
    EntryOrder::sort(found, &EntryOrder::compare_type);
    std::vector<int> ids;
    ids.reserve(static_cast<std::size_t>(found.size()) + 1);
    if (withProject) {
        // The project's own id goes in ahead of the sorted entries and isn't tested for type.
        ids.push_back(get_id());
    }
    for (int i = 0; i < found.size(); ++i) {
        ids.push_back(found[i]->get_id());
    }
    return ids;
}

std::string Zizev::get_bookmark_kinds(const std::string& kinds) const
{
    // The bookmarked entries are gathered once, so the object table isn't walked again for each
    // kind.
    OmPtrArray<RirizEntry> marked(false);
    for_each_entry(*this, [&marked](RirizEntry& entry) {
        if (is_live(entry) && entry.get_bookmark()) {
            marked.push_back(&entry);
        }
    });
    std::string out;
    for (const char kind : kinds) {
        const std::string typeText = OmDEntry::entrytype_to_string(kind);
        for (const RirizEntry* entry : marked) {
            if (bookmark_takes(*entry, &typeText)) {
                out += kind;
                // One fitting bookmark is enough for a kind. The result keeps the order of kinds,
                // and a letter given twice can come back twice.
                break;
            }
        }
    }
    return out;
}

OmPtrArray<RirizEntry> Zizev::candidate_tags(int entryType, const std::string& search, int maxCount,
                                             const std::vector<int>& chosen,
                                             const OmDate& date) const
{
    // One count set for each chosen tag, owned by this array. With tag 5 chosen and entries tagged
    // {5, 8} and {5, 8, 9}, its set ends with 8 counted twice and 9 once.
    OmPtrArray<OmCountSet> sets(true);
    for (int id : chosen) {
        sets.push_back(new OmCountSet(id));
    }
    if (sets.size() > 0) {
        for_each_entry(*this, [&sets](RirizEntry& entry) {
            const std::vector<int>& tags = entry.get_tags();
            for (int s = 0; s < sets.size(); ++s) {
                OmCountSet& set = *sets[s];
                if (std::find(tags.begin(), tags.end(), set.m_id) == tags.end()) {
                    continue;
                }
                for (int tag : tags) {
                    if (tag != set.m_id) {
                        set.add(tag, 1);
                    }
                }
            }
        });
    }
    std::vector<std::pair<double, int>> ranked;
    const int n = get_nobjects();
    for (int i = 0; i < n; ++i) {
        const OmDBObject* object = get_object_by_index(i);
        if (object == nullptr) {
            continue;
        }
        // Objects that aren't entries need no test here: they score 0 and drop out.
        const double score = tag_correlation(object->get_id(), sets, date, search, entryType);
        if (score > 0.0) {
            ranked.emplace_back(score, object->get_id());
        }
    }
    // Best first; equal scores with the larger id first.
    std::sort(ranked.begin(), ranked.end(),
              [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                  return a.first != b.first ? a.first > b.first : a.second > b.second;
              });
    OmPtrArray<RirizEntry> out(false);
    for (const auto& pair : ranked) {
        if (out.size() >= maxCount + 1) {
            break;
        }
        out.push_back(get_entry_id(pair.second));
    }
    // The score decides only which tags make the list; the order handed back is by type.
    EntryOrder::sort(out, &EntryOrder::compare_type);
    return out;
}

// The score is a product of use, company with the chosen tags, nearness in date and text match, so
// a single zero factor drops the tag.
double Zizev::tag_correlation(int id, const OmPtrArray<OmCountSet>& sets, const OmDate& date,
                              const std::string& search, int entryType) const
{
    for (int s = 0; s < sets.size(); ++s) {
        if (sets[s]->m_id == id) {
            return 0.0;
        }
    }
    const RirizEntry* tag = get_entry_id(id);
    if (tag == nullptr || !is_live(*tag)) {
        return 0.0;
    }
    if (entryType >= 0 && entryType != tag->get_entrytype()) {
        return 0.0;
    }
    const std::vector<int>& carriers = tag->get_rtags();
    if (search.empty() && entryType < 0 && carriers.empty()) {
        return 0.0;
    }
    const int count = static_cast<int>(carriers.size());
    const int nsets = sets.size();

    int together = 0;
    for (int s = 0; s < nsets; ++s) {
        together += sets[s]->count(id);
    }
    // Shared use weighs heavily: a tag met twice beside the chosen ones gets 21, one never met
    // there gets 1.
    const double c = 1.0 + 10.0 * together;

    double x = 1.0;
    if (!search.empty()) {
        const std::string summary = tag->get_summary();
        const std::size_t at = om_find_nocase(search, summary);
        if (at == std::string::npos) {
            x = 0.0;
        } else if (at == 0) {
            // A match of the whole summary beats one at its beginning, and that beats one further
            // in.
            x = summary.size() == search.size() ? 0.9 : 0.8;
        } else {
            x = 0.7;
        }
    }

    double d = 1.0;
    if (date.is_ok() && search.empty() && entryType < 0) {
        // Also the cap: carriers further away than a year, or none with a valid date, count as 365
        // days.
        double nearest = 365.0;
        bool dated = false;
        for (int carrierId : carriers) {
            const RirizEntry* carrier = get_entry_id(carrierId);
            if (carrier == nullptr) {
                continue;
            }
            const OmDate& start = carrier->get_etime().get_calc_date().m_start;
            if (!start.is_ok()) {
                continue;
            }
            dated = true;
            // How far apart, in days of time: a measure, not a calendar step.
            const double days = std::fabs((start - date).get_as_dseconds()) / 86400.0;
            nearest = std::min(nearest, days);
        }
        // Within a week all distances weigh the same, which also keeps a distance of 0 out of the
        // division below. With no tags chosen, 6 days gives 1 and 9 days gives 1/3.
        if (dated && nearest < 7.0) {
            nearest = 1.0;
        }
        d = 1.0 / std::pow(nearest, nsets == 0 ? 0.5 : 0.2);
    }

    double b = count;
    if (nsets > 0) {
        // Once tags are chosen, plain popularity is flattened so that shared use decides: 1024
        // carriers count as only 2.
        b = std::pow(count, 0.1);
    }
    // A tag nobody carries yet would zero the product; when asked for by text or type it must
    // still be found.
    if (b == 0.0 && (!search.empty() || entryType >= 0)) {
        b = 1.0;
    }
    return b * c * d * x;
}
