/*
 * Builds, compares, resets and prints one finding. The item copies the object's id and both texts,
 * so it holds no pointer to the object and stays readable after the object is gone.
 */
#include "omdbcheckitem.h"

#include "LibCore/omdump.h"
#include "LibDatabase/db/objects/omdbobject.h"

#include <ostream>

OmDBCheckItem::OmDBCheckItem() = default;

OmDBCheckItem::OmDBCheckItem(const OmDBObject& object, int code, const std::string& short_message,
                             const std::string& message)
    : m_id(object.get_id()), m_errorCode(code), m_shortMessage(short_message), m_message(message)
{
}

bool OmDBCheckItem::operator==(const OmDBCheckItem& other) const
{
    return m_id == other.m_id && m_errorCode == other.m_errorCode &&
           m_shortMessage == other.m_shortMessage && m_message == other.m_message;
}

void OmDBCheckItem::set_defaults(bool)
{
    // Both ids go back to -1, the value the member initialisers give, so a reset item compares
    // equal to a default-built one.
    m_id = -1;
    m_errorCode = -1;
    m_shortMessage.clear();
    m_message.clear();
}

std::ostream& OmDBCheckItem::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBCheckItem", os, indent);
    d.add("m_id", m_id);
    d.add("m_errorCode", m_errorCode);
    d.add("m_message", m_message);
    d.add("m_shortMessage", m_shortMessage);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmDBCheckItem& item)
{
    return item.dump(os, 0);
}
