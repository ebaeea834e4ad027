/*
 * Answers questions about the calorie block held in m_data and changes it: its targets, items,
 * records, measurements and user details. Adding a target or an item follows one path: the object
 * is allocated, handed to the ririz by add_to_ririz, and then resolve_targets matches items with
 * the targets relevant to them, so that order has to be kept. Removing and merging work the other
 * way round, moving records off an item before it is deleted. The energy range is built from the
 * user details, the latest measurements and the targets' limits. The food-composition table is
 * apart from all this, shared by the whole process rather than held in m_data.
 */
#include "omcalmgr.h"

#include "LibCore/omdump.h"

#include "LibCore/omunits.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omdcaltarget.h"
#include "omdcalvalue.h"
#include "omdinput.h"
#include "omdinputlink.h"
#include "omdinputtarget.h"
#include "omdrecord.h"
#include "omnuttab.h"
#include <QRegExp>
#include <QString>

#include <algorithm>

#include <memory>
#include <ostream>
#include <unordered_map>

std::ostream& OmCalMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

// The user details are plain fields of the calorie block, so a setter that writes one reports the
// change through the ririz itself.
void OmCalMgr::mark_ririz()
{
    m_ririz.mark_changed(OM_CHANGELOC, true);
}

// --- Targets and value kinds -------------------------------------------------------

int OmCalMgr::get_ntargets() const
{
    return m_data.m_targets.size();
}

OmDCalTarget* OmCalMgr::get_target_no(int n) const
{
    return m_data.m_targets.get(n);
}

// Asks the ririz rather than scanning m_targets, and gives null when there is no live target with
// the id; callers here turn that into -1.
OmDCalTarget* OmCalMgr::get_target_id(int id) const
{
    return m_ririz.get_live_object<OmDCalTarget>(id);
}

// Several targets may share a value kind; the first in container order is returned. get_user_value
// differs: it takes the last match, and only among targets that are for neither food nor exercise.
OmDCalTarget* OmCalMgr::get_target_value(int value) const
{
    for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->get_value() == value) {
            return target;
        }
    }
    return nullptr;
}

int OmCalMgr::get_target_id_from_value(int value) const
{
    const OmDCalTarget* target = get_target_value(value);
    return target != nullptr ? target->get_id() : -1;
}

int OmCalMgr::get_unit_for_target(int id) const
{
    const OmDCalTarget* target = get_target_id(id);
    return target != nullptr ? target->get_units() : -1;
}

const OmDCalValue* OmCalMgr::get_value_by_id(int value) const
{
    // Entries of m_value may be null, so each is tested before use. The id is compared with the
    // kind's own id and is not an index into the container.
    for (const OmDCalValue* kind : m_data.m_value) {
        if (kind != nullptr && kind->get_id() == value) {
            return kind;
        }
    }
    return nullptr;
}

OmIdString OmCalMgr::get_units(int value) const
{
    const OmDCalValue* kind = get_value_by_id(value);
    return OmUnits::get_units(kind != nullptr ? kind->get_unit_type() : -1);
}

int OmCalMgr::get_value_id_by_name(const std::string& name) const
{
    for (const OmDCalValue* kind : m_data.m_value) {
        if (kind != nullptr && om_compare_nocase(kind->get_name(), name)) {
            return kind->get_id();
        }
    }
    return -1;
}

std::vector<int> OmCalMgr::get_targets(bool food, bool exercise, const std::string& category) const
{
    std::vector<int> ids;
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->is_relevant(food, exercise, category)) {
            ids.push_back(target->get_id());
        }
    }
    return ids;
}

// Must run after a target or item is added, so that items get their amounts for the new set. A
// food asks for the food targets and anything else for the exercise targets, narrowed by the
// item's category. A failure ends the pass, leaving the items already visited resolved.
int OmCalMgr::resolve_targets()
{
    for (OmDInput* item : m_data.m_inputs.get_objects()) {
        OM_PROPAGATE(item->resolve_targets(
            get_targets(item->is_food(), !item->is_food(), item->get_category())));
    }
    // One-off items belong to their records and are not in m_inputs, so the first loop does not
    // reach them. A record without one counts a stored item, which is already done.
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        OmDInput* item = record->get_one_off();
        if (item != nullptr) {
            OM_PROPAGATE(item->resolve_targets(
                get_targets(item->is_food(), !item->is_food(), item->get_category())));
        }
    }
    return OmErrC_ok;
}

