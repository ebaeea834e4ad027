/*
 * Builds, copies, compares, stores and edits a preset of prayer actions, and supplies the label
 * tables for its two coded choices. Both constructors go through set_defaults, which also
 * registers the class names; the copy constructor then hands over to assignment. The setters pass
 * their value to set_value, while the schedule is edited in place through edit_schedule. Reading
 * and writing share one field sequence in serialise, where the version chooses between short and
 * long tags. The fields are listed again in assignment, equality, defaults, dump and serialise, so
 * a new field has to be added to all five.
 */
#include "omdprayershortcut.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omsrlobject.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omprayersrl.h"

#include <initializer_list>
#include <ostream>
#include <utility>

namespace
{
// Shared by the two label tables below. The code goes into the first part of the OmId and the
// other two parts are fixed at -1, so code 10 is entered as OmId(10, -1, -1) with "Add urgency".
OmIdString make_table(std::initializer_list<std::pair<int, const char*>> rows)
{
    OmIdString table;
    for (const auto& row : rows) {
        table.add(OmId(row.first, -1, -1), row.second);
    }
    return table;
}
} // namespace

OmDPrayerShortcut::OmDPrayerShortcut()
{
    // With false the base part stays as its own constructor left it; only this class's fields are
    // set and its names registered.
    set_defaults(false);
}

OmDPrayerShortcut::OmDPrayerShortcut(const OmDPrayerShortcut& other) : OmDBObject(other)
{
    // The initialiser has already copied the base part, so true would wipe it here. The call is
    // still needed for registering the class names, which operator= does not do; the assignment
    // then replaces the default field values.
    set_defaults(false);
    *this = other;
}

OmDPrayerShortcut::~OmDPrayerShortcut() = default;

OmDPrayerShortcut& OmDPrayerShortcut::operator=(const OmDPrayerShortcut& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_name = other.m_name;
        m_newType = other.m_newType;
        m_modFunction = other.m_modFunction;
        m_schedule = other.m_schedule;
        m_manualPrayer = other.m_manualPrayer;
        m_editDetails = other.m_editDetails;
        m_addUpdate = other.m_addUpdate;
        m_goNext = other.m_goNext;
        m_prayerCount = other.m_prayerCount;
        m_focus = other.m_focus;
        m_focusDays = other.m_focusDays;
        m_contact = other.m_contact;
        m_contactOnce = other.m_contactOnce;
        m_description = other.m_description;
    }
    return *this;
}

bool OmDPrayerShortcut::operator==(const OmDPrayerShortcut& other) const
{
    // The stored-object part counts too, so two presets with the same actions still differ if
    // their base parts do.
    return OmDBObject::operator==(other) && m_name == other.m_name &&
           m_newType == other.m_newType && m_modFunction == other.m_modFunction &&
           m_schedule == other.m_schedule && m_manualPrayer == other.m_manualPrayer &&
           m_editDetails == other.m_editDetails && m_addUpdate == other.m_addUpdate &&
           m_goNext == other.m_goNext && m_prayerCount == other.m_prayerCount &&
           m_focus == other.m_focus && m_focusDays == other.m_focusDays &&
           m_contact == other.m_contact && m_contactOnce == other.m_contactOnce &&
           m_description == other.m_description;
}

void OmDPrayerShortcut::set_defaults(bool all)
{
    // The base is reset only on request, which lets the constructors call this without disturbing
    // what the base constructor set up. The schedule below is a member of this class, so it is
    // reset in full either way.
    if (all) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    m_name.clear();
    m_newType = -1;
    m_modFunction = C_NoChange;
    m_schedule.set_defaults(true);
    m_manualPrayer = 0;
    m_editDetails = false;
    m_addUpdate = false;
    m_goNext = false;
    m_prayerCount = 0;
    m_focus = false;
    // One day, not zero, is the starting length; serialise names the same default for this field,
    // and the two have to stay equal.
    m_focusDays = 1;
    m_contact = false;
    m_contactOnce = false;
    m_description.clear();
}

