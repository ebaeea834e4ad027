/*
 * Keeps one food or exercise item: its stored fields, an amount per target and its links to other
 * items. Entries and links hold ids only, so most work on them needs a manager that turns an id
 * into a target or an item. A negative amount means that no value is known, and lookups return
 * -1.0 for a target without an entry. Recalculation clears the amounts of targets that do not
 * apply, resets the totals and then adds the scaled totals of the linked items, deepest links
 * first. Totals therefore follow a change of amounts or links only once recalculate has run again.
 * Ratings and recency are separate results that callers feed in from outside.
 */
#include "omdinput.h"

#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcalmgr.h"
#include "omdcaltarget.h"
#include "omdcalvalue.h"

#include <algorithm>
#include <cstring>
#include <ostream>

const std::string OmDInput::C_DailyInput = "Daily";
const std::string OmDInput::C_DayInput = "Day so far";

// The defaults describe a food item, so they are set first and the exercise values go on top. In
// the other order set_defaults would turn the item back into food with the units "serve".
OmDInput::OmDInput(bool food)
{
    // False leaves the base class alone; its own constructor has already run. The call also
    // registers the type, and inside a constructor the virtual register_omobject resolves to the
    // version of this class.
    set_defaults(false);
    m_food = food;
    if (!food) {
        m_servingUnits = "session";
    }
}

OmDInput::OmDInput(const OmDInput& other) : OmDBObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDInput::~OmDInput() = default;

OmDInput& OmDInput::operator=(const OmDInput& other)
{
    if (this == &other) {
        return *this;
    }
    OmDBObject::operator=(other);
    m_name = other.m_name;
    m_extId = other.m_extId;
    m_category = other.m_category;
    m_food = other.m_food;
    m_servingName = other.m_servingName;
    m_servingSize = other.m_servingSize;
    m_servingUnits = other.m_servingUnits;
    m_specificWeight = other.m_specificWeight;
    m_mets = other.m_mets;
    m_includeBMR = other.m_includeBMR;
    m_target = other.m_target;
    m_link = other.m_link;
    m_editValues = other.m_editValues;
    m_favourite = other.m_favourite;
    m_recent = other.m_recent;
    m_recentRepeat = other.m_recentRepeat;
    return *this;
}

// The cheap name test comes before compare_values, which covers the content. Sizes, weights and
// METs are compared exactly, so values that differ only by rounding make two items unequal. The
// recency fields count too: the same item before and after add_use is not equal.
bool OmDInput::operator==(const OmDInput& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name && compare_values(other) &&
           m_category == other.m_category && m_specificWeight == other.m_specificWeight &&
           m_mets == other.m_mets && m_includeBMR == other.m_includeBMR &&
           m_editValues == other.m_editValues && m_favourite == other.m_favourite &&
           m_recent == other.m_recent && m_recentRepeat == other.m_recentRepeat;
}

bool OmDInput::compare_values(const OmDInput& other) const
{
    return m_extId == other.m_extId && m_food == other.m_food &&
           m_servingSize == other.m_servingSize && m_servingUnits == other.m_servingUnits &&
           m_servingName == other.m_servingName && m_target == other.m_target &&
           m_link == other.m_link;
}

int OmDInput::greater(const OmDInput& a, const OmDInput& b)
{
    return a.m_name.compare(b.m_name) > 0 ? 1 : 0;
}

// With base true the inherited fields are reset as well; the constructors pass false. Each new
// item passes through here, so register_omobject runs many times with the same names.
void OmDInput::set_defaults(bool base)
{
    if (base) {
        OmDBObject::set_defaults(true);
    }
    m_name.clear();
    m_extId.clear();
    m_category.clear();
    m_food = true;
    m_servingName.clear();
    m_servingSize = 1.0;
    m_servingUnits = "serve";
    m_specificWeight = 1.0;
    m_mets = 0.0;
    m_includeBMR = true;
    m_target.clear();
    m_link.clear();
    m_editValues = 0;
    m_favourite = false;
    m_recent = 0.0;
    m_recentRepeat = false;
    register_omobject();
}

