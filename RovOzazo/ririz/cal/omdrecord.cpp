/*
 * Ties a quantity to a meal, a date and an item, where the item is either an id or a one-off
 * OmDInput held in the record itself. The setters keep the two apart: set_input with a real id
 * drops the one-off, and set_one_off puts the id back to -1. Quantities go through one rounding
 * step in the constructor, the setter and the reader, so memory and stored text agree. serialise
 * has one form from version 10 on and two older ones that hold a plain date instead of a time
 * slot.
 */
#include "omdrecord.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdinput.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace
{

// A quantity is kept and stored to six significant digits, as the stored
// form writes it: the value the program uses is the value a file holds,
// and the background copy built from the written text has it too.
constexpr int C_QuantityDigits = 6;

// 1.0/3 gives 0.333333 and 1234567 gives 1.23457e+06. Even a long result such as -1.23457e-308
// takes 13 characters, so the buffer cannot run out and the error code is not consulted.
std::string quantity_text(double quantity)
{
    char digits[64];
    const auto r = std::to_chars(digits, digits + sizeof digits, quantity,
                                 std::chars_format::general, C_QuantityDigits);
    return std::string(digits, r.ptr);
}

double quantity_value(double quantity)
{
    // Infinity and NaN have no digits to round, so they skip the trip through text.
    if (!std::isfinite(quantity)) {
        return quantity;
    }
    // Rounds by writing and reading back: 2.0/3 becomes 0.666667. A second pass changes nothing,
    // so loading and saving again does not make the value drift.
    return om_read_double(quantity_text(quantity));
}

// The quantity field: six significant digits in the general form, read
// from any number text and held to those digits.
class QuantityField final : public OmSrlTextBinder
{
public:
    explicit QuantityField(double& member) : m_member(&member) {}

    // An exact comparison is enough because the member is already rounded: 1.0000001 is held as
    // 1.0.
    bool is_default() const override { return *m_member == 1.0; }
    void set_to_default() override { *m_member = 1.0; }
    int read_text(const std::string& text) override { return read_view(text); }
    int read_view(std::string_view text) override
    {
        *m_member = quantity_value(om_read_double(text));
        return OmErrC_ok;
    }
    int write_text(std::string& text, int) const override
    {
        text += quantity_text(*m_member);
        return OmErrC_ok;
    }

private:
    // Points at the record's own quantity, so the binder must not outlive the record.
    double* m_member;
};

} // namespace

OmDRecord::OmDRecord(const OmDate& date, int meal, int input, int quantity, OmDInput* one_off,
                     bool planned)
{
    set_defaults(false);
    // set_defaults does not touch m_time, so both halves of the pair are set here.
    m_time.orig = OmDateSlot(date);
    m_time.calc = OmDateSlot(date);
    m_mealId = meal;
    m_inputId = input;
    m_quantity = quantity_value(static_cast<double>(quantity));
    if (one_off != nullptr) {
        // No copy is made: the pointer itself goes into the list, where set_one_off also puts
        // objects made with new. Pass a heap object and leave it to the record.
        m_oneOff.push_back(one_off);
    }
    m_planned = planned;
}

OmDRecord::OmDRecord(const OmDRecord& other) : OmDEntry(other)
{
    // Leaves the entry part from the initialiser in place; apart from m_time, operator= would not
    // bring it back.
    set_defaults(false);
    *this = other;
}

OmDRecord::~OmDRecord() = default;

OmDRecord& OmDRecord::operator=(const OmDRecord& other)
{
    if (this != &other) {
        m_time = other.m_time;
        m_mealId = other.m_mealId;
        m_inputId = other.m_inputId;
        m_quantity = other.m_quantity;
        m_planned = other.m_planned;
        m_oneOff = other.m_oneOff;
    }
    return *this;
}

