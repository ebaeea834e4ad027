// Layout rules of one column of a list or table widget: width bounds and
// whether it is sized to its contents, fills the spare width or is hidden.
#pragma once

#include <iosfwd>

class OmColumnDetails
{
public:
    OmColumnDetails() = default;
    OmColumnDetails(bool resize, bool fill, int min, int max);
    OmColumnDetails(const OmColumnDetails& other) = default;
    OmColumnDetails& operator=(const OmColumnDetails& other) = default;
    virtual ~OmColumnDetails() = default;

    void set_defaults(bool all = true);
    bool operator==(const OmColumnDetails& other) const;
    bool operator!=(const OmColumnDetails& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int m_min = 0;
    int m_max = 10000;
    bool m_resize = false;
    bool m_fill = false;
    bool m_hidden = false;
};

std::ostream& operator<<(std::ostream& os, const OmColumnDetails& details);