// Both names lead to the same class; create_omobject uses the longer one.
void OmDInput::register_omobject()
{
    register_objectname<OmDInput>("Input");
    register_objectname<OmDInput>("OmDInput");
}

int OmDInput::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDInput>(out, from, "OmDInput");
}

std::ostream& OmDInput::dump(std::ostream& os, int indent) const
{
    OmDump d("Input", os, indent);
    d.add("m_name", m_name);
    d.add("m_extId", m_extId);
    d.add("m_category", m_category);
    d.add("m_food", m_food);
    d.add("m_servingName", m_servingName);
    d.add("m_servingSize", m_servingSize);
    d.add("m_servingUnits", m_servingUnits);
    d.add("m_specificWeight", m_specificWeight);
    d.add("m_mets", m_mets);
    d.add("m_includeBMR", m_includeBMR);
    for (int i = 0; i < m_target.size(); ++i) {
        d.add("m_target", *m_target[i], i);
    }
    for (int i = 0; i < m_link.size(); ++i) {
        d.add("m_link", *m_link[i], i);
    }
    d.add("m_editValues", m_editValues);
    d.add("m_favourite", m_favourite);
    d.add("m_recent", m_recent);
    d.add("m_recentRepeat", m_recentRepeat);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDInput& item)
{
    return item.dump(os, 0);
}

// The base class goes first, and an error there leaves the entries and links untouched. After that
// each entry and link gets the same pair of ids and decides for itself whether it applies.
int OmDInput::remap_id(int old_id, int new_id)
{
    OM_PROPAGATE(OmDBObject::remap_id(old_id, new_id));
    for (OmDInputTarget* t : m_target) {
        t->remap_id(old_id, new_id);
    }
    for (OmDInputLink* l : m_link) {
        l->remap_id(old_id, new_id);
    }
    return OmErrC_ok;
}

// One routine both reads and writes, so the tags and their order cannot drift apart between the
// two directions. A new field needs a tag that is unused in both the short and the long set.
int OmDInput::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // Versions 2 to 12 wrote the long tags of older files.
    const bool current = version == 1 || version >= 13;
    // A non-null input stream means reading. The lists are emptied first so that entries held
    // before do not mix with those of the stream.
    if (in != nullptr) {
        m_target.clear();
        m_link.clear();
    }
    OmSrlValue<bool> food(m_food, true, -1);
    OmSrlValue<double> size(m_servingSize, 1.0, -1);
    OmSrlValue<double> weight(m_specificWeight, 1.0, -1);
    OmSrlValue<double> mets(m_mets, 0.0, -1);
    OmSrlValue<bool> bmr(m_includeBMR, true, -1);
    OmSrlObjectArray<OmDInputTarget> targets(m_target, version);
    OmSrlObjectArray<OmDInputLink> links(m_link, version);
    OmSrlValue<int> edit(m_editValues, 0, -1);
    OmSrlValue<bool> favourite(m_favourite, false, -1);

    OM_PROPAGATE(serialise_string(in, out, tag, current ? "n" : "Name", m_name));
    OM_PROPAGATE(serialise_string(in, out, tag, current ? "e" : "extId", m_extId, true));
    OM_PROPAGATE(serialise_string(in, out, tag, current ? "c" : "Category", m_category));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "f" : "Food", food));
    OM_PROPAGATE(
        serialise_string(in, out, tag, current ? "s" : "servingName", m_servingName, true));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "z" : "servingSize", size));
    OM_PROPAGATE(serialise_string(in, out, tag, current ? "u" : "servingUnits", m_servingUnits));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "w" : "specificWeight", weight));
    // METs and the BMR flag have the same tag in both layouts, so no choice is made here.
    OM_PROPAGATE(serialise_value(in, out, tag, "m", mets));
    OM_PROPAGATE(serialise_value(in, out, tag, "b", bmr));
    OM_PROPAGATE(serialise_object(in, out, tag, current ? "t" : "Target", targets));
    OM_PROPAGATE(serialise_object(in, out, tag, current ? "l" : "Link", links));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "v" : "EditValues", edit));
    // The long-tag layout has no favourite flag. For versions 2 to 12 it is neither read nor
    // written.
    if (current) {
        OM_PROPAGATE(serialise_value(in, out, tag, "a", favourite));
    }
    OM_PROPAGATE(OmDBObject::serialise(in, out, current ? "D" : "OmDBObject", version));
    // This test also takes in version 1, although that version uses the short tags. It comes after
    // the base class has been serialised.
    if (version <= 9) {
        remap_container("I", ZaZorad::C_InputTag);
    }
    return OmErrC_ok;
}

