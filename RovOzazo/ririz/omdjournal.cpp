#include "omdjournal.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "omdevent.h"

#include <ostream>

OmDJournal::OmDJournal()
{
    set_defaults(false);
}

OmDJournal::OmDJournal(const OmDJournal& other) : OmDEntry(other)
{
    set_defaults(false);
    OmDEntry::operator=(other);
}

OmDJournal& OmDJournal::operator=(const OmDJournal& other)
{
    OmDEntry::operator=(other);
    return *this;
}

OmDJournal& OmDJournal::operator=(const OmDEvent& event)
{
    OmDEntry::operator=(event);
    register_omobject();
    return *this;
}

OmDJournal::~OmDJournal() = default;

void OmDJournal::set_defaults(bool all)
{
    if (all) {
        OmDEntry::set_defaults(true);
    }
    register_omobject();
}

void OmDJournal::register_omobject()
{
    // The first name of older files is registered with the library.
    register_objectname<OmDJournal>("OmDJournal");
}

int OmDJournal::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDJournal>(out, from, "OmDJournal");
}

std::ostream& OmDJournal::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDJournal", os, indent);
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDJournal& journal)
{
    return journal.dump(os, 0);
}

int OmDJournal::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (version <= 9) {
        OM_PROPAGATE(serialise_string(in, out, tag, "details", m_summary, true));
        OmDate date = m_time.orig.m_start;
        OmSrlValue<OmDate> binder(date, OmDate::C_Blank, -1);
        OM_PROPAGATE(serialise_value(in, out, tag, "date", binder));
        if (in != nullptr) {
            m_time.orig = OmDateSlot(date, date);
            m_time.calc = m_time.orig;
        }
    }
    OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
    return OmErrC_ok;
}

std::string OmDJournal::get_sysvalue(const std::string& name, const std::string& assoc) const
{
    return OmDEntry::get_sysvalue(name, assoc);
}

void OmDJournal::set_sysvalue(const std::string& name, const std::string& assoc,
                              const std::string& value)
{
    OmDEntry::set_sysvalue(name, assoc, value);
}

bool OmDJournal::pre_validate_value(const std::string& name, const std::string& assoc,
                                    const std::string& value, std::string& message) const
{
    return OmDEntry::pre_validate_value(name, assoc, value, message);
}

std::string OmDJournal::get_combined() const
{
    if (m_text.empty()) {
        return m_summary;
    }
    if (m_summary.empty()) {
        return m_text;
    }
    return m_summary + ": " + m_text;
}

bool OmDJournal::compare_date(const OmDJournal& a, const OmDJournal& b)
{
    return a.get_time() < b.get_time();
}
