/*
 * Builds the three containers under their ririz tags and looks after the block's six settings:
 * starting values, copying, comparison, dump and storage. Both constructors set the defaults
 * first, and the copy constructor then lays the other block's settings over them. A new setting
 * has to be added by hand to assignment, comparison, defaults, dump and storage, and also to the
 * manager's pull_db_data, which copies the same fields one by one.
 */
#include "omprayerdata.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmPrayerData::OmPrayerData()
    : m_prayers(ZaZorad::C_PrayerTag), m_types(ZaZorad::C_TypeTag),
      m_shortcuts(ZaZorad::C_ShortcutTag)
{
    set_defaults(false);
}

// The pass stamp is not copied either, so the new block starts at -1 whatever the other block had
// reached.
OmPrayerData::OmPrayerData(const OmPrayerData& other)
    : m_prayers(ZaZorad::C_PrayerTag), m_types(ZaZorad::C_TypeTag),
      m_shortcuts(ZaZorad::C_ShortcutTag)
{
    set_defaults(false);
    *this = other;
}

OmPrayerData::~OmPrayerData() = default;

OmPrayerData& OmPrayerData::operator=(const OmPrayerData& other)
{
    if (this != &other) {
        m_delay = other.m_delay;
        m_defaultType = other.m_defaultType;
        m_focusDays = other.m_focusDays;
        m_showPrayer = other.m_showPrayer;
        m_combineFocus = other.m_combineFocus;
        m_eventContact = other.m_eventContact;
    }
    return *this;
}

bool OmPrayerData::operator==(const OmPrayerData& other) const
{
    return m_delay == other.m_delay && m_defaultType == other.m_defaultType &&
           m_focusDays == other.m_focusDays && m_showPrayer == other.m_showPrayer &&
           m_combineFocus == other.m_combineFocus && m_eventContact == other.m_eventContact;
}

void OmPrayerData::set_defaults(bool)
{
    m_delay = 0;
    m_defaultType = 0;
    // The default is a type's id, not its position: if the first type has id 7, the default
    // becomes 7. While a block is being constructed its containers are still empty, so there the
    // default is 0.
    if (m_types.size() > 0) {
        m_defaultType = m_types.get(0)->get_id();
    }
    m_focusDays = 1;
    m_showPrayer = false;
    m_combineFocus = false;
    m_eventContact = true;
}

std::ostream& OmPrayerData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmPrayerData", os, indent);
    d.add("m_delay", m_delay);
    d.add("m_defaultType", m_defaultType);
    d.add("m_focusDays", m_focusDays);
    d.add("m_showPrayer", m_showPrayer);
    d.add("m_combineFocus", m_combineFocus);
    d.add("m_eventContact", m_eventContact);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmPrayerData& data)
{
    return data.dump(os, 0);
}

// The quoted names are the keys in the stored record. Since an absent line keeps the value,
// renaming a key would leave its setting unread from existing records. The version plays no part.
int OmPrayerData::serialise(ZaZorad& ririz, std::istream* in, std::ostream* out,
                            const std::string& tag, int)
{
    // No defaults: every line is written, and an absent line keeps the value.
    OmSrlValue<int> delay(m_delay);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "delay", delay));
    OmSrlValue<int> default_type(m_defaultType);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "default", default_type));
    OmSrlValue<int> focus_days(m_focusDays);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "focusDays", focus_days));
    OmSrlValue<bool> show_prayer(m_showPrayer);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "showPrayer", show_prayer));
    OmSrlValue<bool> combine_focus(m_combineFocus);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "combineFocus", combine_focus));
    OmSrlValue<bool> event_contact(m_eventContact);
    OM_PROPAGATE(ririz.serialise_value(in, out, tag, "eventContact", event_contact));
    return OmErrC_ok;
}
