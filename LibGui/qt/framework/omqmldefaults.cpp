/*
 * Holds the sizes, colours and scaling factor for QML screens in one shared object reached through
 * omqmldefaults. The constructor fills it by way of set_defaults, which can be called again to
 * reset the values.
 */
#include "omqmldefaults.h"

#include "LibCore/omdump.h"

#include <QGuiApplication>
#include <QScreen>

OmQmlDefaults::OmQmlDefaults()
{
    set_defaults(true);
}

double OmQmlDefaults::scaling_for_dpi(double dpi)
{
    // Screens up to 120 dpi are not scaled and the factor never drops below 1: 96 gives 1.0, 180
    // gives 1.5 and 240 gives 2.0.
    return dpi > 120.0 ? dpi / 120.0 : 1.0;
}

void OmQmlDefaults::set_defaults(bool)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the dpi counts as 0, which yields a factor of 1. The screen is read only
    // here, so a later change of screen leaves the factor as it is.
    m_scaling = scaling_for_dpi(screen != nullptr ? screen->physicalDotsPerInch() : 0.0);
    m_fontColour = "#000000";
    m_buttonFontColour = "#00AA00";
    m_toolbarHeight = 40;
    m_toolbarColour = "#EEEEEE";
    m_fontSmall = 10;
    m_fontMedium = 14;
    m_fontLarge = 18;
}

bool OmQmlDefaults::operator==(const OmQmlDefaults& o) const
{
    return m_scaling == o.m_scaling && m_fontColour == o.m_fontColour &&
           m_buttonFontColour == o.m_buttonFontColour && m_toolbarHeight == o.m_toolbarHeight &&
           m_toolbarColour == o.m_toolbarColour && m_fontSmall == o.m_fontSmall &&
           m_fontMedium == o.m_fontMedium && m_fontLarge == o.m_fontLarge;
}

std::ostream& OmQmlDefaults::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQmlDefaults", os, indent);
    d.add_entry("m_scaling", std::to_string(m_scaling));
    d.add_entry("m_fontColour", m_fontColour);
    d.add_entry("m_buttonFontColour", m_buttonFontColour);
    d.add_entry("m_toolbarHeight", std::to_string(m_toolbarHeight));
    d.add_entry("m_toolbarColour", m_toolbarColour);
    d.add_entry("m_fontSmall", std::to_string(m_fontSmall));
    d.add_entry("m_fontMedium", std::to_string(m_fontMedium));
    d.add_entry("m_fontLarge", std::to_string(m_fontLarge));
    return os;
}

OmQmlDefaults* omqmldefaults()
{
    return OmQmlDefaults::get_or_create([] { return new OmQmlDefaults(); });
}