namespace
{

// Adds a new object under the ririz in the container of the tag. A refused
// object the database did not take is deleted and the pointer made null.
template <class T> int add_to_ririz(ZaZorad& ririz, T*& object, const std::string& tag)
{
    // A T* cannot bind to a reference to OmDBObject*, so a base pointer goes through the calls. If
    // discard_refused nulls it, the caller's pointer is cleared too and cannot dangle; if not, the
    // object still exists and the caller keeps its pointer.
    OmDBObject* added = object;
    const int r = ririz.add_object(added, &ririz, tag, std::string(), -1, std::string(), -1);
    if (isomwarn(r)) {
        ririz.discard_refused(added);
        if (added == nullptr) {
            object = nullptr;
        }
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

} // namespace

// A new target concerns items that already exist, hence the full resolve_targets pass. If that
// pass fails, the target has already been added and out still points to it.
int OmCalMgr::create_target(OmDCalTarget*& out)
{
    out = new OmDCalTarget();
    OM_PROPAGATE(add_to_ririz(m_ririz, out, ZaZorad::C_TargetTag));
    OM_PROPAGATE(resolve_targets());
    return OmErrC_ok;
}

// --- Foods and exercises -------------------------------------------------------------

int OmCalMgr::get_ninputs() const
{
    return m_data.m_inputs.size();
}

OmDInput* OmCalMgr::get_input_no(int i) const
{
    return m_data.m_inputs.get(i);
}

OmDInput* OmCalMgr::get_input_id(int id) const
{
    return m_ririz.get_live_object<OmDInput>(id);
}

OmDInput* OmCalMgr::get_input_ext_id(const std::string& ext) const
{
    for (OmDInput* item : m_data.m_inputs.get_objects()) {
        if (item->get_extid() == ext) {
            return item;
        }
    }
    return nullptr;
}

int OmCalMgr::create_input(OmDInput*& item, bool food)
{
    item = new OmDInput(food);
    OM_PROPAGATE(add_to_ririz(m_ririz, item, ZaZorad::C_InputTag));
    OM_PROPAGATE(resolve_targets());
    // Comes last because the item has its amounts for this ririz's targets only once it is
    // resolved.
    item->zero_targets(*this);
    return OmErrC_ok;
}

// --- Targets related, value kinds of targets --------------------------------------

void OmCalMgr::set_value_for_target(OmDCalTarget& target, int value)
{
    target.set_value(value);
    const OmDCalValue* kind = get_value_by_id(value);
    if (kind != nullptr) {
        target.set_units(kind->get_default_unit());
    }
}

std::vector<int> OmCalMgr::get_related_targets(int id) const
{
    // The id itself comes first, even when no target has it. With target 5 naming 7 and target 7
    // naming 5, asking for 5 gives 5, 7, 7: one 7 from target 5's own link and one from target 7
    // pointing back.
    std::vector<int> ids{id};
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->get_id() == id) {
            // Ids below 1 stand for no related target and are left out.
            if (target->get_related() >= 1) {
                ids.push_back(target->get_related());
            }
        } else if (target->get_related() == id) {
            ids.push_back(target->get_id());
        }
    }
    return ids;
}

// --- Removing, merging, taking over and copying items ------------------------------

int OmCalMgr::remove_input(int id)
{
    const OmDInput* item = get_input_id(id);
    if (item != nullptr) {
        // This has to happen before the deletion, while the item can still be copied. Records that
        // already have a one-off item are passed over, since they do not depend on the stored one.
        for (OmDRecord* record : m_data.m_records.get_objects()) {
            if (record->get_one_off() == nullptr && record->get_input() == id) {
                record->set_one_off(*item);
            }
        }
    }
    const int r = m_ririz.delete_object(id, "Delete Food");
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r;
}