void OmDPrayerShortcut::register_omobject()
{
    // One class goes under two names. create_omobject asks for the longer one, while dump uses the
    // shorter one as its heading.
    register_objectname<OmDPrayerShortcut>("PrayerShortcut");
    register_objectname<OmDPrayerShortcut>("OmDPrayerShortcut");
}

int OmDPrayerShortcut::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPrayerShortcut>(out, from, "OmDPrayerShortcut");
}

std::ostream& OmDPrayerShortcut::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerShortcut", os, indent);
    d.add("m_name", m_name);
    d.add("m_newType", m_newType);
    d.add("m_modFunction", m_modFunction);
    d.add("m_schedule", m_schedule);
    d.add("m_manualPrayer", m_manualPrayer);
    d.add("m_editDetails", m_editDetails);
    d.add("m_addUpdate", m_addUpdate);
    d.add("m_goNext", m_goNext);
    d.add("m_prayerCount", m_prayerCount);
    d.add("m_focus", m_focus);
    d.add("m_focusDays", m_focusDays);
    d.add("m_contact", m_contact);
    d.add("m_contactOnce", m_contactOnce);
    d.add("m_description", m_description);
    d.write_heading("Base Class");
    // The base part follows this class's own fields, one level deeper than the indent given by the
    // caller.
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcut& shortcut)
{
    return shortcut.dump(os, 0);
}

int OmDPrayerShortcut::remap_id(int old_id, int new_id)
{
    const int r = OmDBObject::remap_id(old_id, new_id);
    // The new type is held as an id, so it has to follow when that id is renumbered. With
    // m_newType at 7, remap_id(7, 12) leaves it at 12, and any other old id leaves it alone. The
    // result returned is the one from the base class.
    if (m_newType == old_id) {
        m_newType = new_id;
    }
    return r;
}

int OmDPrayerShortcut::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                 int version)
{
    // Version 10 and later use the short tags, version 9 and earlier the long ones: the new type
    // is "t" in version 10 and "newType" in version 9. Changing a tag on either side would cut off
    // records already stored under it.
    const bool current = version > 9;
    const bool reading = in != nullptr;
    // Records written before the field tags were settled hold only the
    // stored-object part, under the outer tag.
    const std::string base_tag = "D";
    // Asked before the first field is read, and only for a current-version read. The answer is
    // used at the end, to pick the tag for the base part.
    const bool early = reading && current && omprayer::is_early(*this, tag, base_tag);
    OM_PROPAGATE(serialise_string(in, out, tag, current ? "n" : "name", m_name, false));
    // The second argument repeats the field's value from set_defaults, here -1. The same holds for
    // each kept_field call below, so a changed default has to be changed in both places.
    auto new_type = omprayer::kept_field(m_newType, -1, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "t" : "newType", new_type));
    auto function = omprayer::kept_field(m_modFunction, int(C_NoChange), reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "f" : "function", function));
    // The schedule gets the record's version as well, since it is stored as a nested object with a
    // format of its own.
    OmSrlObject<OmDPrayerSchedule> schedule(m_schedule, version);
    OM_PROPAGATE(serialise_object(in, out, tag, current ? "s" : "schedule", schedule));
    auto manual = omprayer::kept_field(m_manualPrayer, 0, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "mp" : "manualPrayer", manual));
    auto edit_details = omprayer::kept_field(m_editDetails, false, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "ed" : "editDetails", edit_details));
    auto add_update = omprayer::kept_field(m_addUpdate, false, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "au" : "addUpdate", add_update));
    auto go_next = omprayer::kept_field(m_goNext, false, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "gn" : "goNext", go_next));
    // The count has no long tag: records up to version 9 neither store nor read it. Reading one
    // leaves m_prayerCount as it was, which is 0 in a new object.
    if (current) {
        auto count = omprayer::kept_field(m_prayerCount, 0, reading);
        OM_PROPAGATE(serialise_value(in, out, tag, "pc", count));
    }
    auto focus = omprayer::kept_field(m_focus, false, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "fo" : "focus", focus));
    auto focus_days = omprayer::kept_field(m_focusDays, 1, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "fd" : "focusDays", focus_days));
    auto contact = omprayer::kept_field(m_contact, false, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "c" : "contact", contact));
    auto contact_once = omprayer::kept_field(m_contactOnce, false, reading);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "co" : "contactOnce", contact_once));
    OM_PROPAGATE(
        serialise_string(in, out, tag, current ? "d" : "description", m_description, false));
    if (current) {
        // Early records keep the base part under the outer tag. Writing uses "D" in every case,
        // because early can be true only while reading.
        OM_PROPAGATE(OmDBObject::serialise(in, out, early ? tag : base_tag, version));
        return OmErrC_ok;
    }
    OM_PROPAGATE(OmDBObject::serialise(in, out, "OmObject", version));
    // Needed only after reading an old record, when the base part above has been filled in;
    // writing leaves the object as it is.
    if (reading) {
        OM_PROPAGATE(remap_container("S", ZaZorad::C_ShortcutTag));
    }
    return OmErrC_ok;
}

