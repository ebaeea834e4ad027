// An image in a markup paragraph, named by its source (such as a resource
// path ":/images/32/Gold.png").
#pragma once

#include "ommarkupelement.h"

class OmMarkupImage : public OmMarkupElement
{
public:
    explicit OmMarkupImage(const std::string& name = std::string());
    OmMarkupImage(const OmMarkupImage& other);
    OmMarkupImage& operator=(const OmMarkupImage& other);
    ~OmMarkupImage() override;

    OmMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    bool operator==(const OmMarkupImage& other) const;
    bool operator!=(const OmMarkupImage& other) const { return !(*this == other); }

    // Resets the formatting when all is true; the name stays.
    void set_defaults(bool all);

    const std::string& get_image() const { return m_imageName; }

private:
    std::string m_imageName;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupImage& image);