// For changes that do not go through set_value, such as edits inside the target and link lists.
void OmDInput::mark()
{
    mark_changed(OM_CHANGELOC, true);
}

void OmDInput::set_name(const std::string& name)
{
    set_value(m_name, name, OM_CHANGELOC, true);
}

void OmDInput::set_extid(const std::string& id)
{
    set_value(m_extId, id, OM_CHANGELOC, true);
}

void OmDInput::set_servingname(const std::string& name)
{
    set_value(m_servingName, name, OM_CHANGELOC, true);
}

void OmDInput::set_servingsize(double size, bool scale)
{
    // The old size is a divisor below, so a stored zero is replaced by 1.0 first. A requested size
    // of zero is ignored, which keeps zero from being stored here.
    if (m_servingSize == 0.0) {
        m_servingSize = 1.0;
    }
    if (size == m_servingSize || size == 0.0) {
        return;
    }
    // Going from 100 to 150 gives a factor of 1.5, so with scale an amount of 20 becomes 30 and a
    // link amount of 40 becomes 60. Without scale the same amounts now describe the larger
    // serving.
    const double factor = size / m_servingSize;
    m_servingSize = size;
    if (scale) {
        for (OmDInputTarget* t : m_target) {
            t->set_amount(t->get_amount() * factor);
        }
        for (OmDInputLink* l : m_link) {
            l->set_amount(l->get_amount() * factor);
        }
    }
    mark();
}

void OmDInput::set_specificweight(double weight)
{
    set_value(m_specificWeight, weight, OM_CHANGELOC, true);
}

void OmDInput::set_mets(double mets)
{
    set_value(m_mets, mets, OM_CHANGELOC, true);
}

void OmDInput::set_includebmr(bool include)
{
    set_value(m_includeBMR, include, OM_CHANGELOC, true);
}

void OmDInput::set_editvalues(int mode)
{
    set_value(m_editValues, mode, OM_CHANGELOC, true);
}

void OmDInput::set_favourite(bool favourite)
{
    set_value(m_favourite, favourite, OM_CHANGELOC, true);
}

// The numbers 0, 1 and 2 are the modes kept in m_editValues; set_defaults picks 0, the first line
// of the table.
OmIdString OmDInput::get_edit_types()
{
    OmIdString table;
    table.add(OmId(0, -1, -1), "Never Edit Values");
    table.add(OmId(1, -1, -1), "Edit Values Each Time but Retain Original");
    table.add(OmId(2, -1, -1), "Edit Values Each Time and Update Original");
    return table;
}

OmDInputTarget* OmDInput::get_target_no(int i) const
{
    return i >= 0 && i < m_target.size() ? m_target[i] : nullptr;
}

// A linear search that returns the first match. The list may hold a target twice, and then later
// entries are not seen by the getters built on this method.
OmDInputTarget* OmDInput::get_target_id(int target) const
{
    for (OmDInputTarget* t : m_target) {
        if (t->get_target() == target) {
            return t;
        }
    }
    return nullptr;
}

// The -1.0 for an absent entry reads like an amount that was never filled in, so callers need one
// test, below zero, for both cases.
double OmDInput::get_input_target(int target) const
{
    const OmDInputTarget* t = get_target_id(target);
    return t != nullptr ? t->get_amount() : -1.0;
}

