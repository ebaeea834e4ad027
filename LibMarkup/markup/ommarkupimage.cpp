/*
 * Adds an image source to the common formatting and carries it through copying, comparing, cloning
 * and dumping. The source is only stored here, without any check.
 */
#include "ommarkupimage.h"

#include "LibCore/omdump.h"

#include <ostream>

OmMarkupImage::OmMarkupImage(const std::string& name) : OmMarkupElement(true)
{
    // With false this does nothing, so the base style taken by the base constructor stays.
    set_defaults(false);
    m_imageName = name;
}

// Starts without the base style, since the assignment below overwrites the formatting anyway.
OmMarkupImage::OmMarkupImage(const OmMarkupImage& other) : OmMarkupElement(false)
{
    set_defaults(false);
    *this = other;
}

OmMarkupImage& OmMarkupImage::operator=(const OmMarkupImage& other)
{
    OmMarkupElement::operator=(other);
    m_imageName = other.m_imageName;
    return *this;
}

OmMarkupImage::~OmMarkupImage() = default;

OmMarkupElement* OmMarkupImage::clone() const
{
    return new OmMarkupImage(*this);
}

// Not virtual: two images compared through OmMarkupElement references compare by formatting alone.
bool OmMarkupImage::operator==(const OmMarkupImage& other) const
{
    return OmMarkupElement::operator==(other) && m_imageName == other.m_imageName;
}

// Hides the base version, whose argument means something else: false there clears the formatting,
// here it leaves it.
void OmMarkupImage::set_defaults(bool all)
{
    if (all) {
        OmMarkupElement::set_defaults(true);
    }
}

std::ostream& OmMarkupImage::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupImage", os, indent);
    d.add_entry("m_imageName", m_imageName);
    d.write_heading("Base Class");
    OmMarkupElement::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupImage& image)
{
    return image.dump(os, 0);
}