// keep and merged must be two different items, because merged is deleted at the end. Records are
// moved first, so none is left naming the deleted id.
int OmCalMgr::merge_inputs(OmDInput& keep, OmDInput& merged)
{
    const int merged_id = merged.get_id();
    for (OmDRecord* record : m_data.m_records.get_objects()) {
        const OmDInput* one_off = record->get_one_off();
        if (one_off != nullptr) {
            // A one-off item belongs to merged if it carries merged's id, or if it has a negative
            // id and the same name. A one-off with another non-negative id is left alone even when
            // the names are equal.
            if (one_off->get_id() == merged_id ||
                (one_off->get_id() < 0 && one_off->get_name() == merged.get_name())) {
                record->swap_one_off(keep, *this);
            }
        } else if (record->get_input() == merged_id) {
            record->set_input(keep.get_id());
        }
    }
    const int r = m_ririz.delete_object(merged_id, "Merge inputs.");
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r;
}

int OmCalMgr::add_external_input(const OmDInput& source, const OmCalMgr& source_mgr, int& id)
{
    // Works on a local copy, so the source stays untouched and nothing needs freeing when an
    // earlier copy turns out to be usable.
    OmDInput copy(source);
    OM_PROPAGATE(copy.map_targets(source_mgr, *this));
    // An earlier take-over was resolved against this ririz's targets once
    // added: the copy is too, or an unchanged source would never match it.
    OM_PROPAGATE(
        copy.resolve_targets(get_targets(copy.is_food(), !copy.is_food(), copy.get_category())));
    const OmDInput* found = get_input_ext_id(copy.get_extid());
    // Both the external id and the values must agree for reuse. When the values differ, the found
    // item is left as it is and another item with the same external id is added, so records of the
    // earlier one keep their figures.
    if (found != nullptr && found->compare_values(copy)) {
        id = found->get_id();
        return OmErrC_ok;
    }
    auto* item = new OmDInput(copy);
    OM_PROPAGATE(add_to_ririz(m_ririz, item, ZaZorad::C_InputTag));
    OM_PROPAGATE(resolve_targets());
    id = item->get_id();
    return OmErrC_ok;
}

int OmCalMgr::update_external(OmDInput& item, const OmDInput& source, const OmCalMgr& source_mgr)
{
    // Mapping a copy turns the source's target ids into ids of this ririz, which set_input_target
    // below needs. Only targets present in the mapped copy are written; the item's other amounts
    // stay.
    OmDInput copy(source);
    OM_PROPAGATE(copy.map_targets(source_mgr, *this));
    for (int i = 0; i < copy.get_ntargets(); ++i) {
        const OmDInputTarget* amount = copy.get_target_no(i);
        item.set_input_target(amount->get_target(), amount->get_amount(), *this, false);
    }
    item.set_extid(source.get_extid());
    return OmErrC_ok;
}