double OmDInput::get_input_total(int target) const
{
    const OmDInputTarget* t = get_target_id(target);
    return t != nullptr ? t->get_total() : -1.0;
}

// Sets the amount on every entry of the target, not just the first, so duplicates stay in step. A
// target without an entry gets one only for an amount of zero or more; a negative amount would add
// nothing that an absent entry does not already say.
void OmDInput::set_input_target(int target, double amount, const OmCalMgr& manager, bool derive)
{
    bool changed = false;
    bool found = false;
    for (OmDInputTarget* t : m_target) {
        if (t->get_target() != target) {
            continue;
        }
        found = true;
        // An equal amount changes nothing, so the item is not marked and no derived value is
        // worked out.
        if (t->get_amount() != amount) {
            t->set_amount(amount);
            t->reset_total();
            changed = true;
        }
    }
    if (changed) {
        mark();
    }
    if (!found && amount >= 0.0) {
        auto* record = new OmDInputTarget(target);
        record->set_amount(amount);
        record->reset_total();
        m_target.push_back(record);
        mark();
    }
    if (!derive || !changed) {
        return;
    }
    // When the changed target is the one with value 130 and the item uses METs, the energy target
    // with value 150 is set from it. The nested call also passes derive as true, but it ends there
    // because its target has value 150 and fails the test for 130.
    const OmDCalTarget* time = manager.get_target_id(target);
    const OmDCalTarget* energy = manager.get_target_value(150);
    if (time != nullptr && time->get_value() == 130 && is_using_mets(manager) &&
        energy != nullptr) {
        set_input_target(energy->get_id(), calories_for_time(amount, manager), manager, true);
    }
}

// Changes ids only; the amounts stay with their entries. Every duplicate of the old id is moved.
void OmDInput::remap_target(int old_id, int new_id)
{
    for (OmDInputTarget* t : m_target) {
        if (t->get_target() == old_id) {
            t->set_target(new_id);
        }
    }
}

// Afterwards each listed id has an entry and no entry has an unlisted id. Entries for 1 and 2 with
// the list 2, 3 become 2 and 3, where 2 keeps its amount. An id listed twice is added once, since
// the lookup finds the entry just made. An empty list removes all entries.
int OmDInput::resolve_targets(const std::vector<int>& targets)
{
    bool changed = false;
    for (int id : targets) {
        if (get_target_id(id) == nullptr) {
            m_target.push_back(new OmDInputTarget(id));
            changed = true;
        }
    }
    // Runs from the end because remove shifts the later entries down; going forward would skip the
    // one that moves into the gap.
    for (int i = m_target.size() - 1; i >= 0; --i) {
        if (std::find(targets.begin(), targets.end(), m_target[i]->get_target()) == targets.end()) {
            m_target.remove(i);
            changed = true;
        }
    }
    if (changed) {
        mark();
    }
    return OmErrC_ok;
}

namespace
{

// Whether a target applies depends on the kind of the item and its category, so changing the
// category can change which amounts count.
bool relevant_to(const OmDCalTarget& target, const OmDInput& item)
{
    return target.is_relevant(item.is_food(), !item.is_food(), item.get_category());
}

} // namespace

// Entries whose target is unknown to the manager or not relevant to this item keep their amounts.
void OmDInput::zero_targets(const OmCalMgr& manager)
{
    for (OmDInputTarget* t : m_target) {
        const OmDCalTarget* target = manager.get_target_id(t->get_target());
        if (target != nullptr && relevant_to(*target, *this)) {
            t->set_amount(0.0);
        }
    }
}