bool OmDRecord::operator==(const OmDRecord& other) const
{
    return OmDEntry::operator==(other) && m_time == other.m_time && m_mealId == other.m_mealId &&
           m_inputId == other.m_inputId && m_quantity == other.m_quantity &&
           m_oneOff == other.m_oneOff && m_planned == other.m_planned;
}

void OmDRecord::set_defaults(bool all)
{
    if (all) {
        OmDEntry::set_defaults(true);
    }
    m_mealId = -1;
    m_inputId = -1;
    m_quantity = 1.0;
    m_oneOff.clear();
    m_planned = false;
    register_omobject();
}

void OmDRecord::register_omobject()
{
    register_objectname<OmDRecord>("OmDRecord");
    register_objectname<OmDRecord>("Record");
}

int OmDRecord::create_omobject(OmObject*& out, const OmObject* from)
{
    // A blank object starts with quantity 0, not the 1.0 of set_defaults. When the cast below
    // fails, out is not written.
    if (from == nullptr) {
        out = new OmDRecord(OmDateUtils::blank_date(), -1, -1, 0, nullptr, false);
        return OmErrC_ok;
    }
    const auto* source = dynamic_cast<const OmDRecord*>(from);
    if (source == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Dynamic cast to OmDRecord failed.");
    }
    out = new OmDRecord(*source);
    return OmErrC_ok;
}

std::ostream& OmDRecord::dump(std::ostream& os, int indent) const
{
    OmDump d("Record", os, indent);
    d.write_heading("m_time");
    m_time.dump(os, indent + 1, "OmCalcPair");
    d.add("m_mealId", m_mealId);
    d.add("m_inputId", m_inputId);
    d.add("m_quantity", m_quantity);
    for (int i = 0; i < m_oneOff.size(); ++i) {
        d.write_heading("m_oneOff", i);
        m_oneOff[i]->dump(os, indent + 1);
    }
    d.add("m_planned", m_planned);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDRecord& record)
{
    return record.dump(os, 0);
}

int OmDRecord::remap_id(int old_id, int new_id)
{
    OM_PROPAGATE(OmDEntry::remap_id(old_id, new_id));
    if (m_mealId == old_id) {
        m_mealId = new_id;
    }
    if (m_inputId == old_id) {
        m_inputId = new_id;
    }
    // A one-off can refer to ids of its own, which have to follow the same renaming.
    for (OmDInput* item : m_oneOff) {
        OM_PROPAGATE(item->remap_id(old_id, new_id));
    }
    return OmErrC_ok;
}

int OmDRecord::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValue<int> meal(m_mealId, -1, -1);
    OmSrlValue<int> input(m_inputId, -1, -1);
    QuantityField quantity(m_quantity);
    OmSrlObjectArray<OmDInput> oneOff(m_oneOff, version);
    OmSrlValue<bool> planned(m_planned, false, -1);
    // Done just for reading, so that a reused record does not keep its old one-off when the stored
    // form has none. When writing, the list must stay.
    if (in != nullptr) {
        m_oneOff.clear();
    }
    if (version >= 10) {
        OM_PROPAGATE(serialise_value(in, out, tag, "m", meal));
        OM_PROPAGATE(serialise_value(in, out, tag, "i", input));
        OM_PROPAGATE(serialise_value(in, out, tag, "q", quantity));
        OM_PROPAGATE(serialise_object(in, out, tag, "o", oneOff));
        OM_PROPAGATE(serialise_value(in, out, tag, "p", planned));
        OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
        return OmErrC_ok;
    }
    OmDate date = m_time.orig.m_start;
    OmSrlValue<OmDate> time(date);
    if (version <= 0) {
        OM_PROPAGATE(serialise_value(in, out, tag, "time", time));
        OM_PROPAGATE(serialise_value(in, out, tag, "mealId", meal));
        OM_PROPAGATE(serialise_value(in, out, tag, "inputId", input));
        OM_PROPAGATE(serialise_value(in, out, tag, "quantity", quantity));
        OM_PROPAGATE(serialise_object(in, out, tag, "oneOff", oneOff));
        OM_PROPAGATE(serialise_value(in, out, tag, "planned", planned));
        OM_PROPAGATE(OmDBObject::serialise(in, out, "OmDBObject", version));
    } else {
        OM_PROPAGATE(serialise_value(in, out, tag, "m", meal));
        OM_PROPAGATE(serialise_value(in, out, tag, "i", input));
        OM_PROPAGATE(serialise_value(in, out, tag, "q", quantity));
        OM_PROPAGATE(serialise_object(in, out, tag, "o", oneOff));
        OM_PROPAGATE(serialise_value(in, out, tag, "p", planned));
        OM_PROPAGATE(serialise_value(in, out, tag, "t", time));
        OM_PROPAGATE(OmDBObject::serialise(in, out, "D", version));
    }
    // The older forms hold one date, which becomes both ends of the slot.
    m_time.orig.m_start = date;
    m_time.orig.m_end = date;
    remap_container("R", ZaZorad::C_RecordTag);
    return OmErrC_ok;
}