void OmDPrayerShortcut::set_name(const std::string& name)
{
    // The final true marks a change made by the user. Automatic changes, such as those in
    // OmDPrayer::set_autoselected, pass false there.
    set_value(m_name, name, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_description(const std::string& text)
{
    set_value(m_description, text, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_newtype(int id)
{
    set_value(m_newType, id, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_modfunction(int code)
{
    // The code is not checked here. The callers have to keep to the four codes listed in
    // get_modfunctions: 0, 10, 20 and 30.
    set_value(m_modFunction, code, OM_CHANGELOC, true);
}

const OmIdString& OmDPrayerShortcut::get_modfunctions()
{
    // Made once, on first use, whichever thread asks first.
    static const OmIdString table = make_table({{C_NoChange, "No change"},
                                                {C_AddUrgency, "Add urgency"},
                                                {C_SubtractUrgency, "Subtract urgency"},
                                                {C_SetUrgency, "Set urgency"}});
    return table;
}

OmDPrayerSchedule& OmDPrayerShortcut::edit_schedule()
{
    // The change is marked before the reference is handed out, whether or not the caller alters
    // anything. Later edits through a kept reference are not marked, so call this again for each
    // edit and use get_schedule for plain reading.
    mark_changed(OM_CHANGELOC, true);
    return m_schedule;
}

void OmDPrayerShortcut::set_manualprayer(int code)
{
    set_value(m_manualPrayer, code, OM_CHANGELOC, true);
}

const OmIdString& OmDPrayerShortcut::get_manual_options()
{
    // Built on the first call and kept for the rest of the run. Codes 1 and 2 have the same sense
    // as in OmDPrayer::set_manualselected, where 1 selects the prayer and 2 keeps it out for
    // today.
    static const OmIdString table =
        make_table({{0, "Leave Automatic"}, {1, "Pray Today"}, {2, "Don't Pray Today"}});
    return table;
}

void OmDPrayerShortcut::set_editdetails(bool on)
{
    set_value(m_editDetails, on, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_addupdate(bool on)
{
    set_value(m_addUpdate, on, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_gonext(bool on)
{
    set_value(m_goNext, on, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_prayercount(int count)
{
    // Zero and negative counts are passed on as they are; no range is enforced here.
    set_value(m_prayerCount, count, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_focus(bool on)
{
    set_value(m_focus, on, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_focusdays(int days)
{
    // The length is independent of m_focus: setting the days does not switch the focus on, and
    // switching it off keeps the days.
    set_value(m_focusDays, days, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_contact(bool on)
{
    set_value(m_contact, on, OM_CHANGELOC, true);
}

void OmDPrayerShortcut::set_contactonce(bool on)
{
    set_value(m_contactOnce, on, OM_CHANGELOC, true);
}