// Target ids belong to one manager, so an entry is carried over by the value of its target: id in
// from, then value, then id in to. An entry that fails at either lookup is removed. Links are left
// as they are.
int OmDInput::map_targets(const OmCalMgr& from, const OmCalMgr& to)
{
    for (int i = m_target.size() - 1; i >= 0; --i) {
        OmDInputTarget* t = m_target[i];
        const OmDCalTarget* source = from.get_target_id(t->get_target());
        const OmDCalTarget* dest =
            source != nullptr ? to.get_target_value(source->get_value()) : nullptr;
        if (dest == nullptr) {
            m_target.remove(i);
            continue;
        }
        t->set_target(dest->get_id());
        // The amount is rounded in the units of the destination target, which need not be those of
        // the source.
        t->set_amount(OmUnits::round_to_units(t->get_amount(), dest->get_units(), 3, true));
    }
    return OmErrC_ok;
}

namespace
{

// Zero is a real amount and is not missing; only a negative one is. Derived targets are left out
// because their amount is not expected from the user's entry.
bool counts_missing(const OmDInputTarget& t, const OmDInput& item, const OmCalMgr& manager)
{
    const OmDCalTarget* target = manager.get_target_id(t.get_target());
    return target != nullptr && relevant_to(*target, item) &&
           !OmDCalValue::is_derived(target->get_value()) && t.get_amount() < 0.0;
}

} // namespace

bool OmDInput::missing_values(const OmCalMgr& manager) const
{
    for (int i = m_target.size() - 1; i >= 0; --i) {
        if (counts_missing(*m_target[i], *this, manager)) {
            return true;
        }
    }
    // A link remembers the units its item had when it was linked. If that item has since changed
    // units, the link amount no longer fits and counts as missing. A link whose item cannot be
    // found is passed over here.
    for (int i = m_link.size() - 1; i >= 0; --i) {
        const OmDInput* linked = manager.get_input_id(m_link[i]->get_id());
        if (linked != nullptr && linked->get_servingunits() != m_link[i]->get_units()) {
            return true;
        }
    }
    return false;
}

// Deals with the entries only; a link with outdated units still makes missing_values return true
// afterwards.
void OmDInput::fix_missing_values(const OmCalMgr& manager)
{
    for (int i = m_target.size() - 1; i >= 0; --i) {
        OmDInputTarget* t = m_target[i];
        if (!counts_missing(*t, *this, manager)) {
            continue;
        }
        // A missing entry is dropped if another entry has the same target, otherwise it becomes
        // zero. With two missing entries for one target at 0 and 2, the one at 2 is removed first;
        // the one at 0 then stands alone and is set to 0.0, so the target never loses its last
        // entry.
        bool other = false;
        for (int j = 0; j < m_target.size(); ++j) {
            if (j != i && m_target[j]->get_target() == t->get_target()) {
                other = true;
                break;
            }
        }
        if (other) {
            m_target.remove(i);
        } else {
            t->set_amount(0.0);
        }
    }
}

std::string OmDInput::format_target(int target, int units, double scale, double offset) const
{
    // The sign is tested after scaling. With scale 1 and offset 0 an absent entry stays at -1.0
    // and gives empty text, while an amount of zero is still printed.
    const double value = get_input_target(target) * scale + offset;
    return value < 0.0 ? std::string() : OmUnits::to_text(value, units, -1, true, false);
}

std::string OmDInput::format_total(int target, int units) const
{
    const OmDInputTarget* t = get_target_id(target);
    if (t == nullptr || t->get_total() < 0.0) {
        return std::string();
    }
    return OmUnits::to_text(t->get_total(), units, -1, true, false);
}

OmDInputLink* OmDInput::get_linked_no(int i) const
{
    return i >= 0 && i < m_link.size() ? m_link[i] : nullptr;
}

// The link starts as one full serving of the item. With a serving size of 100 the link amount is
// 100, and recalculate gets a factor of 1. Size and units are taken as they are now and do not
// follow later changes of the item.
int OmDInput::add_link(const OmDInput& item)
{
    auto* link = new OmDInputLink();
    link->set_id(item.get_id());
    link->set_amount(item.get_servingsize());
    link->set_units(item.get_servingunits());
    return m_link.push_back(link);
}