// With a source, only items are looked up there. Without one, the id is tried as an item first and
// then as a record. Finding nothing is not an error: the result is OmErrC_ok, and new_id staying
// -1 is the only sign of it.
int OmCalMgr::copy_entry(int id, OmCalMgr* source, int& new_id)
{
    new_id = -1;
    if (source != nullptr) {
        const OmDInput* from = source->get_input_id(id);
        if (from == nullptr) {
            return OmErrC_ok;
        }
        auto* item = new OmDInput(*from);
        const int mapped = item->map_targets(*source, *this);
        if (isomwarn(mapped)) {
            // The ririz does not own the item yet, so a failed mapping has to free it here. From
            // add_to_ririz on, a refused object is dealt with there.
            delete item;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        OM_PROPAGATE(add_to_ririz(m_ririz, item, ZaZorad::C_InputTag));
        OM_PROPAGATE(resolve_targets());
        new_id = item->get_id();
        return OmErrC_ok;
    }
    if (const OmDInput* from = get_input_id(id)) {
        auto* item = new OmDInput(*from);
        OM_PROPAGATE(add_to_ririz(m_ririz, item, ZaZorad::C_InputTag));
        OM_PROPAGATE(resolve_targets());
        new_id = item->get_id();
        return OmErrC_ok;
    }
    if (const OmDRecord* from = get_record_id(id)) {
        auto* record = new OmDRecord(*from);
        OM_PROPAGATE(add_to_ririz(m_ririz, record, ZaZorad::C_RecordTag));
        new_id = record->get_id();
    }
    return OmErrC_ok;
}

// --- Searching and the editors' lists --------------------------------------------------

namespace
{

// The editors' lists show an item whose rating is let through and whose
// whole name, or else whole category, matches "*" + search + "*" as a
// wildcard pattern in any letter case: "*", "?" and "[set]" typed by the
// user keep their meaning, and a pattern that is not valid matches nothing.
class InputFilter
{
public:
    // Members are initialised in the order they are declared, so m_pattern has to stay ahead of
    // m_valid, which reads it. The stars on both sides turn a whole-string match into a search
    // inside the text: "ap" becomes "*ap*" and finds "Grape".
    InputFilter(const std::string& search, char ratings)
        : m_pattern(QString::fromStdString("*" + search + "*"), Qt::CaseInsensitive,
                    QRegExp::Wildcard),
          m_any(search.empty()), m_valid(m_pattern.isValid()),
          m_mask(static_cast<unsigned char>(ratings))
    {
    }
    bool passes(const OmDInput& item) const
    {
        const int rating = item.get_rating(-1);
        // Each rating from 0 to 7 has one bit in the mask, and the range test keeps the shift
        // within those bits. A mask of 5 has bits 0 and 2 set, so ratings 0 and 2 pass and rating
        // 1 does not. An item whose rating comes back as -1 is hidden whatever the mask or search.
        if (rating < 0 || rating > 7 || (m_mask & (1U << static_cast<unsigned>(rating))) == 0) {
            return false;
        }
        return m_any || matches(item.get_name()) || matches(item.get_category());
    }

private:
    bool matches(const std::string& text) const
    {
        return m_valid && m_pattern.exactMatch(QString::fromStdString(text));
    }
    QRegExp m_pattern;
    bool m_any;
    bool m_valid;
    unsigned m_mask;
};

} // namespace

int OmCalMgr::get_day_input() const
{
    return m_data.m_dayInput;
}

int OmCalMgr::get_daily_input() const
{
    return m_data.m_dailyInput;
}

OmPtrArray<const OmDInput> OmCalMgr::get_inputs(const std::string& category, bool food,
                                                const std::string& search, char ratings) const
{
    OmPtrArray<const OmDInput> result(false);
    const InputFilter filter(search, ratings);
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        if (item->is_food() == food && item->get_category() == category && filter.passes(*item)) {
            result += item;
        }
    }
    result.sort(OmDInput::greater);
    return result;
}

std::vector<std::vector<const OmDInput*>>
OmCalMgr::get_inputs_by_category(const std::vector<std::string>& categories, bool food,
                                 const std::string& search, char ratings) const
{
    // One list for each requested category, in the order asked for; a category without matching
    // items keeps an empty list.
    std::vector<std::vector<const OmDInput*>> lists(categories.size());
    // Each category's first place; a name given again copies that list.
    std::unordered_map<std::string, std::size_t> first;
    for (std::size_t i = 0; i < categories.size(); ++i) {
        // emplace does not overwrite an existing key, so the first place wins. For "Fruit",
        // "Meat", "Fruit" the map holds Fruit at 0 and Meat at 1, and list 2 is later copied from
        // list 0.
        first.emplace(categories[i], i);
    }
    const InputFilter filter(search, ratings);
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        if (item->is_food() != food) {
            continue;
        }
        const auto it = first.find(item->get_category());
        // The category lookup comes first, so the wildcard match runs only for items that have a
        // list to go to.
        if (it != first.end() && filter.passes(*item)) {
            lists[it->second].push_back(item);
        }
    }
    for (std::size_t i = 0; i < categories.size(); ++i) {
        std::vector<const OmDInput*>& list = lists[i];
        // The first place is never after i, so the list copied below has already been sorted. The
        // key is sure to exist, as the loop above entered each name.
        const std::size_t at = first[categories[i]];
        if (at != i) {
            list = lists[at];
            continue;
        }
        // By name as get_inputs sorts: equal names end in the reverse of
        // the items' order.
        std::reverse(list.begin(), list.end());
        std::stable_sort(list.begin(), list.end(), [](const OmDInput* a, const OmDInput* b) {
            return a->get_name() < b->get_name();
        });
    }
    return lists;
}

