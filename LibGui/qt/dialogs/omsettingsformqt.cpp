/*
 * Gives settings pages neutral defaults: displaying and reading succeed without doing anything,
 * and the parent widget is also remembered as the owner.
 */
#include "omsettingsformqt.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

OmSettingsFormQt::OmSettingsFormQt(QWidget* parent) : OmDialogQt(parent), m_owner(parent) {}

int OmSettingsFormQt::update_display()
{
    return OmErrC_ok;
}

int OmSettingsFormQt::read_form() const
{
    return OmErrC_ok;
}

std::ostream& OmSettingsFormQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSettingsFormQt", os, indent);
    d.write();
    return OmDialogQt::dump(os, indent + 1);
}