int OmDInput::remove_link(int i)
{
    if (i < 0 || i >= m_link.size()) {
        return omerror(OmErrC_ArrayBounds, OMLOC, "Element %d out of bounds (%d items)", i,
                       m_link.size());
    }
    return m_link.remove(i);
}

// Starts with an empty pass, so everything within reach is worked out afresh. To total many items,
// share one pass through the other overload, or common ingredients are recalculated for each of
// them.
int OmDInput::recalculate(OmCalMgr& manager, int level)
{
    RecalcPass pass;
    return recalculate(manager, level, pass);
}

int OmDInput::recalculate(OmCalMgr& manager, int level, RecalcPass& pass)
{
    // Within one pass the totals of a finished item stand, so a second visit returns at once.
    if (pass.done.count(this) != 0) {
        return OmErrC_ok;
    }
    pass.open.insert(this);
    // The targets the item does not count have no value; one walk over the
    // entries clears them and the totals (many items do not stay cached).
    // Filled and read before any linked item is recalculated, so one list
    // serves every item of a pass.
    static thread_local std::vector<int> others;
    others.clear();
    for (int i = 0; i < manager.get_ntargets(); ++i) {
        const OmDCalTarget* target = manager.get_target_no(i);
        if (target != nullptr && !relevant_to(*target, *this)) {
            others.push_back(target->get_id());
        }
    }
    bool cleared = false;
    // Amounts of targets that do not apply go back to -1.0. Totals are reset on every entry before
    // anything is added, or each recalculation would pile onto the last.
    for (OmDInputTarget* t : m_target) {
        if (t->get_amount() != -1.0 &&
            std::find(others.begin(), others.end(), t->get_target()) != others.end()) {
            t->set_amount(-1.0);
            cleared = true;
        }
        t->reset_total();
    }
    // Marked only if an amount was really cleared, so recalculating an unchanged item does not by
    // itself mark it as changed.
    if (cleared) {
        mark();
    }
    int result = OmErrC_ok;
    for (int i = m_link.size() - 1; i >= 0; --i) {
        OmDInput* linked = manager.get_input_id(m_link[i]->get_id());
        // A link to an item the manager does not return is dropped. Walking from the end keeps the
        // remaining indexes valid.
        if (linked == nullptr) {
            m_link.remove(i);
            continue;
        }
        // An item already on the path closes a cycle and counts as it stands.
        if (level > 0 && pass.open.count(linked) == 0 && pass.done.count(linked) == 0) {
            const int r = linked->recalculate(manager, level - 1, pass);
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                result = omerrorvalue();
                break;
            }
        }
        // A link of 50 to an item with serving size 100 gives 0.5, so a linked total of 200 adds
        // 100 here. A size of zero or less cannot be divided by, and the linked totals are then
        // added unscaled.
        const double size = linked->get_servingsize();
        const double factor = size > 0.0 ? m_link[i]->get_amount() / size : 1.0;
        // Only targets with an entry in this item are summed; one that occurs just in the linked
        // item adds nothing. resolve_targets is what gives the item its full set of entries.
        for (OmDInputTarget* t : m_target) {
            const OmDInputTarget* part = linked->get_target_id(t->get_target());
            if (part != nullptr) {
                t->add_total(part->get_total() * factor);
            }
        }
    }
    // Reached after an error as well, so the item never stays open and cannot be mistaken for part
    // of a cycle later in the pass.
    pass.open.erase(this);
    pass.done.insert(this);
    return result;
}

// Food never uses METs. For the other items a target the manager lacks is no obstacle; only one
// that exists but does not apply to exercise in this category rules METs out.
bool OmDInput::could_use_mets(const OmCalMgr& manager) const
{
    if (m_food) {
        return false;
    }
    const OmDCalTarget* time = manager.get_target_value(130);
    if (time != nullptr && !time->is_relevant(false, true, m_category)) {
        return false;
    }
    const OmDCalTarget* energy = manager.get_target_value(0);
    return energy == nullptr || energy->is_relevant(false, true, m_category);
}