// Starts from a fixed set of units and adds those the items use. Comparison is exact, so "G" and
// "g" are two entries, and an item with an empty unit adds an empty entry.
std::vector<std::string> OmCalMgr::get_serving_units() const
{
    std::vector<std::string> units{"serve", "cups", "g", "oz", "kg", "lb", "l", "ml"};
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        if (std::find(units.begin(), units.end(), item->get_servingunits()) == units.end()) {
            units.push_back(item->get_servingunits());
        }
    }
    std::sort(units.begin(), units.end());
    return units;
}

std::vector<std::string> OmCalMgr::get_input_categories(bool food) const
{
    std::vector<std::string> categories;
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        if (item->is_food() == food) {
            categories.push_back(item->get_category());
        }
    }
    std::sort(categories.begin(), categories.end());
    // unique drops only neighbouring duplicates, so it relies on the sort before it.
    categories.erase(std::unique(categories.begin(), categories.end()), categories.end());
    return categories;
}

int OmCalMgr::create_input_quick(OmDInput*& item, bool food)
{
    item = new OmDInput(food);
    OM_PROPAGATE(add_to_ririz(m_ririz, item, ZaZorad::C_InputTag));
    OM_PROPAGATE(item->resolve_targets(get_targets(food, !food, item->get_category())));
    item->zero_targets(*this);
    return OmErrC_ok;
}

// old_size has to come from the caller, because the item's own serving size is overwritten before
// the links are rescaled.
void OmCalMgr::change_input_units(OmDInput& item, const std::string& units, double old_size,
                                  double new_size)
{
    item.set_servingsize(new_size, false);
    if (item.get_servingunits() != units) {
        item.set_servingunits(units);
        item.mark_changed(OM_CHANGELOC, true);
    }
    // Without a positive old size there is no ratio to scale by, and the division below would
    // fail; links then keep both their amounts and their units.
    if (old_size <= 0.0) {
        return;
    }
    for (OmDInput* holder : m_data.m_inputs.get_objects()) {
        bool changed = false;
        for (int i = 0; i < holder->get_nlinked(); ++i) {
            OmDInputLink* link = holder->get_linked_no(i);
            if (link->get_id() == item.get_id()) {
                // Keeps the number of servings a link stands for. A link of 50 to an item whose
                // serving goes from 100 to 200 becomes 50 / 100 * 200 = 100, still half a serving.
                link->set_amount(link->get_amount() / old_size * new_size);
                link->set_units(units);
                changed = true;
            }
        }
        // An item may link the same item more than once, so the inner loop runs to its end and the
        // holder is marked once afterwards.
        if (changed) {
            holder->mark_changed(OM_CHANGELOC, true);
        }
    }
}

// --- User details and energy needs ---------------------------------------------------

bool OmCalMgr::get_male() const
{
    return m_data.m_male;
}

void OmCalMgr::set_male(bool male)
{
    m_data.m_male = male;
    mark_ririz();
}

const OmDate& OmCalMgr::get_birthdate() const
{
    return m_data.m_birthDate;
}

void OmCalMgr::set_birthdate(const OmDate& date)
{
    m_data.m_birthDate = date;
    mark_ririz();
}

const OmDate& OmCalMgr::get_pregnancydue() const
{
    return m_data.m_pregnantDue;
}

void OmCalMgr::set_pregnancydue(const OmDate& date)
{
    // Setting the value already held leaves the ririz unmarked; set_activity and set_bmrmethod do
    // the same.
    if (m_data.m_pregnantDue != date) {
        m_data.m_pregnantDue = date;
        mark_ririz();
    }
}

