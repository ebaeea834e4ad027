/*
 * Base reporter holding a title and an image: it yields no table itself, since its generate_report
 * returns null until a subclass overrides it. Equality compares these two strings alone, so
 * reporters of different subclasses can compare equal.
 */
#include "omcalendarreporter.h"

#include "LibCore/omdump.h"

OmCalendarReporter::OmCalendarReporter(const std::string& title, const std::string& image)
    : m_title(title), m_image(image)
{
}

OmCalendarReporter::~OmCalendarReporter() = default;

bool OmCalendarReporter::operator==(const OmCalendarReporter& other) const
{
    return m_title == other.m_title && m_image == other.m_image;
}

void OmCalendarReporter::set_defaults(bool)
{
    m_title.clear();
    m_image.clear();
}

std::ostream& OmCalendarReporter::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalendarReporter", os, indent);
    d.add_entry("m_title", m_title);
    d.add_entry("m_image", m_image);
    return os;
}

OmMarkupTable* OmCalendarReporter::generate_report(const OmDateSlot&, int) const
{
    return nullptr;
}