bool OmDInput::is_using_mets(const OmCalMgr& manager) const
{
    return could_use_mets(manager) && m_mets > 0.0;
}

// Names the same target that set_input_target fills in by itself, the one with value 150.
bool OmDInput::target_is_derived(int target, const OmCalMgr& manager) const
{
    const OmDCalTarget* t = manager.get_target_id(target);
    return t != nullptr && t->get_value() == 150 && is_using_mets(manager);
}

// Gives 0.0 if the item does not use METs or the manager has no weight target. The weight is the
// one measured as of now, so the same time can give another result later.
double OmDInput::calories_for_time(double time, const OmCalMgr& manager) const
{
    const OmDCalTarget* weight = manager.get_target_value(100);
    if (!is_using_mets(manager) || weight == nullptr) {
        return 0.0;
    }
    const double kg =
        OmUnits::to_unit(manager.measurement_value(OmDateUtils::now(), weight->get_id()), 103);
    // With METs of 8, 70 kg and a time of 1800, the time term is 30 and the product 0.0175 * 8 *
    // 70 * 30 is 294, which from_unit then takes.
    return OmUnits::from_unit(0.0175 * m_mets * kg * (time / 60.0), 0);
}

// Called once per use, adding to the score each time; a date that is not ok starts it over.
// Neither recency field is serialised, so both have to be built up again after an item is read.
void OmDInput::add_use(const OmDate& date, const OmDate& now, double quantity)
{
    if (!date.is_ok()) {
        m_recent = 0.0;
        m_recentRepeat = false;
        return;
    }
    const double d = (now - date).get_as_days();
    // The weight falls with the square of the distance: a use 2 days back adds 0.25, one 10 days
    // back 0.01, together 0.26.
    m_recent += 1.0 / (d * d);
    // One use with a quantity of 2 or more sets the flag, and smaller ones do not clear it; only
    // the reset above does.
    if (quantity >= 2.0) {
        m_recentRepeat = true;
    }
}

void OmDInput::compute_rating(int target, double minimum, double small, double maximum,
                              double large, double sofar)
{
    OmDInputTarget* t = get_target_id(target);
    if (t != nullptr) {
        t->compute_rating(minimum, small, maximum, large, sofar);
    }
}

void OmDInput::compute_ratings(const std::vector<RatingLimits>& limits)
{
    // As a lookup by target would, only the first entry of a target is
    // rated. The marks stay on the stack for the usual few dozen targets.
    constexpr std::size_t C_Few = 64;
    bool few[C_Few] = {};
    // Allocated only for lists longer than 64. With 70 limits, indexes 0 to 63 use the stack marks
    // and 64 to 69 the vector, which has the full 70 places so that k needs no offset.
    std::vector<bool> many(limits.size() > C_Few ? limits.size() : 0, false);
    for (OmDInputTarget* t : m_target) {
        for (std::size_t k = 0; k < limits.size(); ++k) {
            const RatingLimits& l = limits[k];
            if (l.target != t->get_target()) {
                continue;
            }
            const bool rated = k < C_Few ? few[k] : many[k];
            if (!rated) {
                if (k < C_Few) {
                    few[k] = true;
                } else {
                    many[k] = true;
                }
                t->compute_rating(l.minimum, l.small, l.maximum, l.large, l.sofar);
            }
            // An entry is matched with the first limit for its target, so the list should name
            // each target once.
            break;
        }
    }
}

// A negative target asks for the best rating of all entries: ratings of 0, 3 and 1 give 3, and an
// item without entries gives 0. Otherwise the first entry of the target answers, or 0 if there is
// none.
int OmDInput::get_rating(int target) const
{
    int rating = 0;
    if (target < 0) {
        for (const OmDInputTarget* t : m_target) {
            rating = std::max(rating, t->get_rating());
        }
    }
    const OmDInputTarget* t = get_target_id(target);
    return t != nullptr ? t->get_rating() : (target < 0 ? rating : 0);
}