int OmCalMgr::get_activity() const
{
    return m_data.m_activity;
}

void OmCalMgr::set_activity(int level)
{
    if (m_data.m_activity != level) {
        m_data.m_activity = level;
        mark_ririz();
    }
}

int OmCalMgr::get_bmrmethod() const
{
    return m_data.m_bmrMethod;
}

void OmCalMgr::set_bmrmethod(int method)
{
    if (m_data.m_bmrMethod != method) {
        m_data.m_bmrMethod = method;
        mark_ririz();
    }
}

// Gives 1, 2 or 3 for the stages before the due date, 4 for the 182 days after it, and 0 outside
// these spans or without a valid date. With 100 days to go, now lies between 189 and 98 days
// before the due date, so the result is 2.
int OmCalMgr::get_pregnancy() const
{
    const OmDate& due = m_data.m_pregnantDue;
    if (!due.is_ok()) {
        return 0;
    }
    const OmDate now = OmDateUtils::now();
    // The weeks of a pregnancy are spans of time, counted back from the due date.
    const auto days = [](std::int64_t n) { return OmDuration(n, 0, 0); };
    // Neighbouring spans share their end points and the earlier test wins: exactly 189 days before
    // gives 1, and the due moment itself gives 3. Only the last span leaves its end out.
    if (due - days(280) <= now && now <= due - days(189)) {
        return 1;
    }
    if (due - days(189) <= now && now <= due - days(98)) {
        return 2;
    }
    if (due - days(98) <= now && now <= due) {
        return 3;
    }
    if (due <= now && now < due + days(182)) {
        return 4;
    }
    return 0;
}

// Takes the latest measurement starting at or before the date and, only if there is none, the
// earliest one after it; nothing is interpolated. With 80 on day 1 and 82 on day 10, day 5 gives
// 80, day 12 gives 82 and day 0 gives 80. Without measurements the result is 0.
double OmCalMgr::measurement_value(const OmDate& date, int targetId) const
{
    const OmDMeasurement* before = nullptr;
    const OmDMeasurement* after = nullptr;
    for (const OmDMeasurement* m : m_data.m_measurements.get_objects()) {
        if (m->get_targetid() != targetId) {
            continue;
        }
        const OmDateSlot& slot = m->get_time();
        if (slot.m_start <= date && (before == nullptr || slot > before->get_time())) {
            before = m;
        }
        if (slot.m_start >= date && (after == nullptr || slot < after->get_time())) {
            after = m;
        }
    }
    if (before != nullptr) {
        return before->get_value();
    }
    return after != nullptr ? after->get_value() : 0.0;
}

// A result of 0 covers both a missing target and a missing measurement, so range_for_rate treats
// values of 0 or less as unknown.
double OmCalMgr::get_user_value(const OmDate& date, int valueId) const
{
    const OmDCalTarget* found = nullptr;
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->get_value() == valueId && !target->get_food() && !target->get_exercise()) {
            found = target;
        }
    }
    return found != nullptr ? measurement_value(date, found->get_id()) : 0.0;
}

// Shifts the date back by the birth date's day of the year, so that birthdays fall near the turn
// of the year and the years can simply be subtracted. Born on day 10 of 2000 and asked for day 202
// of 2020, it reaches day 192, giving 20 + 191 / 366, about 20.52.
double OmCalMgr::get_age(const OmDate& date) const
{
    const OmDate& birth = m_data.m_birthDate;
    if (!birth.is_ok()) {
        return 0.0;
    }
    // An age in years: an hour of a clock change makes no difference.
    const OmDate x = date - OmDuration(birth.get_day_of_year(), 0, 0);
    // Dividing by 366 keeps the fraction below 1 in leap years too. A date before birth gives a
    // negative figure, returned as 0, the same as for a birth date that is not set.
    const double age = (x.get_year() - birth.get_year()) + (x.get_day_of_year() - 1) / 366.0;
    return age < 0.0 ? 0.0 : age;
}