void OmDRecord::set_meal(int id)
{
    set_value(m_mealId, id, OM_CHANGELOC, true);
}

void OmDRecord::set_input(int id)
{
    if (id == m_inputId) {
        return;
    }
    m_inputId = id;
    // A negative id keeps a one-off in place. A real id has to remove it, or get_input_oneoff
    // would go on returning the one-off's id.
    if (id >= 0) {
        m_oneOff.clear();
    }
    mark_changed(OM_CHANGELOC, true);
}

void OmDRecord::set_quantity(double quantity)
{
    set_value(m_quantity, quantity_value(quantity), OM_CHANGELOC, true);
}

void OmDRecord::set_planned(bool planned)
{
    set_value(m_planned, planned, OM_CHANGELOC, true);
}

OmDInput* OmDRecord::get_one_off()
{
    return m_oneOff.empty() ? nullptr : m_oneOff[0];
}

const OmDInput* OmDRecord::get_one_off() const
{
    return m_oneOff.empty() ? nullptr : m_oneOff[0];
}

int OmDRecord::get_input_oneoff() const
{
    const OmDInput* item = get_one_off();
    return item != nullptr ? item->get_id() : m_inputId;
}

void OmDRecord::set_one_off(const OmDInput& item)
{
    // Gathers both possible changes, so the record is marked once at the end, and not at all if
    // the same one-off is set again.
    bool changed = false;
    if (m_inputId >= 0) {
        m_inputId = -1;
        changed = true;
    }
    OmDInput* current = get_one_off();
    if (current == nullptr) {
        // Holds a copy of the caller's item. Later calls assign into this same object, so pointers
        // from get_one_off survive them.
        m_oneOff.push_back(new OmDInput(item));
        changed = true;
    } else if (!(*current == item)) {
        *current = item;
        changed = true;
    }
    if (changed) {
        mark_changed(OM_CHANGELOC, true);
    }
}

void OmDRecord::swap_one_off(const OmDInput& item, const OmCalMgr& manager)
{
    const OmDInput* current = get_one_off();
    if (current == nullptr) {
        return;
    }
    // A full copy is needed: set_one_off assigns over the object that current points to, and the
    // old targets would be gone before the loop reads them.
    const OmDInput old(*current);
    set_one_off(item);
    OmDInput* fresh = get_one_off();
    for (int i = 0; i < old.get_ntargets(); ++i) {
        // The old amounts are put over those of the new item: if target 4 had 250 before and has
        // 90 in item, 250 is passed for it. Targets found just in item are not visited.
        const OmDInputTarget* t = old.get_target_no(i);
        fresh->set_input_target(t->get_target(), t->get_amount(), manager, false);
    }
}

int OmDRecord::compare_time(const OmDRecord& a, const OmDRecord& b)
{
    // Records with the same time give 0 in either order, so the test can serve as a strict
    // ordering.
    return a.get_time() > b.get_time() ? 1 : 0;
}