double OmCalMgr::calorie_for_rate(double rate) const
{
    // Worked out once, on the first call, and kept for later ones. The rate only scales it, so a
    // negative rate gives a negative energy.
    static const double C_EnergyPerGram =
        OmUnits::from_unit(7000.0, 0) / OmUnits::from_unit(1.0, 103);
    return rate * C_EnergyPerGram;
}

// Works out the lowest and highest energy need for a weight change rate as of now. Both ends are
// computed from the same inputs and rounded in the energy target's units, so they can be compared
// directly.
std::pair<double, double> OmCalMgr::range_for_rate(double rate) const
{
    const OmDate now = OmDateUtils::now();
    const double age = get_age(now);
    double height = get_user_value(now, 101);
    // The formulas need a height and a weight, so fixed figures replace unknown ones here and
    // below. Body fat has no such replacement and is passed on as 0.
    if (height <= 0.0) {
        height = OmUnits::from_unit(160.0, 301);
    }
    double weight = get_user_value(now, 100);
    if (weight <= 0.0) {
        weight = OmUnits::from_unit(50.0, 103);
    }
    const double fat = get_user_value(now, 102);
    const OmDCalTarget* weightTarget = get_target_value(100);
    // -1 is passed for both weight limits when there is no weight target.
    const double wmin = weightTarget != nullptr ? weightTarget->get_minimum() : -1.0;
    const double wmax = weightTarget != nullptr ? weightTarget->get_maximum() : -1.0;
    const OmDCalTarget* energy = get_target_value(0);
    // Without an energy target there is neither a value kind to compute for nor a unit to round
    // to, so the range is returned as zeros.
    if (energy == nullptr) {
        return {0.0, 0.0};
    }
    const double r = calorie_for_rate(rate);
    const double low = OmDCalValue::minimum_rdi(energy->get_value(), age, m_data.m_male,
                                                get_pregnancy(), m_data.m_activity, height, weight,
                                                wmin, wmax, fat, -1, -1, r, m_data.m_bmrMethod);
    const double high = OmDCalValue::maximum_rdi(energy->get_value(), age, m_data.m_male,
                                                 get_pregnancy(), m_data.m_activity, height, weight,
                                                 wmin, wmax, fat, -1, -1, r, m_data.m_bmrMethod);
    return {OmUnits::round_to_units(low, energy->get_units(), 3, false),
            OmUnits::round_to_units(high, energy->get_units(), 3, false)};
}

const OmDTracker& OmCalMgr::get_tracker() const
{
    return m_data.m_tracker;
}

// Marks the ririz before handing out the reference, since writes made through it later cannot be
// noticed. Call it only to make a change; get_tracker reads without marking.
OmDTracker& OmCalMgr::edit_tracker()
{
    mark_ririz();
    return m_data.m_tracker;
}

const OmDWeightGoal& OmCalMgr::get_goal() const
{
    return m_data.m_goal;
}

// Marks the ririz at the call, as edit_tracker does, whether or not the caller then changes the
// goal.
OmDWeightGoal& OmCalMgr::edit_goal()
{
    mark_ririz();
    return m_data.m_goal;
}

const std::string& OmCalMgr::get_external() const
{
    return m_data.m_external;
}

namespace
{

// Keeps the process's one table in a function-local static. Standing apart from get_altdb, it lets
// end_altdb_load see whether a table exists without making one.
std::unique_ptr<OmNuttab>& altdb_holder()
{
    static std::unique_ptr<OmNuttab> table;
    return table;
}

} // namespace

// The holder keeps ownership, so callers must not delete the pointer. Later calls return the same
// table.
OmNuttab* OmCalMgr::get_altdb()
{
    std::unique_ptr<OmNuttab>& table = altdb_holder();
    if (!table) {
        table = std::make_unique<OmNuttab>(ZaZorad::C_ZaZoradEntryType);
    }
    return table.get();
}

// Reads the holder directly, because get_altdb would build a table just to shut it down.
void OmCalMgr::end_altdb_load()
{
    // A table never made or never loading has no thread to wait for; its
    // loaded flag would never turn, so it is not looked at.
    OmNuttab* table = altdb_holder().get();
    if (table != nullptr && table->load_started()) {
        table->stop_load();
    }
}
